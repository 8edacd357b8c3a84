#include "platform/files.h"
#include "platform/test_hooks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <utility>

namespace dos {
namespace {

// The open handles and the position of each, kept here so that a seek or a
// tell costs no system call.
std::map<int, long>& handles() {
    static std::map<int, long> open_set;
    return open_set;
}

ReadObserver& read_observer() {
    static ReadObserver observer;
    return observer;
}

bool is_open(int handle) { return handles().count(handle) != 0; }

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_regular(const struct stat& st) { return S_ISREG(st.st_mode); }

}  // namespace

// Only a regular file opens. A FIFO, directory or device is refused before it
// is opened, and the open itself cannot wait (O_NONBLOCK), should one have
// taken the file's place in between; the check is made again on what opened.
int open(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0 || !is_regular(st)) return -1;
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !is_regular(st) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    handles()[fd] = 0;
    return fd;
}

long lseek(int handle, long offset, int origin) {
    const auto it = handles().find(handle);
    if (it == handles().end() || (origin != SEEK_FROM_START && origin != SEEK_FROM_CURRENT)) return -1;
    long pos = offset;
    if (origin == SEEK_FROM_CURRENT && __builtin_add_overflow(it->second, offset, &pos)) return -1;
    if (pos < 0) return -1;
    it->second = pos;
    return pos;
}

int read(int handle, void* buffer, unsigned length) {
    const auto it = handles().find(handle);
    if (it == handles().end()) return -1;
    const long position = it->second;
    ssize_t got;
    do {
        got = ::pread(handle, buffer, length, static_cast<off_t>(position));
    } while (got < 0 && errno == EINTR);
    if (got > 0) it->second = position + static_cast<long>(got);
    if (read_observer()) read_observer()(handle, position, length, static_cast<int>(got));
    return static_cast<int>(got);
}

long tell(int handle) { return lseek(handle, 0, SEEK_FROM_CURRENT); }

int close(int handle) {
    if (!is_open(handle)) return -1;
    handles().erase(handle);
    return ::close(handle) == 0 ? 0 : -1;
}

std::int32_t atol(const char* field) {
    constexpr int width = 10;
    int i = 0;
    while (i < width && is_space(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < width && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    std::int64_t value = 0;  // ten digits at most: no overflow
    for (; i < width && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
    if (negative) value = -value;
    // A number beyond 32 bits reads as the nearest 32-bit one, never wrapped
    // round to some other value: an offset that large lies past any file.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void set_read_observer(ReadObserver observer) { read_observer() = std::move(observer); }

int open_handles() { return static_cast<int>(handles().size()); }

}  // namespace dos
