// The command lines of every authoring tool, as one table: "--opt=value", "-oVALUE", "--" before an
// operand that starts with a dash, "-o -" for standard output, "-" for standard input, --version, and
// status 2 with a hint to --help for every usage error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "support/scratch_dir.h"
#include "tool_paths.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using tool_tests::read;
using tool_tests::tools;

// What one run of a tool left behind. The status stays -1 unless the shell exited normally, so no
// expected status can match by accident; out and err hold the two streams in full.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// All tests here share one scratch directory, filled once for the suite. They may add files to it,
// but the inputs and the ref files must stay as they are, since the other tests read them in
// whatever order they run.
class ToolOptions : public ::testing::Test {
protected:
    // Goes from inputs to references: the directory must exist before run() can change into it,
    // and the input files before the tools are called on them. An ASSERT that fails here leaves
    // the function at once, so the later references are not made.
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<support::ScratchDir>("tool-options");
        dir_ = scratch_->path();
        std::string cells;
        // One screen of 80 x 25 cells, a character and an attribute each, 4000 bytes in all. Cell
        // 0 is 'A' with 0x10 and cell 27 is 'B' with 0x16; as 26 and 7 share no factor, a pair
        // comes back only after 182 cells, so shifted or swapped cells change the result.
        for (int i = 0; i < 2000; ++i) cells += {static_cast<char>('A' + i % 26), static_cast<char>(0x10 + i % 7)};
        // The stream is a temporary, closed at the end of this statement; a named stream could
        // still hold unwritten bytes when the next line copies the file.
        std::ofstream(dir_ / "cells.bin", std::ios::binary) << cells;
        // The same bytes under a name that starts with a dash. The cases with "--" read this twin
        // and are held to the reference made from the plain name; the other dash names below serve
        // the same way.
        fs::copy_file(dir_ / "cells.bin", dir_ / "-cells.bin");
        fs::copy_file(fs::path(PICTURE_DIR) / "VESK.001.pic", dir_ / "pic.pic");
        fs::copy_file(dir_ / "pic.pic", dir_ / "-pic.pic");
        fs::copy(FIXTURE_DIR, dir_ / "articles");
        fs::copy(dir_ / "articles", dir_ / "-articles");
        // The parent has to be there first: the copies below create their own last path component,
        // not the directories above it.
        fs::create_directory(dir_ / "content");
        fs::copy(fs::path(ISSUE2_DIR) / "articles", dir_ / "content" / "articles");
        fs::copy_file(fs::path(ISSUE2_DIR) / "issue.txt", dir_ / "content" / "issue.txt");
        // Recursive, because the articles lie one level down. Without the option only the files
        // directly in content would be copied, and the twin would have no articles.
        fs::copy(dir_ / "content", dir_ / "-content", fs::copy_options::recursive);

        // What each tool writes when told in the plain way; the other forms must give the same bytes.
        const char* references[][2] = {
            {"crunch", "-o ref.raw cells.bin"},
            {"cells2png", "-o ref.png cells.bin"},
            {"png2pic", "--to-png pic.pic -o ref-pic.png"},
            {"embed_picture", "pic.pic ref.cpp"},
            {"vesk-dat", "build -o ref.dat articles"},
            {"vesk-issue", "-o ref-issue.cpp --header ref-issue.h --data ref-issue.dat content"},
            {"vesk-snap", "--file ref.dat '{snap ref-snap.bin}'"},
            {"psf2cpp", "-o ref-font.cpp"},
        };
        // The order of the table counts: vesk-dat writes ref.dat before vesk-snap opens it, and
        // the extraction after the loop needs it too.
        for (const auto& [tool, args] : references) {
            const Outcome made = run(tool, args, "");
            ASSERT_EQ(made.status, 0) << tool << " " << args << ": " << made.err;
        }
        // Kept out of the table because the extracted article comes on standard output: the result
        // has to be taken from the outcome and saved by hand.
        const Outcome extracted = run("vesk-dat", "--extract 1 ref.dat", "");
        ASSERT_EQ(extracted.status, 0) << extracted.err;
        std::ofstream(dir_ / "ref-extract.txt", std::ios::binary) << extracted.out;
    }
    static void TearDownTestSuite() { scratch_.reset(); }

    // `tool` with `args` (shell words) in the test's directory, standard input from `input` if given.
    static Outcome run(const std::string& tool, const std::string& args, const std::string& input) {
        // The change of directory comes first, so plain names in args, the input file and the two
        // capture files all lie in the scratch directory. The args go in unquoted for the shell to
        // split, which is why scripts with braces and spaces carry their own single quotes. With
        // no input the tool reads /dev/null and meets end of file instead of waiting on a
        // terminal. An unknown tool name throws from at().
        const std::string command = "cd '" + dir_.string() + "' && '" + tools.at(tool) + "' " + args +
                                    (input.empty() ? " </dev/null" : " <'" + input + "'") + " >stdout 2>stderr";
        const int status = std::system(command.c_str());
        Outcome r;
        // std::system gives a wait status, not an exit code: exit code 2 has to be unpacked before
        // it compares equal to 2.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Each run overwrites the same two capture files, so they are read into the outcome before
        // another run can start.
        r.out = read(dir_ / "stdout");
        r.err = read(dir_ / "stderr");
        return r;
    }

    // Static because the suite's set-up is static and each test gets a fixture object of its own;
    // ordinary members would not carry over from one test to the next.
    static std::unique_ptr<support::ScratchDir> scratch_;
    static fs::path dir_;
};

std::unique_ptr<support::ScratchDir> ToolOptions::scratch_;
fs::path ToolOptions::dir_;

// Each row is another spelling of a command whose plain form made a reference during set-up. Only
// bytes are compared, so a new row needs a reference made from the same input with the same
// settings.
TEST_F(ToolOptions, EveryFormOfAnOptionGivesTheSameResult) {
    const struct {
        const char* tool;
        const char* args;
        const char* input;   // standard input, "" for none
        const char* output;  // where the result goes: "-" standard output, else a file
        // The reference file that the result must equal byte for byte.
        const char* same_as;
    } cases[] = {
        {"crunch", "--output=out.raw cells.bin", "", "out.raw", "ref.raw"},
        {"crunch", "-oout.raw cells.bin", "", "out.raw", "ref.raw"},
        {"crunch", "cells.bin --output out.raw", "", "out.raw", "ref.raw"},
        {"crunch", "-o - cells.bin", "", "-", "ref.raw"},
        {"crunch", "--format=bin -o out.raw -", "cells.bin", "out.raw", "ref.raw"},
        {"crunch", "-o out.raw -- -cells.bin", "", "out.raw", "ref.raw"},
        {"cells2png", "--output=out.png cells.bin", "", "out.png", "ref.png"},
        {"cells2png", "-oout.png cells.bin", "", "out.png", "ref.png"},
        {"cells2png", "-o - cells.bin", "", "-", "ref.png"},
        {"cells2png", "-o out.png -", "cells.bin", "out.png", "ref.png"},
        {"cells2png", "-o out.png -- -cells.bin", "", "out.png", "ref.png"},
        {"png2pic", "--to-png pic.pic --output=out.png", "", "out.png", "ref-pic.png"},
        {"png2pic", "--to-png pic.pic -oout.png", "", "out.png", "ref-pic.png"},
        {"png2pic", "--to-png pic.pic -o -", "", "-", "ref-pic.png"},
        {"png2pic", "--to-png - -o out.png", "pic.pic", "out.png", "ref-pic.png"},
        {"png2pic", "--to-png -o out.png -- -pic.pic", "", "out.png", "ref-pic.png"},
        {"embed_picture", "pic.pic -", "", "-", "ref.cpp"},
        {"embed_picture", "-- pic.pic out.cpp", "", "out.cpp", "ref.cpp"},
        {"vesk-dat", "build --output=out.dat articles", "", "out.dat", "ref.dat"},
        {"vesk-dat", "build -oout.dat articles", "", "out.dat", "ref.dat"},
        {"vesk-dat", "build -o - articles", "", "-", "ref.dat"},
        {"vesk-dat", "build -o out.dat -- -articles", "", "out.dat", "ref.dat"},
        {"vesk-dat", "--extract=1 ref.dat", "", "-", "ref-extract.txt"},
        {"vesk-dat", "--extract 1 -", "ref.dat", "-", "ref-extract.txt"},
        {"vesk-issue", "--output=out.cpp content", "", "out.cpp", "ref-issue.cpp"},
        {"vesk-issue", "-oout.cpp content", "", "out.cpp", "ref-issue.cpp"},
        {"vesk-issue", "-o - content", "", "-", "ref-issue.cpp"},
        {"vesk-issue", "--header=- content", "", "-", "ref-issue.h"},
        {"vesk-issue", "--data=- content/", "", "-", "ref-issue.dat"},
        {"vesk-issue", "--data out.dat -- -content", "", "out.dat", "ref-issue.dat"},
        {"vesk-snap", "--file=ref.dat '{snap out.bin}'", "", "out.bin", "ref-snap.bin"},
        {"psf2cpp", "--output=out.cpp", "", "out.cpp", "ref-font.cpp"},
        {"psf2cpp", "-oout.cpp --symbol=vga_font_8x16", "", "out.cpp", "ref-font.cpp"},
        {"psf2cpp", "-o -", "", "-", "ref-font.cpp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args);
        // Many rows write to the same name, out.raw for one, so the file of the row before must go
        // or it could pass for this row's result. For "-" this clears a file of that literal name;
        // removing a file that is not there is no error.
        fs::remove(dir_ / c.output);
        const Outcome r = run(c.tool, c.args, c.input);
        // A failed ASSERT ends the whole test, not just this row; the trace above tells which
        // command it was.
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string expected = read(dir_ / c.same_as);
        // An empty reference would agree with a tool that wrote nothing at all.
        ASSERT_FALSE(expected.empty());
        if (std::string(c.output) == "-") {
            // Compared inside EXPECT_TRUE, so a failure prints the short message and not the
            // binary contents of both sides.
            EXPECT_TRUE(r.out == expected) << "standard output differs from " << c.same_as;
        } else {
            EXPECT_TRUE(read(dir_ / c.output) == expected) << c.output << " differs from " << c.same_as;
            EXPECT_EQ(r.out, "");  // status goes to standard error, never among the data
            EXPECT_FALSE(fs::exists(dir_ / "-")) << "wrote a file named \"-\"";
        }
    }
}

// The first loop holds every tool in the map to the common rules, so a tool added there is tested
// without further work. The table after it covers the errors that belong to single tools.
TEST_F(ToolOptions, VersionAndUsageErrorsAreTheSameInEveryTool) {
    for (const auto& [tool, path] : tools) {
        SCOPED_TRACE(tool);
        const Outcome version = run(tool, "--version", "");
        EXPECT_EQ(version.status, 0);
        // TOOLS_VERSION is joined to its neighbours as adjacent string literals, so it must be
        // defined as a quoted string.
        EXPECT_EQ(version.out, tool + " (vesk1 tools) " TOOLS_VERSION "\n");
        EXPECT_EQ(version.err, "");
        const Outcome help = run(tool, "--help", "");
        EXPECT_EQ(help.status, 0);
        EXPECT_THAT(help.out, ::testing::StartsWith("Usage:"));

        // The empty entry is a call with no arguments at all, a usage error in every tool. The two
        // with "=" give a value to options that take none.
        const char* wrong[] = {"--bogus", "-Z", "--version=2", "", "--help=x"};
        for (const char* args : wrong) {
            SCOPED_TRACE(args);
            const Outcome r = run(tool, args, "");
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_THAT(r.err, ::testing::StartsWith(tool + ": "));
            // Together with the check before it this fixes both ends of the message and leaves the
            // middle free: "crunch: ", some reason, then "Try 'crunch --help'." as the last line.
            EXPECT_THAT(r.err, ::testing::EndsWith("\nTry '" + tool + " --help'.\n"));
        }
    }
    // Tool by tool: an option without its value, a missing output, one input too many.
    const struct {
        const char* tool;
        const char* args;
        // Only a part of the message, so the words around it may change without touching the
        // table.
        const char* says;
    } cases[] = {
        {"crunch", "cells.bin -o", "option '-o' needs a value"},
        {"crunch", "--output", "option '--output' needs a value"},
        {"crunch", "--output=out.raw -ZQ cells.bin", "unknown option '-Z'"},  // in a group, after a long option
        {"crunch", "cells.bin", "no output file (-o)"},
        {"crunch", "-o out.raw cells.bin cells.bin", "more than one input"},
        {"crunch", "-o - --cells - cells.bin", "cannot both go to standard output"},
        {"crunch", "-o out.raw -", "give --format ans or bin"},
        {"cells2png", "-o", "option '-o' needs a value"},
        {"cells2png", "cells.bin", "no output file (-o)"},
        {"png2pic", "--to-png pic.pic", "--to-png needs -o OUT.png"},
        {"png2pic", "--check", "--check needs a picture file"},
        {"png2pic", "--check - -", "only one input can be standard input"},
        {"embed_picture", "pic.pic", "give a picture file and the source file to write"},
        {"vesk-dat", "build articles", "build needs -o OUTPUT"},
        {"vesk-dat", "build -o out.dat -", "not standard input"},
        {"vesk-dat", "--extract=x ref.dat", "--extract needs an article number"},
        {"vesk-issue", "", "no content directory"},
        {"vesk-issue", "content content", "one content directory, not content"},
        {"vesk-issue", "-o - --header - content", "only one output can go to standard output"},
        {"vesk-issue", "--list --data - content", "only one output can go to standard output"},
        {"vesk-issue", "-", "not standard input"},
        {"vesk-snap", "--file", "option '--file' needs a value"},
        {"vesk-snap", "a b", "more than one script"},
        {"psf2cpp", "--symbol", "option '--symbol' needs a value"},
        {"psf2cpp", "--symbol=1x -o out.cpp", "--symbol 1x is not a C++ name"},
        {"psf2cpp", "-o out.cpp font.psf", "unexpected argument font.psf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args);
        // Standard input is empty here, so a row with "-" has to be refused for its arguments. "-o
        // out.raw -" fails in crunch for want of a format, while the same call with --format=bin
        // succeeds in the test of the option forms.
        const Outcome r = run(c.tool, c.args, "");
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, HasSubstr(c.says));
        EXPECT_THAT(r.err, HasSubstr("Try '" + std::string(c.tool) + " --help'."));
        // A "-" taken as a file name would leave such a file. The directory is shared, so one left
        // by an earlier test would fail here too.
        EXPECT_FALSE(fs::exists(dir_ / "-"));
    }
}

// What the author of the next issue meets: an article without an item, an item whose file was
// renamed, and a caption given that is not the article's title; told by file and line, nothing written.
TEST_F(ToolOptions, VeskIssueRefusesWhatTheMenusWouldNotShow) {
    // The damage is done to a copy, since other tests still need content as it was.
    fs::copy(dir_ / "content", dir_ / "next", fs::copy_options::recursive);
    const fs::path articles = dir_ / "next" / "articles";
    std::ofstream(articles / "new.txt", std::ios::binary) << "Title: New\nAuthor: A\nDate: 1994\n\nText.\n";
    // One rename makes two errors: the item short-note loses its file, and note.txt is a file that
    // no item names. With new.txt and the caption that gives the four errors counted at the end.
    fs::rename(articles / "short-note.txt", articles / "note.txt");
    std::string table = read(dir_ / "next" / "issue.txt");
    const std::string letters = "article: letters = Letters";
    // 16 is the length of "article: letters" without its line end, so the newline stays and no
    // line number moves. Searching with the newline keeps a longer name that begins the same from
    // matching; if nothing matches, replace throws.
    table.replace(table.find("article: letters\n"), 16, letters);
    std::ofstream(dir_ / "next" / "issue.txt", std::ios::binary) << table;
    // Finds the line number in the edited table, so the expected text holds when the fixture gains
    // or loses lines. The match starts at the newline before the text, and that one is counted
    // too: for the third line two newlines are counted, plus one gives 3. The first line of the
    // table cannot be found this way.
    const auto line_of = [&](const std::string& text) {
        const auto at = table.find("\n" + text + "\n");
        EXPECT_NE(at, std::string::npos) << text;
        return std::to_string(std::count(table.begin(), table.begin() + at + 1, '\n') + 1);
    };

    const Outcome r = run("vesk-issue", "-o next.cpp --data next.dat next", "");
    // Status 1 is for content that is refused; 2 is kept for mistakes on the command line.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The whole text is compared, so the order counts as well: first the items in table order,
    // then the article files without an item, new before note.
    EXPECT_EQ(r.err, "next/issue.txt:" + line_of(letters) +
                         ": caption \"Letters\" differs from the title of article \"letters\", "
                         "next/articles/letters.txt:1 Title: \"Letters From Readers\"; the menu and the viewer "
                         "show the same title\n"
                         "next/issue.txt:" +
                         line_of("article: short-note") +
                         ": there is no article \"short-note\": the articles have no file short-note.txt\n"
                         "next/articles/new.txt: the article has no item in next/issue.txt; add \"article: new\" to "
                         "one of its sections, where it is to show\n"
                         "next/articles/note.txt: the article has no item in next/issue.txt; add \"article: note\" "
                         "to one of its sections, where it is to show\n"
                         "vesk-issue: next refused: 4 errors\n");
    // No other test writes these two names, so a file found here can only come from this run.
    EXPECT_FALSE(fs::exists(dir_ / "next.cpp"));
    EXPECT_FALSE(fs::exists(dir_ / "next.dat"));
}

// --list tells each item's place, kind and number, the articles numbered by their places among the
// article items; the fixture issue puts an ad after its articles and a caption given with "=".
TEST_F(ToolOptions, VeskIssueListsEveryItemWithItsNumber) {
    const Outcome r = run("vesk-issue", "--list content", "");
    ASSERT_EQ(r.status, 0) << r.err;
    // Article numbers run on across the sections, 1 to 8, and the ad at 4.2 takes none of them.
    // Ads and pictures keep numbers that do not follow their place: ad 2 comes first, then ad 3,
    // then ad 1.
    EXPECT_EQ(r.out,
              "1.1 article 1 Welcome To Issue Two  (welcome.txt)\n"
              "1.2 article 2 Letters From Readers  (letters.txt)\n"
              "1.3 article 3 Corrections To Issue One  (corrections.txt)\n"
              "2.1 article 4 Our New Director  (new-director.txt)\n"
              "3.1 article 5 A Long Letter  (long-letter.txt)\n"
              "3.2 article 6 A Short Note  (short-note.txt)\n"
              "3.3 article 7 A Title That Fills All 31 Cols!  (a-title-that-fills-all-31-cols.txt)\n"
              "4.1 article 8 Modem Buyers Guide  (buyers-guide.txt)\n"
              "4.2 ad 2 Harbour Lights [Ansi]\n"
              "5.1 picture 3 Night Harbour [Vga]\n"
              "5.2 ad 3 Lighthouse BBS [Ansi]\n"
              "5.3 ad 1 Tidewater Ad [Ansi]\n"
              "5.4 picture 2 Dawn Tide [Vga]\n");
    // The summary goes to standard error, so the list can be piped on its own. Its 13 items are 3
    // + 1 + 3 + 2 + 4 from sections 1 to 5; the sixth section counts although it lists no item.
    EXPECT_EQ(r.err, "content/issue.txt: About Vesk News #2, 6 sections, 13 items, 8 articles\n");
}

}  // namespace
