// The keyboard buffer: key bytes as a DOS program reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// Scan codes of the extended keys, delivered as 0 then the code.
namespace scan {
constexpr std::uint8_t f1 = 0x3B, f10 = 0x44;
constexpr std::uint8_t home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D;
constexpr std::uint8_t end = 0x4F, down = 0x50, pgdn = 0x51, ins = 0x52, del = 0x53;
}  // namespace scan

// Queue a key; dropped when the buffer is full (key_buffer.h).
void push_key(std::uint8_t byte);
void push_extended_key(std::uint8_t scan_code);  // both bytes, or neither
void clear_keys();

// Waits for a key (the front end presents the screen first) and returns one byte.
int getch();

}  // namespace dos
