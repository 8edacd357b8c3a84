/*
 * Checks that a rename onto a taken name fails and leaves the files as they were, even when the
 * kernel refuses its own no-replace rename. Fake kernel functions, each failing with a fixed
 * errno, are passed in to force the fallback. The tests then compare the result, errno, the names
 * left in a scratch directory and, for files, their bytes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/rename_noreplace.h"
#include "support/pc_fixture.h"

namespace fs = std::filesystem;

namespace {

// A file system without the kernel's no-replace rename.
int refused_as_unknown(int, const char*, int, const char*) {
    // EINVAL, like ENOSYS below, sends rename_noreplace on to its fallback instead of ending the
    // call.
    errno = EINVAL;
    return -1;
}
int refused_as_unsupported(int, const char*, int, const char*) {
    errno = ENOSYS;
    return -1;
}
// A rename that fails for a reason of its own: nothing else is tried.
int refused_for_rights(int, const char*, int, const char*) {
    errno = EACCES;
    return -1;
}

std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

TEST(RenameNoReplace, WithoutTheKernelsRenameNoFileIsReplaced) {
    struct Case {
        const char* name;
        dos::detail::KernelRename kernel;
        std::set<std::string> before;
        int result, error;
        std::set<std::string> after;
    };
    // clang-format off
    const Case cases[] = {
        {"renames",              refused_as_unknown,     {"A"},      0,  0,      {"B"}},
        {"renames_without_call", refused_as_unsupported, {"A"},      0,  0,      {"B"}},
        {"taken",                refused_as_unknown,     {"A", "B"}, -1, EEXIST, {"A", "B"}},
        {"missing",              refused_as_unknown,     {"C"},      -1, ENOENT, {"C"}},
        {"other_failure",        refused_for_rights,     {"A"},      -1, EACCES, {"A"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        for (const std::string& n : c.before) std::ofstream(n, std::ios::binary) << "bytes of " << n;
        // Cleared so that an errno left by an earlier case cannot pass for this one's.
        errno = 0;
        EXPECT_EQ(dos::detail::rename_noreplace(c.kernel, AT_FDCWD, "A", AT_FDCWD, "B"), c.result);
        // After a success errno may still hold the fake kernel's refusal, so it is compared on
        // failure only.
        if (c.result != 0) {
            EXPECT_EQ(errno, c.error);
        }
        EXPECT_EQ(names(dir.path()), c.after);
        // Whatever holds a name holds the bytes it had.
        for (const std::string& n : c.after) {
            // After a successful rename B must hold "bytes of A"; a file that stayed put holds the
            // text made from its own name.
            const std::string origin = c.result == 0 && n == "B" ? "A" : n;
            EXPECT_EQ(contents(n), "bytes of " + origin);
        }
    }
}

// A directory has no hard links: it is renamed after a look at the new name.
TEST(RenameNoReplace, ADirectoryWithoutTheKernelsRename) {
    ScratchDir dir;
    fs::create_directory("D");
    fs::create_directory("TAKEN");
    // TAKEN is empty, and a plain POSIX rename may replace an empty directory, so EEXIST shows
    // that the new name was looked at first.
    EXPECT_EQ(dos::detail::rename_noreplace(refused_as_unknown, AT_FDCWD, "D", AT_FDCWD, "TAKEN"), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(dos::detail::rename_noreplace(refused_as_unknown, AT_FDCWD, "D", AT_FDCWD, "E"), 0);
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"E", "TAKEN"}));
}

}  // namespace
