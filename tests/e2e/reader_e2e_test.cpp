// An article opened from its section menu in a real terminal emulator, and the way back.
#include <unistd.h>

#include <string>
#include <vector>

#include "checks.h"
#include "issue_facts.h"
#include "programs.h"
#include "support/data_file.h"

namespace e2e {
namespace {

// The issue's last article item: its number, the keys that open it, its title in the test data file.
const support::ContentItem article = items(issue::Action::article).back();
const int article_n = article.what->number;
const int article_count = static_cast<int>(items(issue::Action::article).size());
const std::string open_article = keys_to_open(article);
const std::string title_n = "Title of article " + std::to_string(article_n);
const std::string first_info = info(1).substr(0, 10);
const std::string back_info = info(article.section);

constexpr std::uint32_t yellow = 0xFFFF55, black = 0x000000, white = 0xFFFFFF, light_grey = 0xAAAAAA, blue = 0x0000AA;

TEST(Reader, AnArticleFromItsSectionMenuAndBackToThatSection) {
    TempDir dir;
    std::vector<test_data::Article> articles;
    for (int n = 1; n <= article_count; ++n)
        articles.push_back({"Title of article " + std::to_string(n), "Author " + std::to_string(n), "06/18/94",
                            test_data::labelled(n == article_n ? 45 : 3)});
    test_data::write(test_data::build(articles).bytes, dir.file("VESK1.DAT").c_str());

    PtyTerminal t(vesk1_in(dir));
    ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, 10) == first_info; })) << t.screen_text();
    t.send(open_article);
    ASSERT_TRUE(t.wait_until([&] { return t.text(11, 2, static_cast<int>(title_n.size())) == title_n; }))
        << t.screen_text();
    t.settle(50ms);
    const std::string author = "Author " + std::to_string(article_n);
    EXPECT_EQ(t.text(11, 3, static_cast<int>(author.size())), author);
    EXPECT_EQ(t.text(11, 4, 8), "06/18/94");
    EXPECT_TRUE(shows_near(t.cell(11, 2).fg, white));
    EXPECT_TRUE(shows_near(t.cell(11, 2).bg, light_grey));
    for (int row = 6; row <= 24; ++row) {
        EXPECT_EQ(t.text(1, row, 11), test_data::label(row - 6)) << row;
        EXPECT_TRUE(shows_near(t.cell(1, row).fg, yellow)) << row;
    }
    EXPECT_EQ(t.text(1, 25, 80), std::string(80, ' '));
    // Both forms of PgDn and Down.
    t.send("\x1b[6~");
    ASSERT_TRUE(t.wait_until([&] { return t.text(1, 6, 11) == test_data::label(19); })) << t.screen_text();
    t.send("\x1bOB");
    ASSERT_TRUE(t.wait_until([&] { return t.text(1, 6, 11) == test_data::label(20); })) << t.screen_text();
    t.settle(50ms);
    EXPECT_EQ(t.text(1, 24, 11), test_data::label(38));

    t.send(send::esc);
    ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(back_info.size())) == back_info; }))
        << t.screen_text();
    t.settle(50ms);
    const int bar_from[] = {1, 16, 33, 49, 62};
    const int col = bar_from[article.section - 1];
    EXPECT_EQ(t.text(col, 1, static_cast<int>(section_of(article.section).caption.size()) + 4),
              "  " + caption(article.section) + "  ");
    EXPECT_TRUE(shows_near(t.cell(col + 2, 1).bg, blue));
    EXPECT_TRUE(shows_near(t.cell(col + 2, 1).fg, white));
    // Nothing of the viewer is left on the background.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.row_text(row).find("Record"), std::string::npos) << row;
    EXPECT_TRUE(shows_near(t.cell(1, 24).bg, black));
}

// The wheel scrolls the article three lines a notch where TERM's entry says
// the terminal reports the mouse (in tmux as in xterm), in the report form
// the terminal sends; where it does not, no reports are asked for.
TEST(Reader, TheMouseWheelScrollsTheArticle) {
    const struct {
        std::vector<std::pair<std::string, std::string>> env;
        std::string down, up;  // one notch each way, as the terminal reports it
    } cases[] = {
        {{{"TERM", "xterm-256color"}}, "\x1b[<65;40;12M", "\x1b[<64;40;12M"},
        {{{"TERM", "tmux-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, "\x1b[<65;40;12M", "\x1b[<64;40;12M"},
        {{{"TERM", "rxvt-unicode-256color"}}, "\x1b[Ma(,", "\x1b[M`(,"},  // the X10 form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.front().second);
        TempDir dir;
        std::vector<test_data::Article> articles;
        for (int n = 1; n <= article_count; ++n)
            articles.push_back(
                {"Title of article " + std::to_string(n), "Author", "06/18/94", test_data::labelled(45)});
        test_data::write(test_data::build(articles).bytes, dir.file("VESK1.DAT").c_str());
        Launch launch = vesk1_in(dir);
        launch.env = c.env;
        PtyTerminal t(launch);
        ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, 10) == first_info; })) << t.screen_text();
        EXPECT_NE(t.output().find("1000h"), std::string::npos);  // mouse reports asked for
        t.send(open_article);
        ASSERT_TRUE(t.wait_until([&] { return t.text(11, 2, static_cast<int>(title_n.size())) == title_n; }))
            << t.screen_text();
        t.send(c.down);
        ASSERT_TRUE(t.wait_until([&] { return t.text(1, 6, 11) == test_data::label(3); })) << t.screen_text();
        t.send(c.down + c.down);
        ASSERT_TRUE(t.wait_until([&] { return t.text(1, 6, 11) == test_data::label(9); })) << t.screen_text();
        t.send(c.up);
        ASSERT_TRUE(t.wait_until([&] { return t.text(1, 6, 11) == test_data::label(6); })) << t.screen_text();
        t.send("\x1b[<0;40;12M\x1b[<0;40;12m");  // a click is no key
        t.settle(200ms);
        EXPECT_EQ(t.text(1, 6, 11), test_data::label(6));
        t.send(send::esc);
        ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(back_info.size())) == back_info; }));
    }
    TempDir dir;
    Launch launch = vesk1_in(dir);
    launch.env = {{"TERM", "vt100"}};
    PtyTerminal t(launch);
    ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, 10) == first_info; })) << t.screen_text();
    EXPECT_EQ(t.output().find("1000h"), std::string::npos);
}

// Inside tmux the wheel scrolls the article too, with tmux's mouse option
// off (the default) and on: tmux asks its own terminal for the reports that
// VESK1 asks of it and passes them on.
TEST(Reader, TheMouseWheelScrollsTheArticleInsideTmux) {
    const std::string tmux = "/usr/bin/tmux";
    if (::access(tmux.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << tmux;
    for (const bool mouse_option : {false, true}) {
        SCOPED_TRACE(mouse_option ? "mouse on" : "mouse off");
        TempDir dir;
        std::vector<test_data::Article> articles;
        for (int n = 1; n <= article_count; ++n)
            articles.push_back(
                {"Title of article " + std::to_string(n), "Author", "06/18/94", test_data::labelled(45)});
        test_data::write(test_data::build(articles).bytes, dir.file("VESK1.DAT").c_str());
        Launch launch = vesk1_in(dir, 80, 26);  // and tmux's status line
        launch.argv = {
            tmux, "-S",    dir.file("tmux.socket"),    "-f", "/dev/null", "new-session", launch.argv[0], ";", "set",
            "-g", "mouse", mouse_option ? "on" : "off"};
        PtyTerminal t(launch);
        ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, 10) == first_info; }, 8000ms)) << t.screen_text();
        t.send(open_article);
        ASSERT_TRUE(t.wait_until([&] { return t.text(11, 2, static_cast<int>(title_n.size())) == title_n; }))
            << t.screen_text();
        t.send("\x1b[<65;40;12M");  // the wheel, as the terminal reports it to tmux
        ASSERT_TRUE(t.wait_until([&] { return t.text(1, 6, 11) == test_data::label(3); })) << t.screen_text();
        t.send("\x1b[<65;40;12M");
        ASSERT_TRUE(t.wait_until([&] { return t.text(1, 6, 11) == test_data::label(6); })) << t.screen_text();
        t.send("\x1b[<64;40;12M");
        ASSERT_TRUE(t.wait_until([&] { return t.text(1, 6, 11) == test_data::label(3); })) << t.screen_text();
        t.send(send::esc);
        ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(back_info.size())) == back_info; }));
        t.send(send::esc);
        ASSERT_TRUE(t.wait_for_text("Exit to DOS (y/N)?")) << t.screen_text();
        t.send("y");
        EXPECT_TRUE(t.wait_exit(5000ms).ended);
    }
}

}  // namespace
}  // namespace e2e
