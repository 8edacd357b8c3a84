// A crunched screen as a C++ data module of the magazine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// The module text: the bytes, one closing zero byte that is not data, and
// `const crunched_screen symbol` with the stored length. `source` names the art file.
std::string data_module(const std::vector<std::uint8_t>& data, const std::string& module, const std::string& symbol,
                        const std::string& source);

// True for a name that can be a C++ identifier.
bool is_identifier(const std::string& name);

}  // namespace art
