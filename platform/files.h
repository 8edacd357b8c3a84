// DOS file handles: binary, read only, on the real files of the current directory.
#pragma once

#include <cstdint>

namespace dos {

constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_CURRENT = 1;

// Read only, binary; -1 when it cannot be opened or is no regular file.
int open(const char* path);
long lseek(int handle, long offset, int origin);      // new position, or -1
int read(int handle, void* buffer, unsigned length);  // bytes read, or -1
long tell(int handle);
int close(int handle);  // 0, or -1 for a handle that is not open

// A decimal number field of at most 10 bytes: leading white space, one
// optional sign, digits up to the first non-digit or the tenth byte. A value
// beyond the 32-bit range gives INT32_MAX or INT32_MIN.
std::int32_t atol(const char* field);

}  // namespace dos
