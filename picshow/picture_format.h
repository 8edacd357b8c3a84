// The picture file (.pic): the picture program's stored data, byte for byte, and its one check. Its layout is that of
// vesk::picshow_data (picshow/PICSHOW.h); this file names the offsets and the values a valid file holds:
//
//   exit_msg     3 bytes   0D 0A 24
//   cycle_first  u8        first register of the cycle range
//   cycle_offset u16 LE    3 * cycle_first
//   cycle_count  u16 LE    length of the range in bytes (3 per register), 0 = none
//   cycle_spill  u8        3
//   work_buf     1536 bytes of 0
//   fade_steps   u8        64
//   palette      768 bytes, 256 x (R, G, B) in 0..63
//   pixels       64000 bytes, 200 rows of 320, top row first
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picshow/PICSHOW.h"
#include "platform/vga.h"

namespace picture {

using stored_layout = vesk::picshow_data;

inline constexpr int picture_width = 320;
inline constexpr int picture_height = 200;
inline constexpr int register_count = 256;
inline constexpr std::size_t exit_msg_bytes = sizeof(stored_layout::exit_msg);
inline constexpr std::size_t work_buf_bytes = sizeof(stored_layout::work_buf);
inline constexpr std::size_t palette_bytes = sizeof(stored_layout::palette);
inline constexpr std::size_t pixel_bytes = sizeof(stored_layout::pixels);
inline constexpr std::size_t file_bytes = sizeof(stored_layout);  // 66,314

inline constexpr std::size_t cycle_first_at = offsetof(stored_layout, cycle_first);
inline constexpr std::size_t cycle_offset_at = offsetof(stored_layout, cycle_offset);
inline constexpr std::size_t cycle_count_at = offsetof(stored_layout, cycle_count);
inline constexpr std::size_t cycle_spill_at = offsetof(stored_layout, cycle_spill);
inline constexpr std::size_t work_buf_at = offsetof(stored_layout, work_buf);
inline constexpr std::size_t fade_steps_at = offsetof(stored_layout, fade_steps);
inline constexpr std::size_t palette_at = offsetof(stored_layout, palette);
inline constexpr std::size_t pixels_at = offsetof(stored_layout, pixels);

static_assert(palette_bytes == 3 * register_count);
static_assert(pixel_bytes == static_cast<std::size_t>(picture_width) * picture_height);

// The values of a valid file's fixed fields.
inline constexpr std::array<std::uint8_t, exit_msg_bytes> valid_exit_msg = {0x0D, 0x0A, 0x24};
inline constexpr std::uint8_t valid_cycle_spill = 3;
inline constexpr std::uint8_t valid_fade_steps = 64;
// Without a cycle range a picture keeps the title picture's parameters: first 244, count 0.
inline constexpr int default_cycle_first = 244;

struct Dac {
    std::uint8_t r = 0, g = 0, b = 0;  // 0..63
    friend bool operator==(const Dac&, const Dac&) = default;
};

// 8-bit to 6-bit, rounded: 0 -> 0, 255 -> 63.
constexpr std::uint8_t to_dac(std::uint8_t v) { return static_cast<std::uint8_t>((v * 63 + 127) / 255); }
// 6-bit to 8-bit by repeating the top bits: 0 -> 0, 63 -> 255; to_dac(from_dac(v)) == v.
using dos::from_dac;

struct CycleRange {
    int first = default_cycle_first;
    int registers = 0;
    bool contains(int reg) const { return reg >= first && reg < first + registers; }
};

struct PictureBlock {
    std::array<Dac, register_count> palette{};
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(pixel_bytes, 0);
};

struct PictureFile {
    CycleRange cycle;
    PictureBlock block;
};

// The 66,314 bytes of the file.
std::vector<std::uint8_t> serialise(const PictureFile& file);

// One way a file breaks the format, and the byte where it shows (none for a wrong size).
struct Problem {
    std::optional<std::size_t> at;
    std::string message;
    // "byte 4: cycle_offset ...", or the message alone.
    std::string located() const;
};

// What a file holds, field by field, and every way it breaks the format.
struct CheckResult {
    std::size_t size = 0;
    int cycle_first = 0;
    int cycle_offset = 0;
    int cycle_count = 0;
    int cycle_spill = 0;
    int fade_steps = 0;
    int registers_used = 0;    // registers that at least one pixel uses
    int distinct_colours = 0;  // distinct palette values among those
    std::vector<Problem> problems;
    bool ok() const { return problems.empty(); }
};
CheckResult check(const std::vector<std::uint8_t>& bytes);

}  // namespace picture
