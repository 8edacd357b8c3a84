// The picture output chosen for a terminal, and how a frame is drawn in it.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/term/picture/picture_output.h"
#include "platform/term/picture/picture_renderer.h"
#include "platform/vga.h"

namespace {

using frontend::PictureOutput;

PictureOutput choose(std::vector<std::string> env) {
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    return frontend::choose_picture_output(frontend::read_capabilities(envp.data(), frontend::detect_image_protocols));
}

TEST(PictureOutput, TheBestTheTerminalHasAndSymbolsInsideTmux) {
    const struct {
        std::vector<std::string> env;
        PictureOutput expected;
    } cases[] = {
        {{"TERM=xterm-kitty"}, PictureOutput::kitty},
        {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, PictureOutput::iterm2},
        {{"TERM=mlterm"}, PictureOutput::sixel},
        {{"TERM=foot"}, PictureOutput::sixel},
        // Symbols in the colours the text uses.
        {{"TERM=xterm-256color", "COLORTERM=truecolor"}, PictureOutput::symbols_truecolor},
        {{"TERM=xterm-256color"}, PictureOutput::symbols_256},
        {{"TERM=xterm"}, PictureOutput::symbols_8},
        {{"TERM=screen"}, PictureOutput::symbols_8},
        {{"TERM=xterm-16color"}, PictureOutput::symbols_16},
        {{"TERM=linux"}, PictureOutput::symbols_console},
        {{"TERM=vt100"}, PictureOutput::symbols_mono},
        {{"TERM=tmux-256color", "TMUX=/tmp/tmux-0/default,1,0"}, PictureOutput::symbols_256},
        {{"TERM=screen-256color"}, PictureOutput::symbols_256},
        // A graphics terminal's own TERM inside tmux still gets symbols, in the
        // colours of its entry (the tests' own, tests/terminfo: 256).
        {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, PictureOutput::symbols_256},
        // An entry the machine does not have: 16 colours.
        {{"TERM=no-such-terminal", "TMUX=/tmp/tmux-0/default,1,0"}, PictureOutput::symbols_16},
        {{"TERM=mlterm", "TMUX=/tmp/tmux-0/default,1,0"}, PictureOutput::symbols_8},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const auto& e : c.env) name += e + " ";
        EXPECT_EQ(frontend::output_name(choose(c.env)), std::string(frontend::output_name(c.expected))) << name;
    }
}

// 320x200 shown at 4:3, centred; images keep off the last row, symbols may use it.
TEST(PictureRenderer, PlacesThePictureAtFourToThreeCentred) {
    const struct {
        PictureOutput output;
        frontend::TerminalSize size;
        frontend::Placement expected;
    } cases[] = {
        {PictureOutput::symbols_truecolor, {80, 25, 0, 0}, {8, 1, 66, 25}},  // cells twice as high as wide
        {PictureOutput::symbols_16, {200, 30, 0, 0}, {61, 1, 80, 30}},
        {PictureOutput::symbols_256, {80, 60, 0, 0}, {1, 16, 80, 30}},      // limited by the width
        {PictureOutput::symbols_256, {80, 25, 720, 400}, {11, 1, 59, 25}},  // cells of 9x16 pixels
        {PictureOutput::sixel, {80, 25, 0, 0}, {9, 1, 64, 24}},
        {PictureOutput::kitty, {120, 40, 960, 640}, {9, 1, 104, 39}},  // cells of 8x16
        {PictureOutput::symbols_16, {10, 3, 0, 0}, {2, 1, 8, 3}},      // a tiny terminal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(frontend::output_name(c.output));
        frontend::PictureRenderer r(c.output, c.size);
        const frontend::Placement& p = r.placement();
        EXPECT_EQ(p.col, c.expected.col);
        EXPECT_EQ(p.row, c.expected.row);
        EXPECT_EQ(p.cols, c.expected.cols);
        EXPECT_EQ(p.rows, c.expected.rows);
        // The aspect is 4:3 in pixels, within a cell's rounding.
        const int cell_w = c.size.width_px ? c.size.width_px / c.size.cols : 10;
        const int cell_h = c.size.height_px ? c.size.height_px / c.size.rows : 20;
        EXPECT_NEAR(double(p.cols * cell_w) / (p.rows * cell_h), 4.0 / 3.0, 4.0 / 3.0 / std::min(p.cols, p.rows));
    }
}

struct Frame {
    std::vector<unsigned char> dac = std::vector<unsigned char>(dos::dac_bytes, 0);
    std::vector<unsigned char> pixels = std::vector<unsigned char>(dos::vga_bytes, 0);
};

// Every row of a symbols frame goes to its own place; no line feed, so nothing scrolls.
TEST(PictureRenderer, SymbolsRowsArePlacedWithTheCursorAndShowTheDacColour) {
    Frame f;
    f.dac[3 * 7] = 63, f.dac[3 * 7 + 1] = 32, f.dac[3 * 7 + 2] = 1;  // register 7: 255, 130, 4
    std::fill(f.pixels.begin(), f.pixels.end(), 7);
    frontend::PictureRenderer r(PictureOutput::symbols_truecolor, {80, 25, 0, 0});
    const std::string out = r.frame(f.dac.data(), f.pixels.data());
    EXPECT_EQ(out.find('\n'), std::string::npos);
    std::vector<std::string> places;
    const std::regex cup("\033\\[(\\d+);(\\d+)H");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), cup); it != std::sregex_iterator(); ++it)
        places.push_back((*it)[1].str() + "," + (*it)[2].str());
    ASSERT_EQ(places.size(), 25u);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(places[row - 1], std::to_string(row) + ",8");
    EXPECT_NE(out.find("255;130;4"), std::string::npos);
    // The same frame with the DAC one step darker shows the darker colour.
    for (auto& c : f.dac)
        if (c) --c;
    const std::string darker = r.frame(f.dac.data(), f.pixels.data());
    EXPECT_NE(darker.find("251;125;0"), std::string::npos);
    EXPECT_EQ(darker.find("255;130;4"), std::string::npos);
}

// The cursor is placed, the colours reset and the screen cleared with the
// terminal's own strings: vt52 places the cursor with ESC Y, the console
// clears with ESC [ J.
TEST(PictureRenderer, UsesTheTerminalsOwnSequences) {
    Frame f;
    f.dac[0] = 40;  // not black
    const frontend::ScreenSequences vt52(std::make_shared<frontend::Terminfo>("vt52")),
        console(std::make_shared<frontend::Terminfo>("linux"));
    frontend::PictureRenderer r(PictureOutput::symbols_16, {80, 25, 0, 0}, vt52);
    const std::string out = r.frame(f.dac.data(), f.pixels.data());
    EXPECT_EQ(out.find("\033[1;8H"), std::string::npos);
    for (int row = 0; row < 25; ++row) EXPECT_NE(out.find(vt52.cursor_to(row, 7)), std::string::npos) << row;
    const frontend::PictureRenderer on_console(PictureOutput::symbols_16, {80, 25, 0, 0}, console);
    EXPECT_EQ(on_console.clear_to_black(), console.plain + "\033[40m\033[H\033[J");
}

// Where a clear leaves the default background (GNU screen, no bce), the black
// clear writes every cell as a black blank; elsewhere the clear alone does it.
TEST(PictureRenderer, PaintsTheBlackWhereAClearDoesNotTakeIt) {
    const struct {
        const char* entry;
        bool clear_takes_background;
    } cases[] = {{"xterm-256color", true}, {"xterm-256color", false}, {"screen", false}, {"vt100", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.clear_takes_background ? " bce" : " no bce"));
        const frontend::ScreenSequences s(std::make_shared<frontend::Terminfo>(c.entry));
        const frontend::PictureRenderer r(PictureOutput::symbols_8, {80, 25, 0, 0}, s, c.clear_takes_background);
        const std::string clear = r.clear_to_black();
        const std::string black = s.plain + s.background(0) + s.clear;
        ASSERT_EQ(clear.substr(0, black.size()), black);
        if (c.clear_takes_background || s.background(0).empty()) {  // vt100: no colour to paint
            EXPECT_EQ(clear, black);
            continue;
        }
        std::size_t at = black.size();
        for (int row = 0; row < 25; ++row) {
            const std::string place = s.cursor_to(row, 0);
            ASSERT_EQ(clear.compare(at, place.size(), place), 0) << "row " << row;
            at += place.size();
            const std::size_t blanks = clear.find_first_not_of(' ', at) - at;
            EXPECT_GE(blanks, row < 24 ? 80u : 79u) << "row " << row;
            at += blanks;
        }
        EXPECT_EQ(clear.substr(at), s.cursor_to(0, 0));
    }
}

// What a symbols frame shows: its characters, and the SGR parameters it sets.
struct Shown {
    std::set<char32_t> characters;
    std::set<int> sgr;
};

Shown shown_in(const std::string& out) {
    Shown s;
    for (std::size_t i = 0; i < out.size();) {
        const unsigned char b = static_cast<unsigned char>(out[i]);
        if (b == 0x1B && i + 1 < out.size() && out[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
            if (end < out.size() && out[end] == 'm') {
                std::stringstream params(out.substr(i + 2, end - i - 2));
                for (std::string p; std::getline(params, p, ';');) s.sgr.insert(p.empty() ? 0 : std::stoi(p));
            }
            i = end + 1;
            continue;
        }
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(out[i + k]) & 0x3F);
        s.characters.insert(c);
        i += static_cast<std::size_t>(length);
    }
    return s;
}

// On the Linux console a picture uses only the block symbols every console
// font has and the console's 16 colours: 8 behind, 8 more in front.
TEST(PictureRenderer, OnTheConsoleOnlyItsOwnSymbolsAndColours) {
    Frame f;
    for (int r = 0; r < 256; ++r) {  // a spread of colours
        f.dac[3 * r] = static_cast<unsigned char>(r & 0x3F);
        f.dac[3 * r + 1] = static_cast<unsigned char>((r * 7) & 0x3F);
        f.dac[3 * r + 2] = static_cast<unsigned char>((r * 13) & 0x3F);
    }
    for (int y = 0; y < dos::vga_height; ++y)  // fine detail of every kind: stripes, diagonals, dots
        for (int x = 0; x < dos::vga_width; ++x)
            f.pixels[y * dos::vga_width + x] = static_cast<unsigned char>((x * x + y * 3) ^ (x / 3 + y * y / 5));
    frontend::PictureRenderer r(PictureOutput::symbols_console, {80, 25, 0, 0});
    const Shown s = shown_in(r.frame(f.dac.data(), f.pixels.data()));
    const std::set<char32_t> console = {U' ',      U'\u2580', U'\u2584', U'\u2588', U'\u258C',
                                        U'\u2590', U'\u2591', U'\u2592', U'\u2593'};
    EXPECT_GE(s.characters.size(), 3u);  // a picture, not a blank
    for (char32_t c : s.characters) EXPECT_TRUE(console.count(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    for (int p : s.sgr) {
        const bool colour = (p >= 30 && p <= 37) || (p >= 40 && p <= 47) || (p >= 90 && p <= 97) || p == 39 || p == 49;
        EXPECT_TRUE(colour || p == 0 || p == 1 || p == 7 || p == 22 || p == 27) << "SGR " << p;
    }
    // The same picture for a terminal with all of Unicode's blocks uses more of them.
    frontend::PictureRenderer full(PictureOutput::symbols_16, {80, 25, 0, 0});
    bool other = false;
    for (char32_t c : shown_in(full.frame(f.dac.data(), f.pixels.data())).characters) other |= !console.count(c);
    EXPECT_TRUE(other);
}

// Kitty: each frame an image of its own id, the one before deleted after it; all deleted at the end.
TEST(PictureRenderer, KittyFramesReplaceTheImageBefore) {
    Frame f;
    f.dac[0] = 63;  // not black
    frontend::PictureRenderer r(PictureOutput::kitty, {80, 25, 0, 0});
    const std::string first = r.frame(f.dac.data(), f.pixels.data());
    EXPECT_NE(first.find("\033_Ga=T,i=1,q=2,C=1,"), std::string::npos);
    EXPECT_EQ(first.find("a=d"), std::string::npos);
    const std::string second = r.frame(f.dac.data(), f.pixels.data());
    const auto image = second.find("\033_Ga=T,i=2,"), removal = second.find("\033_Ga=d,d=I,i=1,q=2\033\\");
    ASSERT_NE(image, std::string::npos);
    ASSERT_NE(removal, std::string::npos);
    EXPECT_LT(image, removal);
    EXPECT_NE(r.frame(f.dac.data(), f.pixels.data()).find("\033_Ga=d,d=I,i=2,"), std::string::npos);
    EXPECT_EQ(r.remove_images(), "\033_Ga=d,d=A,q=2\033\\");
    EXPECT_EQ(frontend::PictureRenderer(PictureOutput::sixel, {80, 25, 0, 0}).remove_images(), "");
}

// The screen is black after the mode switch: a black frame then sends
// nothing, whatever the output; once a picture is up, black goes out.
TEST(PictureRenderer, ABlackFrameOnTheBlackScreenSendsNothing) {
    for (const PictureOutput output : frontend::all_picture_outputs) {
        SCOPED_TRACE(frontend::output_name(output));
        Frame f;
        frontend::PictureRenderer r(output, {80, 25, 0, 0});
        std::fill(f.pixels.begin(), f.pixels.end(), 9);
        f.dac[3 * 5] = 40;  // a register no pixel uses
        EXPECT_EQ(r.frame(f.dac.data(), f.pixels.data()), "");
        std::fill_n(&f.dac[3 * 9], 3, 50);  // light grey, even in mono
        EXPECT_NE(r.frame(f.dac.data(), f.pixels.data()), "");
        std::fill_n(&f.dac[3 * 9], 3, 0);
        EXPECT_NE(r.frame(f.dac.data(), f.pixels.data()), "");
    }
}

}  // namespace
