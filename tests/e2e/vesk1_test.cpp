// VESK1 in a real terminal emulator.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "checks.h"
#include "issue_facts.h"
#include "programs.h"

namespace e2e {
namespace {

constexpr std::uint32_t white = 0xFFFFFF, blue = 0x0000AA, black = 0x000000;
const std::string info1 = info(1);
const std::string info2 = info(2);

// Waits for the main menu bar at section 1, with the screen's top-left at (left, top).
void expect_main_menu(PtyTerminal& t, int left = 1, int top = 1) {
    ASSERT_TRUE(t.wait_until([&] { return t.text(left + 1, top + 24, static_cast<int>(info1.size())) == info1; }))
        << t.screen_text();
    const int columns[] = {3, 18, 35, 51, 64, 72};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(t.text(left + columns[k - 1] - 1, top, static_cast<int>(section_of(k).caption.size())), caption(k));
    EXPECT_EQ(t.text(left, top, 14), "  " + caption(1) + "  ");
    for (int col = left; col < left + 14; ++col) {
        EXPECT_TRUE(shows_near(t.cell(col, top).fg, white)) << "column " << col;
        EXPECT_TRUE(shows_near(t.cell(col, top).bg, blue)) << "column " << col;
    }
    EXPECT_FALSE(t.cursor_visible());
}

TEST(Vesk1, StartsOnTheMainMenu) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir));
    expect_main_menu(t);
    EXPECT_TRUE(t.alternate_screen());
    // Light grey bar, not the highlight, after it.
    EXPECT_TRUE(shows_near(t.cell(18, 1).bg, 0xAAAAAA) || shows_near(t.cell(18, 1).fg, 0xAAAAAA));
}

// Right then left, in the normal and the application form of the cursor keys.
TEST(Vesk1, ArrowKeysInBothForms) {
    struct Form {
        std::string right, left;
    };
    for (const Form& form :
         {Form{send::right, send::left}, Form{send::right_app, send::left_app}, Form{send::right, send::left_app}}) {
        TempDir dir;
        PtyTerminal t(vesk1_in(dir));
        expect_main_menu(t);
        t.send(form.right);
        EXPECT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info2.size())) == info2; }))
            << t.row_text(25);
        EXPECT_TRUE(shows_near(t.cell(17, 1).bg, blue));
        EXPECT_EQ(t.text(16, 1, 16), "  " + caption(2) + "  ");
        t.send(form.left);
        EXPECT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info1.size())) == info1; }))
            << t.row_text(25);
    }
}

TEST(Vesk1, UnknownSequencesChangeNothing) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir));
    expect_main_menu(t);
    t.settle();
    const std::string before = t.screen_text();
    // Unknown keys, a mouse report, a colour report, Alt-x, Shift-F13: none may open the exit box.
    for (const char* sequence : {"\x1b[99~", "\x1b[1;2X", "\x1b[<0;10;5M", "\x1b]11;rgb:0000/0000/0000\x07", "\x1bx",
                                 "\x1b[25;2~", "\x1bO2Z"}) {
        t.send(sequence);
        t.settle(100ms);
        EXPECT_EQ(t.screen_text(), before) << "after " << sequence + 1;
    }
    t.send(send::right);
    EXPECT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info2.size())) == info2; }));
}

TEST(Vesk1, CentredInALargerTerminal) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir, 100, 30));
    expect_main_menu(t, 11, 3);
    // The surround is black (set, not the terminal's default) and blank.
    for (const auto& [col, row] : {std::pair{1, 1}, {100, 30}, {10, 3}, {91, 3}, {50, 2}, {50, 28}}) {
        const Cell c = t.cell(col, row);
        EXPECT_TRUE(c.ch == 0 || c.ch == U' ') << col << "," << row;
        EXPECT_TRUE(shows_near(c.bg, black, 0)) << col << "," << row << ": " << shows_near(c.bg, black, 0).message();
    }
}

TEST(Vesk1, TooSmallATerminalShowsBothSizesUntilEnlarged) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir, 70, 20));
    ASSERT_TRUE(t.wait_for_text("80x25")) << t.screen_text();
    EXPECT_TRUE(t.wait_for_text("70x20")) << t.screen_text();
    t.send(send::right);  // nothing to be seen: not taken
    t.settle(100ms);
    t.resize(80, 25);
    expect_main_menu(t);
    EXPECT_EQ(t.text(2, 25, static_cast<int>(info1.size())), info1);

    t.resize(80, 24);
    ASSERT_TRUE(t.wait_for_text("80x24")) << t.screen_text();
    EXPECT_TRUE(t.wait_for_text("Please enlarge it, or press Ctrl-C to leave.")) << t.screen_text();
    t.resize(100, 30);
    expect_main_menu(t, 11, 3);
    EXPECT_EQ(t.screen_text().find("80x24"), std::string::npos);
}

// At 80x24, the most common default, and at 20x10 the message says how to leave, broken to the
// width where it must be, and that way works.
TEST(Vesk1, TooSmallATerminalCanBeLeftWithCtrlC) {
    for (const auto& [cols, rows, hint] : {std::tuple{80, 24, "Please enlarge it, or press Ctrl-C to leave."},
                                           std::tuple{20, 10, "or press Ctrl-C to"}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        TempDir dir;
        PtyTerminal t(vesk1_in(dir, cols, rows));
        ASSERT_TRUE(t.wait_for_text(hint)) << t.screen_text();
        EXPECT_TRUE(t.wait_for_text(std::to_string(cols) + "x" + std::to_string(rows) + ".")) << t.screen_text();
        EXPECT_TRUE(t.wait_for_text("leave.")) << t.screen_text();
        t.send("\x03");
        const Ended e = t.wait_exit();
        ASSERT_TRUE(e.ended);
        EXPECT_EQ(e.signal, SIGINT);
        expect_restored(t);
    }
}

// The terminal's own keys act as in any full-screen program: Ctrl-C and
// Ctrl-\ end VESK1 by their signals with the terminal restored, Ctrl-Z
// stops it until it is continued. None of them reaches the magazine.
TEST(Vesk1, TheTerminalsOwnKeysAreItsSignals) {
    for (const auto& [key, sig] : {std::pair{"\x03", SIGINT}, std::pair{"\x1c", SIGQUIT}}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        PtyTerminal t(vesk1_in(dir));
        expect_main_menu(t);
        t.send(key);
        const Ended e = t.wait_exit();
        ASSERT_TRUE(e.ended);
        EXPECT_EQ(e.signal, sig);
        expect_restored(t);
    }
    TempDir dir;
    PtyTerminal t(vesk1_in(dir));
    expect_main_menu(t);
    t.send("\x1a");
    ASSERT_TRUE(t.wait_stopped()) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    t.signal_group(SIGCONT);
    expect_main_menu(t);
    t.send(send::right);
    EXPECT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info2.size())) == info2; }));
}

TEST(Vesk1, NormalEndRestoresTheTerminal) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir));
    expect_main_menu(t);
    t.send(send::esc);
    ASSERT_TRUE(t.wait_for_text("Exit to DOS (y/N)?")) << t.screen_text();
    EXPECT_EQ(t.text(30, 12, 18), "Exit to DOS (y/N)?");
    t.send("y");
    const Ended e = t.wait_exit();
    ASSERT_TRUE(e.ended);
    EXPECT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    expect_restored(t);
}

// Each of these signals ends VESK1 with the terminal restored, and VESK1
// ends by that same signal, as a program without handlers would.
TEST(Vesk1, EndsBySignalWithTheTerminalRestored) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        PtyTerminal t(vesk1_in(dir));
        expect_main_menu(t);
        t.signal(sig);
        const Ended e = t.wait_exit();
        ASSERT_TRUE(e.ended);
        EXPECT_FALSE(e.exited);
        EXPECT_EQ(e.signal, sig);
        expect_restored(t);
    }
}

// A closed terminal ends the program: with it as controlling terminal (a
// hang-up signal and failing reads) and without (failing reads only).
TEST(Vesk1, AHungUpTerminalEndsIt) {
    for (bool controlling : {true, false}) {
        SCOPED_TRACE(controlling ? "controlling terminal" : "no controlling terminal");
        TempDir dir;
        Launch launch = vesk1_in(dir);
        launch.controlling_tty = controlling;
        PtyTerminal t(launch);
        expect_main_menu(t);
        t.hang_up();
        const Ended e = t.wait_exit(5000ms);
        EXPECT_TRUE(e.ended);
        EXPECT_EQ(e.signal, SIGHUP);
    }
}

TEST(Vesk1, WithoutATerminalSaysSoAndEndsWithStatus2) {
    for (bool tty_stdin : {false, true}) {
        const Captured c = run_without_terminal({vesk1}, tty_stdin);
        ASSERT_TRUE(c.ended.exited);
        EXPECT_EQ(c.ended.status, 2);
        EXPECT_EQ(c.err, "vesk1: needs a terminal\n");
        EXPECT_EQ(c.out, "");
    }
}

// As GNU programs do: --help and --version that cannot be written say so and fail; started by any
// name, the program calls itself vesk1.
TEST(Vesk1, HelpAndVersionReportAFailedWrite) {
    for (const char* option : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(option);
        const Captured c = run_without_terminal({"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", vesk1, option});
        ASSERT_TRUE(c.ended.exited);
        EXPECT_EQ(c.ended.status, 1);
        EXPECT_EQ(c.err, "vesk1: write error: No space left on device\n");
    }
    const Captured v = run_without_terminal({vesk1, "--version"});
    EXPECT_EQ(v.out.rfind("vesk1 ", 0), 0u) << v.out;
    const Captured u = run_without_terminal({vesk1, "--bogus"});
    EXPECT_EQ(u.err.rfind("vesk1: unknown option '--bogus'\nUsage: vesk1 ", 0), 0u) << u.err;
}

// A terminal that cannot be driven: a one-line reason and status 2, the tty as it was.
TEST(Vesk1, AnUnusableTerminalTypeGivesTheReasonAndStatus2) {
    const std::pair<const char*, const char*> cases[] = {
        {"no-such-terminal", "vesk1: unknown terminal type \"no-such-terminal\""},
        {"dumb", "vesk1: terminal \"dumb\" cannot place the cursor"},
        // No byte of the environment reaches the terminal as a control.
        {"evil\x1b]0;pwned\a", "vesk1: unknown terminal type \"evil\\e]0;pwned\\a\""}};
    for (const auto& [term, message] : cases) {
        TempDir dir;
        Launch launch = vesk1_in(dir);
        launch.env = {{"TERM", term}};
        PtyTerminal t(launch);
        const Ended e = t.wait_exit();
        ASSERT_TRUE(e.exited) << term;
        EXPECT_EQ(e.status, 2);
        EXPECT_NE(t.screen_text().find(message), std::string::npos) << t.screen_text();
        EXPECT_EQ(t.output().find("\x1b]"), std::string::npos);
        expect_restored(t);
    }
}

void install_picture(const TempDir& dir) {
    std::filesystem::copy_file(fake_picture, dir.file("VESK.001"));
    ::chmod(dir.file("VESK.001").c_str(), 0755);
}

// VESK1 with an intro picture program that shows itself and waits for a line.
Launch with_showing_picture(const TempDir& dir) {
    install_picture(dir);
    Launch launch = vesk1_in(dir);
    launch.env = {{"FAKE_PICTURE_SHOW", "1"}};
    return launch;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The intro picture program gets a normal terminal; afterwards VESK1 takes
// it back and draws its whole screen again.
TEST(Vesk1, HandsTheTerminalToThePictureProgramAndTakesItBack) {
    TempDir dir;
    PtyTerminal t(with_showing_picture(dir));
    ASSERT_TRUE(t.wait_for_text("PICTURE on a")) << t.screen_text();
    EXPECT_TRUE(t.wait_for_text("PICTURE on a cooked terminal")) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_TRUE(t.cursor_visible());
    t.send("\r");
    expect_main_menu(t);
    EXPECT_EQ(t.screen_text().find("PICTURE"), std::string::npos);
    EXPECT_TRUE(t.alternate_screen());
    EXPECT_EQ(read_file(dir.file("RAN.LOG")), "VESK.EXE\n");
    EXPECT_TRUE(std::filesystem::exists(dir.file("VESK.001")));
    t.send(send::right);
    EXPECT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info2.size())) == info2; }));
}

// A request to end while the picture program runs waits for it: it is passed
// on to it, the file gets its name back, and the terminal is restored.
TEST(Vesk1, ASignalDuringThePictureProgramEndsAfterIt) {
    TempDir dir;
    PtyTerminal t(with_showing_picture(dir));
    ASSERT_TRUE(t.wait_for_text("PICTURE on a cooked terminal")) << t.screen_text();
    t.signal(SIGTERM);
    const Ended e = t.wait_exit();
    ASSERT_TRUE(e.ended);
    EXPECT_EQ(e.signal, SIGTERM);
    EXPECT_TRUE(std::filesystem::exists(dir.file("VESK.001")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("VESK.EXE")));
    const termios now = t.tty_modes(), before = t.modes_before();
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_FALSE(t.alternate_screen());
}

// A stop from outside gives the shell its terminal back while the program is
// stopped; on continuing it takes the terminal again and repaints.
TEST(Vesk1, StopAndContinueHandTheTerminalBackAndForth) {
    TempDir dir;
    PtyTerminal t(vesk1_in(dir));
    expect_main_menu(t);
    t.send(send::right);
    ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info2.size())) == info2; }));

    t.signal(SIGTSTP);
    // Only a stopped program may be continued: a SIGCONT that came first
    // would leave it stopped for good.
    ASSERT_TRUE(t.wait_stopped()) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    const termios stopped = t.tty_modes(), before = t.modes_before();
    EXPECT_EQ(stopped.c_lflag, before.c_lflag);
    EXPECT_EQ(stopped.c_iflag, before.c_iflag);
    EXPECT_TRUE(t.cursor_visible());

    t.signal(SIGCONT);
    ASSERT_TRUE(t.wait_until([&] {
        return t.alternate_screen() && t.text(2, 25, static_cast<int>(info2.size())) == info2;
    })) << t.screen_text();
    EXPECT_EQ(t.text(16, 1, 16), "  " + caption(2) + "  ");
    EXPECT_FALSE(t.cursor_visible());
    t.send(send::left);  // keys work again
    EXPECT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info1.size())) == info1; }));
}

}  // namespace
}  // namespace e2e
