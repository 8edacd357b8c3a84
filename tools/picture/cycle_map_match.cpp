/*
 * Compares a picture with a cycle map pixel by pixel and throws when too few of the cycled pixels
 * agree. match_cycle_map counts the pixels the map cycles and those whose flattened picture colour
 * is close to the map's palette colour; check_map_belongs turns the two counts into acceptance or
 * an error with the figures. Pixels are paired by their number in the row-by-row order, so both
 * images must have the same width and height before either function is called.
 */
#include "tools/picture/cycle_map_match.h"

#include <cstdlib>

#include "tools/picture/tool_error.h"

namespace picture {
namespace {

// Applies to each component by itself and includes the limit: a wanted value of 100 accepts 76 to
// 124.
constexpr int tolerance = 24;

// Lays one component over black, rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255 =
// 100, and alpha 255 returns the value unchanged.
int flat(std::uint8_t value, std::uint8_t alpha) { return (value * alpha + 127) / 255; }

}  // namespace

MapMatch match_cycle_map(const RgbaImage& picture, const IndexedImage& map, const CycleRange& cycle) {
    MapMatch match;
    const std::size_t pixels = static_cast<std::size_t>(map.width) * map.height;
    // The second condition ends the loop where the picture's data ends, so a picture smaller than
    // the map is not read past its last pixel.
    for (std::size_t i = 0; i < pixels && i * 4 + 3 < picture.rgba.size(); ++i) {
        const int index = map.indices[i];
        // An index beyond the map's palette has no colour to compare; such a pixel is left out of
        // both counts.
        if (!cycle.contains(index) || index >= static_cast<int>(map.palette.size())) continue;
        ++match.cycled;
        const std::uint8_t* p = &picture.rgba[i * 4];
        const Rgb& want = map.palette[index];
        if (std::abs(flat(p[0], p[3]) - want.r) <= tolerance && std::abs(flat(p[1], p[3]) - want.g) <= tolerance &&
            std::abs(flat(p[2], p[3]) - want.b) <= tolerance)
            ++match.matching;
    }
    return match;
}

void check_map_belongs(const RgbaImage& picture, const std::string& picture_name, const IndexedImage& map,
                       const std::string& map_name, const CycleRange& cycle) {
    const MapMatch match = match_cycle_map(picture, map, cycle);
    // A map that cycles no pixel returns here, which also keeps the division below from dividing
    // by zero.
    if (match.belongs()) return;
    // Rounded down, so a refusal shows at most 49: 499 of 1000 gives 49, not 50.
    const long percent = match.matching * 100 / match.cycled;
    throw ToolError(map_name + " was not made for " + picture_name + ": of the " + std::to_string(match.cycled) +
                    " pixels it cycles, " + std::to_string(match.matching) + " (" + std::to_string(percent) +
                    "%) show in the picture the colour the map gives them, and half at least must; make the map "
                    "from this picture, or give the picture no cycle");
}

}  // namespace picture
