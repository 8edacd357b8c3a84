// Screenshots: cells drawn as the VGA draws them, the PNG file, key scripts
// and the snapshot program.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/cell_renderer.h"
#include "platform/text/vga_font.h"
#include "support/issue_content.h"
#include "support/scratch_dir.h"
#include "tools/screenshot/key_script.h"
#include "tools/screenshot/png_writer.h"

using namespace shot;
using namespace text;
namespace fs = std::filesystem;

namespace {

// A screen of spaces in black on black with a few cells set.
struct Cells {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4000, 0);
    Cells() {
        for (std::size_t i = 0; i < bytes.size(); i += 2) bytes[i] = ' ';
    }
    Cells& put(int col, int row, std::uint8_t ch, std::uint8_t attr) {
        bytes[((row - 1) * 80 + col - 1) * 2] = ch;
        bytes[((row - 1) * 80 + col - 1) * 2 + 1] = attr;
        return *this;
    }
};

// Top left pixel of a cell (1-based column and row).
int cell_x(int col) { return (col - 1) * 9; }
int cell_y(int row) { return (row - 1) * 16; }

class Screenshot : public ::testing::Test {
protected:
    static const text::Font& font() {
        static const text::Font loaded = text::load_psf1(text::default_font_path);
        return loaded;
    }
};

TEST_F(Screenshot, TheVgaFontHas256GlyphsOf16Rows) {
    EXPECT_EQ(font().height, 16);
    ASSERT_EQ(font().glyphs.size(), 256u * 16);
    // 'A' in CP437 order: its apex in row 2, its crossbar in row 7.
    EXPECT_EQ(font().glyphs['A' * 16 + 2], 0x10);
    EXPECT_EQ(font().glyphs['A' * 16 + 7], 0xFE);
}

TEST_F(Screenshot, NinthColumnRepeatsTheEighthOnlyForLineDrawing) {
    Cells cells;
    cells
        .put(1, 1, 0xC4, 0x1F)   // horizontal line: joins its neighbours
        .put(2, 1, 0xDB, 0x1F)   // full block: in 0xC0-0xDF as well
        .put(3, 1, 0xB2, 0x1F)   // dark shade: its eighth column is set, yet outside the range
        .put(4, 1, 0xBF, 0x1F);  // corner just below the range
    const Image image = render_cells(cells.bytes.data(), font());
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 400);
    const Rgb white = cga_palette[15], blue = cga_palette[1];
    for (int y = 0; y < 16; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(image.at(cell_x(1) + 8, y), image.at(cell_x(1) + 7, y));
        EXPECT_EQ(image.at(cell_x(2) + 8, y), white);
        EXPECT_EQ(image.at(cell_x(3) + 8, y), blue);
        EXPECT_EQ(image.at(cell_x(4) + 8, y), blue);
    }
    EXPECT_EQ(image.at(cell_x(1) + 8, 7), white);  // the line's row
    EXPECT_EQ(image.at(cell_x(3) + 7, 0), white);  // 0xDD: the eighth column is on
}

TEST_F(Screenshot, CgaColoursAndBlink) {
    Cells cells;
    cells
        .put(1, 1, 0xDB, 0x6E)  // yellow on brown
        .put(2, 1, ' ', 0x6E)
        .put(80, 25, 0xDB, 0x9C)  // blinking light red on blue
        .put(79, 25, ' ', 0x9C);
    const Image vga = render_cells(cells.bytes.data(), font());
    EXPECT_EQ(vga.at(cell_x(1) + 3, 5), (Rgb{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(vga.at(cell_x(2) + 3, 5), (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(vga.at(cell_x(80) + 4, cell_y(25) + 15), (Rgb{0xFF, 0x55, 0x55}));  // glyph shown
    EXPECT_EQ(vga.at(cell_x(79) + 4, cell_y(25) + 15), (Rgb{0x00, 0x00, 0xAA}));  // bit 7 leaves the background
    EXPECT_EQ(vga.at(719, 399), (Rgb{0xFF, 0x55, 0x55}));
    RenderOptions ice;
    ice.ice_colours = true;
    EXPECT_EQ(render_cells(cells.bytes.data(), font(), ice).at(cell_x(79), cell_y(25)), (Rgb{0x55, 0x55, 0xFF}));
    // The other half of the blink: the blinking glyph is gone, every other cell as it was.
    RenderOptions off;
    off.blink_off = true;
    const Image blinked = render_cells(cells.bytes.data(), font(), off);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 16; ++y) EXPECT_EQ(blinked.at(cell_x(80) + x, cell_y(25) + y), (Rgb{0x00, 0x00, 0xAA}));
    EXPECT_EQ(blinked.at(cell_x(1) + 3, 5), (Rgb{0xFF, 0xFF, 0x55}));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < vga.pixels.size(); ++i) differing += vga.pixels[i] != blinked.pixels[i];
    EXPECT_EQ(differing, 9u * 16u);  // the full block of cell 80, 25 only
    off.ice_colours = true;          // no blink with iCE colours
    EXPECT_EQ(render_cells(cells.bytes.data(), font(), off).at(cell_x(80) + 4, cell_y(25) + 15),
              (Rgb{0xFF, 0x55, 0x55}));
    EXPECT_EQ(cga_palette[8], (Rgb{0x55, 0x55, 0x55}));
    EXPECT_EQ(cga_palette[7], (Rgb{0xAA, 0xAA, 0xAA}));
}

TEST_F(Screenshot, PngFileHoldsTheImage) {
    Cells cells;
    for (int col = 1; col <= 80; ++col)
        cells.put(col, 13, static_cast<std::uint8_t>(0xB0 + col % 48), static_cast<std::uint8_t>(col));
    const Image image = render_cells(cells.bytes.data(), font());
    const fs::path path = fs::temp_directory_path() / ("cells2png-test-" + std::to_string(::getpid()) + ".png");
    write_png(image, path.string());

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
    read.format = PNG_FORMAT_RGB;
    EXPECT_EQ(read.width, 720u);
    EXPECT_EQ(read.height, 400u);
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
    fs::remove(path);
    ASSERT_EQ(pixels.size(), image.pixels.size() * 3);
    EXPECT_EQ(std::memcmp(pixels.data(), image.pixels.data(), pixels.size()), 0);

    EXPECT_THROW(write_png(image, "/nonexistent-dir/x.png"), PngError);
}

TEST(ScreenshotFont, RefusesWhatIsNotPsf1) {
    const struct {
        std::vector<std::uint8_t> bytes;
        std::string message;
    } cases[] = {
        {{0x72, 0xB5, 0x4A, 0x86}, "f.psf: byte offset 0: not a PSF1 font (no 36 04 magic)"},
        {{0x36, 0x04, 0x00, 0x00}, "f.psf: byte offset 3: glyph height 0"},
        {{0x36, 0x04, 0x00, 0x10, 0xFF}, "f.psf: byte offset 5: the glyphs end early (4100 bytes needed)"},
    };
    for (const auto& c : cases) {
        try {
            text::parse_psf1(c.bytes, "f.psf");
            ADD_FAILURE() << c.message;
        } catch (const text::FontError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(KeyScript, KeysAndSnapsInOrder) {
    const std::vector<ScriptStep> steps =
        parse_key_script("{snap a.bin}{right}x{{{enter}{snap b c.bin}{esc}{alt-a}{alt-x}{alt-z}");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].snap, "a.bin");
    EXPECT_EQ(steps[1].keys, std::string("\0\x4Dx{\r", 5));
    EXPECT_EQ(steps[2].snap, "b c.bin");
    EXPECT_EQ(steps[3].keys, std::string("\x1b\0\x1E\0\x2D\0\x2C", 7));

    const struct {
        const char* script;
        const char* message;
    } errors[] = {
        {"ab{bogus}", "key script, column 3: unknown key {bogus}"},
        {"{alt-X}", "key script, column 1: unknown key {alt-X}"},
        {"{alt-1}", "key script, column 1: unknown key {alt-1}"},
        {"{enter", "key script, column 1: no closing brace"},
        {"x{snap }", "key script, column 2: snap needs a file name"},
    };
    for (const auto& e : errors) {
        try {
            parse_key_script(e.script);
            ADD_FAILURE() << e.script;
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), e.message);
        }
    }
}

// The programs themselves, as the screenshot script runs them.
class ScreenshotPrograms : public ::testing::Test {
protected:
    static int run(const std::string& command) { return WEXITSTATUS(std::system((command + " 2>/dev/null").c_str())); }
    static std::vector<std::uint8_t> load(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    support::ScratchDir scratch_{"shot-test"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(ScreenshotPrograms, SnapsTheMainScreenAndASectionMenu) {
    const fs::path main = dir_ / "main.bin", menu = dir_ / "menu.bin";
    ASSERT_EQ(run(std::string(VESK_SNAP_PATH) + " '{snap " + main.string() + "}{right}{right}{right}{enter}{snap " +
                  menu.string() + "}'"),
              0);
    const std::vector<std::uint8_t> a = load(main), b = load(menu);
    ASSERT_EQ(a.size(), 4000u);
    ASSERT_EQ(b.size(), 4000u);
    auto text = [](const std::vector<std::uint8_t>& cells, int col, int row, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(cells[((row - 1) * 80 + col - 1 + i) * 2]);
        return s;
    };
    EXPECT_EQ(text(a, 1, 1, 14), "  " + support::built_issue().table.sections[0].caption + "  ");
    EXPECT_EQ(a[1], 0x1F);                  // the highlighted caption, white on blue
    EXPECT_EQ(b[(1 * 80 + 32) * 2], 0xC9);  // the fourth section's menu box opens at column 33 of row 2

    // A snap that the run never reaches.
    EXPECT_EQ(run(std::string(VESK_SNAP_PATH) + " '{right}{esc}y{snap " + (dir_ / "never.bin").string() + "}'"), 1);
    EXPECT_FALSE(fs::exists(dir_ / "never.bin"));
    EXPECT_EQ(run(std::string(VESK_SNAP_PATH) + " '{nokey}'"), 2);

    // cells2png on the snap, and on a file that is not a screen.
    EXPECT_EQ(run(std::string(CELLS2PNG_PATH) + " -o " + (dir_ / "main.png").string() + " " + main.string()), 0);
    EXPECT_GT(fs::file_size(dir_ / "main.png"), 100u);
    std::ofstream(dir_ / "short.bin") << "abc";
    EXPECT_EQ(
        run(std::string(CELLS2PNG_PATH) + " -o " + (dir_ / "x.png").string() + " " + (dir_ / "short.bin").string()), 1);
    EXPECT_EQ(run(std::string(CELLS2PNG_PATH) + " --bogus"), 2);
}

}  // namespace
