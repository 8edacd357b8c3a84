#include "platform/rename_noreplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace dos {

// Where the C library has no such rename (in the browser's file system), the
// interpreter's lookup of `to` before it is all there is.
int rename_noreplace(int from_dir, const char* from, int to_dir, const char* to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(from_dir, from, to_dir, to, RENAME_NOREPLACE);
#else
    return ::renameat(from_dir, from, to_dir, to);
#endif
}

}  // namespace dos
