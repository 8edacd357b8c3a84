#include "platform/term/picture/sixel_image.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// What a terminal makes of the sixel images in `bytes`: the register of
// every pixel painted, over a screen of cells of the given size; -1 for
// pixels not painted. Colour definitions are kept in `colours`.
struct Screen {
    int cell_width, cell_height, width, height;
    std::vector<int> pixels;
    std::map<int, std::array<int, 3>> colours;
    int images = 0;
    Screen(int cols, int rows, int cw, int ch)
        : cell_width(cw),
          cell_height(ch),
          width(cols * cw),
          height(rows * ch),
          pixels(static_cast<std::size_t>(width * height), -1) {}

    void play(const std::string& bytes) {
        int row = 1, col = 1;
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes.compare(i, 2, "\033[") == 0) {
                const std::size_t end = bytes.find('H', i);
                std::sscanf(bytes.c_str() + i + 2, "%d;%d", &row, &col);
                i = end + 1;
            } else if (bytes.compare(i, 2, "\033P") == 0) {
                const std::size_t end = bytes.find("\033\\", i);
                // The image data lies between the q that ends the introducer's parameters and the
                // closing ESC \.
                image(bytes.substr(bytes.find('q', i) + 1, end - bytes.find('q', i) - 1), row, col);
                i = end + 2;
            } else {
                ADD_FAILURE() << "unexpected byte " << static_cast<int>(bytes[i]) << " at " << i;
                return;
            }
        }
    }

    void image(const std::string& s, int row, int col) {
        ++images;
        // Cell positions are 1-based: row 3, column 4 with cells of 10x14 starts at pixel 30,28.
        const int x0 = (col - 1) * cell_width, y0 = (row - 1) * cell_height;
        int x = 0, band = 0, colour = 0;
        std::size_t i = 0;
        auto number = [&] {
            int n = 0;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
            return n;
        };
        if (s[i] == '"') {  // raster attributes
            ++i;
            // Reads four numbers and drops them; the index steps over a separator after the first
            // three only.
            for (int k = 0; k < 4; ++k) number(), i += k < 3;
        }
        while (i < s.size()) {
            const char c = s[i];
            if (c == '#') {
                ++i;
                colour = number();
                if (i < s.size() && s[i] == ';') {
                    std::array<int, 4> v{};
                    // Each number follows its own semicolon, so the step comes before the read.
                    // The first one, 2, selects RGB, with components from 0 to 100.
                    for (int& n : v) ++i, n = number();
                    EXPECT_EQ(v[0], 2);
                    colours[colour] = {v[1], v[2], v[3]};
                }
            } else if (c == '$') {
                // Back to the left edge of the same band, so that another colour can add its
                // pixels there; '-' goes on to the next six rows.
                x = 0, ++i;
            } else if (c == '-') {
                x = 0, ++band, ++i;
            } else {
                int count = 1;
                if (c == '!') ++i, count = number();
                // A data character holds six pixels, the lowest bit on top: '@' gives 1, the top
                // pixel alone, and '~' gives 63, all six. "!12~" paints twelve such columns.
                const int bits = s[i++] - '?';
                for (int k = 0; k < count; ++k, ++x)
                    for (int j = 0; j < 6; ++j)
                        if (bits >> j & 1) {
                            const int px = x0 + x, py = y0 + band * 6 + j;
                            ASSERT_LT(px, width);
                            // Bands may overhang a cell row. From y 28 the third band covers
                            // 40-45, so only its top two bits may be set on a screen 42 pixels
                            // high.
                            ASSERT_LT(py, height);
                            pixels[static_cast<std::size_t>(py * width + px)] = colour;
                        }
            }
        }
    }
};

struct Frame {
    std::vector<unsigned char> dac = std::vector<unsigned char>(768), pixels = std::vector<unsigned char>(64000);
    Frame() {
        for (int i = 0; i < 768; ++i) dac[i] = static_cast<unsigned char>(i % 64);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = static_cast<unsigned char>((x / 7 + y / 9 * 3) % 40);
        // Scaled to 40x42, source row 190 is sampled only at y 40 and these columns only at x 38
        // and 39, so the register shows in two pixels of the bottom-right cell.
        for (int x = 300; x < 320; ++x) pixels[190 * 320 + x] = 200;  // one register in a corner only
    }
};

TEST(SixelImage, TheWholePictureFirstThenOnlyTheCellsOfChangedRegisters) {
    // 4x3 cells of 10x14 pixels: bands that do not fit a cell's height.
    Frame f;
    frontend::SixelImage sixels(4, 3, 10, 14);
    Screen screen(4, 3, 10, 14);
    screen.play(sixels.frame(f.dac.data(), f.pixels.data(), 1, 1));
    EXPECT_EQ(screen.images, 3);
    const std::vector<unsigned char>& scaled = sixels.scaled();
    ASSERT_EQ(scaled.size(), 40u * 42u);
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 40; ++x) {
            const int reg = f.pixels[(y * 200 / 42) * 320 + x * 320 / 40];
            ASSERT_EQ(scaled[y * 40 + x], reg) << x << "," << y;
            ASSERT_EQ(screen.pixels[y * 40 + x], reg) << x << "," << y;
        }
    // Palette values of 0-63 become percentages rounded to the nearest: 24 gives 2431 / 63 = 38,
    // and 63 gives 100.
    for (const auto& [reg, rgb] : screen.colours)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(rgb[k], (f.dac[reg * 3 + k] * 100 + 31) / 63);

    EXPECT_EQ(sixels.frame(f.dac.data(), f.pixels.data(), 1, 1), "") << "nothing changed";
    // Register 200 shows in the bottom-right cell only: only it goes out.
    f.dac[600] = 63;
    const std::string corner = sixels.frame(f.dac.data(), f.pixels.data(), 1, 1);
    // Searching backwards from position 0 can match only there, which makes this a test of how the
    // output begins.
    EXPECT_EQ(corner.rfind("\033[3;4H\033P", 0), 0u) << corner.substr(0, 20);
    screen.images = 0;
    screen.play(corner);
    EXPECT_EQ(screen.images, 1);
    EXPECT_EQ(screen.colours[200][0], 100);
    // A register every row shows: every row again, from the cache; the same bytes as drawn afresh.
    for (int c = 0; c < 40 * 3; ++c) f.dac[c] = static_cast<unsigned char>(f.dac[c] / 2);
    const std::string again = sixels.frame(f.dac.data(), f.pixels.data(), 1, 1);
    frontend::SixelImage fresh(4, 3, 10, 14);
    EXPECT_EQ(again, fresh.frame(f.dac.data(), f.pixels.data(), 1, 1));
}

// One image of the whole picture (the cells' size unknown): a change of a few
// registers paints only their pixels, the rest left as they are.
TEST(SixelImage, AFewChangedRegistersPaintOnlyTheirPixels) {
    Frame f;
    frontend::SixelImage sixels(1, 1, 80, 50);
    Screen screen(1, 1, 80, 50);
    const std::string first = sixels.frame(f.dac.data(), f.pixels.data(), 1, 1);
    screen.play(first);
    f.dac[3 * 5] = 63, f.dac[3 * 6 + 1] = 1;  // two of the 41 registers
    const std::string step = sixels.frame(f.dac.data(), f.pixels.data(), 1, 1);
    Screen painted(1, 1, 80, 50);
    painted.play(step);
    EXPECT_EQ(painted.images, 1);
    const std::vector<unsigned char>& scaled = sixels.scaled();
    for (std::size_t i = 0; i < scaled.size(); ++i)
        ASSERT_EQ(painted.pixels[i], scaled[i] == 5 || scaled[i] == 6 ? scaled[i] : -1) << i;
    EXPECT_EQ(painted.colours.size(), 2u);
    EXPECT_EQ(painted.colours[5][0], 100);
    // Over the screen as it was, the same as the whole picture drawn afresh.
    screen.play(step);
    Screen fresh(1, 1, 80, 50);
    frontend::SixelImage again(1, 1, 80, 50);
    fresh.play(again.frame(f.dac.data(), f.pixels.data(), 1, 1));
    EXPECT_EQ(screen.pixels, fresh.pixels);
    EXPECT_LT(step.size() * 4, first.size());
}

}  // namespace
