#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "screen/MISC1.h"
#include "shell/VESK1.h"
#include "support/data_file.h"
#include "support/issue_content.h"
#include "support/pc_fixture.h"
#include "support/table_items.h"

using namespace dos;
using namespace vesk;
namespace fs = std::filesystem;

namespace {

std::string repeat(const std::string& key, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += key;
    return out;
}

// The section whose caption is drawn in the highlight colours, or 0.
int highlighted(const ScreenSnapshot& s) {
    const int caption_columns[] = {3, 18, 35, 51, 64, 72};
    int found = 0;
    for (int k = 0; k < 6; ++k)
        if (s.attr(caption_columns[k], 1) == 0x1F && s.attr(caption_columns[k] - 2, 1) == 0x1F)
            found = found ? -1 : k + 1;
    return found;
}

std::string info_line(const ScreenSnapshot& s) {
    std::string t = s.text(2, 25, 78);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps round to 0, so everything is
    // erased and the result is empty.
    return t.erase(t.find_last_not_of(' ') + 1);
}

bool section_box_open(const ScreenSnapshot& s) {
    // The left edges of the five section boxes, each with the double-line corner 0xC9 in row 2.
    for (int col : {1, 2, 17, 33, 43})
        if (s.ch(col, 2) == 0xC9) return true;
    return false;
}

bool exit_box_open(const ScreenSnapshot& s) {
    return s.ch(27, 10) == 0xDA && s.text(30, 12, 18) == "Exit to DOS (y/N)?";
}

class NavigationTest : public PcTest {
protected:
    // Runs the magazine until it ends or the script is used up.
    void run(const std::string& script) {
        front_end_.add_keys(script);
        try {
            ProgramExit e{};
            run_program(vesk_main, &e);
            ended_ = e;
        } catch (const KeysExhausted&) {}
        // A script may stop while the exit box holds its saved area.
        farfree(buffer);
        buffer = nullptr;
    }
    const ScreenSnapshot& last() const { return front_end_.waits().back(); }

    // Puts the fake picture under a stored name and makes it executable, so that the magazine can
    // start it.
    static void install_program(const std::string& name) {
        fs::copy_file(FAKE_PICTURE, name);
        fs::permissions(name, fs::perms::owner_all);
    }
    // Empty when no picture program has run, as there is no log file then.
    static std::string ran_log() {
        std::ifstream in("RAN.LOG");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    ScratchDir dir_;
    std::optional<ProgramExit> ended_;
};

TEST_F(NavigationTest, StartsOnTheBackgroundWithTheFirstSectionHighlighted) {
    run("");
    ASSERT_EQ(front_end_.waits().size(), 1u);
    const ScreenSnapshot& s = last();
    const issue::Section& first = support::built_issue().table.sections[0];
    EXPECT_EQ(highlighted(s), 1);
    EXPECT_EQ(s.text(1, 1, 14), "  " + first.caption + "  ");
    EXPECT_EQ(info_line(s), first.info);
    EXPECT_EQ(s.attr(80, 1), 0x7F);  // cleared in white on light grey
    EXPECT_EQ(s.attr(80, 25), 0x70);
    EXPECT_EQ(s.cursor_shape, NOCURSOR);
    // The interpreter's complaint about the missing intro is drawn over.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.text(1, row, 3).find("Bad"), std::string::npos);
    EXPECT_FALSE(ended_);
}

TEST_F(NavigationTest, IntroPictureRunsUnderItsTemporaryNameAndGetsItsNameBack) {
    install_program("VESK.001");
    run("");
    // The log holds the name the program was started under, the only trace of a renaming that is
    // undone again by now.
    EXPECT_EQ(ran_log(), "VESK.EXE\n");
    EXPECT_TRUE(fs::exists("VESK.001"));
    EXPECT_FALSE(fs::exists("VESK.EXE"));
    EXPECT_EQ(front_end_.suspends(), 1);
    EXPECT_EQ(highlighted(last()), 1);
    EXPECT_EQ(last().cursor_shape, NOCURSOR);
}

TEST_F(NavigationTest, WhereTheUserLands) {
    using keys::down;
    using keys::enter;
    using keys::esc;
    using keys::left;
    using keys::right;
    struct Case {
        const char* name;
        std::string script;
        int section;     // highlighted at the last wait
        bool menu_open;  // a section menu box on row 2
        bool exit_open;
    };
    // The keys that open item `i` of section `s` from the start.
    const auto open = [](const support::TableItem& t) {
        return repeat(right, t.section - 1) + enter + repeat(down, t.item - 1) + enter;
    };
    const std::vector<support::TableItem> articles = support::table_items(ITEM_ARTICLE);
    const std::vector<support::TableItem> ads = support::table_items(ITEM_AD_SCREEN);
    const std::vector<support::TableItem> pictures = support::table_items(ITEM_PICTURE);
    // clang-format off
    std::vector<Case> cases = {
        {"menu_opens", enter, 1, true, false},
        {"esc_closes_menu", enter + esc, 1, false, false},
        {"esc_then_enter_reopens_on_item_1", right + enter + down + esc + enter, 2, true, false},
        {"exit_question", esc, 6, false, true},
        {"exit_declined", esc + "n", 6, false, false},
        {"exit_declined_enter_asks_again", esc + "q" + enter, 6, false, true},
        {"exit_declined_by_right_arrow", esc + right, 1, false, false},
        {"exit_declined_by_left_arrow", esc + left, 5, false, false},
        {"exit_from_any_section", repeat(right, 2) + esc + "N", 6, false, false},
    };
    // clang-format on
    if (!articles.empty())
        cases.push_back(
            {"after_article_back_to_its_section", open(articles.back()) + esc, articles.back().section, false, false});
    if (!ads.empty()) {
        const support::TableItem& ad = ads.back();
        cases.push_back({"after_ad_on_its_section", open(ad) + "x", ad.section, false, false});
        cases.push_back({"ad_left_by_right_arrow", open(ad) + right, ad.section % 6 + 1, false, false});
        cases.push_back({"ad_left_by_left_arrow", open(ad) + left, ad.section == 1 ? 6 : ad.section - 1, false, false});
    }
    if (!pictures.empty())
        cases.push_back(
            {"picture_item_without_program", open(pictures.front()), pictures.front().section, false, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_console();
        oldchoice = 1;
        front_end_ = HeadlessFrontEnd{};
        run(c.script);
        ASSERT_FALSE(ended_);
        EXPECT_EQ(highlighted(last()), c.section);
        EXPECT_EQ(section_box_open(last()), c.menu_open);
        EXPECT_EQ(exit_box_open(last()), c.exit_open);
        if (!c.menu_open && !c.exit_open) {
            EXPECT_EQ(last().ch(20, 2), ' ');  // the background's blank row, no box
        }
    }
}

TEST_F(NavigationTest, EveryItemLeadsToItsAction) {
    struct Case {
        int section, item;
        std::string shows;  // in the viewer's title row; "" otherwise
        int picture;
        const crunched_screen* ad = nullptr;
    };
    // Every item of the table, each with what it must lead to: its article of a data file whose
    // titles name their numbers, its ad screen, its picture program.
    const crunched_screen* const ad_screens[] = {&ANSI_AD1, &ANSI_AD2, &ANSI_AD3};
    std::vector<Case> cases;
    for (const support::TableItem& t : support::table_items()) {
        if (t.kind == ITEM_ARTICLE)
            cases.push_back({t.section, t.item, "Title : Article " + std::to_string(t.number) + " ", 0});
        if (t.kind == ITEM_AD_SCREEN) cases.push_back({t.section, t.item, "", 0, ad_screens[t.number - 1]});
        if (t.kind == ITEM_PICTURE) cases.push_back({t.section, t.item, "", t.number});
    }
    const int article_count = static_cast<int>(support::table_items(ITEM_ARTICLE).size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.section) + "/" + std::to_string(c.item));
        for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
        if (c.picture) install_program("VESK.00" + std::to_string(c.picture));
        std::vector<test_data::Article> articles;
        for (int n = 1; n <= article_count; ++n)
            articles.push_back({"Article " + std::to_string(n), "", "", test_data::labelled(2)});
        test_data::write(test_data::build(articles).bytes);
        reset_console();
        oldchoice = 1;
        front_end_ = HeadlessFrontEnd{};
        run(repeat(keys::right, c.section - 1) + keys::enter + repeat(keys::down, c.item - 1) + keys::enter);
        ASSERT_FALSE(ended_);
        const ScreenSnapshot& s = last();
        if (c.picture) {
            EXPECT_EQ(ran_log(), "VESK.EXE\n");
            EXPECT_TRUE(fs::exists("VESK.00" + std::to_string(c.picture)));
            EXPECT_FALSE(fs::exists("VESK.EXE"));
            EXPECT_EQ(highlighted(s), c.section);
            EXPECT_EQ(s.cursor_shape, NOCURSOR);
            continue;
        }
        if (c.ad) {
            // The ad screen alone, exactly as it is drawn.
            show_ans(*c.ad);
            EXPECT_TRUE(std::equal(s.cells.begin(), s.cells.end(), screen_memory()));
            continue;
        }
        std::string screen;
        for (int row = 1; row <= 25; ++row) screen += s.text(1, row, 80) + "\n";
        EXPECT_NE(screen.find(c.shows), std::string::npos) << screen;
    }
}

TEST_F(NavigationTest, YesEndsWithStatusZeroOnAClearedScreen) {
    run(keys::esc + "y");
    ASSERT_TRUE(ended_);
    EXPECT_EQ(ended_->status, 0);
    const ConsoleView v = console_view();
    // Each cell is two bytes, the character and then its attribute.
    for (int i = 0; i < screen_bytes; i += 2) {
        ASSERT_EQ(v.cells[i], ' ');
        ASSERT_EQ(v.cells[i + 1], 0x0F);
    }
    EXPECT_EQ(v.cursor_shape, NORMALCURSOR);
    EXPECT_EQ(v.cursor_col, 1);
    EXPECT_EQ(v.cursor_row, 1);
}

TEST_F(NavigationTest, ManyThousandsOfMovesLeaveTheHeapAsItWas) {
    using keys::down;
    using keys::enter;
    using keys::esc;
    using keys::left;
    using keys::right;
    // The keys that open item `i` of section `s` from section 1.
    const auto open = [](const support::TableItem& t) {
        return repeat(right, t.section - 1) + enter + repeat(down, t.item - 1) + enter;
    };
    const auto articles = support::table_items(ITEM_ARTICLE);
    const auto ads = support::table_items(ITEM_AD_SCREEN);
    ASSERT_FALSE(articles.empty());
    const support::TableItem& article = articles.back();
    std::string round = open(article) + esc + repeat(left, article.section - 1)  // an article and back
                        + right + enter + esc + left;                            // section menu 2, closed
    if (!ads.empty()) round += open(ads.front()) + "k" + repeat(left, ads.front().section - 1);  // an ad screen
    round += esc + "n"  // the exit question, declined
             + right;   // back on section 1
    const std::size_t before = heap_bytes_in_use();
    front_end_.record_waits(false);
    run(repeat(round, 3000));
    EXPECT_EQ(front_end_.keys_used(), round.size() * 3000);
    EXPECT_EQ(heap_bytes_in_use(), before);
    const ScreenSnapshot s = snapshot_screen();
    EXPECT_EQ(highlighted(s), 1);
    EXPECT_FALSE(exit_box_open(s));
}

}  // namespace

namespace {

// volatile sig_atomic_t is the type that a signal handler may write while the interrupted code
// reads it.
volatile sig_atomic_t signals_seen = 0;

// Runs in signal context, so it only counts the signal and files a request, which the program acts
// on later.
void note_termination(int sig) {
    signals_seen = signals_seen + 1;
    request_termination(sig);
}

class PictureSignalTest : public NavigationTest {
protected:
    // Runs the magazine with an intro picture that sends SIGTERM to it, as
    // the fake picture's setting `mode` says, with SIGTERM caught as the
    // terminal front end catches it.
    void run_intro_that_signals(const char* mode) {
        struct sigaction action {
        }, previous{};
        action.sa_handler = note_termination;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &previous);
        install_program("VESK.001");
        ::setenv(mode, "15", 1);
        run("");
        ::unsetenv(mode);
        sigaction(SIGTERM, &previous, nullptr);
        clear_termination();
    }
};

// A signal that arrives while a picture program runs ends the magazine only
// after the program has ended and got its stored name back.
TEST_F(PictureSignalTest, SignalDuringAPictureWaitsForItAndRenamesItBack) {
    run_intro_that_signals("FAKE_PICTURE_SIGNAL_PARENT");

    EXPECT_EQ(signals_seen, 1);
    ASSERT_TRUE(ended_);
    // The shell's convention for a program ended by a signal: 128 + 15 = 143.
    EXPECT_EQ(ended_->status, 128 + SIGTERM);
    EXPECT_EQ(ended_->signal, SIGTERM);
    EXPECT_EQ(ran_log(), "VESK.EXE\n");
    EXPECT_TRUE(fs::exists("VESK.001"));
    EXPECT_FALSE(fs::exists("VESK.EXE"));
    EXPECT_TRUE(front_end_.waits().empty());  // no key was waited for
}

// A picture program that waits for the signal to be passed on gets it.
TEST_F(PictureSignalTest, ASignalDuringAPictureIsPassedOnToIt) {
    run_intro_that_signals("FAKE_PICTURE_AWAIT_SIGNAL");

    // The second line is there only if the picture received the signal while it was still running.
    EXPECT_EQ(ran_log(), "VESK.EXE\npassed on\n");
    ASSERT_TRUE(ended_);
    EXPECT_EQ(ended_->signal, SIGTERM);
    EXPECT_TRUE(fs::exists("VESK.001"));
}

}  // namespace
