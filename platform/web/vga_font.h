// The VGA's 8x16 font, made at build time from console-data's font by psf2cpp.
#pragma once

#include <cstdint>

extern const std::uint8_t vga_font_8x16[4096];
