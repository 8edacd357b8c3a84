// The stand-in VGA on the page's canvas: one frame for every load of the DAC,
// at the VGA's 70 a second (none where the reader asked for reduced motion:
// a fade is a cut, moving colours stand still); the keyboard BIOS fed by the
// page's keys.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/shown_frame.h"
#include "platform/vga.h"
#include "platform/web/key_queue.h"

namespace web {

class CanvasVga : public dos::VgaFrontEnd {
public:
    explicit CanvasVga(KeyQueue& keys) : keys_(keys) {}

    void mode_set(int mode) override;
    // Shows the frame, then yields until the next retrace.
    void dac_loaded() override;
    // Shows any change of the frame buffer and takes one typed key; yields
    // until a key is typed unless the colours are moving (and may).
    void keyboard_idle(bool animating, bool block) override;
    // DOS output after the picture: the magazine redraws the whole screen.
    void text_written(std::string_view) override {}

private:
    void present();
    void take_key();

    KeyQueue& keys_;
    std::vector<std::uint8_t> rgba_;
    dos::ShownFrame shown_;
};

}  // namespace web
