/*
 * Feeds keystrokes by the number of asks, not by time, and records modes, palettes, frame
 * checksums and text for later.
 */
#include "platform/scripted/headless_vga.h"

#include "platform/test_hooks.h"

#include <algorithm>

namespace dos {

HeadlessVga::HeadlessVga(std::vector<Arrival> script) : script_(std::move(script)) {}

void HeadlessVga::dac_loaded() {
    const VgaView view = vga_view();
    Palette p;
    std::copy(view.dac, view.dac + dac_bytes, p.begin());
    loads_.push_back(p);
    std::uint32_t sum = 0;
    for (int i = 0; i < vga_bytes; ++i) sum = sum * 31 + view.pixels[i];
    frame_sums_.push_back(sum);
}

void HeadlessVga::keyboard_idle(bool animating, bool) {
    animating_.push_back(animating);
    // This ask is already counted: after_asks 0 arrives at the first ask, 2 at the third. The
    // script must be in ascending order.
    const int asks = static_cast<int>(animating_.size());
    while (next_ < script_.size() && script_[next_].after_asks < asks) push_keystroke(script_[next_++].keystroke);
    if (keystrokes_waiting() == 0 && next_ >= script_.size()) throw KeystrokesExhausted{};
}

}  // namespace dos
