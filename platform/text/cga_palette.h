// The 16 colours of the CGA text palette, as the VGA shows them (colour 6 is brown).
#pragma once

#include <array>
#include <cstdint>

namespace text {

// 0xRRGGBB, in the order of the attribute's colour numbers.
inline constexpr std::array<std::uint32_t, 16> cga_rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace text
