// The vesk-dat command: its exit status, what it prints and the files it writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Drives the vesk-dat program as a child process and compares its results byte for byte with what
// is expected. Each test writes its inputs into its own scratch directory, starts the program
// there through the shell, and then looks at the captured exit status, the two output streams and
// the files left behind. The tests hold the program to three statuses: 0 for success, 1 for faults
// in the content, 2 for wrong usage or a file that cannot be opened or written. Later steps of a
// test often take files made by earlier ones, so their order matters.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class VeskDat : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return dir_ / name; }

    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before a following run() starts the program. An existing file is replaced.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    // vesk-dat with `args`, run in the test's directory.
    Outcome run(const std::string& args) const {
        // The shell splits `args` into words, so a caller must quote a path that may hold spaces.
        // The program path is looked up after the cd and therefore has to be absolute, as does
        // FIXTURE_DIR. Each run overwrites out.txt and err.txt, which is why the text is copied
        // into the Outcome.
        const std::string command = "cd '" + dir_.string() + "' && '" VESK_DAT "' " + args + " >out.txt 2>err.txt";
        Outcome r;
        const int status = std::system(command.c_str());
        // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512. Without a normal exit the result is -1, which matches no expected status.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = fixture::read_bytes(path("out.txt"));
        r.err = fixture::read_bytes(path("err.txt"));
        return r;
    }

    support::ScratchDir scratch_{"vesk-dat-test"};
    // Must stay declared after scratch_, since members are initialised in order of declaration.
    const fs::path dir_ = scratch_.path();
};

TEST_F(VeskDat, BuildsFromADirectoryChecksAndExtractsBackToTheSameBytes) {
    const Outcome built = run("build -o V.DAT '" FIXTURE_DIR "'");
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.out, "");  // what was built is status, on standard error
    EXPECT_EQ(built.err, "V.DAT: 3 articles, 860 bytes\n");
    EXPECT_EQ(fixture::read_bytes(path("V.DAT")), fixture::expected_data());
    EXPECT_FALSE(fs::exists(path("V.DAT.tmp")));

    const Outcome checked = run("--check V.DAT");
    EXPECT_EQ(checked.status, 0);
    EXPECT_THAT(checked.out, ::testing::EndsWith("V.DAT: no faults\n"));

    fs::create_directory(path("src"));
    for (int n = 1; n <= 3; ++n) {
        const Outcome extracted = run("--extract " + std::to_string(n) + " V.DAT");
        ASSERT_EQ(extracted.status, 0) << extracted.err;
        // The leading number matters: the rebuild below takes each article's place from it.
        write("src/0" + std::to_string(n) + "-back.txt", extracted.out);
    }
    EXPECT_EQ(fixture::read_bytes(path("src/01-back.txt")).substr(0, 51),
              "Title: First\nAuthor: Ann Author\nDate: 1993-03-15\n\nP");
    // The sources are given as 3, 1, 2, yet the bytes must match: the order comes from the file
    // names, not from the arguments.
    const Outcome rebuilt = run("build -o AGAIN.DAT src/03-back.txt src/01-back.txt src/02-back.txt");
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_EQ(fixture::read_bytes(path("AGAIN.DAT")), fixture::expected_data());
}

TEST_F(VeskDat, FixRewritesTheSourcesListingEachChangeAndCheckThenAcceptsThem) {
    // 95 characters: 2 + 60 + 1 + 30 + 2. The expected break falls after the a's, and the second
    // piece repeats the indent of two.
    const std::string long_line = "  " + std::string(60, 'a') + " " + std::string(30, 'b') + " c";
    write("01-a.txt", "Title: \xE2\x80\x9CTips\xE2\x80\x9D\nAuthor: Rene\xCC\x81\nDate: d\n\n" + long_line + "\n");
    write("02-b.txt", "Title: t\nAuthor: a\nDate: d\n\n\xE2\x98\x83 \xE2\x80\x94\n");
    const Outcome before = run("--check 01-a.txt");
    EXPECT_EQ(before.status, 1);
    // Column 8, because "Title: " takes the first seven.
    EXPECT_THAT(before.out, HasSubstr("01-a.txt:1:8: \xE2\x80\x9C (U+201C) is not in code page 437"));

    const Outcome fixed = run("fix 01-a.txt 02-b.txt");
    EXPECT_EQ(fixed.status, 1);  // the snowman has no stand-in
    // The e and its combining accent are listed as one change, since both together become a single
    // character.
    EXPECT_EQ(fixed.out,
              "01-a.txt:1: \"\xE2\x80\x9C\" -> \"\\\"\"\n"
              "01-a.txt:1: \"\xE2\x80\x9D\" -> \"\\\"\"\n"
              "01-a.txt:2: \"e\\u{0301}\" -> \"\xC3\xA9\"\n"
              "01-a.txt:5: \"" +
                  long_line + "\" -> \"  " + std::string(60, 'a') + "\" + \"  " + std::string(30, 'b') +
                  " c\"\n"
                  "02-b.txt:5: \"\xE2\x80\x94\" -> \"--\"\n");
    EXPECT_EQ(fixed.err,
              "02-b.txt:5:1: \xE2\x98\x83 (U+2603) is not in code page 437; use an ASCII character or one that code "
              "page 437 has\n");
    EXPECT_EQ(fixture::read_bytes(path("01-a.txt")), "Title: \"Tips\"\nAuthor: Ren\xC3\xA9\nDate: d\n\n  " +
                                                         std::string(60, 'a') + "\n  " + std::string(30, 'b') + " c\n");
    // The dash is replaced although the snowman on the same line stays: a fault that cannot be
    // fixed does not hold back the other changes.
    EXPECT_EQ(fixture::read_bytes(path("02-b.txt")), "Title: t\nAuthor: a\nDate: d\n\n\xE2\x98\x83 --\n");
    EXPECT_FALSE(fs::exists(path("01-a.txt.tmp")));

    const Outcome after = run("--check 01-a.txt");
    EXPECT_EQ(after.status, 0) << after.out;
    // Two lines now, as the long one was split.
    EXPECT_EQ(after.out, "01-a.txt: article \"\\\"Tips\\\"\", 2 lines, no faults\n");
    // A second fix finds nothing to change, so fixing is repeatable.
    const Outcome again = run("fix 01-a.txt");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
}

TEST_F(VeskDat, RefusedSourcesWriteNothingAndLeaveTheOldFile) {
    write("OLD.DAT", "old contents");
    write("01-a.txt", "Title: t\nAuthor: a\nDate: d\n\nIt’s here\n");
    // Number 03 straight after 01 leaves a gap at article 2.
    write("03-c.txt", "Title: t\nAuthor: a\nDate: d\n\n");
    const Outcome r = run("build -o OLD.DAT 01-a.txt 03-c.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // Both faults are reported in one run, the gap first, and both count towards the 2 errors.
    EXPECT_EQ(r.err,
              "03-c.txt: article 2 is missing; number the articles 01, 02, ... without gaps\n"
              "01-a.txt:5:3: ’ (U+2019) is not in code page 437; use \"'\" instead\n"
              "vesk-dat: OLD.DAT not written: 2 errors\n");
    EXPECT_EQ(fixture::read_bytes(path("OLD.DAT")), "old contents");
    EXPECT_FALSE(fs::exists(path("OLD.DAT.tmp")));
}

TEST_F(VeskDat, CheckAndListOfADamagedFileEndWithStatus1) {
    std::string damaged = fixture::expected_data();
    // Three digits and seven spaces fill the same 10 bytes, so nothing after the field moves.
    // Article 2 starts at 540, and 540 + 160 = 700 is the lowest end accepted.
    damaged.replace(30, 10, "620       ");
    write("BAD.DAT", damaged);
    const Outcome checked = run("--check BAD.DAT");
    EXPECT_EQ(checked.status, 1);
    EXPECT_THAT(checked.out,
                HasSubstr("BAD.DAT: offset 30: article 2: end offset 620 lies below start offset + 160 (700)\n"));
    EXPECT_THAT(checked.out, ::testing::EndsWith("BAD.DAT: 1 fault\n"));

    // Listing still shows the damaged article's row, whereas extracting it below prints nothing on
    // standard output.
    const Outcome listed = run("--list BAD.DAT");
    EXPECT_EQ(listed.status, 1);
    EXPECT_THAT(listed.out, HasSubstr(" 2  Second "));
    EXPECT_EQ(listed.err, "vesk-dat: BAD.DAT: 1 fault; see vesk-dat --check BAD.DAT\n");

    const Outcome extracted = run("--extract 2 BAD.DAT");
    EXPECT_EQ(extracted.status, 1);
    EXPECT_EQ(extracted.out, "");
    EXPECT_EQ(extracted.err,
              "vesk-dat: BAD.DAT: article 2 cannot be read: end offset 620 lies below start offset + 160 (700)\n");
}

TEST_F(VeskDat, WrongUsageEndsWithStatus2) {
    // A good data file, so that the --extract cases can fail only on the article number.
    write("V.DAT", fixture::expected_data());
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"", "vesk-dat: no command given\n"},
        {"--frobnicate", "vesk-dat: unknown option '--frobnicate'\n"},
        {"frobnicate", "vesk-dat: unknown command 'frobnicate'\n"},
        {"build 01-a.txt", "vesk-dat: build needs -o OUTPUT\n"},
        {"build -o X.DAT", "vesk-dat: build needs the article sources (files or a directory)\n"},
        {"build -o", "vesk-dat: option '-o' needs a value\n"},
        {"build -x -o X.DAT a.txt", "vesk-dat: unknown option '-x'\n"},
        {"--check", "vesk-dat: --check needs one data file\n"},
        {"--list A B", "vesk-dat: --list needs one data file\n"},
        {"--extract 1", "vesk-dat: --extract needs an article number and a data file\n"},
        {"--extract one V.DAT", "vesk-dat: --extract needs an article number from 1 up, not 'one'\n"},
        {"--extract 0 V.DAT", "vesk-dat: --extract needs an article number from 1 up, not '0'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2);
        // The hint follows every usage message, so the table leaves it out. The file errors below
        // also end with 2 but carry no hint.
        EXPECT_EQ(r.err, std::string(c.message) + "Try 'vesk-dat --help'.\n");
    }
    const Outcome missing = run("--check NONE.DAT");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "vesk-dat: NONE.DAT: cannot open: No such file or directory\n");
    const Outcome unreadable = run("build -o V2.DAT 01-none.txt");
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.err, "vesk-dat: 01-none.txt: cannot open: No such file or directory\n");
    // The sources are good here, so only the missing output directory can stop the build.
    const Outcome unwritable = run("build -o no/such/dir/V.DAT '" FIXTURE_DIR "'");
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_EQ(unwritable.err, "vesk-dat: no/such/dir/V.DAT: cannot write: No such file or directory\n");
}

TEST_F(VeskDat, HelpShowsTheUsage) {
    const Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, ::testing::StartsWith("Usage: vesk-dat build -o OUTPUT SOURCE...\n"));
    EXPECT_THAT(r.out, HasSubstr("--extract N FILE"));
    EXPECT_EQ(run("-h").out, r.out);
}

}  // namespace
