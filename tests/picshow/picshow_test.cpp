// picshow on the headless VGA: the steps, the fade, the cycle range, the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "picshow/PICSHOW.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/scripted/headless_vga.h"
#include "platform/test_hooks.h"

namespace vesk {
picshow_data stored;
}  // namespace vesk

namespace {

using namespace vesk;

using dos::HeadlessVga;
using Palette = HeadlessVga::Palette;

constexpr std::uint16_t right_arrow = 0x4D00, letter_x = 0x2D78;

// A picture as a picture file would hold it: the stored parameter block, the
// given palette, and pixels that use every register.
picshow_data picture(const Palette& palette, int cycle_first = 244, int cycle_count = 0) {
    picshow_data d{};
    d.exit_msg[0] = 0x0D, d.exit_msg[1] = 0x0A, d.exit_msg[2] = '$';
    d.cycle_first = static_cast<std::uint8_t>(cycle_first);
    d.cycle_offset = static_cast<std::uint16_t>(3 * cycle_first);
    d.cycle_count = static_cast<std::uint16_t>(cycle_count);
    d.cycle_spill = 3;
    d.fade_steps = 64;
    std::copy(palette.begin(), palette.end(), d.palette);
    for (int i = 0; i < 64000; ++i) d.pixels[i] = static_cast<unsigned char>(i * 7 + i / 320);
    return d;
}

Palette ramp_palette() {  // every value 0..63 in every component
    Palette p;
    for (int i = 0; i < 768; ++i) p[i] = static_cast<unsigned char>((i * 5 + i / 3) % 64);
    return p;
}

Palette filled(unsigned char value) {
    Palette p;
    p.fill(value);
    return p;
}

struct Run {
    int status;
    HeadlessVga vga;
};

class Picshow : public ::testing::Test {
protected:
    Picshow() { dos::clear_termination(); }
    // Runs the program on `vga`; returns its return code.
    static int run(HeadlessVga& vga) {
        const dos::VgaFrontEndScope scope(vga);
        dos::ProgramExit ended{-1};
        dos::run_program(picshow_main, &ended);
        return ended.status;
    }
    // The loads of the fade: the last 64.
    static std::vector<Palette> fade_loads(const HeadlessVga& vga) {
        const auto& loads = vga.dac_loads();
        return {loads.end() - std::min<std::ptrdiff_t>(64, loads.size()), loads.end()};
    }

    dos::Machine machine_;
    dos::MachineScope attached_{machine_};
};

TEST_F(Picshow, ShowsWaitsFadesAndReturnsToText) {
    stored = picture(ramp_palette());
    const picshow_data before = stored;
    HeadlessVga vga({{3, letter_x}});
    EXPECT_EQ(run(vga), 0);

    EXPECT_EQ(vga.modes(), (std::vector<int>{dos::mode_graphics, dos::mode_text}));
    // The palette goes in first, into a cleared frame buffer, as one load of all 256 registers.
    ASSERT_EQ(vga.dac_loads().size(), 65u);
    EXPECT_EQ(vga.dac_loads()[0], ramp_palette());
    const std::uint32_t cleared = vga.frame_sums()[0];
    EXPECT_NE(vga.frame_sums()[1], cleared);
    // The key was asked for until it came; the picture stood still meanwhile.
    EXPECT_EQ(vga.asks(), 4);
    EXPECT_EQ(dos::keystrokes_waiting(), 0);
    // Text mode, the line break written, the cursor at column 1 of row 2.
    const dos::VgaView view = dos::vga_view();
    EXPECT_EQ(view.mode, dos::mode_text);
    EXPECT_EQ(vga.text(), "\r\n");
    EXPECT_EQ(view.text_col, 1);
    EXPECT_EQ(view.text_row, 2);
    // Nothing stored changed but the counter and the work buffer.
    EXPECT_EQ(std::memcmp(stored.palette, before.palette, sizeof before.palette), 0);
    EXPECT_EQ(std::memcmp(stored.pixels, before.pixels, sizeof before.pixels), 0);
    EXPECT_EQ(std::memcmp(stored.exit_msg, before.exit_msg, 3), 0);
    EXPECT_EQ(stored.cycle_spill, 3);
    EXPECT_EQ(stored.fade_steps, 0);
}

TEST_F(Picshow, ThePixelsReachTheFrameBufferUnchanged) {
    stored = picture(ramp_palette());
    struct Catch : HeadlessVga {
        using HeadlessVga::HeadlessVga;
        std::vector<unsigned char> frame;
        void keyboard_idle(bool animating, bool block) override {
            const dos::VgaView v = dos::vga_view();
            frame.assign(v.pixels, v.pixels + dos::vga_bytes);
            HeadlessVga::keyboard_idle(animating, block);
        }
    } vga({{1, letter_x}});
    run(vga);
    ASSERT_EQ(vga.frame.size(), sizeof stored.pixels);
    EXPECT_EQ(std::memcmp(vga.frame.data(), stored.pixels, sizeof stored.pixels), 0);
}

// Step s loads every component v as max(v - s, 0): a component of v is 0 from
// step v on. All 64 steps run, whatever the palette.
TEST_F(Picshow, TheFadeLowersEveryComponentByOneEachStep) {
    const struct {
        const char* name;
        Palette palette;
    } cases[] = {{"every value", ramp_palette()},
                 {"no black register", filled(1)},
                 {"all 63", filled(63)},
                 {"all black", filled(0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dos::reset_vga();
        stored = picture(c.palette);
        HeadlessVga vga({{0, letter_x}});
        ASSERT_EQ(run(vga), 0);
        ASSERT_EQ(vga.dac_loads().size(), 65u);
        const std::vector<Palette> fade = fade_loads(vga);
        for (int step = 1; step <= 64; ++step)
            for (int i = 0; i < 768; ++i)
                ASSERT_EQ(fade[step - 1][i], std::max(0, c.palette[i] - step)) << "step " << step << ", byte " << i;
        EXPECT_EQ(fade.back(), filled(0));
        EXPECT_EQ(std::memcmp(stored.palette, c.palette.data(), 768), 0);
    }
}

// The fade starts from the stored palette, whatever the cycle did to the DAC.
TEST_F(Picshow, TheFadeStartsFromTheStoredPalette) {
    stored = picture(ramp_palette(), 10, 30);
    HeadlessVga vga({{5, letter_x}});
    run(vga);
    const Palette first_step = fade_loads(vga).front();
    for (int i = 0; i < 768; ++i) ASSERT_EQ(first_step[i], std::max(0, ramp_palette()[i] - 1)) << i;
}

// Each step rotates the copy of the range left by one byte through
// cycle_spill, and the copy goes into the DAC from cycle_first on.
TEST_F(Picshow, TheCycleRangeRotatesThroughTheSpillByte) {
    const int first = 20, count = 9;
    Palette palette = ramp_palette();
    for (int i = 0; i < count; ++i) palette[first * 3 + i] = static_cast<unsigned char>(40 + i);
    stored = picture(palette, first, count);
    const int steps = 11;  // more than the range, so it comes round
    HeadlessVga vga({{steps - 1, letter_x}});
    ASSERT_EQ(run(vga), 0);

    ASSERT_EQ(vga.dac_loads().size(), 1u + steps + 64);
    for (int s = 1; s <= steps; ++s) {
        const Palette& load = vga.dac_loads()[s];
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(load[first * 3 + i], 40 + (i + s) % count) << "step " << s << ", byte " << i;
        // Registers outside the range keep the stored palette.
        EXPECT_EQ(load[first * 3 - 1], palette[first * 3 - 1]);
        EXPECT_EQ(load[(first + 3) * 3], palette[(first + 3) * 3]);
    }
    // cycle_spill holds the byte that went round last.
    EXPECT_EQ(stored.cycle_spill, 40 + (steps - 1) % count);
    // A moving range: each ask came after a load, so the front end paces it.
    EXPECT_EQ(vga.animating(), std::vector<bool>(steps, true));
}

TEST_F(Picshow, AnEmptyCycleRangeLeavesTheDacAndTheSpillAlone) {
    stored = picture(ramp_palette(), 244, 0);
    HeadlessVga vga({{4, letter_x}});
    run(vga);
    EXPECT_EQ(vga.dac_loads().size(), 65u);
    EXPECT_EQ(stored.cycle_spill, 3);
    // Only the first ask follows a load: after it, the front end may wait for the key.
    EXPECT_EQ(vga.animating(), (std::vector<bool>{true, false, false, false, false}));
}

// A keystroke waiting at the start ends the show after the first cycle step.
TEST_F(Picshow, AKeyWaitingAtTheStartEndsItAfterOneCycleStep) {
    for (int count : {0, 6}) {
        SCOPED_TRACE(count);
        dos::reset_vga();
        stored = picture(ramp_palette(), 30, count);
        dos::push_keystroke(letter_x);
        HeadlessVga vga;
        EXPECT_EQ(run(vga), 0);
        EXPECT_EQ(vga.asks(), 0);
        EXPECT_EQ(vga.dac_loads().size(), (count ? 2u : 1u) + 64);
        EXPECT_EQ(stored.cycle_spill, count ? ramp_palette()[90] : 3);
        EXPECT_EQ(dos::keystrokes_waiting(), 0);
    }
}

// One read takes one keystroke: an extended key whole, and nothing after it.
TEST_F(Picshow, ReadsExactlyOneKeystroke) {
    stored = picture(ramp_palette());
    dos::push_keystroke(right_arrow);
    dos::push_keystroke(letter_x);
    HeadlessVga vga;
    run(vga);
    ASSERT_EQ(dos::keystrokes_waiting(), 1);
    EXPECT_EQ(dos::kbd_read(), letter_x);
}

// A request to end, arriving as the fade runs, ends the program at the next load.
TEST_F(Picshow, ARequestToEndStopsTheFade) {
    stored = picture(ramp_palette());
    struct EndAtLoad : HeadlessVga {
        using HeadlessVga::HeadlessVga;
        void dac_loaded() override {
            HeadlessVga::dac_loaded();
            if (dac_loads().size() == 10) dos::request_termination(15);
        }
    } vga({{0, letter_x}});
    dos::ProgramExit ended{-1};
    {
        const dos::VgaFrontEndScope scope(vga);
        dos::run_program(picshow_main, &ended);
    }
    EXPECT_EQ(ended.signal, 15);
    EXPECT_EQ(vga.dac_loads().size(), 10u);
    EXPECT_EQ(vga.modes(), std::vector<int>{dos::mode_graphics});
    dos::clear_termination();
}

}  // namespace
