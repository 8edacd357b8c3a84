// The crunch command as the build runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "tools/crunch/encoder.h"
#include "tools/crunch/readers.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program through the shell and looks at its exit status, its messages and the
// files it writes. CRUNCH_PATH has to be defined as a string when this is compiled.
class CrunchCommand : public ::testing::Test {
protected:
    // A status of -1 with no output means that the pipe could not be opened.
    struct Result {
        int status;
        std::string output;  // standard output and error
    };
    // The arguments become part of a shell command without quoting, so a path in them must not
    // contain spaces or characters special to the shell.
    static Result run(const std::string& arguments) {
        Result r{-1, ""};
        FILE* pipe = ::popen((std::string(CRUNCH_PATH) + " " + arguments + " 2>&1").c_str(), "r");
        if (!pipe) return r;
        char buffer[512];
        // Reads to the end before pclose, so that the program is not cut off while it still
        // writes. Appending by count keeps zero bytes.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
        r.status = WEXITSTATUS(::pclose(pipe));
        return r;
    }
    // A missing file loads as an empty string, so the tests compare with content they expect or
    // check the size.
    static std::string load(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path file(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    support::ScratchDir scratch_{"crunch-test"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(CrunchCommand, WritesRawBytesOrADataModule) {
    const fs::path art = file("pic.ans", "\x1b[1;33;44mVesk\r\n\r\n  \x1b[0m\xdb\xdb\xdb\xdb\xdb");
    ASSERT_EQ(run("-o " + (dir_ / "pic.raw").string() + " " + art.string()).status, 0);
    art::ReadOptions options;
    const std::string text = load(art);
    // The expected bytes come from the same reader and encoder called directly. This test is about
    // what the command does with them; the encoding has its own tests.
    const std::vector<std::uint8_t> expected =
        art::crunch(art::read_ans({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, options));
    EXPECT_EQ(load(dir_ / "pic.raw"), std::string(expected.begin(), expected.end()));

    const Result module =
        run("--module PIC --symbol PICTURE --next-rows 3 -o " + (dir_ / "PIC.cpp").string() + " " + art.string());
    ASSERT_EQ(module.status, 0) << module.output;
    const std::string source = load(dir_ / "PIC.cpp");
    EXPECT_NE(source.find("const crunched_screen PICTURE = {data, sizeof data - 1};"), std::string::npos);
    std::vector<std::uint8_t> listed;
    // Collects the two hex digits after each "0x", so "0x18" gives 24. The whole module text is
    // searched, and a "0x" outside the data would spoil the comparison.
    for (std::size_t at = source.find("0x"); at != std::string::npos; at = source.find("0x", at + 2))
        listed.push_back(static_cast<std::uint8_t>(std::stoi(source.substr(at + 2, 2), nullptr, 16)));
    std::vector<std::uint8_t> with_rows = expected;
    // The zero stands in the array but outside the length, which is sizeof data - 1.
    with_rows.insert(with_rows.end(), {0x18, 0x18, 0x18, 0x00});  // 3 more next-row codes, then the zero
    EXPECT_EQ(listed, with_rows);
}

TEST_F(CrunchCommand, WritesTheScreenItDrawsAndWarnsOfIceColours) {
    // Blinking cells in a file whose SAUCE record asks for iCE colours.
    std::string record(128, '\0');
    // Fields at their places in a SAUCE record: the data and file types at 94 and 95, the width of
    // 80 columns at 96, the flags at 105, where bit 0 asks for iCE colours. The other bytes stay
    // zero.
    record.replace(0, 7, "SAUCE00");
    record[94] = 1, record[95] = 1, record[96] = 80, record[105] = 1;
    // The 0x1A character ends the art, and the record takes the last 128 bytes of the file. Two
    // cells, a and b, are drawn with blink on red, which is the count the warning must give.
    const fs::path art = file("ice.ans", "\x1b[5;41mab\x1b[0m c" + std::string(1, '\x1a') + record);
    const Result r =
        run("--cells " + (dir_ / "ice.scr").string() + " -o " + (dir_ / "ice.raw").string() + " " + art.string());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("ice.ans: warning: SAUCE asks for iCE colours; 2 cells with a bright background will "
                            "blink on the magazine's screen"),
              std::string::npos)
        << r.output;
    const std::string screen = load(dir_ / "ice.scr");
    // 25 rows of 80 cells, two bytes each: the character, then its attribute.
    ASSERT_EQ(screen.size(), 4000u);
    // C7 is blink (80), red background (40) and light grey (07). The literals are split because
    // "\xC7b" would be read as one longer hex escape.
    EXPECT_EQ(screen.substr(0, 8), std::string("a\xC7"
                                               "b\xC7"
                                               " \x07"
                                               "c\x07",
                                               8));
    // Byte 8 is the fifth cell, the first one not drawn. Cleared cells carry 0F, while the space
    // drawn before c carries 07. Byte 160 is the start of the second row.
    EXPECT_EQ(screen.substr(8, 4), std::string(" \x0F \x0F", 4));  // the rest stays cleared
    EXPECT_EQ(screen.substr(160, 2), std::string(" \x0F", 2));
}

TEST_F(CrunchCommand, SaysWhatIsWrong) {
    // A row takes 80 * 2 = 160 bytes, so 170 leaves 10 over, reported at offset 160.
    const fs::path short_bin = file("short.bin", std::string(170, 'x'));
    // The unsupported sequence begins the second line, hence ":2:1" in the message.
    const fs::path bad_ans = file("bad.ans", "ok\r\n\x1b[7mx");
    // 4160 / 160 = 26 rows, one more than the screen holds. Both --crop and --rows 2-26, which is
    // exactly 25 rows, make it fit.
    const fs::path tall = file("tall.bin", std::string(4160, '\x07'));
    // Status 2 goes with a command line that cannot be used, 1 with an input that cannot be read
    // or shown. Outputs with a bare name such as x stand in rows that expect a refusal, since they
    // would land in the working directory; the runs that succeed write to the scratch directory.
    const struct {
        std::string arguments;
        int status;
        std::string message;
    } cases[] = {
        {"--help", 0, "Usage: crunch [options] -o OUTPUT INPUT"},
        {"-o x.raw", 2, "crunch: no input file"},
        {short_bin.string(), 2, "crunch: no output file (-o)"},
        {"--module M -o x.cpp " + short_bin.string(), 2, "crunch: --module and --symbol go together"},
        {"--module M --symbol 9x -o x.cpp " + short_bin.string(), 2, "crunch: --symbol 9x is not a C++ name"},
        {"--next-rows many -o x " + short_bin.string(), 2,
         "crunch: --next-rows takes a number from 0 to 60000, not \"many\""},
        {"-o x " + (dir_ / "pic.txt").string(), 2, "cannot tell the format from the name; give --format ans or bin"},
        {"-o x " + (dir_ / "missing.bin").string(), 1, "missing.bin: cannot open: No such file or directory"},
        {"-o " + (dir_ / "x").string() + " " + short_bin.string(), 1,
         short_bin.string() + ": byte offset 160: 10 bytes left over: not a whole row of 80 cells"},
        {"-o " + (dir_ / "x").string() + " " + bad_ans.string(), 1,
         bad_ans.string() + ":2:1: unsupported colour code 7 in \"ESC[7m\""},
        {"-o " + (dir_ / "x").string() + " " + tall.string(), 1,
         "the picture has 26 rows, more than 25 (--crop or --rows cuts it)"},
        {"--crop -o " + (dir_ / "x").string() + " " + tall.string(), 0, ""},
        {"--rows 2-26 -o " + (dir_ / "x").string() + " " + tall.string(), 0, ""},
        {"--rows 1-30 -o x " + tall.string(), 2,
         "crunch: --rows takes FIRST-LAST, at most 25 rows from row 1, not \"1-30\""},
        {"--screen MENU -o x " + tall.string(), 2, "crunch: --screen is BACKGROUND or VIEWER, not MENU"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.output;
        // A part of the output is enough. An empty message is found in any output, so those rows
        // check the status alone.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// As the build runs it: the settings beside the art, the warnings kept for the summary, the
// program's own rows refused.
TEST_F(CrunchCommand, TakesTheSettingsBesideTheArtAndKeepsItsWarnings) {
    std::string rows;
    // Every row fills exactly 80 cells: 4 + 1 + 75 with one digit, 4 + 2 + 74 with two. With its
    // line end each takes 82 bytes. A line end after a full row must not count as another row, or
    // the picture would have more than 50.
    for (int r = 1; r <= 50; ++r) rows += "row " + std::to_string(r) + std::string(r < 10 ? 75 : 74, ' ') + "\r\n";
    const fs::path tall = file("TALL.ans", rows);
    const fs::path settings = dir_ / "TALL.screen";
    const std::string warnings = (dir_ / "TALL.warnings").string();
    const std::string common = " --warnings " + warnings + " --cells " + (dir_ / "t.scr").string() + " -o " +
                               (dir_ / "t.raw").string() + " " + tall.string();

    // The settings file does not exist yet. The run fails because of the picture's height, and the
    // message names the file in which the rows can be chosen.
    const Result refused = run("--settings " + settings.string() + common);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("TALL.ans:26:1: the picture goes on below row 25 (say which rows the screen shows "
                                  "with a line \"rows: FIRST-LAST\" in " +
                                  settings.string() + ")"),
              std::string::npos)
        << refused.output;

    file("TALL.screen", "# the lower half\nrows: 26-50\n");
    const Result shown = run("--settings " + settings.string() + common);
    EXPECT_EQ(shown.status, 0) << shown.output;
    const std::string warning = tall.string() + ": warning: the picture has 50 rows; the screen shows rows 26 to 50\n";
    // The whole output is compared, so the warning must be the only thing printed, and the
    // warnings file must hold the same line.
    EXPECT_EQ(shown.output, warning);
    EXPECT_EQ(load(warnings), warning);
    // The screen starts with row 26 of the picture: four cells for "row ", then "26", each in
    // attribute 07.
    EXPECT_EQ(load(dir_ / "t.scr").substr(0, 8), std::string("r\x07o\x07w\x07 \x07", 8));
    EXPECT_EQ(load(dir_ / "t.scr").substr(8, 4), std::string("2\x07"
                                                             "6\x07",
                                                             4));

    // A warning goes when its cause does: the file is written empty.
    file("TALL.screen", "rows: 1-25\n");
    // The file has 50 * 82 = 4100 bytes, so half of it is exactly the first 25 rows and no row is
    // hidden any more.
    file("TALL.ans", rows.substr(0, rows.size() / 2));
    EXPECT_EQ(run("--settings " + settings.string() + common).status, 0);
    // The file still held the warning of the run before, so it has to be rewritten even when there
    // is nothing to say.
    EXPECT_EQ(load(warnings), "");

    // ESC[2;11H moves to row 2, column 11, inside the title's 40 characters. "My title" has eight
    // characters, but its space does not count as drawn, hence 7 cells in the message.
    const fs::path viewer = file("VIEWER.ans", "\x1b[2;11HMy title");
    const Result fixed = run("--screen VIEWER -o " + (dir_ / "v.raw").string() + " " + viewer.string());
    EXPECT_EQ(fixed.status, 1);
    EXPECT_NE(fixed.output.find(viewer.string() + ": the article's title (40 characters) is printed from row 2 column "
                                                  "11, but the art draws 7 cells there"),
              std::string::npos)
        << fixed.output;
}

}  // namespace
