// VESK1 under the terminal descriptions readers have: the same screens, in
// colours each terminal can show apart.
#include <map>
#include <string>
#include <vector>

#include "checks.h"
#include "issue_facts.h"
#include "programs.h"
#include "support/data_file.h"

namespace e2e {
namespace {

struct Terminal {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    bool console = false;  // bold gives the bright colours
    // Bold gives the bright colours of the 8 (xterm's default), which is how
    // the block and shade characters keep their bright colours; text must
    // read without it.
    bool art_bold_brightens = false;
};

const Terminal terminals[] = {
    {"xterm", {{"TERM", "xterm"}}, false, true},
    {"xterm-256color", {{"TERM", "xterm-256color"}}},
    {"xterm-direct, COLORTERM", {{"TERM", "xterm-direct"}, {"COLORTERM", "truecolor"}}},
    {"xterm-256color, COLORTERM", {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}},
    {"screen", {{"TERM", "screen"}}, false, true},
    {"tmux-256color", {{"TERM", "tmux-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}},
    {"linux", {{"TERM", "linux"}}, true},
};

// The screens on the way through: the main menu, a section menu, an article, the exit box.
struct Step {
    const char* name;
    std::string keys;
};
// The article is the issue's last article item.
const support::ContentItem article = items(issue::Action::article).back();
std::vector<Step> content_steps() {
    std::string to_section, to_article;
    for (int k = 1; k < article.section; ++k) to_section += "\x1b[C";
    for (int k = 1; k < article.item; ++k) to_article += "\x1b[B";
    return {{"main screen", ""},
            {"section menu", to_section + "\r"},
            {"article", to_article + "\r"},
            {"main screen at its section", "\x1b"},
            {"exit box", "\x1b"}};
}
const std::vector<Step> steps = content_steps();

// What a colour looks like, comparable between fore- and background.
std::uint64_t look(const Colour& c, bool foreground, bool bold, bool bold_brightens) {
    if (c.is_default) return foreground ? 1ull << 40 : 2ull << 40;
    if (c.indexed && c.index < 16)
        return 1ull << 32 | static_cast<unsigned>(c.index + (bold_brightens && bold && c.index < 8 ? 8 : 0));
    return static_cast<std::uint64_t>(c.r) << 16 | c.g << 8 | c.b;
}

bool glyph_shows_both_colours(char32_t ch) { return ch != 0 && ch != U' ' && ch != U'\u2588' && ch != U'\u00A0'; }

struct Screen {
    std::string text;
    std::vector<bool> distinct;  // per cell: foreground and background differ
};

// The screen's text, a full block as the space it looks like: where its
// colour can be a background it goes out as a space on it.
std::string shown_text(const PtyTerminal& t) {
    std::string text = t.screen_text();
    const std::string block = "\u2588";
    for (std::size_t at; (at = text.find(block)) != std::string::npos;) text.replace(at, block.size(), " ");
    return text;
}

Screen read_screen(const PtyTerminal& t, bool console, bool art_bold_brightens) {
    Screen s{shown_text(t), {}};
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const Cell c = t.cell(col, row);
            const bool brightens = console || (art_bold_brightens && c.ch >= 0x2580 && c.ch <= 0x259F);
            s.distinct.push_back(look(c.fg, true, c.bold, brightens) != look(c.bg, false, false, brightens));
        }
    return s;
}

void write_issue(const TempDir& dir) {
    std::vector<test_data::Article> articles;
    for (int n = 1; n <= static_cast<int>(items(issue::Action::article).size()); ++n)
        articles.push_back({"Title of article " + std::to_string(n), "Author " + std::to_string(n), "06/18/94",
                            test_data::labelled(30)});
    test_data::write(test_data::build(articles).bytes, dir.file("VESK1.DAT").c_str());
}

// Every terminal shows the same text on each screen as a terminal with
// direct colour, every cell whose colours differ there differs here too, and
// no colour goes out in the colon form that many terminals cannot read.
TEST(Terminals, EachShowsTheScreensInColoursItCanTellApart) {
    std::vector<Screen> reference;
    {
        TempDir dir;
        write_issue(dir);
        Launch launch = vesk1_in(dir);
        launch.env = {{"TERM", "xterm-direct2"}};
        PtyTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text(info(1))) << t.screen_text();
        for (const Step& step : steps) {
            const std::string before = t.screen_text();
            t.send(step.keys);
            if (!step.keys.empty()) {
                ASSERT_TRUE(t.wait_until([&] { return t.screen_text() != before; })) << step.name;
            }
            t.settle(400ms);
            reference.push_back(read_screen(t, false, false));
        }
        EXPECT_NE(reference[1].text.find(item_caption(article)), std::string::npos) << reference[1].text;
        EXPECT_NE(reference[2].text.find("Title of article"), std::string::npos) << reference[2].text;
        EXPECT_NE(reference[4].text.find("Exit to DOS (y/N)?"), std::string::npos) << reference[4].text;
    }
    for (const Terminal& terminal : terminals) {
        SCOPED_TRACE(terminal.name);
        TempDir dir;
        write_issue(dir);
        Launch launch = vesk1_in(dir);
        launch.env = terminal.env;
        PtyTerminal t(launch);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(steps[i].name);
            t.send(steps[i].keys);
            ASSERT_TRUE(t.wait_until([&] { return shown_text(t) == reference[i].text; }))
                << t.screen_text() << "\nwanted\n"
                << reference[i].text;
            t.settle(100ms);
            const Screen shown = read_screen(t, terminal.console, terminal.art_bold_brightens);
            int merged = 0;
            for (int cell = 0; cell < 80 * 25; ++cell) {
                const char32_t ch = t.cell(1 + cell % 80, 1 + cell / 80).ch;
                if (reference[i].distinct[cell] && glyph_shows_both_colours(ch) && !shown.distinct[cell]) {
                    if (++merged <= 3)
                        ADD_FAILURE() << "cell " << 1 + cell % 80 << "," << 1 + cell / 80 << " in one colour";
                }
            }
            EXPECT_EQ(merged, 0);
        }
        for (const char* colon_form : {"38:2", "48:2", "38:5", "48:5"})
            EXPECT_EQ(t.output().find(colon_form), std::string::npos) << colon_form;
        t.send("y");
        EXPECT_EQ(t.wait_exit().status, 0);
        if (!terminal.console) expect_restored(t);  // the console has no second screen to leave
    }
}

}  // namespace
}  // namespace e2e
