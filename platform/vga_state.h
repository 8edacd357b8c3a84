// The VGA's state inside the machine: mode, DAC, frame buffer, the text
// cursor of DOS output and the keyboard BIOS's buffer.
#pragma once

#include <array>
#include <cstdint>

#include "platform/key_buffer.h"
#include "platform/vga.h"

namespace dos {

struct Vga {
    int mode = mode_text;
    std::array<unsigned char, dac_bytes> dac{};
    std::array<unsigned char, vga_bytes> frame{};
    int text_col = 1, text_row = 1;
    bool loaded_since_ask = false;
    KeyBuffer<std::uint16_t> keystrokes;
};

}  // namespace dos
