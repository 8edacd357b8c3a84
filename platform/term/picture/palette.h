// The VGA's 256 DAC registers in the terminal's 8 bits a component.
#pragma once

#include <cstdint>

namespace frontend {

using Palette = std::uint8_t[256][4];  // RGBA of each register

}  // namespace frontend
