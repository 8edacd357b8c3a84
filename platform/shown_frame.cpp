/*
 * Holds the last shown DAC and frame buffer as one run of bytes, DAC first, and compares views
 * with it.
 */
#include "platform/shown_frame.h"

#include <algorithm>

namespace dos {

void ShownFrame::remember(const VgaView& view) {
    bytes_.assign(view.dac, view.dac + dac_bytes);
    bytes_.insert(bytes_.end(), view.pixels, view.pixels + vga_bytes);
}

bool ShownFrame::is_current(const VgaView& view) const {
    // Comparing against an empty vector would read past its end.
    if (bytes_.empty()) return false;
    return std::equal(view.dac, view.dac + dac_bytes, bytes_.begin()) &&
           std::equal(view.pixels, view.pixels + vga_bytes, bytes_.begin() + dac_bytes);
}

}  // namespace dos
