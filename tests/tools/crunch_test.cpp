// The crunch tool's encoder: round trips and the rules of the stored data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faithful.h"
#include "support/crunched_walk.h"
#include "tools/crunch/encoder.h"
#include "tools/crunch/module_writer.h"

using namespace art;
using crunch_test::decode;
using crunch_test::expect_faithful;
using crunch_test::Image;
using crunch_test::walk;

namespace {

// A picture from text rows, each cell in the given attribute.
Picture picture_of(const std::vector<std::string>& rows, std::uint8_t attr) {
    Picture p;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // Called for every row, because an empty string puts no cell and would otherwise leave its
        // row unmentioned.
        p.reach_row(row);
        for (int col = 0; col < static_cast<int>(rows[row].size()); ++col)
            p.put(col, row, {static_cast<std::uint8_t>(rows[row][col]), attr});
    }
    return p;
}

using Bytes = std::vector<std::uint8_t>;

TEST(CrunchEncoder, ShortestForms) {
    struct Case {
        const char* what;
        Picture picture;
        Bytes expected;
    };
    // The attribute 70 needs a background code alone, since the foreground is already black at the
    // start. Going on to 7F changes the foreground alone.
    Picture arrows = picture_of({"A"}, 0x70);
    arrows.put(1, 0, {0x18, 0x70});
    arrows.put(2, 0, {0x19, 0x7F});
    Picture blink = picture_of({"ab"}, 0x0A);
    // 0A and 8A differ in the top bit only, so a single code 27 is expected between the letters.
    blink.at(1, 0).attr = 0x8A;
    // In the expected bytes, 00 to 0F set the foreground, 10 to 17 the background, 24 goes to the
    // next row and 27 toggles blink. 25 and 26 are followed by a count less one: {25, 4} is five
    // spaces and {26, 3, 'A'} is four letters. Attribute 1E from black on black is therefore 0E,
    // then 11. A run of one, {26, 0, 0x18}, lets a character below 32 through without being taken
    // for a code.
    const Case cases[] = {
        {"one letter: foreground then background are set from black on black",
         picture_of({"V"}, 0x1E),
         {0x0E, 0x11, 'V', 24}},
        {"four equal letters make a run", picture_of({"AAAA"}, 0x0F), {0x0F, 26, 3, 'A', 24}},
        {"two equal letters stay letters", picture_of({"AA"}, 0x0F), {0x0F, 'A', 'A', 24}},
        {"spaces in the middle make a space run", picture_of({"x     y"}, 0x07), {0x07, 'x', 25, 4, 'y', 24}},
        {"cleared cells at the end of a row are left out", picture_of({"ab    "}, 0x0F), {0x0F, 'a', 'b', 24}},
        {"empty rows are next-row codes alone, rows below the last drawn row are not reached",
         picture_of({"", "", "z", "", ""}, 0x0F),
         {24, 24, 0x0F, 'z', 24}},
        {"characters below 32 are runs of one", arrows, {0x17, 'A', 26, 0, 0x18, 0x0F, 26, 0, 0x19, 24}},
        {"the blink bit is toggled", blink, {0x0A, 'a', 27, 'b', 24}},
        {"the attribute carries over from row to row", picture_of({"a", "b"}, 0x4E), {0x0E, 0x14, 'a', 24, 'b', 24}},
        {"a picture that draws nothing is one next-row code", picture_of({"   "}, 0x0F), {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(crunch(c.picture), c.expected);
        // The exact bytes pin the length; this checks in addition that they draw the picture.
        expect_faithful(c.picture);
    }
}

TEST(CrunchEncoder, FullRowsAndRunsStopAtTheRowEnd) {
    // 80 equal cells in every row, so that a run over two rows would be shorter.
    Picture p = picture_of(std::vector<std::string>(25, std::string(80, '\xB1')), 0x19);
    const Bytes data = crunch(p);
    EXPECT_TRUE(walk(data).faults.empty());
    // The attribute 19 needs two codes, once. Each row is then 26, 79, B1 and 24, so the total is
    // 2 + 25 * 4 = 102 bytes.
    EXPECT_EQ(data.size(), 2u + 25 * 4);  // colours, then per row: run of 80, next row
    expect_faithful(p);

    // Spaces in 70 show a grey background, so unlike cleared cells they have to be drawn up to the
    // end of the row.
    Picture spaces = picture_of(std::vector<std::string>(3, std::string(80, ' ')), 0x70);
    expect_faithful(spaces);
}

TEST(CrunchEncoder, UncoveredCellsShowNothingOnBlack) {
    Picture p = picture_of({"ab", "c"}, 0x4F);
    // The cells on both sides of the gap have a red background, which must not run on into it.
    p.put(10, 0, {'d', 0x4F});  // cells 3-10 of row 1 are never drawn
    expect_faithful(p);
    const Image image = decode(crunch(p));
    EXPECT_EQ(image[(2) * 2], ' ');
    // Masks off the foreground, which a space does not show; background and blink must be zero.
    EXPECT_EQ(image[(2) * 2 + 1] & 0xF0, 0x00);
}

TEST(CrunchEncoder, FreeBlanksTakeAnyForegroundAndAreLeftOutAtTheEnd) {
    Picture p = picture_of({"a  b  "}, 0x07);
    p.at(1, 0) = {0x00, 0x00};  // a NUL in black on black
    p.at(4, 0) = {0xFF, 0x01};
    EncodeOptions free;
    free.free_blanks = true;
    expect_faithful(p, free);
    // The NUL and the space after it become one run of two, {25, 1}, and the FF and the last space
    // are dropped as the blank end of the row.
    EXPECT_EQ(crunch(p, free), (Bytes{0x07, 'a', 25, 1, 'b', 24}));
    // Without the option every covered cell keeps its exact character and attribute.
    expect_faithful(p);
    EXPECT_GT(crunch(p).size(), crunch(p, free).size());
}

TEST(CrunchEncoder, ExtraNextRowCodesFollowTheLastRow) {
    Picture p = picture_of({"#"}, 0x08);
    EncodeOptions options;
    options.extra_next_rows = 45;
    const Bytes data = crunch(p, options);
    // The picture alone takes three bytes: 08, '#' and 24. The extra codes come after the 24 that
    // ends its row, which makes 46 next-row codes.
    EXPECT_EQ(data.size(), 3u + 45);
    EXPECT_EQ(walk(data).next_rows, 46);
    expect_faithful(p, options);
}

TEST(CrunchEncoder, ColourChangesCostOnlyWhatDiffers) {
    // Each change touches one part of the attribute, so one code each.
    Picture p;
    const std::uint8_t attrs[] = {0x07, 0x17, 0x1F, 0x9F, 0x9E, 0x1E};
    for (int i = 0; i < 6; ++i) p.put(i, 0, {'x', attrs[i]});
    // From 07 to 17 takes 11, to 1F takes 0F, to 9F takes 27, to 9E takes 0E. The last step uses
    // 27 again, because the code toggles blink and so also turns it off.
    EXPECT_EQ(crunch(p), (Bytes{0x07, 'x', 0x11, 'x', 0x0F, 'x', 27, 'x', 0x0E, 'x', 27, 'x', 24}));
    expect_faithful(p);
}

TEST(CrunchEncoder, EveryAttributeAndCharacterRoundTrips) {
    // 256 attributes x 256 characters over 25 rows in a pattern with runs and changes.
    Picture p(25);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            // The character changes every 3 cells and the attribute every 5, so changes fall
            // inside runs. Steps of 7 and 13 are odd and, wrapped to a byte, pass through all 256
            // values; 2000 cells give 667 and 400 steps, enough for both.
            const int i = row * 80 + col;
            p.put(col, row, {static_cast<std::uint8_t>((i / 3) * 7), static_cast<std::uint8_t>((i / 5) * 13)});
        }
    expect_faithful(p);
    EncodeOptions free;
    free.free_blanks = true;
    expect_faithful(p, free);
}

TEST(CrunchModule, HoldsTheBytesAClosingZeroAndTheLength) {
    // Zeros inside the data show that the length cannot be found by looking for the closing zero.
    const Bytes data = {0x00, 0x18, 0xAB, 0x1A, 0x00, 0xFF, 0x18};
    const std::string text = data_module(data, "ANSI_AD9", "ANSI_AD9", "ANSI_AD9.ans");
    EXPECT_NE(text.find("#include \"screens/SCREENS.h\""), std::string::npos);
    EXPECT_NE(text.find("const crunched_screen ANSI_AD9 = {data, sizeof data - 1};"), std::string::npos);
    // The bytes in order, then the zero that is not data.
    Bytes listed;
    // Moves on by two after each match and reads the two hex digits there, so the bytes are
    // compared in the order in which they are listed.
    for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
        listed.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(at + 2, 2), nullptr, 16)));
    Bytes expected = data;
    expected.push_back(0x00);
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(is_identifier("ANSI_AD1"));
    EXPECT_FALSE(is_identifier("1AD"));
    EXPECT_FALSE(is_identifier("AD-1"));
    EXPECT_FALSE(is_identifier(""));
}

}  // namespace
