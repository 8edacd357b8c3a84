// Numbers and colours as the parameters of terminal sequences, appended
// without formatting: these run for every cell that changes.
#pragma once

#include <cstdint>
#include <string>

namespace frontend {

void append_number(std::string& out, unsigned n);
// "R;G;B" of a 0xRRGGBB colour.
void append_rgb(std::string& out, std::uint32_t rgb);

}  // namespace frontend
