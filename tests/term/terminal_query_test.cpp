// The terminal's answers read out of what comes back, by tables of bytes in:
// the answers go into the capabilities, everything else stays keys.
#include "platform/term/terminal_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TerminalQuery, AnswersAreTakenAndKeysKept) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;  // as the reads bring them
        bool done, sixel;
        int cell_w, cell_h, area_w, area_h;
        std::string typed;
    };
    // clang-format off
    const Case cases[] = {
        {"xterm as a VT340", {"\033[?63;1;2;4;6;9;15;22c"}, true, true, 0, 0, 0, 0, ""},
        {"no sixels", {"\033[?62;22c"}, true, false, 0, 0, 0, 0, ""},
        {"the class alone is no feature", {"\033[?4c"}, true, false, 0, 0, 0, 0, ""},
        {"cell size, area, attributes", {"\033[6;16;8t\033[4;400;640t\033[?64;4c"}, true, true, 8, 16, 640, 400, ""},
        {"split between reads", {"\033[6;1", "6;9t\033", "[?62;4", "c"}, true, true, 9, 16, 0, 0, ""},
        {"keys typed meanwhile", {"a\033[B\033[6;16;8tq", "\033[?1;2c"}, true, false, 8, 16, 0, 0, "a\033[Bq"},
        {"Esc and Alt keys", {"\033x\033"}, false, false, 0, 0, 0, 0, "\033x\033"},
        {"no answer at all", {}, false, false, 0, 0, 0, 0, ""},
        {"an unfinished answer at the deadline", {"\033[6;16"}, false, false, 0, 0, 0, 0, "\033[6;16"},
        {"other reports are keys", {"\033[2;3R\033[?62c"}, true, false, 0, 0, 0, 0, "\033[2;3R"},
        {"Esc typed just before the answer", {"\033", "\033[?62;4c"}, true, true, 0, 0, 0, 0, "\033"},
        {"a key cut short by the answer", {"\033[1\033[?62;4c"}, true, true, 0, 0, 0, 0, "\033[1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontend::AnswerReader reader;
        for (const std::string& piece : c.pieces) reader.feed(piece);
        reader.finish();
        const frontend::TerminalAnswers& a = reader.answers();
        EXPECT_EQ(reader.done(), c.done);
        EXPECT_EQ(a.sixel, c.sixel);
        EXPECT_EQ(a.cell_width_px, c.cell_w);
        EXPECT_EQ(a.cell_height_px, c.cell_h);
        EXPECT_EQ(a.area_width_px, c.area_w);
        EXPECT_EQ(a.area_height_px, c.area_h);
        EXPECT_EQ(a.typed, c.typed);
    }
}

// What the answers add: sixels where no other image protocol is known, the
// cell size from CSI 16 t, else from the text area and the cell count.
TEST(TerminalQuery, TheAnswersGoIntoTheCapabilities) {
    frontend::TerminalCapabilities t;
    frontend::TerminalAnswers a;
    a.sixel = true;
    a.area_width_px = 800, a.area_height_px = 400;
    frontend::add_answers(t, a, 80, 25);
    EXPECT_TRUE(t.images.sixel);
    EXPECT_EQ(t.cell_width_px, 10);
    EXPECT_EQ(t.cell_height_px, 16);
    a.cell_width_px = 9, a.cell_height_px = 18;
    frontend::add_answers(t, a, 80, 25);
    EXPECT_EQ(t.cell_width_px, 9);
    EXPECT_EQ(t.cell_height_px, 18);

    frontend::TerminalCapabilities kitty;
    kitty.images.kitty = true;
    frontend::add_answers(kitty, a, 80, 25);
    EXPECT_FALSE(kitty.images.sixel);
    EXPECT_EQ(frontend::terminal_queries(true), "\033[16t\033[14t\033[c");  // the attributes last
    EXPECT_EQ(frontend::terminal_queries(false), "\033[c");
}

}  // namespace
