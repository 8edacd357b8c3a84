// Whether a cycle map was made for the picture it is given with.
//
// A map names the pixels that cycle and, in its palette, the colours they start with; the
// picture it was made for shows those colours there. A map made for another picture would paint
// its pixels over this one: it is taken only when at least half of the pixels it cycles show, in
// the picture, the colour the map gives them (each component within 24 of it, which antialiased
// edges keep).
#pragma once

#include <string>

#include "tools/picture/image.h"
#include "tools/picture/picture_file.h"

namespace picture {

struct MapMatch {
    long cycled = 0;    // pixels of the map whose index lies in the cycle range
    long matching = 0;  // of those, pixels whose colour in the picture is the map's
    bool belongs() const { return cycled == 0 || 2 * matching >= cycled; }
};

// `picture` and `map` of the same size; transparent pixels count as laid over black.
MapMatch match_cycle_map(const RgbaImage& picture, const IndexedImage& map, const CycleRange& cycle);

// Throws ToolError naming both files when the map was not made for the picture.
void check_map_belongs(const RgbaImage& picture, const std::string& picture_name, const IndexedImage& map,
                       const std::string& map_name, const CycleRange& cycle);

}  // namespace picture
