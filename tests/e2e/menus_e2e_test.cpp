// The main menu bar, a section menu and the exit box in a real terminal emulator.
#include <string>
#include <vector>

#include "checks.h"
#include "issue_facts.h"
#include "programs.h"

namespace e2e {
namespace {

// Colours are written 0xRRGGBB and compared through shows_near.
constexpr std::uint32_t white = 0xFFFFFF, blue = 0x0000AA, black = 0x000000, light_grey = 0xAAAAAA, yellow = 0xFFFF55;

// Columns count from 1, and hl_from and hl_to are both inside the highlight.
struct Section {
    std::string caption;
    int hl_from, hl_to;
    std::string info;
};
// The highlights' columns are the bar's; the captions and info lines the issue's.
std::vector<Section> content_sections() {
    // The highlight is the caption with two blanks on each side, so its last column is from +
    // length + 3: a caption of 5 characters at column 16 fills columns 16 to 24, 9 cells. The
    // length comes from the stored caption, not from its UTF-8 form, where a character may take
    // several bytes.
    const int from[6] = {1, 16, 33, 49, 62, 70};
    std::vector<Section> out;
    for (int k = 1; k <= 6; ++k)
        out.push_back(
            {caption(k), from[k - 1], from[k - 1] + static_cast<int>(section_of(k).caption.size()) + 3, info(k)});
    return out;
}
// Built during static initialisation, before any test runs, so the issue content must be readable
// by then. Index 0 is section 1.
const std::vector<Section> sections = content_sections();

std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The blank asked for after the text keeps a longer info line that merely begins with this one
// from matching.
bool shows_info(PtyTerminal& t, int section) {
    const std::string& info = sections[section - 1].info;
    return t.text(2, 25, static_cast<int>(info.size())) == info &&
           t.text(2 + static_cast<int>(info.size()), 25, 1) == " ";
}

// Waits until the bar highlights `section` and checks it cell by cell.
void expect_bar_at(PtyTerminal& t, int section) {
    // A failed ASSERT returns from this helper only; the calling test goes on with its next step.
    ASSERT_TRUE(t.wait_until([&] { return shows_info(t, section); })) << t.row_text(25);
    // The wait looks at row 25 alone, so the rest of the redraw gets time to arrive before row 1
    // is read.
    t.settle(50ms);
    const Section& s = sections[section - 1];
    EXPECT_EQ(t.text(s.hl_from, 1, s.hl_to - s.hl_from + 1), "  " + s.caption + "  ");
    for (int col = 1; col <= 80; ++col) {
        const Cell c = t.cell(col, 1);
        if (col >= s.hl_from && col <= s.hl_to) {
            EXPECT_TRUE(shows_near(c.fg, white)) << "column " << col;
            EXPECT_TRUE(shows_near(c.bg, blue)) << "column " << col;
        } else {
            EXPECT_TRUE(shows_near(c.bg, light_grey)) << "column " << col;
        }
    }
    for (const Section& other : sections) {
        // Comparing addresses works because s is a reference into the same vector; with a copy,
        // the highlighted section would be tested as a plain one too.
        if (&other == &s) continue;
        const int col = other.hl_from + 2;  // its caption
        EXPECT_EQ(t.text(col, 1, static_cast<int>(other.caption.size())), other.caption);
        EXPECT_TRUE(shows_near(t.cell(col, 1).fg, black)) << other.caption;
    }
    for (int col = 1; col <= 80; ++col) EXPECT_TRUE(shows_near(t.cell(col, 25).bg, light_grey)) << "row 25, " << col;
    EXPECT_TRUE(shows_near(t.cell(2, 25).fg, black));
}

TEST(Menus, TheHighlightForEverySectionAndWrapAround) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir));
    expect_bar_at(t, 1);
    for (int section = 2; section <= 6; ++section) {
        SCOPED_TRACE(section);
        t.send(send::right);
        expect_bar_at(t, section);
    }
    t.send(send::right);
    expect_bar_at(t, 1);
    t.send(send::left);
    expect_bar_at(t, 6);
    // Capital M and K are the arrows' second bytes; small m and k do nothing.
    t.send("M");
    expect_bar_at(t, 1);
    t.send("mkK");
    expect_bar_at(t, 6);
}

// Section 5's box reaches column 80; its highlight does not wrap; Esc closes it.
TEST(Menus, TheAdsBoxReachesTheLastColumn) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir));
    expect_bar_at(t, 1);
    // Four steps from section 1 lead to section 5, all sent in one go.
    t.send(times(4, send::right));
    expect_bar_at(t, 5);
    t.send("\r");
    ASSERT_TRUE(t.wait_until([&] { return t.text(43, 2, 1) == "╔"; })) << t.screen_text();
    t.settle(50ms);
    // The frame takes columns 43 to 80, 38 cells. Its top is on row 2 and item k on row k + 2, so
    // the bottom falls on row count + 3: with 4 ads, items on rows 3 to 6 and the bottom on row 7.
    const std::vector<issue::Item>& ads = section_of(5).items;
    const int count = static_cast<int>(ads.size());
    EXPECT_EQ(t.text(43, 2, 38), "╔" + times(36, "═") + "╗");
    EXPECT_EQ(t.text(43, count + 3, 38), "╚" + times(36, "═") + "╝");
    for (int row = 3; row <= count + 2; ++row) {
        EXPECT_EQ(t.text(43, row, 1), "║") << row;
        EXPECT_EQ(t.text(80, row, 1), "║") << row;
        EXPECT_TRUE(shows_near(t.cell(80, row).fg, white)) << row;
        EXPECT_TRUE(shows_near(t.cell(80, row).bg, light_grey)) << row;
    }
    // Checks that an item is the highlighted one. The 36 cells inside the frame are 3 for the left
    // marker, 31 for the padded caption and 2 for the right marker; a caption of 10 characters
    // gets 21 blanks. A caption longer than 31 would make the unsigned subtraction wrap round.
    const auto expect_item = [&](int item) {
        const int row = item + 2;
        const std::string& caption = ads[item - 1].caption;
        EXPECT_EQ(t.text(44, row, 36), " ■ " + support::shown(caption) + std::string(31 - caption.size(), ' ') + "■ ");
        for (int col = 44; col <= 79; ++col) {
            EXPECT_TRUE(shows_near(t.cell(col, row).bg, blue)) << col << "," << row;
        }
        EXPECT_TRUE(shows_near(t.cell(47, row).fg, white));
    };
    expect_item(1);
    // With a single ad, row 4 is already the bottom of the frame, so there is no second item to
    // look at.
    if (count > 1) {
        EXPECT_TRUE(shows_near(t.cell(47, 4).fg, black));
        EXPECT_TRUE(shows_near(t.cell(44, 4).bg, light_grey));
    }

    // More steps than the list has: with 4 ads, five arrows and the P make six moves where three
    // reach the last item. The others must leave the highlight there.
    t.send(times(count + 1, "\x1b[B") + "P");
    ASSERT_TRUE(t.wait_until([&] { return t.text(45, count + 2, 1) == "■"; })) << t.screen_text();
    // The wait ends as soon as the last item is marked; the pause lets the surplus keys take
    // effect, so that a highlight moving on would be noticed.
    t.settle(100ms);
    expect_item(count);
    if (count > 1) {
        EXPECT_EQ(t.text(45, count + 1, 1), " ");
    }

    t.send(send::esc);
    ASSERT_TRUE(t.wait_until([&] { return t.text(43, 2, 1) != "╔"; })) << t.screen_text();
    expect_bar_at(t, 5);
}

// The cells lie row by row, 31 to a row, 279 in all.
struct Shown {
    std::string text;
    std::vector<Cell> cells;
};
// Columns 27 to 57 of rows 10 to 18: the area the exit box saves.
Shown exit_area(const PtyTerminal& t) {
    Shown s;
    for (int row = 10; row <= 18; ++row) {
        s.text += t.text(27, row, 31) + "\n";
        for (int col = 27; col <= 57; ++col) s.cells.push_back(t.cell(col, row));
    }
    return s;
}
// Exact comparison, without the leeway of shows_near; a default colour differs from an explicit
// one of the same RGB value.
bool same_colour(const Colour& a, const Colour& b) {
    return a.is_default == b.is_default && a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(Menus, TheExitBoxAndWhatItLeavesBehind) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir));
    expect_bar_at(t, 1);
    t.settle();
    // Taken with section 1 highlighted but compared later with section 6 highlighted. That works
    // because the bar on row 1 and the info line on row 25 lie outside the area.
    const Shown before = exit_area(t);

    // Anything but y declines, Enter and an unrelated letter included.
    for (const std::string& answer : {std::string("n"), std::string("N"), std::string("\r"), std::string("q")}) {
        SCOPED_TRACE(answer);
        t.send(send::esc);
        ASSERT_TRUE(t.wait_for_text("Exit to DOS (y/N)?")) << t.screen_text();
        t.settle(50ms);
        // The box covers columns 27 to 51 of rows 10 to 14, less than the area compared
        // afterwards.
        EXPECT_EQ(t.text(27, 10, 25), "┌" + times(23, "─") + "┐");
        EXPECT_EQ(t.text(27, 11, 25), "│" + std::string(23, ' ') + "│");
        EXPECT_EQ(t.text(27, 12, 25), "│  Exit to DOS (y/N)?   │");
        EXPECT_EQ(t.text(27, 14, 25), "└" + times(23, "─") + "┘");
        for (int col = 27; col <= 51; ++col) {
            EXPECT_TRUE(shows_near(t.cell(col, 10).fg, white)) << col;
            EXPECT_TRUE(shows_near(t.cell(col, 13).bg, blue)) << col;
        }
        // The question's 18 characters, in columns 30 to 47.
        for (int col = 30; col <= 47; ++col) {
            EXPECT_TRUE(shows_near(t.cell(col, 12).fg, yellow)) << col;
            EXPECT_TRUE(shows_near(t.cell(col, 12).bg, blue)) << col;
        }
        // Esc on the bar also moves the highlight to section 6, where it stays after a refusal.
        expect_bar_at(t, 6);

        t.send(answer);
        ASSERT_TRUE(t.wait_until([&] { return t.text(30, 12, 4) != "Exit"; })) << t.screen_text();
        t.settle(50ms);
        const Shown after = exit_area(t);
        EXPECT_EQ(after.text, before.text);
        ASSERT_EQ(after.cells.size(), before.cells.size());
        for (std::size_t i = 0; i < before.cells.size(); ++i) {
            // Turns the index back into a screen position: i = 40 is column 36 of row 11.
            const int col = 27 + static_cast<int>(i) % 31, row = 10 + static_cast<int>(i) / 31;
            EXPECT_TRUE(same_colour(after.cells[i].fg, before.cells[i].fg)) << col << "," << row;
            EXPECT_TRUE(same_colour(after.cells[i].bg, before.cells[i].bg)) << col << "," << row;
        }
        expect_bar_at(t, 6);
        t.send(send::right);  // back to section 1 for the next round
        expect_bar_at(t, 1);
    }

    // An arrow key declines, and its second byte moves the bar from Exit.
    t.send(send::esc);
    ASSERT_TRUE(t.wait_for_text("Exit to DOS (y/N)?")) << t.screen_text();
    t.send(send::left);
    expect_bar_at(t, 5);
    EXPECT_EQ(exit_area(t).text, before.text);
}

TEST(Menus, YesInEitherCaseEndsWithStatus0) {
    for (const char* yes : {"y", "Y"}) {
        SCOPED_TRACE(yes);
        // Each answer ends the program, so each needs a fresh start.
        TempDir dir;
        PtyTerminal t(vesk1_in(dir));
        expect_bar_at(t, 1);
        // Esc is sent from section 4, so the box is also shown to open away from the first
        // section.
        t.send(times(3, send::right) + send::esc);
        ASSERT_TRUE(t.wait_for_text("Exit to DOS (y/N)?")) << t.screen_text();
        t.send(yes);
        const Ended e = t.wait_exit();
        ASSERT_TRUE(e.ended);
        // A death by signal would count as ended too; exited tells a normal exit apart.
        EXPECT_TRUE(e.exited);
        EXPECT_EQ(e.status, 0);
    }
}

}  // namespace
// GNU screen, once asked for mouse reports (?1000h), passes a lone Esc on
// only with the key after it. Inside screen (STY, or a screen entry) VESK1
// asks for none, so Esc opens the exit box within the escape delay; the same
// emulation with an xterm entry, which does get reports, shows the fault.
TEST(Menus, EscOpensTheExitBoxInsideGnuScreen) {
    // TERM comes first in each list because the trace prints the first entry's value.
    const struct {
        std::vector<std::pair<std::string, std::string>> env;
        bool opens;
    } cases[] = {
        {{{"TERM", "screen-256color"}, {"STY", "1234.pts-0.host"}}, true},
        {{{"TERM", "screen-256color-bce"}}, true},
        {{{"TERM", "xterm-256color"}, {"STY", ""}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.front().second);
        TempDir dir;
        Launch launch = vesk1_in(dir);
        launch.env = c.env;
        PtyTerminal t(launch);
        expect_bar_at(t, 1);
        t.settle();
        const std::string& out = t.output();
        // The last request wins: reports are on if 1000h was sent and no 1000l came after it.
        const std::size_t on = out.rfind("1000h"), off = out.rfind("1000l");
        const bool reports = on != std::string::npos && (off == std::string::npos || off < on);
        EXPECT_EQ(reports, !c.opens);
        if (!reports) t.send(send::esc);  // screen holds it back otherwise
        // With reports on, no Esc was sent, so this waits the full second and returns false, as
        // the third case expects.
        EXPECT_EQ(t.wait_for_text("Exit to DOS (y/N)?", 1000ms), c.opens) << t.screen_text();
    }
}

}  // namespace e2e
