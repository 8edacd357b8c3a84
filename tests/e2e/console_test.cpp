// The terminal front end under a small probe program: keys, glyphs, colours,
// cursor and scrolling as a real terminal emulator sees them.
#include <iconv.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "checks.h"
#include "programs.h"

namespace e2e {
namespace {

// All rows joined, without line ends: the probe's output wraps at column 80.
std::string flowing_text(const PtyTerminal& t) {
    std::string s;
    for (int r = 1; r <= t.rows(); ++r) s += t.row_text(r);
    return s;
}

TEST(Console, KeysArriveAsDosKeyBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"up", "\x1b[A", " 00 48"},          {"up application", "\x1bOA", " 00 48"},
        {"down", "\x1b[B", " 00 50"},        {"down application", "\x1bOB", " 00 50"},
        {"pgdn", "\x1b[6~", " 00 51"},       {"pgup", "\x1b[5~", " 00 49"},
        {"home", "\x1b[H", " 00 47"},        {"home application", "\x1bOH", " 00 47"},
        {"end vt", "\x1b[4~", " 00 4F"},     {"end application", "\x1bOF", " 00 4F"},
        {"f1", "\x1bOP", " 00 3B"},          {"f10", "\x1b[21~", " 00 44"},
        {"enter", "\r", " 0D"},              {"backspace", "\x7f", " 08"},
        {"tab", "\t", " 09"},                {"ctrl-b", "\x02", " 02"},
        {"esc after the delay", "\x1b", " 1B"},
        {"e acute", "\xc3\xa9", " 82"},
        {"euro, which code page 437 lacks", "\xe2\x82\xac", " 1A"},
        {"alt-x", "\x1bx", " 00 2D"},
        {"ctrl-right", "\x1b[1;5C", " 00 74"},
        {"ctrl-left", "\x1b[1;5D", " 00 73"},
        {"unknown sequence", "\x1b[99~", ""},
        {"wheel up", "\x1b[<64;3;4M", " 00 48 00 48 00 48"},
        {"mouse button", "\x1b[<0;3;4M\x1b[<0;3;4m", ""},
    };
    // clang-format on
    TempDir dir;
    Launch launch = probe_in(dir, "keys");
    launch.env = {{"ESCDELAY", "30"}};  // the test waits past it after each key
    PtyTerminal t(launch);
    ASSERT_TRUE(t.wait_for_text("keys:"));
    std::string expected = "keys:";
    for (const Case& c : cases) {
        t.send(c.bytes);
        expected += c.shown;
        ASSERT_TRUE(t.wait_until([&] { return flowing_text(t).rfind(expected, 0) == 0; }))
            << c.name << ": " << flowing_text(t).substr(0, expected.size() + 12);
        t.settle(80ms);  // past the escape delay
        t.send("z");     // a marker after each case: nothing else may have come
        expected += " 7A";
        ASSERT_TRUE(t.wait_until([&] { return flowing_text(t).rfind(expected, 0) == 0; }))
            << c.name << ": " << flowing_text(t).substr(0, expected.size() + 12);
    }
    // Ctrl-Z stops the program; it is no key byte.
    t.send("\x1a");
    ASSERT_TRUE(t.wait_stopped()) << t.screen_text();
    t.signal_group(SIGCONT);
    t.send("z");
    expected += " 7A";
    ASSERT_TRUE(t.wait_until([&] { return flowing_text(t).rfind(expected, 0) == 0; }))
        << flowing_text(t).substr(0, expected.size() + 12);
    t.settle(100ms);
    EXPECT_EQ(flowing_text(t).find_first_not_of(' ', expected.size()), std::string::npos) << flowing_text(t);
    t.send("q");
    EXPECT_EQ(t.wait_exit().status, 0);
}

char32_t c_library_cp437(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-32LE", "IBM437");
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 1, ol = 4;
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(Console, EveryByteOfCellMemoryShowsAsItsGlyph) {
    TempDir dir;
    PtyTerminal t(probe_in(dir, "glyphs"));
    ASSERT_TRUE(t.wait_until([&] { return t.cell(2, 1).ch == 0x263A && t.cell(63, 4).ch == 0x25A0; }))
        << t.screen_text();
    t.settle();
    const std::pair<int, char32_t> known[] = {{0x01, 0x263A}, {0x07, 0x2022}, {0x0A, 0x25D9},
                                              {0x0D, 0x266A}, {0x1B, 0x2190}, {0x7F, 0x2302}};
    for (const auto& [byte, glyph] : known)
        EXPECT_EQ(static_cast<std::uint32_t>(t.cell(1 + byte % 64, 1 + byte / 64).ch),
                  static_cast<std::uint32_t>(glyph))
            << byte;
    for (int b = 0; b < 256; ++b) {
        const char32_t shown = t.cell(1 + b % 64, 1 + b / 64).ch;
        if (b == 0x00 || b == 0xFF || b == ' ') {
            EXPECT_TRUE(shown == 0 || shown == U' ') << "byte " << b;
        } else if (b > 0x20 && b < 0x7F) {
            EXPECT_EQ(static_cast<std::uint32_t>(shown), static_cast<std::uint32_t>(b)) << "byte " << b;
        } else if (b == 0xDB && shown == U' ') {
            // A full block goes out as a space on its colour: the same cell.
            const Cell block = t.cell(1 + b % 64, 1 + b / 64), beside = t.cell(b % 64, 1 + b / 64);
            EXPECT_TRUE(block.bg.r == beside.fg.r && block.bg.g == beside.fg.g && block.bg.b == beside.fg.b &&
                        block.bg.index == beside.fg.index)
                << "the full block's space not in its colour";
        } else if (b >= 0x80) {
            EXPECT_EQ(static_cast<std::uint32_t>(shown),
                      static_cast<std::uint32_t>(c_library_cp437(static_cast<unsigned char>(b))))
                << "byte " << b;
        } else {
            EXPECT_TRUE(shown >= 0xA0) << "byte " << b << " shown as " << std::hex << static_cast<std::uint32_t>(shown);
        }
    }
    EXPECT_EQ(t.text(33, 1, 16), " !\"#$%&'()*+,-./");
    const auto stray = stray_controls(t.output());
    EXPECT_TRUE(stray.empty()) << stray.size() << " control(s), the first " << std::hex << stray.front();
}

// How each kind of terminal shows the 128 colour pairs and the blink bit.
// With 8 or 16 colours every pair stays readable in the palette such
// terminals commonly show: its own colours where they read, another
// foreground where they do not (bright colours on xterm's near-white 7).
TEST(Console, ColoursForEachKindOfTerminal) {
    enum Kind { direct, indexed, ansi16, ansi8, console, mono };
    struct Case {
        const char* term;
        const char* colorterm;
        Kind kind;
        bool blinks = true;  // the terminal description has blink
    };
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // clang-format off
    const Case cases[] = {
        {"xterm-direct2", nullptr, direct}, {"xterm-direct", nullptr, direct},
        {"xterm-256color", "truecolor", direct}, {"xterm-256color", nullptr, indexed},
        {"xterm-16color", nullptr, ansi16}, {"xterm", nullptr, ansi8},
        {"screen", nullptr, ansi8}, {"xterm-mono", nullptr, mono, false},
        {"vt100", nullptr, mono}, {"linux", nullptr, console},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + (c.colorterm ? " COLORTERM=" + std::string(c.colorterm) : ""));
        TempDir dir;
        Launch launch = probe_in(dir, "colours");
        launch.env = {{"TERM", c.term}};
        if (c.colorterm) launch.env.push_back({"COLORTERM", c.colorterm});
        PtyTerminal t(launch);
        ASSERT_TRUE(t.wait_until([&] { return t.cell(16, 8).ch == U'P' && t.cell(2, 10).ch == U'N'; }))
            << t.screen_text();
        t.settle();
        EXPECT_EQ(t.output().find("38:2:"), std::string::npos);  // direct colour only in the semicolon form
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 16; ++fg) {
                SCOPED_TRACE("fg " + std::to_string(fg) + " bg " + std::to_string(bg));
                const Cell cell = t.cell(1 + fg, 1 + bg);
                // Without colours, text in its own background colour is blank, as it looks in colour.
                const char32_t letter = c.kind == mono && fg == bg ? U' ' : static_cast<char32_t>('A' + fg);
                ASSERT_EQ(static_cast<std::uint32_t>(cell.ch), static_cast<std::uint32_t>(letter));
                const double need = 0.6 * std::min(contrast(cga_palette[fg], cga_palette[bg]), 3.0);
                switch (c.kind) {
                case direct:  // exact; black may be the terminal's colour 0
                    if (fg != 0) {
                        EXPECT_TRUE(!cell.fg.indexed && shows_near(cell.fg, cga_palette[fg], 0));
                    } else {
                        EXPECT_TRUE(cell.fg.index == 0 || shows_near(cell.fg, 0, 0));
                    }
                    if (bg != 0) {
                        EXPECT_TRUE(!cell.bg.indexed && shows_near(cell.bg, cga_palette[bg], 0));
                    } else {
                        EXPECT_TRUE(cell.bg.index == 0 || shows_near(cell.bg, 0, 0));
                    }
                    break;
                case indexed:
                    EXPECT_GE(cell.fg.index, 16);
                    EXPECT_GE(cell.bg.index, 16);
                    EXPECT_TRUE(shows_near(cell.fg, cga_palette[fg]));
                    EXPECT_TRUE(shows_near(cell.bg, cga_palette[bg]));
                    break;
                case ansi16:
                case ansi8: {
                    const int own = c.kind == ansi16 ? ansi[fg] : ansi[fg] & 7;
                    const std::uint32_t back = common_palette[ansi[bg]];
                    ASSERT_TRUE(cell.fg.indexed && cell.fg.index >= 0 && cell.fg.index < (c.kind == ansi16 ? 16 : 8));
                    EXPECT_EQ(cell.bg.index, ansi[bg]);
                    if (fg == bg) {
                        EXPECT_EQ(cell.fg.index, own);
                        break;
                    }
                    // Readable as shown, and as bold shows where it brightens.
                    EXPECT_GE(contrast(common_palette[cell.fg.index], back), need);
                    if (cell.bold) {
                        EXPECT_GE(contrast(common_palette[cell.fg.index + 8], back), need);
                    }
                    // Its own colour wherever that reads.
                    if (contrast(common_palette[own], back) >= need) {
                        EXPECT_EQ(cell.fg.index, own);
                    }
                    EXPECT_TRUE(c.kind == ansi8 || !cell.bold);
                    EXPECT_TRUE(!cell.bold || (fg >= 8 && cell.fg.index == own));
                    break;
                }
                case console:  // the CGA's palette: bold gives the bright half
                    EXPECT_EQ(cell.fg.index, ansi[fg] & 7);
                    EXPECT_EQ(cell.bg.index, ansi[bg]);
                    EXPECT_EQ(cell.bold, fg >= 8);
                    break;
                case mono:
                    EXPECT_TRUE(cell.fg.is_default);
                    EXPECT_TRUE(cell.bg.is_default);
                    break;
                }
                EXPECT_FALSE(cell.blink);
            }
        }
        if (c.kind == ansi8 || c.kind == ansi16) {
            EXPECT_EQ(t.cell(1, 8).fg.index, 0);                          // the menu bar: black on grey, as it is
            EXPECT_EQ(t.cell(16, 2).fg.index, c.kind == ansi8 ? 7 : 15);  // white on blue, as it is
            EXPECT_NE(t.cell(16, 8).fg.index, c.kind == ansi8 ? 7 : 15);  // white on grey: not on xterm's near-white
        }
        if (c.kind == mono) {                     // the menu bar in reverse, its highlight not
            EXPECT_TRUE(t.cell(1, 8).reverse);    // black on light grey
            EXPECT_FALSE(t.cell(16, 2).reverse);  // white on blue
            EXPECT_TRUE(t.cell(16, 2).bold);
        }
        EXPECT_EQ(t.cell(1, 10).blink, c.blinks);
        EXPECT_FALSE(t.cell(2, 10).blink);
    }
}

TEST(Console, CursorFollowsTheCursorShapeAndPosition) {
    for (const auto& [cols, rows] : {std::pair{80, 25}, {100, 30}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        const int left = (cols - 80) / 2, top = (rows - 25) / 2;
        TempDir dir;
        PtyTerminal t(probe_in(dir, "cursor", cols, rows));
        ASSERT_TRUE(t.wait_for_text("hidden"));
        t.settle();
        EXPECT_FALSE(t.cursor_visible());
        t.send("k");
        ASSERT_TRUE(t.wait_until([&] { return t.cursor_visible(); }));
        t.settle();
        EXPECT_EQ(t.cursor(), (std::pair{left + 10, top + 7}));
        t.send("k");
        ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::pair{left + 20, top + 3}; }));
        EXPECT_TRUE(t.cursor_visible());
        t.send("k");
        EXPECT_EQ(t.wait_exit().status, 0);
    }
}

// A line written at the bottom of a window moves its rows up: the terminal
// is told to scroll, the rows are not sent again.
TEST(Console, AScrolledWindowGoesOutAsAScroll) {
    TempDir dir;
    PtyTerminal t(probe_in(dir, "scroll"));
    ASSERT_TRUE(t.wait_for_text("line 18 of the text"));
    t.settle();
    for (int n = 19; n < 22; ++n) {
        const std::size_t mark = t.output().size();
        t.send("k");
        const std::string line = "line " + std::to_string(n) + " of the text";
        ASSERT_TRUE(t.wait_until([&] { return t.text(1, 24, static_cast<int>(line.size())) == line; }));
        t.settle();
        const std::string top = "line " + std::to_string(n - 18) + " of the text";
        EXPECT_EQ(t.text(1, 6, static_cast<int>(top.size())), top);
        // Redrawing the 19 rows would take well over 1500 bytes.
        EXPECT_LT(t.output().size() - mark, 400u);
    }
    t.send("q");
    EXPECT_EQ(t.wait_exit().status, 0);
}

TEST(Console, Status1EndRestoresTheTerminal) {
    TempDir dir;
    PtyTerminal t(probe_in(dir, "keys"));
    ASSERT_TRUE(t.wait_for_text("keys:"));
    t.send("x");
    const Ended e = t.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.status, 1);
    expect_restored(t);
}

// Standard error written while the screen is ours does not tear it; it comes
// out once the terminal is restored, on a normal end and after a crash.
TEST(Console, StandardErrorComesOutAfterTheEnd) {
    const std::string message = "PROBE: a message on standard error";
    for (const char* key : {"q", "s"}) {
        SCOPED_TRACE(key);
        TempDir dir;
        PtyTerminal t(probe_in(dir, "stderr"));
        ASSERT_TRUE(t.wait_for_text("stderr written"));
        t.settle();
        EXPECT_EQ(t.screen_text().find(message), std::string::npos) << t.screen_text();
        t.send(key);
        const Ended e = t.wait_exit();
        ASSERT_TRUE(e.ended);
        if (*key == 'q')
            EXPECT_EQ(e.status, 0);
        else
            EXPECT_EQ(e.signal, SIGSEGV);
        t.settle();
        EXPECT_FALSE(t.alternate_screen());
        EXPECT_NE(t.screen_text().find(message), std::string::npos) << t.screen_text();
    }
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// On the terminal, standard error goes to an in-memory file with no name, not
// even in TMPDIR. A standard error that is no terminal is left alone: a log
// gets each line as it is written and keeps it when the program is killed.
TEST(Console, StandardErrorIsCapturedOnlyOnTheTerminalInAFileWithoutAName) {
    const std::string message = "PROBE: a message on standard error\n";
    {
        TempDir dir, tmp;
        Launch launch = probe_in(dir, "stderr");
        launch.env = {{"TMPDIR", tmp.path()}};
        PtyTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text("stderr written"));
        char target[256] = {};
        ASSERT_GT(::readlink(("/proc/" + std::to_string(t.pid()) + "/fd/2").c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(target).rfind("/memfd:", 0), 0u) << target;
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
        t.send("q");
        EXPECT_EQ(t.wait_exit().status, 0);
        EXPECT_NE(t.screen_text().find(message.substr(0, message.size() - 1)), std::string::npos);
    }
    {
        TempDir dir;
        Launch launch = probe_in(dir, "stderr");
        launch.stderr_file = dir.file("ERRORS.LOG");
        PtyTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text("stderr written"));
        EXPECT_EQ(read_file(dir.file("ERRORS.LOG")), message);
        t.signal(SIGKILL);
        EXPECT_EQ(t.wait_exit().signal, SIGKILL);
        EXPECT_EQ(read_file(dir.file("ERRORS.LOG")), message);
    }
}

// The capture keeps the first MiB of standard error and writes it out whole.
TEST(Console, TheCaptureOfStandardErrorIsCapped) {
    TempDir dir;
    PtyTerminal t(probe_in(dir, "stderr-flood"));
    ASSERT_TRUE(t.wait_for_text("flood written", 10000ms));
    const std::size_t mark = t.output().size();
    t.send("q");
    ASSERT_EQ(t.wait_exit(10000ms).status, 0);
    t.settle();
    const std::string after = t.output().substr(mark);
    const std::size_t lines = count(after, "PROBE:");
    EXPECT_EQ(lines, std::size_t{1024 * 1024 / 16});  // 16 bytes a line
    EXPECT_NE(after.find("PROBE:000000000\r\n"), std::string::npos);
    EXPECT_EQ(after.find("PROBE:000131071"), std::string::npos);  // the last line written
}

// A standard error that the program pointed elsewhere is not taken back at
// the end; what was captured before still comes out on the terminal.
TEST(Console, StandardErrorPointedElsewhereStaysThere) {
    TempDir dir;
    PtyTerminal t(probe_in(dir, "stderr-redirect"));
    ASSERT_TRUE(t.wait_for_text("redirected"));
    t.send("q");
    EXPECT_EQ(t.wait_exit().status, 0);
    EXPECT_NE(t.screen_text().find("PROBE: before the redirect"), std::string::npos) << t.screen_text();
    EXPECT_EQ(t.output().find("after the end"), std::string::npos);
    EXPECT_EQ(read_file(dir.file("REDIRECT.LOG")), "PROBE: after the end\n");
}

}  // namespace
}  // namespace e2e
