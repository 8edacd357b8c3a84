// In-memory images: 8-bit RGBA (straight alpha) and indexed with an 8-bit RGB palette.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace picture {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, row by row
};

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width * height
    std::vector<Rgb> palette;           // as many entries as the file has (at most 256)
};

}  // namespace picture
