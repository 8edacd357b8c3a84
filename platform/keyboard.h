// The keyboard buffer: key bytes as a DOS program reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dos {

// Scan codes of the extended keys, delivered as 0 then the code.
namespace scan {
constexpr std::uint8_t f1 = 0x3B, f10 = 0x44;
constexpr std::uint8_t home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D;
constexpr std::uint8_t end = 0x4F, down = 0x50, pgdn = 0x51, ins = 0x52, del = 0x53;
// The keys A..Z, as Alt and a letter gives them.
constexpr std::uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace scan

// Queue a key; dropped when the buffer is full (key_buffer.h).
void push_key(std::uint8_t byte);
void push_extended_key(std::uint8_t scan_code);  // both bytes, or neither
// Key bytes as a front end decodes them: a 0 and the byte after it go in as one key.
void push_keys(std::span<const std::uint8_t> bytes);
void clear_keys();

// Waits for a key (the front end presents the screen first) and returns one byte.
int getch();

}  // namespace dos
