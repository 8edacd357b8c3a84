#include "picshow/PICSHOW.h"

#include <cstring>

#include "platform/vga.h"

namespace vesk {

// Rotates the copy of the cycle range left by one byte, cycle_spill taking
// the first byte on the way, and puts the copy into the DAC from cycle_first on.
void cycle_step() {
    const int count = stored.cycle_count;
    if (count == 0) return;
    stored.cycle_spill = stored.work_buf[0];
    std::memmove(stored.work_buf, stored.work_buf + 1, count - 1);
    stored.work_buf[count - 1] = stored.cycle_spill;
    dos::set_dac_block(stored.cycle_first, count / 3, stored.work_buf);
}

// From the stored palette to black: every component above 0 lowered by one
// a step, one DAC load a step, fade_steps steps.
void fade_out() {
    std::memcpy(stored.work_buf, stored.palette, sizeof stored.palette);
    while (stored.fade_steps > 0) {
        for (std::size_t i = 0; i < sizeof stored.palette; ++i)
            if (stored.work_buf[i] > 0) --stored.work_buf[i];
        dos::set_dac_block(0, 256, stored.work_buf);
        --stored.fade_steps;
    }
}

void picshow_main() {
    dos::set_video_mode(dos::mode_graphics);
    dos::set_dac_block(0, 256, stored.palette);

    unsigned char* screen = dos::vga_memory();
    for (std::size_t i = 0; i < sizeof stored.pixels; i += 2)
        std::memcpy(screen + i, stored.pixels + i, 2);  // one word move

    std::memcpy(stored.work_buf, stored.palette + stored.cycle_offset, stored.cycle_count);

    do {
        cycle_step();
    } while (!dos::kbd_peek());
    dos::kbd_read();

    fade_out();

    dos::set_video_mode(dos::mode_text);
    dos::dos_write_string(stored.exit_msg);
    dos::dos_exit(0);
}

}  // namespace vesk
