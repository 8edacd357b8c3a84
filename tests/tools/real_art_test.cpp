// The crunch tool on real-world art from other people's repositories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "faithful.h"
#include "tools/crunch/encoder.h"
#include "tools/crunch/readers.h"

using namespace art;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector rather than an error. The extra parentheses
// keep the line from being parsed as a function declaration.
Bytes load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Picks the reader by extension: .ans goes to the ANSI reader, and anything else is taken as raw
// cell memory. The path becomes the picture's name in the options.
Picture read_art(const fs::path& path, bool crop, int row_limit = max_rows) {
    ReadOptions o;
    o.name = path.string();
    o.crop = crop;
    o.row_limit = row_limit;
    const Bytes bytes = load(path);
    return path.extension() == ".ans" ? read_ans(bytes, o) : read_bin(bytes, o);
}

class RealArt : public ::testing::Test {
protected:
    void SetUp() override {
        // The art is optional. Skipping in SetUp keeps the test bodies from running, so a build
        // configured without the data reports skips and not failures.
        if (std::string(ANSI_TESTDATA).empty() || !fs::exists(fs::path(ANSI_TESTDATA) / "SOURCES.md"))
            GTEST_SKIP() << "no real-world test data (configure with VESK_ANSI_TESTDATA)";
    }
    static fs::path file(const char* name) { return fs::path(ANSI_TESTDATA) / name; }
};

// Encodes each file twice, with blanks kept exactly and with their foreground left free, and
// checks both results against the picture.
TEST_F(RealArt, EveryFileRoundTripsCroppedTo25Rows) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(ANSI_TESTDATA)) {
        const fs::path path = entry.path();
        // The directory holds other files too, such as SOURCES.md, which are no art.
        if (path.extension() != ".ans" && path.extension() != ".bin") continue;
        SCOPED_TRACE(path.filename().string());
        ++files;
        const Picture picture = read_art(path, true);
        EXPECT_LE(picture.rows, 25);
        crunch_test::expect_faithful(picture);
        EncodeOptions free;
        free.free_blanks = true;
        crunch_test::expect_faithful(picture, free);
        // Far below the 4000 bytes of the cell memory.
        EXPECT_LT(crunch(picture, free).size(), 3000u);
    }
    // Without this count the test would also pass on a directory in which it found nothing to
    // check.
    EXPECT_EQ(files, 13);
}

TEST_F(RealArt, AnsiFilesGiveTheRowsTheirSauceRecordsName) {
    const struct {
        const char* name;
        int rows;
        bool ice;
        int blinking;  // cells with attribute bit 7
    } files[] = {
        {"bs-alove.ans", 59, false, 0},
        {"bs-ansilove.ans", 23, true, 0},
        {"cl!-al05.ans", 25, false, 0},
        // Twelve rows written by wrapping alone, then CR LF: that line end starts no new row.
        {"cl!-al02.ans", 28, false, 0},
        {"n-silove.ans", 34, false, 0},
        {"x0-outlaw-research.ans", 53, true, 81},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const Picture p = read_art(file(f.name), false, 100);
        EXPECT_EQ(p.rows, f.rows);
        EXPECT_EQ(p.ice_colours, f.ice);
        int blinking = 0;
        for (std::size_t i = 0; i < p.cells.size(); ++i) blinking += p.covered[i] && (p.cells[i].attr & 0x80);
        EXPECT_EQ(blinking, f.blinking);
    }
}

// The same artwork as ANSI text and as cell memory.
TEST_F(RealArt, AnsAndBinOfTheSameArtworkGiveTheSameCells) {
    const Picture ans = read_art(file("bs-alove.ans"), false, 100);
    const Picture bin = read_art(file("bs-alove.bin"), false, 100);
    ASSERT_EQ(ans.rows, 59);
    ASSERT_EQ(bin.rows, 59);
    // Only row 40 (counting from 0) differs: NULs in the text where the cells hold spaces, in black on black.
    std::vector<int> differing;
    for (int row = 0; row < 59; ++row)
        for (int col = 0; col < 80; ++col) {
            const Cell a = ans.at(col, row);
            const Cell b = bin.at(col, row);
            // Equal cells are passed over; a differing one must be in row 40 and hold the exact
            // pair below. Both attributes are 0x00, black on black, so the difference cannot be
            // seen on screen.
            if (a == b) continue;
            EXPECT_EQ(row, 40);
            EXPECT_EQ(a, (Cell{0x00, 0x00})) << col;
            EXPECT_EQ(b, (Cell{0x20, 0x00})) << col;
            differing.push_back(col);
        }
    // The exact columns are pinned, so a cell that starts or stops differing fails the test.
    EXPECT_EQ(differing, (std::vector<int>{13, 14, 18, 20, 21, 22, 23, 24, 25}));

    // Cropped to the screen, both crunch to the same bytes once blanks may take any foreground.
    EncodeOptions free;
    free.free_blanks = true;
    EXPECT_EQ(crunch(read_art(file("bs-alove.ans"), true), free), crunch(read_art(file("bs-alove.bin"), true), free));
}

}  // namespace
