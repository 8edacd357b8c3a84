// The picture programs in a real terminal emulator: on their own, and started by VESK1.
#include <sys/stat.h>
#include <unistd.h>
#include <vterm.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "checks.h"
#include "issue_facts.h"
#include "programs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string picture_programs[] = {PICTURE_001_PATH, PICTURE_002_PATH, PICTURE_003_PATH};
const std::string info1 = info(1);
const std::string info2 = info(2);
constexpr std::uint32_t blue = 0x0000AA;

// VESK.001..VESK.003 in `dir`, as in the issue directory.
void install_pictures(const TempDir& dir) {
    for (int n = 1; n <= 3; ++n) {
        const std::string name = dir.file("VESK.00" + std::to_string(n));
        fs::copy_file(picture_programs[n - 1], name);
        ::chmod(name.c_str(), 0755);
    }
}

Launch picture_in(const TempDir& dir, int number, int cols = 80, int rows = 25) {
    Launch l;
    l.argv = {picture_programs[number - 1]};
    l.cwd = dir.path();
    l.cols = cols;
    l.rows = rows;
    return l;
}

bool greenish(const Colour& c) { return !c.is_default && c.g > 100 && c.g > 2 * c.r && c.g > 2 * c.b; }
bool lit(const Colour& c) { return !c.is_default && c.r + c.g + c.b > 60; }

// The test pictures (tests/support/test_picture.cpp): VESK.001 and VESK.002 have a green band across the middle
// that brightens to the right; VESK.003 has no black anywhere.
bool first_picture_shown(const PtyTerminal& t) { return t.alternate_screen() && greenish(t.cell(60, 10).bg); }
// (The Ads screen's own art is lit there too, as full blocks that go out as spaces on their colour: its
// list of pictures is gone.)
bool third_picture_shown(const PtyTerminal& t) {
    return t.alternate_screen() && lit(t.cell(20, 5).bg) && lit(t.cell(60, 20).bg) &&
           t.screen_text().find("[Vga]") == std::string::npos;
}

// The main menu bar with `caption` highlighted and `info` on row 25.
void expect_menu(PtyTerminal& t, const std::string& caption, const std::string& info) {
    ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info.size())) == info; }, 8000ms))
        << t.screen_text();
    const auto at = t.row_text(1).find("  " + caption + "  ");
    ASSERT_NE(at, std::string::npos) << t.row_text(1);
    EXPECT_TRUE(shows_near(t.cell(static_cast<int>(at) + 3, 1).bg, blue));
}

std::string row_colours(const PtyTerminal& t, int row) {
    std::string s;
    for (int col = 1; col <= t.cols(); ++col) {
        const Cell c = t.cell(col, row);
        s += std::to_string(c.bg.r) + "," + std::to_string(c.bg.g) + "," + std::to_string(c.bg.b) + ";";
    }
    return s;
}

// The terminal as the bytes up to `end` left it, in a fresh emulator.
struct Replay {
    explicit Replay(std::string_view bytes, int width = 80, int height = 25) : cols(width), rows(height) {
        vt = vterm_new(rows, cols);
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
        vterm_input_write(vt, bytes.data(), bytes.size());
    }
    ~Replay() { vterm_free(vt); }
    bool blank() const {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
                if (cell.chars[0] != 0 && cell.chars[0] != ' ') return false;
            }
        return true;
    }
    std::pair<int, int> cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
        return {pos.col + 1, pos.row + 1};
    }
    int cols, rows;
    VTerm* vt;
    VTermScreen* screen;
};

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// VESK1 runs VESK.001 at start-up under the name VESK.EXE; a key ends it,
// and the background with the main menu bar follows.
TEST(PictureProgram, TheIntroRunsAtStartUpAndAKeyEndsIt) {
    TempDir dir;
    install_pictures(dir);
    PtyTerminal t(vesk1_in(dir));
    ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
    EXPECT_TRUE(fs::exists(dir.file("VESK.EXE")));
    EXPECT_FALSE(fs::exists(dir.file("VESK.001")));
    EXPECT_FALSE(t.cursor_visible());
    t.send("x");
    expect_menu(t, caption(1), info1);
    EXPECT_TRUE(fs::exists(dir.file("VESK.001")));
    EXPECT_FALSE(fs::exists(dir.file("VESK.EXE")));
    // The background is drawn again over the whole screen: no picture cell is left.
    t.settle(100ms);
    EXPECT_FALSE(greenish(t.cell(60, 10).bg));
}

// Every picture item of the issue runs its picture program and leads back to its section.
TEST(PictureProgram, ThePictureItemsShowAndReturnToTheirSection) {
    TempDir dir;
    install_pictures(dir);
    PtyTerminal t(vesk1_in(dir));
    ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
    t.send(" ");
    expect_menu(t, caption(1), info1);

    int at = 1;
    const auto pictures = items(issue::Action::picture);
    ASSERT_FALSE(pictures.empty());
    for (const support::ContentItem& p : pictures) {
        SCOPED_TRACE(item_caption(p));
        const int number = p.what->number;
        const std::string stored = "VESK.00" + std::to_string(number);
        std::string keys;
        for (; at != p.section; at = at % 6 + 1) keys += send::right;
        t.send(keys);
        expect_menu(t, caption(p.section), info(p.section));
        t.send("\r");
        ASSERT_TRUE(t.wait_for_text(item_caption(p))) << t.screen_text();
        keys.clear();
        for (int i = 1; i < p.item; ++i) keys += "\x1b[B";
        t.send(keys + "\r");
        if (number == 2) {
            ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
            // The test picture's cycle range moves: the rainbow across the middle changes.
            const std::string before = row_colours(t, 13);
            EXPECT_TRUE(t.wait_until([&] { return row_colours(t, 13) != before; }, 2000ms));
        } else {
            ASSERT_TRUE(t.wait_until([&] { return third_picture_shown(t); })) << t.screen_text();
        }
        EXPECT_TRUE(fs::exists(dir.file("VESK.EXE")));
        EXPECT_FALSE(fs::exists(dir.file(stored)));
        t.send("q");
        expect_menu(t, caption(p.section), info(p.section));
        EXPECT_TRUE(fs::exists(dir.file(stored)));
        EXPECT_FALSE(fs::exists(dir.file("VESK.EXE")));
    }
}

// A key typed before the picture program starts ends it at once and is consumed:
// VESK1 never sees the arrow.
TEST(PictureProgram, AKeyWaitingAtTheStartEndsItAndIsConsumed) {
    TempDir dir;
    install_pictures(dir);
    PtyTerminal t(vesk1_in(dir));
    t.send(send::right);
    expect_menu(t, caption(1), info1);
    t.settle(200ms);
    EXPECT_EQ(t.text(2, 25, static_cast<int>(info1.size())), info1);
}

// An arrow key ends the show whole; a second one typed with it reaches VESK1.
TEST(PictureProgram, AnExtendedKeyIsConsumedWhole) {
    for (const std::string& arrow : {send::right, send::right_app}) {
        TempDir dir;
        install_pictures(dir);
        PtyTerminal t(vesk1_in(dir));
        ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
        t.send(arrow + arrow);
        expect_menu(t, caption(2), info2);
    }
}

// On its own: text mode at the end, blank, the cursor at column 1 of row 2;
// then the terminal as it was; return code 0.
TEST(PictureProgram, EndsInBlankTextModeWithReturnCode0) {
    TempDir dir;
    install_pictures(dir);
    PtyTerminal t(picture_in(dir, 1));
    ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
    t.send("\x1b[21~");  // F10
    const Ended e = t.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
    expect_restored(t);
    const std::string& out = t.output();
    const auto leave = out.rfind("\033[?1049l");
    ASSERT_NE(leave, std::string::npos);
    const Replay text_mode(std::string_view(out).substr(0, leave));
    EXPECT_TRUE(text_mode.blank());
    EXPECT_EQ(text_mode.cursor(), std::make_pair(1, 2));
    EXPECT_NE(out.find("\033[?25h", out.rfind("\033[2J")), std::string::npos);  // the cursor shown
    // Nothing of the program file was written.
    EXPECT_EQ(read_bytes(dir.file("VESK.001")), read_bytes(picture_programs[0]));
}

// Waiting for a key blocks: a still picture uses (almost) no CPU.
TEST(PictureProgram, WaitingForAKeyUsesNoCpu) {
    TempDir dir;
    install_pictures(dir);
    PtyTerminal t(picture_in(dir, 1));
    ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
    t.settle(200ms);
    const long start = cpu_ticks(t.pid());
    t.wait_until([] { return false; }, 5000ms);
    const long used_ms = (cpu_ticks(t.pid()) - start) * 1000 / ::sysconf(_SC_CLK_TCK);
    std::printf("CPU time while waiting 5 s for a key: %ld ms\n", used_ms);
    EXPECT_LT(used_ms, 50);
    t.send("x");
    EXPECT_EQ(t.wait_exit().status, 0);
}

// A stop hands the terminal back to the shell; on continuing the picture is
// shown again. A new size places it afresh.
TEST(PictureProgram, StopContinueAndResize) {
    TempDir dir;
    install_pictures(dir);
    PtyTerminal t(picture_in(dir, 1));
    ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
    t.signal(SIGTSTP);
    ASSERT_TRUE(t.wait_stopped()) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_EQ(t.tty_modes().c_lflag, t.modes_before().c_lflag);
    EXPECT_TRUE(t.cursor_visible());
    t.signal(SIGCONT);
    ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();

    t.resize(120, 40);  // 4:3 in 40 rows is 106 or 107 columns wide, from column 7 or 8
    ASSERT_TRUE(t.wait_until([&] { return greenish(t.cell(100, 18).bg); })) << t.screen_text();
    t.settle(100ms);
    EXPECT_TRUE(shows_near(t.cell(4, 18).bg, 0x000000, 0));
    EXPECT_TRUE(shows_near(t.cell(117, 18).bg, 0x000000, 0));
    t.send("x");
    EXPECT_EQ(t.wait_exit().status, 0);
    expect_restored(t);
}

// The terminal's own keys are its signals, never key bytes: Ctrl-Z stops
// VESK1 and the picture program it runs, and both come back together;
// Ctrl-C ends VESK1, also while the picture program runs, and Ctrl-\ a
// picture program on its own.
TEST(PictureProgram, TheTerminalsOwnKeysStopAndEndItAndVesk1) {
    TempDir dir;
    install_pictures(dir);
    PtyTerminal t(vesk1_in(dir));
    ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
    t.send("\x1a");  // Ctrl-Z
    ASSERT_TRUE(t.wait_stopped()) << t.screen_text();
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_EQ(t.tty_modes().c_lflag, t.modes_before().c_lflag);
    EXPECT_TRUE(t.cursor_visible());
    t.signal_group(SIGCONT);
    ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
    EXPECT_TRUE(fs::exists(dir.file("VESK.EXE")));  // still the picture: the stop was no key
    t.send("x");
    expect_menu(t, caption(1), info1);
    t.send("\x03");  // Ctrl-C
    const Ended e = t.wait_exit();
    ASSERT_TRUE(e.ended);
    EXPECT_EQ(e.signal, SIGINT);
    expect_restored(t);

    // Ctrl-C reaches the picture program, which has the terminal: VESK1 ends with it.
    TempDir again;
    install_pictures(again);
    PtyTerminal v(vesk1_in(again));
    ASSERT_TRUE(v.wait_until([&] { return first_picture_shown(v); })) << v.screen_text();
    v.send("\x03");
    const Ended interrupted = v.wait_exit();
    ASSERT_TRUE(interrupted.ended);
    EXPECT_EQ(interrupted.signal, SIGINT);
    EXPECT_TRUE(fs::exists(again.file("VESK.001")));
    expect_restored(v);

    TempDir alone;
    install_pictures(alone);
    PtyTerminal p(picture_in(alone, 2));
    ASSERT_TRUE(p.wait_until([&] { return first_picture_shown(p); })) << p.screen_text();
    p.send("\x1c");  // Ctrl-backslash
    const Ended quit = p.wait_exit();
    ASSERT_TRUE(quit.ended);
    EXPECT_EQ(quit.signal, SIGQUIT);
    expect_restored(p);
}

// On the Linux console the picture is drawn with the block symbols every
// console font has and in the console's colours.
TEST(PictureProgram, OnTheConsoleOnlyItsSymbols) {
    TempDir dir;
    install_pictures(dir);
    Launch launch = picture_in(dir, 1);
    launch.env = {{"TERM", "linux"}};
    PtyTerminal t(launch);
    ASSERT_TRUE(t.wait_until([&] { return greenish(t.cell(60, 10).bg) || greenish(t.cell(60, 10).fg); }))
        << t.screen_text();
    t.settle(200ms);
    const std::u32string console = U" \u2580\u2584\u2588\u258C\u2590\u2591\u2592\u2593";
    int drawn = 0;  // cells the picture wrote; the rest keep the black of the clear
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const Cell c = t.cell(col, row);
            if (c.ch == 0) {
                EXPECT_TRUE(c.bg.is_default || (c.bg.indexed && c.bg.index == 0)) << col << "," << row;
                continue;
            }
            ++drawn;
            EXPECT_NE(console.find(c.ch), std::u32string::npos)
                << col << "," << row << ": U+" << std::hex << static_cast<unsigned>(c.ch);
            EXPECT_TRUE(c.fg.is_default || (c.fg.indexed && c.fg.index < 16)) << col << "," << row;
            EXPECT_TRUE(c.bg.is_default || (c.bg.indexed && c.bg.index < 8)) << col << "," << row;
        }
    EXPECT_GT(drawn, 80 * 10);
    for (const char* direct : {"38;2;", "48;2;", "38;5;", "48;5;"})
        EXPECT_EQ(t.output().find(direct), std::string::npos);
    t.send("x");
    EXPECT_EQ(t.wait_exit().status, 0);
}

// SIGINT, SIGTERM and SIGHUP end the show at once, the terminal restored.
TEST(PictureProgram, SignalsEndItAtOnceWithTheTerminalRestored) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        install_pictures(dir);
        PtyTerminal t(picture_in(dir, 2));  // the moving one: it draws all the time
        ASSERT_TRUE(t.wait_until([&] { return first_picture_shown(t); })) << t.screen_text();
        t.signal(sig);
        const Ended e = t.wait_exit(2000ms);
        ASSERT_TRUE(e.ended);
        EXPECT_EQ(e.signal, sig);
        expect_restored(t);
    }
}

}  // namespace
}  // namespace e2e
