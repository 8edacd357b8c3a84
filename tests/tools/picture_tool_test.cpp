// png2pic on small fixture PNGs made here, and the issue's three picture files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "support/scratch_dir.h"
#include "tools/picture/picture_file.h"
#include "tools/picture/png2pic.h"
#include "tools/picture/png_io.h"

namespace fs = std::filesystem;
using namespace picture;

namespace {

// Runs the tool's entry function inside the test process, on files in a scratch directory.
// GoogleTest makes a new object of this class for each test, so no test sees another's files or
// output.
class Png2Pic : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The arguments go in without a program name. The result is the exit status: 0 for success, 1
    // for a refusal and 2 for wrong usage. out_ and err_ are replaced by each run, so they have to
    // be read before the next one.
    int run(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int status = run_png2pic(args, out, err);
        out_ = out.str();
        err_ = err.str();
        return status;
    }

    // A 320x200 (or other size) RGBA image filled by `colour(x, y)`.
    template <typename F>
    std::string make_png(const std::string& name, int width, int height, F colour) {
        RgbaImage image;
        image.width = width;
        image.height = height;
        // Four bytes a pixel, rows from the top without gaps. The product is computed as size_t so
        // that a large image does not overflow int.
        image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb c = colour(x, y);
                std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                // Alpha 255 makes the pixel opaque. A test that wants transparency changes the
                // alpha afterwards in the image it reads back.
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
        write_png_rgba(path(name), image);
        // Returning the path lets a test pass the result straight on as the tool's input argument.
        return path(name);
    }

    // Meant for 320x200: x 0..319 and y 0..199 each spread over 0..255, and larger coordinates
    // would wrap in the cast. Blue wraps by design, so (319,199) gives 255, 255, 6. The result has
    // far more colours than the palette has registers.
    static Rgb gradient(int x, int y) {
        return {static_cast<std::uint8_t>(x * 255 / 319), static_cast<std::uint8_t>(y * 255 / 199),
                static_cast<std::uint8_t>((x + y) % 256)};
    }

    // parse throws on a file that breaks the format, so loading a picture also tests that the tool
    // wrote a valid one.
    PictureFile load(const std::string& name) { return parse(read_file(path(name)), name); }

    // A pixel holds a register number, not a colour. The colour found through the palette has
    // components of 0..63, so tests compare it with Dac values and not with the PNG's 0..255.
    static Dac colour_at(const PictureFile& f, int x, int y) {
        return f.block.palette[f.block.pixels[y * picture_width + x]];
    }

    // Must stay above dir_: members are initialised in the order of their declaration, and dir_
    // takes its value from this one.
    support::ScratchDir scratch_{"png2pic-test"};
    const fs::path dir_ = scratch_.path();
    std::string out_, err_;
};

// In the 6-bit values of the palette registers, where 63 is full intensity.
const Dac black{0, 0, 0}, white{63, 63, 63};
// The title picture's grey ramp in registers 244..254, from 23 down to 5.
const std::uint8_t grey_ramp[11] = {23, 21, 19, 18, 16, 14, 12, 10, 9, 7, 5};

}  // namespace

TEST(DacValues, EightBitToSixBitAndBack) {
    EXPECT_EQ(to_dac(0), 0);
    EXPECT_EQ(to_dac(255), 63);
    EXPECT_EQ(to_dac(128), 32);
    EXPECT_EQ(from_dac(0), 0);
    EXPECT_EQ(from_dac(63), 255);
    // Each 6-bit value survives the way to 8 bits and back. That is why a test may compare a
    // preview PNG with the palette exactly, without a tolerance.
    for (int v = 0; v < 64; ++v) EXPECT_EQ(to_dac(from_dac(static_cast<std::uint8_t>(v))), v) << v;
    // A brighter input must not give a darker register. The loop starts at 1 because it looks at v
    // - 1.
    for (int v = 1; v < 256; ++v)
        EXPECT_GE(to_dac(static_cast<std::uint8_t>(v)), to_dac(static_cast<std::uint8_t>(v - 1)));
}

// Pins the offsets by their numbers: 9 bytes of header fields, 1536 of work_buf, 1 for fade_steps,
// 768 of palette and 64000 pixels, 66314 together. The palette thus starts at 1546 and the pixels
// at 2314.
TEST(PictureFileFormat, LayoutOfEveryField) {
    PictureFile file;
    file.cycle = {240, 16};
    // First and last register and first and last pixel get values of their own, so a block that is
    // shifted or cut short by a byte shows at one of its ends.
    file.block.palette[0] = {1, 2, 3};
    file.block.palette[255] = {61, 62, 63};
    file.block.pixels.front() = 7;
    file.block.pixels.back() = 9;
    const std::vector<std::uint8_t> bytes = serialise(file);
    ASSERT_EQ(bytes.size(), 66314u);
    // Carriage return, line feed and a dollar sign; check calls this field exit_msg.
    EXPECT_EQ(bytes[0], 0x0D);
    EXPECT_EQ(bytes[1], 0x0A);
    EXPECT_EQ(bytes[2], 0x24);
    EXPECT_EQ(bytes[3], 240);                  // cycle_first
    // Words are stored low byte first: 720 is 2 * 256 + 208, so byte 4 holds 208 and byte 5 holds
    // 2. The shift binds tighter than the |, so no parentheses are needed.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 720);  // cycle_offset = 3 * 240
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 48);   // cycle_count in bytes
    EXPECT_EQ(bytes[8], 3);                    // cycle_spill
    for (int i = 9; i < 9 + 1536; ++i) ASSERT_EQ(bytes[i], 0) << "work_buf byte " << i - 9;
    EXPECT_EQ(bytes[1545], 64);  // fade_steps
    EXPECT_EQ(bytes[1546], 1);   // palette register 0 red
    EXPECT_EQ(bytes[1548], 3);
    // Register 255 starts 3 * 255 = 765 bytes into the palette.
    EXPECT_EQ(bytes[1546 + 765], 61);  // register 255
    EXPECT_EQ(bytes[1546 + 768], 7);   // first pixel
    EXPECT_EQ(bytes.back(), 9);        // last pixel
    const CheckResult r = check(bytes);
    EXPECT_TRUE(r.ok());
    // Reading the bytes back must give the same file. The offset and count are stored in bytes,
    // and parse turns them into a first register and a number of registers again.
    const PictureFile back = parse(bytes, "x.pic");
    EXPECT_EQ(back.cycle.first, 240);
    EXPECT_EQ(back.cycle.registers, 16);
    EXPECT_EQ(back.block.palette, file.block.palette);
    EXPECT_EQ(back.block.pixels, file.block.pixels);
}

TEST(PictureFileFormat, CheckNamesEachBrokenInvariantAndItsByte) {
    // Each case changes one byte of a valid file so that a single rule breaks. With the cycle at
    // 244:0 the offset is 732, or 02DC hexadecimal: clearing its low byte leaves 512. A count of
    // 42 is whole registers but ends at 774, while a count of 4 stays below 768 and is no multiple
    // of 3.
    struct Case {
        const char* what;
        std::size_t at;  // byte to change
        std::uint8_t value;
        // The start of the broken field, which need not be the byte changed: the exit_msg case
        // changes byte 2 and is reported at 0. For a palette component it is the component itself,
        // 1546 + 3 * 10 + 2 = 1578 for the blue of register 10.
        std::size_t shown_at;  // the byte the problem names
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"exit_msg", 2, '!', 0, "exit_msg is not 0D 0A 24"},
        {"offset not 3 * first", 4, 0, 4, "cycle_offset 512 is not 3 * cycle_first (732)"},
        {"range past the palette", 6, 42, 6, "cycle_offset + cycle_count = 774 is past the palette's 768 bytes"},
        {"count of part of a register", 6, 4, 6, "cycle_count 4 is not a whole number of registers"},
        {"spill", 8, 0, 8, "cycle_spill is 0, not 3"},
        {"work_buf", 100, 1, 100, "work_buf byte 91 is not 0"},
        {"fade_steps", 1545, 63, 1545, "fade_steps is 63, not 64"},
        {"component above 63", 1546 + 3 * 10 + 2, 64, 1578, "register 10 blue is 64, above 63"},
    };
    // clang-format on
    for (const Case& c : cases) {
        PictureFile file;  // cycle 244:0
        // Made anew for each case, so that the faults do not add up.
        std::vector<std::uint8_t> bytes = serialise(file);
        bytes[c.at] = c.value;
        const CheckResult r = check(bytes);
        // One broken byte gives one problem. The assertion also protects problems[0] in the lines
        // below.
        ASSERT_EQ(r.problems.size(), 1u) << c.what;
        EXPECT_EQ(r.problems[0].message, c.message) << c.what;
        EXPECT_EQ(r.problems[0].at, c.shown_at) << c.what;
        EXPECT_EQ(r.problems[0].located(), "byte " + std::to_string(c.shown_at) + ": " + c.message) << c.what;
        EXPECT_THROW(parse(bytes, "x.pic"), std::runtime_error) << c.what;
    }
    std::vector<std::uint8_t> short_file = serialise(PictureFile{});
    // A file of the wrong size gets that one problem, and its located text names no byte.
    short_file.pop_back();
    const CheckResult r = check(short_file);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].located(), "size is 66313 bytes, not 66314");
}

TEST_F(Png2Pic, ReservedRegistersKeptExactly) {
    const std::string png = make_png("in.png", picture_width, picture_height, gradient);
    // Also exercises the file's syntax: a comment line, and blanks around the equals sign and
    // after the commas.
    std::string reserve_file = "# the title picture's registers\n0=0,0,0\n1 = 63, 63, 63\n255=63,63,63\n";
    for (int i = 0; i < 11; ++i)
        reserve_file += std::to_string(244 + i) + "=" + std::to_string(grey_ramp[i]) + "," +
                        std::to_string(grey_ramp[i]) + "," + std::to_string(grey_ramp[i]) + "\n";
    write_file(path("in.reserve"), std::vector<std::uint8_t>(reserve_file.begin(), reserve_file.end()));
    // Registers from the file and from --reserve add up: 0, 1, 255 and the eleven greys from the
    // file, 100 from the option, 15 in all.
    ASSERT_EQ(run({png, "-o", path("out.pic"), "--reserve-file", path("in.reserve"), "--reserve", "100=1,2,3"}), 0)
        << err_;
    const PictureFile f = load("out.pic");
    EXPECT_EQ(f.block.palette[0], black);
    EXPECT_EQ(f.block.palette[1], white);
    EXPECT_EQ(f.block.palette[255], white);
    EXPECT_EQ(f.block.palette[100], (Dac{1, 2, 3}));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(f.block.palette[244 + i], (Dac{grey_ramp[i], grey_ramp[i], grey_ramp[i]})) << 244 + i;
    // The picture's own colours fill the other 241 registers.
    const CheckResult r = check(read_file(path("out.pic")));
    EXPECT_TRUE(r.ok());
    EXPECT_GT(r.registers_used, 200);
    // No --cycle was given, so the cycle is the default 244:0, a range without registers.
    EXPECT_EQ(f.cycle.first, 244);
    EXPECT_EQ(f.cycle.registers, 0);
}

TEST_F(Png2Pic, ReservedColourServesPixelsOfThatColour) {
    // Black and white halves; black is reserved at 0 and white at 1 and 255: the pixels use 0 and 1.
    const std::string png = make_png("in.png", picture_width, picture_height, [](int x, int) {
        return x < 160 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    });
    ASSERT_EQ(run({png, "-o", path("out.pic"), "--reserve", "0=0,0,0", "--reserve", "1=63,63,63", "--reserve",
                   "255=63,63,63"}),
              0)
        << err_;
    const PictureFile f = load("out.pic");
    EXPECT_EQ(f.block.pixels[100 * picture_width + 10], 0);
    // White is in registers 1 and 255 alike; the pixels are expected to take the lower one.
    EXPECT_EQ(f.block.pixels[100 * picture_width + 300], 1);
}

TEST_F(Png2Pic, TwoColourImageMappedExactly) {
    // Tiles of 7 by 3 pixels in colours that no rounding to a plain black or white could hide.
    // With two colours and 256 registers nothing has to be approximated, so dithering, on by
    // default, has no error to spread.
    const Rgb a{10, 200, 77}, b{255, 0, 128};
    const std::string png =
        make_png("in.png", picture_width, picture_height, [&](int x, int y) { return (x / 7 + y / 3) % 2 ? a : b; });
    ASSERT_EQ(run({png, "-o", path("out.pic")}), 0) << err_;
    const PictureFile f = load("out.pic");
    const Dac dac_a{to_dac(a.r), to_dac(a.g), to_dac(a.b)}, dac_b{to_dac(b.r), to_dac(b.g), to_dac(b.b)};
    std::set<int> registers;
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) {
            ASSERT_EQ(colour_at(f, x, y), (x / 7 + y / 3) % 2 ? dac_a : dac_b) << x << "," << y;
            registers.insert(f.block.pixels[y * picture_width + x]);
        }
    // The two colours take exactly two registers: no colour is stored twice, and no pixel uses a
    // third.
    EXPECT_EQ(registers.size(), 2u);
}

TEST_F(Png2Pic, OtherSizesAreStretchedTo320x200) {
    // Growing: 64x40, red left half, green right half.
    const std::string small = make_png("small.png", 64, 40, [](int x, int) {
        return x < 32 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
    });
    ASSERT_EQ(run({small, "-o", path("small.pic")}), 0) << err_;
    const PictureFile grown = load("small.pic");
    // From 64x40 the picture grows five times each way, which puts the colour edge at x = 160. The
    // samples at 150 and 170 keep clear of it, as the stretching may blend the two colours there.
    EXPECT_EQ(colour_at(grown, 0, 0), (Dac{63, 0, 0}));
    EXPECT_EQ(colour_at(grown, 150, 199), (Dac{63, 0, 0}));
    EXPECT_EQ(colour_at(grown, 170, 100), (Dac{0, 63, 0}));
    EXPECT_EQ(colour_at(grown, 319, 199), (Dac{0, 63, 0}));
    // Shrinking by 2: a one-pixel checkerboard averages to mid grey everywhere (a box filter, not a pick).
    const std::string big = make_png("big.png", 640, 400, [](int x, int y) {
        return (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    });
    ASSERT_EQ(run({big, "-o", path("big.pic")}), 0) << err_;
    const PictureFile shrunk = load("big.pic");
    for (int y = 0; y < picture_height; y += 13)
        for (int x = 0; x < picture_width; x += 11) {
            const Dac c = colour_at(shrunk, x, y);
            // Each target pixel covers two white and two black ones. Their mean is 127.5, which
            // rounds to 31 or 32 in six bits; picking one of the four pixels would give 0 or 63.
            ASSERT_TRUE(c.r >= 31 && c.r <= 32 && c.g == c.r && c.b == c.r) << x << "," << y << ": " << int(c.r);
        }
}

// A band of rows 90..109 whose pixels take registers 240..255 by column, in the colours of `band`.
IndexedImage band_map() {
    IndexedImage map;
    map.width = picture_width;
    map.height = picture_height;
    // Register 0 everywhere else, which lies outside the range 240..255, so the map says nothing
    // about those pixels.
    map.indices.assign(pixel_bytes, 0);
    map.palette.resize(256);
    // Steps of 17 reach 255 at the sixteenth register, so the sixteen reds are evenly spaced and
    // all differ.
    for (int i = 0; i < 16; ++i) map.palette[240 + i] = {static_cast<std::uint8_t>(i * 17), 0, 255};
    for (int y = 90; y < 110; ++y)
        for (int x = 0; x < picture_width; ++x)
            map.indices[y * picture_width + x] = static_cast<std::uint8_t>(240 + x % 16);
    return map;
}
// The same rows as the loop in band_map. The two must change together, or the pictures below no
// longer show what the map cycles.
bool in_band(int y) { return y >= 90 && y < 110; }
// The colour of register 240 + x % 16 in band_map's palette. % and * bind equally and from the
// left, so this is (x % 16) * 17: column 18 gives 34.
Rgb band(int x) { return {static_cast<std::uint8_t>(x % 16 * 17), 0, 255}; }

TEST_F(Png2Pic, CycleRangeFromTheCycleMap) {
    // The picture shows the band the map cycles, a little off here and there, as antialiasing leaves it.
    const std::string png = make_png("in.png", picture_width, picture_height, [](int x, int y) {
        if (!in_band(y)) return gradient(x, y);
        Rgb c = band(x);
        // Every fifth column has blue 240 where the map says 255. Such a pixel must still count as
        // showing the map's colour.
        if (x % 5 == 0) c.b = 240;
        return c;
    });
    const IndexedImage map = band_map();
    write_png_indexed(path("map.png"), map);
    ASSERT_EQ(run({png, "-o", path("out.pic"), "--cycle", "240:16", "--cycle-map", path("map.png")}), 0) << err_;
    const std::vector<std::uint8_t> bytes = read_file(path("out.pic"));
    EXPECT_EQ(bytes[3], 240);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 720);
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 48);
    const PictureFile f = parse(bytes, "out.pic");
    // The range takes the map's palette and not the picture's pixels: blue is 63 throughout,
    // though a fifth of the columns were drawn with 240.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.block.palette[240 + i], (Dac{to_dac(static_cast<std::uint8_t>(i * 17)), 0, 63})) << 240 + i;
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) {
            const int reg = f.block.pixels[y * picture_width + x];
            // Inside the band the register comes straight from the map. Outside, no pixel may use
            // 240 or above, or it would change colour with the cycle.
            if (y >= 90 && y < 110)
                ASSERT_EQ(reg, 240 + x % 16) << x << "," << y;
            else
                ASSERT_LT(reg, 240) << x << "," << y;
        }
    // The preview after cycle steps: the range rotated left by that many bytes, the rest unchanged.
    const auto shown = [&](int steps, int x, int y) {
        // EXPECT and not ASSERT, because the lambda returns a value and a fatal assertion can
        // stand only in a function that returns void.
        EXPECT_EQ(run({"--to-png", path("out.pic"), "-o", path("steps.png"), "--cycle-steps", std::to_string(steps)}),
                  0)
            << err_;
        const RgbaImage image = read_png_rgba(path("steps.png"));
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * picture_width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    // The preview holds 8-bit colours, so the expected ones are converted from the registers in
    // the same way.
    const auto rgb = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Rgb{from_dac(r), from_dac(g), from_dac(b)};
    };
    // The range turns as 48 single bytes, not as 16 registers. Three steps move it by a register;
    // after one step register 240 shows its own green and blue and the red of 241. In row 100,
    // column 0 uses register 240 and column 15 register 255.
    const Dac& r240 = f.block.palette[240];
    const Dac& r241 = f.block.palette[241];
    const Dac& r255 = f.block.palette[255];
    const Dac& outside = f.block.palette[f.block.pixels[0]];
    EXPECT_EQ(shown(3, 0, 100), rgb(r241.r, r241.g, r241.b));       // register 240 shows 241's colour
    EXPECT_EQ(shown(1, 0, 100), rgb(r240.g, r240.b, r241.r));       // one byte along
    EXPECT_EQ(shown(1, 15, 100), rgb(r255.g, r255.b, r240.r));      // the range's first byte went to its end
    EXPECT_EQ(shown(48 + 3, 0, 100), rgb(r241.r, r241.g, r241.b));  // a whole turn is no change
    EXPECT_EQ(shown(5, 0, 0), rgb(outside.r, outside.g, outside.b));
}

// A map made for another picture is refused, never painted over this one; its own picture takes it.
TEST_F(Png2Pic, ACycleMapBelongsToItsPicture) {
    write_png_indexed(path("map.png"), band_map());
    // Half the band shown is enough; a little less is another picture.
    const auto picture_with_band_columns = [&](const std::string& name, int columns) {
        // Within the band's rows the first `columns` columns show the map's colours and the others
        // the gradient, so `columns` sets how much of the map the picture shows.
        return make_png(name, picture_width, picture_height,
                        [&](int x, int y) { return in_band(y) && x < columns ? band(x) : gradient(x, y); });
    };
    const std::string half = picture_with_band_columns("half.png", 160);
    // 160 columns of 20 rows are 3200 of the 6400 pixels the map cycles, exactly half. With 159
    // columns it is 3180, or 49.7 percent, which the message cuts to 49.
    EXPECT_EQ(run({half, "-o", path("half.pic"), "--cycle", "240:16", "--cycle-map", path("map.png")}), 0) << err_;
    const std::string other = picture_with_band_columns("other.png", 159);
    EXPECT_EQ(run({other, "-o", path("other.pic"), "--cycle", "240:16", "--cycle-map", path("map.png")}), 1);
    EXPECT_EQ(err_, "png2pic: " + path("map.png") + " was not made for " + other +
                        ": of the 6400 pixels it cycles, 3180 (49%) show in the picture the colour the map gives "
                        "them, and half at least must; make the map from this picture, or give the picture no "
                        "cycle\n");
    // A refused picture must leave no output file behind.
    EXPECT_FALSE(fs::exists(path("other.pic")));

    // The same from the picture's settings file, whose file names are taken beside it.
    fs::create_directory(dir_ / "content");
    // Copied under another name and into a subdirectory: the settings file calls it just
    // P.map.png, so it is found only if the name is taken from the settings file's directory.
    fs::copy_file(path("map.png"), dir_ / "content" / "P.map.png");
    write_file(path("content/P.txt"), {});
    const auto settings = [&](const std::string& text) {
        write_file(path("content/P.txt"), std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    settings("# the band\ncycle: 240:16\ncycle map: P.map.png\n");
    EXPECT_EQ(run({other, "-o", path("other.pic"), "--settings", path("content/P.txt")}), 1);
    EXPECT_NE(err_.find(path("content/P.map.png") + " was not made for " + other), std::string::npos) << err_;
    ASSERT_EQ(run({half, "-o", path("half2.pic"), "--settings", path("content/P.txt")}), 0) << err_;
    // Settings and options must lead to the same picture, byte for byte.
    EXPECT_EQ(read_file(path("half2.pic")), read_file(path("half.pic")));

    const struct {
        std::string text;
        std::string message;
    } refusals[] = {
        {"cycle: 240:16\ncycle: 1:2\n", "content/P.txt:2:1: a second \"cycle:\" line; give it once"},
        {"cycles: 240:16\n",
         "content/P.txt:1:1: unknown setting \"cycles\"; a line is cycle:, cycle map:, reserve: or reserve file:"},
        {"\n\ncycle map:\n", "content/P.txt:3:11: cycle map needs a value"},
        {"reserve: 7=0,64,0\n", "--reserve 7=0,64,0: column 5: green 64 is not in 0..63"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        settings(r.text);
        EXPECT_NE(run({half, "-o", path("x.pic"), "--settings", path("content/P.txt")}), 0);
        EXPECT_NE(err_.find(r.message), std::string::npos) << err_;
    }
    // A value given in both places is an error of usage, status 2, and neither silently wins.
    settings("cycle: 240:16\n");
    EXPECT_EQ(run({half, "-o", path("x.pic"), "--settings", path("content/P.txt"), "--cycle", "1:1"}), 2);
    EXPECT_NE(err_.find("--cycle is given both here and in " + path("content/P.txt")), std::string::npos) << err_;
}

// One line says what became of the PNG.
TEST_F(Png2Pic, SaysInOneLineWhatItDid) {
    // Red depends on whether the column is odd and blue on whether the row is, which makes the
    // four colours that the line reports.
    const auto opaque = [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x % 2 * 255), 0, static_cast<std::uint8_t>(y % 2 * 255)};
    };
    const std::string native = make_png("native.png", picture_width, picture_height, opaque);
    // Of one colour, that stays one however the picture is stretched.
    const auto plain = [](int, int) { return Rgb{10, 200, 30}; };
    const std::string vga = make_png("vga.png", 640, 480, plain);
    const std::string wide = make_png("wide.png", 192, 108, plain);
    const std::string square = make_png("square.png", 100, 100, plain);
    // Read back to change its alpha: pixels 0 to 29 of the first row get their own column as
    // alpha, the rest stay opaque. make_png alone can write no transparent pixel.
    RgbaImage see_through = read_png_rgba(make_png("plain.png", picture_width, picture_height, plain));
    for (int i = 0; i < 30; ++i) see_through.rgba[static_cast<std::size_t>(i) * 4 + 3] = static_cast<std::uint8_t>(i);
    write_png_rgba(path("alpha.png"), see_through);
    const struct {
        std::string png;
        std::string line;
    } cases[] = {
        {native, native + ": 320x200 -> 320x200 shown at 4:3, pixel for pixel, no transparent pixels, 4 colours "
                          "quantised to 4 registers"},
        {vga, vga + ": 640x480 -> 320x200 shown at 4:3, aspect kept, no transparent pixels, 1 colour quantised to 1 "
                    "register"},
        {wide, wide + ": 192x108 -> 320x200 shown at 4:3, aspect 16:9 squeezed to 4:3 (widths x0.75), no transparent "
                      "pixels, 1 colour quantised to 1 register"},
        {square, square + ": 100x100 -> 320x200 shown at 4:3, aspect 1:1 stretched to 4:3 (widths x1.33), no "
                          "transparent pixels, 1 colour quantised to 1 register"},
        // Pixels 0..29 of row 0 with alpha 0..29: 24 colours over black, and the plain one.
        {path("alpha.png"), path("alpha.png") + ": 320x200 -> 320x200 shown at 4:3, pixel for pixel, 30 transparent "
                                                "pixels laid over black, 25 colours quantised to 25 registers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.png);
        ASSERT_EQ(run({c.png, "-o", path("out.pic")}), 0) << err_;
        // Compares the whole of standard error, so a second line or a stray warning fails too.
        EXPECT_EQ(err_, c.line + "\n");
    }
    // A change of aspect is also a warning, for the build's summary; none leaves the file empty.
    ASSERT_EQ(run({wide, "-o", path("out.pic"), "--warnings", path("w.txt")}), 0) << err_;
    // The factor is 4:3 divided by 16:9, which is 0.75.
    const std::string warning = wide + ": warning: aspect 16:9 squeezed to 4:3 (widths x0.75)\n";
    EXPECT_EQ(read_file(path("w.txt")), std::vector<std::uint8_t>(warning.begin(), warning.end()));
    // Writes to the file that the run before has filled. 640x480 is 4:3 already, so the old
    // warning has to be removed and not just left in place.
    ASSERT_EQ(run({vga, "-o", path("out.pic"), "--warnings", path("w.txt")}), 0) << err_;
    EXPECT_TRUE(read_file(path("w.txt")).empty());
}

TEST_F(Png2Pic, DitheringOnByDefaultOffOnRequest) {
    // A grey ramp with only 4 registers free: dithered rows change colour far more often.
    const std::string png = make_png("in.png", picture_width, picture_height, [](int x, int) {
        const auto v = static_cast<std::uint8_t>(x * 255 / 319);
        return Rgb{v, v, v};
    });
    std::vector<std::string> reserves;
    // Reserves registers 4 to 255 in pure red, which is far from the ramp's greys, so the picture
    // has to make do with registers 0 to 3.
    for (int reg = 4; reg < 256; ++reg) reserves.insert(reserves.end(), {"--reserve", std::to_string(reg) + "=63,0,0"});
    const auto changes_along_row_100 = [&](const std::string& name) {
        const PictureFile f = load(name);
        // Counts the places where neighbouring pixels use different registers. Four flat bands
        // change three times along the row; dithering alternates between two registers and changes
        // much more often.
        int changes = 0;
        for (int x = 1; x < picture_width; ++x)
            changes += f.block.pixels[100 * picture_width + x] != f.block.pixels[100 * picture_width + x - 1];
        return changes;
    };
    std::vector<std::string> args = {png, "-o", path("dither.pic")};
    args.insert(args.end(), reserves.begin(), reserves.end());
    ASSERT_EQ(run(args), 0) << err_;
    // Element 2 is the output path, after the PNG and -o. The rest of the command stays, so the
    // two runs differ in --no-dither alone.
    args[2] = path("plain.pic");
    args.push_back("--no-dither");
    ASSERT_EQ(run(args), 0) << err_;
    EXPECT_LE(changes_along_row_100("plain.pic"), 4);
    EXPECT_GT(changes_along_row_100("dither.pic"), 20);
}

TEST_F(Png2Pic, RefusalsSayWhatAndWhere) {
    const std::string png = make_png("in.png", picture_width, picture_height, gradient);
    write_file(path("text.png"), {'h', 'e', 'l', 'l', 'o', '\n', 0, 0, 0, 0});
    // The fault is in the third line, "  5=1,99,0": two blanks, then 5, =, 1 and a comma put the
    // 99 at column 7. The blank line before it has to be counted.
    write_file(path("bad.reserve"), std::vector<std::uint8_t>{'0', '=', '0', ',', '0', ',', '0', '\n', '\n', ' ',
                                                              ' ', '5', '=', '1', ',', '9', '9', ',',  '0',  '\n'});
    // Its palette is complete, so that the size is what is wrong with it. The map made next has
    // the right size and a palette that is too short.
    IndexedImage small_map{10, 10, std::vector<std::uint8_t>(100, 0), std::vector<Rgb>(256)};
    write_png_indexed(path("small_map.png"), small_map);
    IndexedImage short_palette{picture_width, picture_height, std::vector<std::uint8_t>(pixel_bytes, 0),
                               std::vector<Rgb>(16)};
    write_png_indexed(path("short_palette.png"), short_palette);
    std::vector<std::uint8_t> truncated = read_file(png);
    // Half of the file keeps the PNG signature, so this one fails in decoding, where text.png
    // fails as no PNG at all.
    truncated.resize(truncated.size() / 2);
    write_file(path("truncated.png"), truncated);
    const std::string wide = make_png("wide.png", 9000, 1, [](int, int) { return Rgb{1, 2, 3}; });
    const std::string out = path("out.pic");
    struct Case {
        std::vector<std::string> args;
        std::string message;
        // Usage errors, status 2, also carry the hint to --help, while a fault in a file or
        // between valid values gives 1. A case that names no status expects 1.
        int status = 1;  // 2 for wrong usage
    };
    const std::string try_help = "\nTry 'png2pic --help'.";
    // clang-format off
    const Case cases[] = {
        {{path("text.png"), "-o", out}, path("text.png") + ": not a PNG file"},
        {{path("truncated.png"), "-o", out}, path("truncated.png") + ": cannot decode the PNG (read beyond end of data)"},
        {{wide, "-o", out}, wide + ": the image is 9000x1, larger than 8192x8192"},
        {{path("missing.png"), "-o", out}, path("missing.png") + ": cannot open: No such file or directory"},
        {{png, "-o", out, "--cycle", "250:10"}, "cycle range 250:10 runs past register 255"},
        {{png, "-o", out, "--cycle", "256:0"}, "cycle range: first register 256 is not in 0..255"},
        {{png, "-o", out, "--cycle", "12-4"}, "--cycle 12-4: expected FIRST:COUNT, two numbers" + try_help, 2},
        {{png, "-o", out, "--cycle", "240:16", "--cycle-map", path("small_map.png"), "--reserve", "250=0,0,0"},
         "register 250 is both reserved and in the cycle range 240..255"},
        {{png, "-o", out, "--reserve", "7=0,0,0", "--reserve", "7=1,1,1"}, "register 7 is reserved twice"},
        {{png, "-o", out, "--reserve", "7=0,64,0"}, "--reserve 7=0,64,0: column 5: green 64 is not in 0..63" + try_help, 2},
        {{png, "-o", out, "--reserve", "300=0,0,0"},
         "--reserve 300=0,0,0: column 1: register 300 is not in 0..255" + try_help, 2},
        {{png, "-o", out, "--reserve", "7=0,0"}, "--reserve 7=0,0: column 6: expected ','" + try_help, 2},
        {{png, "-o", out, "--reserve-file", path("bad.reserve")}, path("bad.reserve") + ":3:7: green 99 is not in 0..63"},
        {{png, "-o", out, "--cycle", "240:16"}, "a cycle range of 16 registers needs a cycle map (--cycle-map) saying which pixels use it"},
        {{png, "-o", out, "--cycle", "240:16", "--cycle-map", png}, png + ": not an indexed (palette) PNG"},
        {{png, "-o", out, "--cycle", "240:16", "--cycle-map", path("small_map.png")},
         path("small_map.png") + ": the cycle map is 10x10, the picture 320x200"},
        {{png, "-o", out, "--cycle", "240:16", "--cycle-map", path("short_palette.png")},
         path("short_palette.png") + ": its palette has 16 entries; the cycle range 240..255 needs 256"},
        {{png, "-o", out, "--frobnicate"}, "unknown option '--frobnicate'" + try_help, 2},
        {{png}, "no output file given (-o OUT.pic)" + try_help, 2},
        {{png, "-o"}, "option '-o' needs a value" + try_help, 2},
        {{png, png, "-o", out}, "more than one input PNG given (" + png + ", " + png + ")" + try_help, 2},
        {{"--to-png", path("x.pic"), "-o", out, "--cycle", "240:16"}, "--cycle does not go with --to-png" + try_help, 2},
        {{"--to-png", path("x.pic"), "-o", out, "--zoom", "9"}, "--zoom takes a number from 1 to 8, not \"9\"" + try_help, 2},
        {{"--check", path("text.png")}, ""},  // a check that fails: status 1, the problem on standard output
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(run(c.args), c.status) << joined;
        // A failed --check has its findings on standard output and gives no message here. The
        // other cases compare the whole of standard error.
        if (!c.message.empty()) {
            EXPECT_EQ(err_, "png2pic: " + c.message + "\n") << joined;
        }
        // The cases share one output path, so a file left behind by a refused run would show in
        // each case after it as well.
        EXPECT_FALSE(fs::exists(out)) << joined;
    }
    // out_ holds the output of the last run, so the --check case must stay last in the list. The
    // 10 bytes are those written to text.png above.
    EXPECT_NE(out_.find("size is 10 bytes, not 66314"), std::string::npos) << out_;
    EXPECT_NE(out_.find("NOT a valid picture file"), std::string::npos) << out_;
}

TEST_F(Png2Pic, CheckAndToPngForAuthors) {
    const std::string png = make_png("in.png", picture_width, picture_height, gradient);
    ASSERT_EQ(run({png, "-o", path("out.pic")}), 0) << err_;
    ASSERT_EQ(run({"--check", path("out.pic")}), 0) << err_;
    EXPECT_NE(out_.find("cycle_first 244, cycle_offset 732, cycle_count 0 (no cycle)"), std::string::npos) << out_;
    EXPECT_NE(out_.find("  ok\n"), std::string::npos) << out_;

    // At zoom 2 each picture pixel becomes a block of 2 by 2, which is why the pixel at (x, y) is
    // compared with the picture's at (x / 2, y / 2).
    ASSERT_EQ(run({"--to-png", path("out.pic"), "-o", path("back.png"), "--zoom", "2"}), 0) << err_;
    const PictureFile f = load("out.pic");
    const RgbaImage back = read_png_rgba(path("back.png"));
    ASSERT_EQ(back.width, 640);
    ASSERT_EQ(back.height, 400);
    // Steps of 7 and 5 are odd, so the samples fall on both rows and both columns of the doubled
    // pixels.
    for (int y = 0; y < back.height; y += 7)
        for (int x = 0; x < back.width; x += 5) {
            const Dac c = colour_at(f, x / 2, y / 2);
            const std::uint8_t* p = &back.rgba[(static_cast<std::size_t>(y) * back.width + x) * 4];
            ASSERT_EQ((Rgb{p[0], p[1], p[2]}), (Rgb{from_dac(c.r), from_dac(c.g), from_dac(c.b)})) << x << "," << y;
        }
    ASSERT_EQ(run({"--help"}), 0);
    EXPECT_NE(out_.find("Usage:"), std::string::npos);
}

// The issue's three picture files, as the build made them.
TEST(IssuePictures, InvariantsHold) {
    for (const char* name : {"VESK.001.pic", "VESK.002.pic", "VESK.003.pic"}) {
        const std::string file = std::string(PICTURE_DIR) + "/" + name;
        const CheckResult r = check(read_file(file));
        // The condition keeps front() from being called on an empty list of problems.
        EXPECT_TRUE(r.ok()) << name << ": " << (r.problems.empty() ? std::string() : r.problems.front().located());
        // A valid file may still be blank or almost of one colour, which the format's rules do not
        // catch.
        EXPECT_GT(r.distinct_colours, 64) << name << " looks like no real picture";
    }
}

// The same registers that ReservedRegistersKeptExactly asks for on a made-up picture, looked up
// here in the built one: black, two whites, the grey ramp, and a cycle without registers.
TEST(IssuePictures, TitlePictureRegistersAndParameters) {
    const PictureFile f = parse(read_file(std::string(PICTURE_DIR) + "/VESK.001.pic"), "VESK.001.pic");
    EXPECT_EQ(f.block.palette[0], black);
    EXPECT_EQ(f.block.palette[1], white);
    EXPECT_EQ(f.block.palette[255], white);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(f.block.palette[244 + i], (Dac{grey_ramp[i], grey_ramp[i], grey_ramp[i]})) << 244 + i;
    EXPECT_EQ(f.cycle.first, 244);
    EXPECT_EQ(f.cycle.registers, 0);
}

TEST(IssuePictures, LogoPictureCyclesRegistersItsPixelsUse) {
    // A missing map is an allowed state of the issue, so the test is skipped and does not fail.
    // With a map present, the built picture must have a cycle.
    if (!std::filesystem::exists(std::string(PICTURE_SOURCE_DIR) + "/VESK.003.cycle.png"))
        GTEST_SKIP() << "this issue's VESK.003 has no cycle map, so no colour cycle";
    const PictureFile f = parse(read_file(std::string(PICTURE_DIR) + "/VESK.003.pic"), "VESK.003.pic");
    ASSERT_GT(f.cycle.registers, 1);
    std::set<int> used;
    for (std::uint8_t reg : f.block.pixels)
        if (f.cycle.contains(reg)) used.insert(reg);
    // The set holds registers of the range alone, so equal sizes mean that each of them is used by
    // at least one pixel.
    EXPECT_EQ(static_cast<int>(used.size()), f.cycle.registers);
    // Tuples bring the ordering that std::set needs. The loop can index the palette up to the end
    // of the range because parse refuses a range that runs past it.
    std::set<std::tuple<int, int, int>> colours;
    for (int reg = f.cycle.first; reg < f.cycle.first + f.cycle.registers; ++reg)
        colours.emplace(f.block.palette[reg].r, f.block.palette[reg].g, f.block.palette[reg].b);
    EXPECT_GT(colours.size(), 1u) << "a cycle of one colour shows no movement";
}
