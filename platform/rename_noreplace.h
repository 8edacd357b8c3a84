// A rename that never replaces a file, for REN and for giving a name back on
// the crash path. Async-signal-safe.
#pragma once

namespace dos {

// Renames `from` in `from_dir` to `to` in `to_dir`, failing with EEXIST when
// `to` exists. Where the file system refuses the kernel's no-replace rename
// (EINVAL), a hard link and an unlink do it, still atomic; where it has no
// hard links either, `to` is looked up just before a plain rename. 0, or -1
// with errno set.
int rename_noreplace(int from_dir, const char* from, int to_dir, const char* to);

namespace detail {
// The same with the kernel's rename given, so that a test can stand in for a file system.
using KernelRename = int (*)(int from_dir, const char* from, int to_dir, const char* to);
int rename_noreplace(KernelRename kernel_rename, int from_dir, const char* from, int to_dir, const char* to);
}  // namespace detail

}  // namespace dos
