/*
 * Turns the palette-indexed frame buffer into RGBA for the page and passes typed keys to the
 * keyboard BIOS one at a time. present() records each frame in `shown_`, which lets
 * keyboard_idle() skip a frame the page already has; setting a mode clears that record.
 */
#include "platform/web/canvas_vga.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/web/page_calls.h"

namespace web {

void CanvasVga::mode_set(int mode) {
    shown_.clear();
    if (mode == dos::mode_graphics)
        present();
    else
        page::show_blank_text();
}

void CanvasVga::present() {
    const dos::VgaView view = dos::vga_view();
    // Colours are converted once per register, then looked up per pixel. Register 2 takes dac[6],
    // dac[7] and dac[8], shifted by 0, 8 and 16 bits, so red lands in the first byte in memory.
    std::array<std::uint32_t, dos::dac_registers> colour{};
    for (int r = 0; r < dos::dac_registers; ++r) {
        std::uint32_t rgba = 0xFF000000;  // little-endian RGBA: alpha in the top byte
        for (int k = 0; k < 3; ++k) {
            rgba |= static_cast<std::uint32_t>(dos::from_dac(view.dac[r * 3 + k])) << (8 * k);
        }
        colour[r] = rgba;
    }
    rgba_.resize(dos::vga_bytes * 4);
    for (int i = 0; i < dos::vga_bytes; ++i) std::memcpy(&rgba_[i * 4], &colour[view.pixels[i]], 4);
    shown_.remember(view);
    const bool drawn = std::any_of(view.pixels, view.pixels + dos::vga_bytes, [](unsigned char p) { return p != 0; });
    page::show_picture(rgba_.data(), drawn);
}

void CanvasVga::dac_loaded() {
    // Without motion the colours change at once: the frame waits for the next key.
    if (page::reduced_motion()) return;
    if (dos::vga_view().mode == dos::mode_graphics) present();
    page::wait_for_frame();
}

void CanvasVga::take_key() {
    const KeyQueue::Key key = keys_.take_one();
    dos::push_key_bytes(key);
}

void CanvasVga::keyboard_idle(bool animating, bool) {
    if (dos::vga_view().mode == dos::mode_graphics && !shown_.is_current(dos::vga_view())) present();
    if (dos::keystrokes_waiting() == 0) take_key();
    // Under reduced motion even an animating program goes on to block here, as its colours stand
    // still.
    if (dos::keystrokes_waiting() > 0 || (animating && !page::reduced_motion())) return;
    page::set_waiting(true);
    while (keys_.empty()) page::wait_for_input();
    page::set_waiting(false);
    take_key();
}

}  // namespace web
