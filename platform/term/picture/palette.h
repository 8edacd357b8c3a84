// The VGA's 256 DAC registers in the terminal's 8 bits a component.
#pragma once

#include <cstdint>

namespace frontend {

using Palette = std::uint8_t[256][4];  // RGBA of each register

// The squared distance of a register's colour from 0xRRGGBB.
inline int distance(const std::uint8_t* rgba, std::uint32_t rgb) {
    const int dr = rgba[0] - static_cast<int>(rgb >> 16 & 0xFF), dg = rgba[1] - static_cast<int>(rgb >> 8 & 0xFF),
              db = rgba[2] - static_cast<int>(rgb & 0xFF);
    return dr * dr + dg * dg + db * db;
}

}  // namespace frontend
