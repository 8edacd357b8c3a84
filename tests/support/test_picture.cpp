// Test fixture: writes a picture file that stands in for the pictures
// until those are built. Usage: test_picture still|cycle|bright OUTPUT
//   still   three bands (red, green, blue), each shading from dark at the left
//           to full at the right, white rows at the top and bottom; a grey ramp
//           in registers 244..254 that no pixel uses; no cycle
//   cycle   the same, with a rainbow in registers 32..63 across the middle that
//           the cycle range covers (cycle_first 32, cycle_count 96)
//   bright  vertical bars; no register of the palette is black
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "picshow/picture_format.h"

namespace {

constexpr int width = 320, height = 200;

struct Picture {
    unsigned first = 244, count = 0;
    std::vector<unsigned char> palette = std::vector<unsigned char>(768, 0);
    std::vector<unsigned char> pixels = std::vector<unsigned char>(width * height, 0);
    void set(int reg, int r, int g, int b) {
        palette[reg * 3] = static_cast<unsigned char>(r);
        palette[reg * 3 + 1] = static_cast<unsigned char>(g);
        palette[reg * 3 + 2] = static_cast<unsigned char>(b);
    }
};

// 60 levels each, 0..63: registers 64..123 red, 124..183 green, 184..243 blue; then the grey ramp.
constexpr int levels = 60;
constexpr int band_base[3] = {64, 64 + levels, 64 + 2 * levels};

Picture bands() {
    Picture p;
    for (int i = 0; i < levels; ++i) {
        const int v = i * 63 / (levels - 1);
        p.set(band_base[0] + i, v, 0, 0);
        p.set(band_base[1] + i, 0, v, 0);
        p.set(band_base[2] + i, 0, 0, v);
    }
    p.set(1, 63, 63, 63);
    for (int i = 0; i < 11; ++i) p.set(244 + i, 23 - 2 * i, 23 - 2 * i, 23 - 2 * i);
    p.set(255, 63, 63, 63);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int band = y * 3 / height;
            p.pixels[y * width + x] = static_cast<unsigned char>(band_base[band] + x * levels / width);
        }
    for (int x = 0; x < width; ++x) p.pixels[x] = p.pixels[(height - 1) * width + x] = 1;  // white edges
    return p;
}

Picture with_cycle() {
    Picture p = bands();
    p.first = 32;
    p.count = 96;
    for (int i = 0; i < 32; ++i) {
        const int phase = i * 6 / 32, t = (i * 6 % 32) * 63 / 32;
        const int rgb[6][3] = {{63, t, 0}, {63 - t, 63, 0}, {0, 63, t}, {0, 63 - t, 63}, {t, 0, 63}, {63, 0, 63 - t}};
        p.set(32 + i, rgb[phase][0], rgb[phase][1], rgb[phase][2]);
    }
    for (int y = 90; y < 110; ++y)
        for (int x = 0; x < width; ++x) p.pixels[y * width + x] = static_cast<unsigned char>(32 + x * 32 / width);
    return p;
}

Picture bright() {
    Picture p;
    for (int r = 0; r < 256; ++r) p.set(r, 1 + r % 63, 63 - r % 60, 20 + r % 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.pixels[y * width + x] = static_cast<unsigned char>(x * 256 / width);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: test_picture still|cycle|bright OUTPUT\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    Picture p;
    if (kind == "still")
        p = bands();
    else if (kind == "cycle")
        p = with_cycle();
    else if (kind == "bright")
        p = bright();
    else {
        std::fprintf(stderr, "test_picture: unknown kind \"%s\"\n", argv[1]);
        return 2;
    }
    picture::PictureFile file;
    file.cycle = {static_cast<int>(p.first), static_cast<int>(p.count / 3)};
    for (int reg = 0; reg < picture::register_count; ++reg)
        file.block.palette[reg] = {p.palette[3 * reg], p.palette[3 * reg + 1], p.palette[3 * reg + 2]};
    file.block.pixels.assign(p.pixels.begin(), p.pixels.end());
    const std::vector<std::uint8_t> bytes = picture::serialise(file);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "test_picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
