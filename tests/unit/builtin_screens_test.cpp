// The five built-in screens as made from the content's art: the rows and cells the rest of the
// magazine relies on, and the rules of their stored data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/MISC1.h"
#include "screens/SCREENS.h"
#include "support/builtin_screens.h"
#include "support/crunched_walk.h"
#include "support/issue_content.h"
#include "support/pc_fixture.h"

using namespace dos;
using namespace vesk;

namespace {

std::vector<std::uint8_t> bytes_of(const crunched_screen& s) { return {s.data, s.data + s.length}; }

using BuiltInScreens = PcTest;

TEST_F(BuiltInScreens, StoredDataKeepsTheRules) {
    for (const support::BuiltInScreen& s : support::builtin_screens) {
        SCOPED_TRACE(s.name);
        const crunched_screen& pic = *s.screen;
        EXPECT_EQ(pic.data[pic.length], 0x00);  // the closing zero, not part of the data
        const crunch_test::Walk w = crunch_test::walk(bytes_of(pic));
        for (const std::string& f : w.faults) ADD_FAILURE() << f;
        // Nothing is written below row 23.
        for (std::size_t row = 23; row < w.last_col.size(); ++row) EXPECT_EQ(w.last_col[row], -1) << row + 1;
        // Blink is switched on only by art that blinks, and off again.
        const art::Picture picture = support::content_art(s.module);
        bool blinks = false;
        for (const art::Cell& cell : picture.cells) blinks = blinks || (cell.attr & 0x80);
        EXPECT_EQ(w.blink_toggles > 0, blinks && !picture.ice_colours);
        EXPECT_EQ(w.blink_toggles % 2, 0);
    }
    // The frame: one next-row code after each of its 5 rows, then 45 more.
    const crunch_test::Walk viewer = crunch_test::walk(bytes_of(VIEWER));
    EXPECT_EQ(viewer.next_rows, 50);
    EXPECT_EQ(viewer.trailing_next_rows, 46);
    EXPECT_EQ(viewer.last_col.size(), 50u);
}

TEST_F(BuiltInScreens, ViewerFrameCellByCell) {
    // The frame from its table: rows 1-5; everything between the sides of rows 2-4 is light grey.
    std::vector<std::string> chars(5, std::string(80, ' '));
    std::vector<std::vector<unsigned char>> attrs(5, std::vector<unsigned char>(80, 0x70));
    auto put = [&](int col, int row, const std::string& text, unsigned char attr) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            chars[row - 1][col - 1 + i] = text[i];
            attrs[row - 1][col - 1 + i] = attr;
        }
    };
    for (const support::FramePlace& p : support::viewer_frame_places()) put(p.col, p.row, p.text, p.attr);

    fill_screen('#', 0x4C);
    show_ans(VIEWER);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const bool frame = row <= 5;
            EXPECT_EQ(ch_at(col, row), frame ? static_cast<unsigned char>(chars[row - 1][col - 1]) : ' ')
                << col << "," << row;
            EXPECT_EQ(attr_at(col, row), frame ? attrs[row - 1][col - 1] : 0x0F) << col << "," << row;
        }
}

}  // namespace
