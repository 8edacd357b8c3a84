// Line and page moves in the article viewer on terminals with and without a
// scroll region or line insert and delete: after every key the screen must be
// the console's cells. The reference is a second run of the same keys that is
// repainted whole (a SIGWINCH) after each of them, so that a diff that loses
// track of the terminal shows as a difference that stays.
#include <csignal>
#include <string>
#include <vector>

#include "checks.h"
#include "issue_facts.h"
#include "programs.h"
#include "support/data_file.h"

namespace e2e {
namespace {

// Records of different lengths, blank ones, a run of equal ones and box
// characters, so that moved rows repeat and rows differ in few cells.
std::vector<std::string> varied_records(int count) {
    std::vector<std::string> records;
    for (int k = 0; k < count; ++k) {
        std::string r = test_data::label(k);
        if (k % 7 == 3)
            r.clear();
        else if (k >= 20 && k < 24)
            r = "the same line four times";
        else if (k % 5 == 0)
            r += std::string(64, k % 2 ? '\xCD' : '=');
        else
            r += std::string(static_cast<std::size_t>(k % 13 * 4), '.') + " end";
        records.push_back(r);
    }
    return records;
}

// What a cell looks like: a blank shows only its background.
struct Look {
    char32_t ch;
    Colour fg, bg;
    bool bold, blink, reverse;
};

bool same_colour(const Colour& a, const Colour& b) {
    return a.is_default == b.is_default && a.indexed == b.indexed && a.index == b.index && a.r == b.r && a.g == b.g &&
           a.b == b.b;
}

Look look_of(const Cell& c) {
    const bool blank = c.ch == 0 || c.ch == U' ';
    Look l{blank ? U' ' : c.ch, blank ? Colour{} : c.fg, c.bg, !blank && c.bold, !blank && c.blink, c.reverse};
    return l;
}

bool same_look(const Look& a, const Look& b) {
    return a.ch == b.ch && same_colour(a.fg, b.fg) && same_colour(a.bg, b.bg) && a.bold == b.bold &&
           a.blink == b.blink && a.reverse == b.reverse;
}

// The first cell where the two screens differ, or empty.
std::string difference(const PtyTerminal& t, const PtyTerminal& reference) {
    for (int row = 1; row <= t.rows(); ++row)
        for (int col = 1; col <= t.cols(); ++col)
            if (!same_look(look_of(t.cell(col, row)), look_of(reference.cell(col, row))))
                return "column " + std::to_string(col) + ", row " + std::to_string(row) + ":\n" + t.row_text(row) +
                       "\n" + reference.row_text(row);
    return {};
}

// Lets the program draw, then redraws the reference whole.
void settle_both(PtyTerminal& t, PtyTerminal& reference) {
    t.settle(30ms);
    reference.settle(30ms);
    const std::size_t mark = reference.output().size();
    reference.signal(SIGWINCH);
    reference.wait_until([&] { return reference.output().size() > mark + 1000; }, 2000ms);
    reference.settle(30ms);
}

const std::string down = "\x1b[B", up = "\x1b[A", page_down = "\x1b[6~", page_up = "\x1b[5~";

TEST(Scroll, LineAndPageMovesLeaveTheConsoleCellsOnEveryTerminal) {
    struct Case {
        const char* term;
        int cols, rows;
    };
    const Case cases[] = {
        {"xterm-256color", 80, 25},   // scroll region, line insert and delete, bce
        {"xterm-256color", 100, 30},  // the same, centred
        {"screen", 80, 25},           // no bce
        {"tmux-256color", 90, 27},
        {"linux", 80, 25},
        {"vt100", 80, 25},     // a scroll region only; no colours
        {"ansi", 82, 26},      // line insert and delete only
        {"ansi.sys", 80, 25},  // neither; the last cell scrolls the screen
    };
    // From the opening: lines down and up into the top-blank state, pages to
    // the last one, into the end state and back, pages up to the start.
    std::vector<std::string> keys;
    for (int i = 0; i < 3; ++i) keys.push_back(down);
    for (int i = 0; i < 5; ++i) keys.push_back(up);
    keys.push_back(down);
    for (int i = 0; i < 3; ++i) keys.push_back(page_down);
    for (int i = 0; i < 2; ++i) keys.push_back(down);
    keys.push_back(up);
    keys.push_back(down);
    for (int i = 0; i < 3; ++i) keys.push_back(page_up);
    for (int i = 0; i < 6; ++i) keys.push_back(down);
    for (int i = 0; i < 2; ++i) keys.push_back(up);
    const std::size_t resize_at = 12, stop_at = 20;

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.cols) + "x" + std::to_string(c.rows));
        TempDir dir;
        std::vector<test_data::Article> articles;
        const support::ContentItem article = items(issue::Action::article).back();
        for (int n = 1; n <= article.what->number; ++n)
            articles.push_back({"Title " + std::to_string(n), "Author", "06/18/94",
                                n == article.what->number ? varied_records(52) : test_data::labelled(3)});
        test_data::write(test_data::build(articles).bytes, dir.file("VESK1.DAT").c_str());
        Launch launch = vesk1_in(dir, c.cols, c.rows);
        launch.env = {{"TERM", c.term}};
        PtyTerminal t(launch), reference(launch);
        for (PtyTerminal* p : {&t, &reference}) {
            const int left = (c.cols - 80) / 2 + 1, top = (c.rows - 25) / 2;
            ASSERT_TRUE(p->wait_until([&] { return p->text(left + 1, top + 25, 10) == info(1).substr(0, 10); }))
                << p->screen_text();
            p->send(keys_to_open(article));
            ASSERT_TRUE(p->wait_until([&] { return p->text(left, top + 6, 11) == test_data::label(0); }))
                << p->screen_text();
        }
        settle_both(t, reference);
        ASSERT_EQ(difference(t, reference), "") << "at the opening";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE("key " + std::to_string(i));
            if (i == resize_at) {
                for (PtyTerminal* p : {&t, &reference}) p->resize(c.cols + 2, c.rows + 1);
                settle_both(t, reference);
                ASSERT_EQ(difference(t, reference), "") << "after the resize";
            }
            if (i == stop_at) {
                t.signal(SIGTSTP);
                ASSERT_TRUE(t.wait_stopped());
                t.signal(SIGCONT);
                t.settle(100ms);
            }
            t.send(keys[i]);
            reference.send(keys[i]);
            settle_both(t, reference);
            ASSERT_EQ(difference(t, reference), "");
        }
    }
}

}  // namespace
}  // namespace e2e
