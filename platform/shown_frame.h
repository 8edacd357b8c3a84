// The picture a VGA front end last showed: the DAC and the frame buffer as they were, so that
// a front end shows a frame again only when the VGA holds something new.
#pragma once

#include <vector>

#include "platform/vga.h"

namespace dos {

class ShownFrame {
public:
    // After showing `view`'s DAC and frame buffer.
    void remember(const VgaView& view);
    // The screen no longer shows it (a mode set, a lost frame): nothing is current.
    void clear() { bytes_.clear(); }
    bool empty() const { return bytes_.empty(); }
    // Whether the VGA holds exactly what was shown.
    bool is_current(const VgaView& view) const;

private:
    std::vector<unsigned char> bytes_;  // the DAC, then the frame buffer
};

}  // namespace dos
