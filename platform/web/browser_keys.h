// A browser's key event as the key bytes a PC keyboard gives: a plain key as
// its byte, an extended key as 0 then its scan code. No browser needed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace web {

// KeyboardEvent's modifier flags.
enum Modifier : unsigned { shift = 1, ctrl = 2, alt = 4, meta = 8 };

// `key` and `code` as KeyboardEvent gives them (UTF-8). Empty for a key that
// has no PC bytes or that is left to the browser: Meta combinations, Ctrl with
// a character, Alt with an arrow or editing key, F11, F12, dead keys.
std::vector<std::uint8_t> pc_key_bytes(std::string_view key, std::string_view code, unsigned modifiers);

}  // namespace web
