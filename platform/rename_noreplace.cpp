#include "platform/rename_noreplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace dos {
namespace {

int kernel_noreplace(int from_dir, const char* from, int to_dir, const char* to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(from_dir, from, to_dir, to, RENAME_NOREPLACE);
#else
    (void)from_dir, (void)from, (void)to_dir, (void)to;
    errno = EINVAL;  // no such rename in this C library (the browser's file system)
    return -1;
#endif
}

bool exists(int dir, const char* name) {
    struct stat st {};
    return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// Without hard links (EPERM, ENOTSUP from link on such file systems): a
// file that appears between the look and the rename is the only risk left.
int looked_up_rename(int from_dir, const char* from, int to_dir, const char* to) {
    if (exists(to_dir, to)) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(from_dir, from, to_dir, to);
}

}  // namespace

namespace detail {

int rename_noreplace(KernelRename kernel_rename, int from_dir, const char* from, int to_dir, const char* to) {
    if (kernel_rename(from_dir, from, to_dir, to) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    struct stat st {};
    if (::fstatat(from_dir, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (S_ISDIR(st.st_mode)) return looked_up_rename(from_dir, from, to_dir, to);  // no hard links to a directory
    if (::linkat(from_dir, from, to_dir, to, 0) != 0) {
        if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK)
            return looked_up_rename(from_dir, from, to_dir, to);
        return -1;
    }
    if (::unlinkat(from_dir, from, 0) == 0) return 0;
    const int err = errno;
    ::unlinkat(to_dir, to, 0);  // the file keeps its old name only
    errno = err;
    return -1;
}

}  // namespace detail

int rename_noreplace(int from_dir, const char* from, int to_dir, const char* to) {
    return detail::rename_noreplace(kernel_noreplace, from_dir, from, to_dir, to);
}

}  // namespace dos
