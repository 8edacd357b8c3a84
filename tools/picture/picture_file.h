// The picture file (.pic): the picture program's parameter block followed by its picture block.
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
#include <string>
#include <vector>

namespace picture {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr int kRegisters = 256;
inline constexpr std::size_t kPaletteBytes = 3 * kRegisters;
inline constexpr std::size_t kPixelBytes = kWidth * kHeight;
inline constexpr std::size_t kWorkBufBytes = 1536;
inline constexpr std::size_t kParameterBytes = 3 + 1 + 2 + 2 + 1 + kWorkBufBytes + 1;
inline constexpr std::size_t kPaletteOffset = kParameterBytes;
inline constexpr std::size_t kPixelsOffset = kPaletteOffset + kPaletteBytes;
inline constexpr std::size_t kFileBytes = kPixelsOffset + kPixelBytes;  // 66,314
inline constexpr std::uint8_t kCycleSpill = 3;
inline constexpr std::uint8_t kFadeSteps = 64;
// Without a cycle range a picture keeps the title picture's parameters: first 244, count 0.
inline constexpr int kDefaultCycleFirst = 244;

struct Dac {
    std::uint8_t r = 0, g = 0, b = 0;  // 0..63
    friend bool operator==(const Dac&, const Dac&) = default;
};

// 8-bit to 6-bit, rounded: 0 -> 0, 255 -> 63.
constexpr std::uint8_t to_dac(std::uint8_t v) { return static_cast<std::uint8_t>((v * 63 + 127) / 255); }
// 6-bit to 8-bit by repeating the top bits: 0 -> 0, 63 -> 255; to_dac(from_dac(v)) == v.
constexpr std::uint8_t from_dac(std::uint8_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

struct CycleRange {
    int first = kDefaultCycleFirst;
    int registers = 0;
    bool contains(int reg) const { return reg >= first && reg < first + registers; }
};

struct PictureBlock {
    std::array<Dac, kRegisters> palette{};
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kPixelBytes, 0);
};

struct PictureFile {
    CycleRange cycle;
    PictureBlock block;
};

// The 66,314 bytes of the file.
std::vector<std::uint8_t> serialise(const PictureFile& file);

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
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};
CheckResult check(const std::vector<std::uint8_t>& bytes);

// Parses a file that passes check(); throws ToolError naming `path` otherwise.
PictureFile parse(const std::vector<std::uint8_t>& bytes, const std::string& path);

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace picture
