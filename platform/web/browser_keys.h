// A browser's key event as the key bytes a PC keyboard gives: a plain key as
// its byte, an extended key as 0 then its scan code. No browser needed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace web {

// KeyboardEvent's modifier flags.
enum Modifier : unsigned { shift = 1, ctrl = 2, alt = 4, meta = 8 };

// `key` as KeyboardEvent gives it (UTF-8). Only the keys the magazine reads
// give bytes: the cursor keys, PgUp, PgDn, Home, End, Enter, Esc, Backspace
// and typed characters (AltGr's too). Empty for every other key, which is left
// to the browser: Ctrl, Alt and Meta combinations, function keys, Tab, Insert,
// Delete, dead keys.
std::vector<std::uint8_t> pc_key_bytes(std::string_view key, unsigned modifiers);

}  // namespace web
