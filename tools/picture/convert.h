// An RGBA image of 320x200 to a picture block of 256 DAC registers.
//
// Register layout: reserved registers hold exactly the colours given; the cycle range holds the
// colours of the cycle map's palette; every other register is free for the picture's own colours,
// chosen by libimagequant (dithering on unless turned off) and given out in ascending order;
// registers left over are black.
//
// Reserved colours are fixed colours of the quantiser's palette: pixels near one of them may use
// its register (the lowest reserved register of that colour). Registers of the cycle range are used
// only by the pixels the cycle map puts there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/picture/image.h"
#include "tools/picture/picture_file.h"

namespace picture {

struct Reserve {
    int reg = 0;
    Dac colour;
};

// Which pixels use the cycle range: an indexed image of the picture's size; a pixel whose index lies
// in the cycle range uses that register, any other index leaves the pixel to the picture. The map's
// palette entries of the cycle range are the colours of those registers.
struct CycleMap {
    IndexedImage map;
    std::string name;  // for messages
};

struct ConvertOptions {
    std::vector<Reserve> reserves;
    CycleRange cycle;
    std::optional<CycleMap> cycle_map;
    bool dither = true;
};

// Refuses register layouts that cannot work (messages say which registers clash).
void check_register_layout(const ConvertOptions& options);
// Refuses a cycle range without a map, or a map whose palette does not reach the end of the range.
void check_cycle_map(const ConvertOptions& options);

// `image` must be 320x200; `source` names it in messages. `quantised`, when given, is set to the
// number of registers the picture's own colours were quantised to.
PictureBlock convert(const RgbaImage& image, const ConvertOptions& options, const std::string& source,
                     int* quantised = nullptr);

}  // namespace picture
