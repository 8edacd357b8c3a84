// A rename that never replaces a file, for REN and for giving a name back on
// the crash path. Async-signal-safe.
#pragma once

namespace dos {

// Renames `from` in `from_dir` to `to` in `to_dir`, failing with EEXIST when
// `to` exists. 0, or -1 with errno set.
int rename_noreplace(int from_dir, const char* from, int to_dir, const char* to);

}  // namespace dos
