// picshow: shows the picture stored in the program, fades it out on a key, back to text mode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

// The program's data as stored: the parameter block, then the picture block.
struct picshow_data {
    // Parameter block.
    unsigned char exit_msg[3];     // CR, LF, "$"
    std::uint8_t cycle_first;      // first register of the cycle range
    std::uint16_t cycle_offset;    // its offset within palette, in bytes
    std::uint16_t cycle_count;     // its length in bytes; 0 is an empty range
    std::uint8_t cycle_spill;      // the byte directly in front of work_buf
    unsigned char work_buf[1536];  // the cycle copy, later the fading palette
    std::uint8_t fade_steps;       // counted down while the fade runs
    // Picture block.
    unsigned char palette[768];   // 256 x red, green, blue, 0..63
    unsigned char pixels[64000];  // 200 rows of 320 register numbers
};

constexpr std::size_t parameter_block_bytes = 1546;
constexpr std::size_t picture_block_bytes = 64768;
static_assert(offsetof(picshow_data, cycle_first) == 3);
static_assert(offsetof(picshow_data, cycle_offset) == 4);
static_assert(offsetof(picshow_data, cycle_count) == 6);
static_assert(offsetof(picshow_data, cycle_spill) == 8);
static_assert(offsetof(picshow_data, work_buf) == 9);
static_assert(offsetof(picshow_data, fade_steps) == 1545);
static_assert(offsetof(picshow_data, palette) == parameter_block_bytes);
static_assert(offsetof(picshow_data, pixels) == parameter_block_bytes + 768);
static_assert(sizeof(picshow_data) == parameter_block_bytes + picture_block_bytes);

// Defined by each picture program: its own picture.
extern picshow_data stored;

void cycle_step();
void fade_out();
void picshow_main();

}  // namespace vesk
