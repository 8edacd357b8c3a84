// The pace of DAC loads: one a retrace while the program goes straight on,
// loads the front end could not draw in time dropped, the black end always drawn.
#include "platform/vga_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dos::VgaClock;
using std::chrono::milliseconds;

// A fade of 64 loads, each drawn in `draw_ms` when drawn, the last one black:
// when each is shown, and how many are drawn.
struct Fade {
    double end_ms = 0;  // when the last load is drawn, from the first
    int drawn = 0;
};

Fade run_fade(double draw_ms) {
    VgaClock clock;
    const VgaClock::time_point start{};
    VgaClock::time_point now = start + milliseconds(1000);  // some time after any earlier load
    clock.resumed(start);
    const VgaClock::time_point first = now;
    Fade f;
    for (int step = 0; step < 64; ++step) {
        const VgaClock::Load load = clock.load(now, step == 63);
        if (load.draw) {
            if (now < load.show_at) now = load.show_at;  // the wait
            f.end_ms = std::chrono::duration<double, std::milli>(now - first).count();
            now += std::chrono::duration_cast<VgaClock::duration>(std::chrono::duration<double, std::milli>(draw_ms));
            ++f.drawn;
        }
        clock.resumed(now);
    }
    return f;
}

TEST(VgaClock, AFadeTakesSixtyFourRetracesWhateverTheOutputCosts) {
    const struct {
        double draw_ms;
        int min_drawn, max_drawn;
    } cases[] = {
        {0.0, 64, 64},   // a fast terminal: every step, each at its retrace
        {5.0, 64, 64},   // within a retrace
        {20.0, 32, 48},  // slower than a retrace: some steps dropped
        {100.0, 9, 11},  // very slow: one in seven, and the black end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw_ms);
        const Fade f = run_fade(c.draw_ms);
        // The last load belongs to the 64th retrace, 63 after the first: late by
        // at most one drawing and a retrace, never by the sum of 64 drawings.
        EXPECT_GE(f.end_ms, 63 * 1000.0 / 70 - 0.01);
        EXPECT_LE(f.end_ms, 63 * 1000.0 / 70 + c.draw_ms + 1000.0 / 70);
        EXPECT_GE(f.drawn, c.min_drawn);
        EXPECT_LE(f.drawn, c.max_drawn);
    }
}

TEST(VgaClock, ALoadAfterAPauseShowsAtOnce) {
    VgaClock clock;
    const VgaClock::time_point t{};
    EXPECT_EQ(clock.load(t, false).show_at, t);
    clock.resumed(t);
    // Straight on: a retrace later.
    const VgaClock::Load next = clock.load(t + milliseconds(1), false);
    EXPECT_TRUE(next.draw);
    EXPECT_EQ(next.show_at, t + VgaClock::retrace);
    clock.resumed(t + milliseconds(2));
    // The program waited (for a key, its own timer) longer than a retrace: no catching up.
    const VgaClock::time_point later = t + milliseconds(40);
    const VgaClock::Load after_pause = clock.load(later, false);
    EXPECT_TRUE(after_pause.draw);
    EXPECT_EQ(after_pause.show_at, later);
}

TEST(VgaClock, ALateLoadIsDroppedUnlessItMustBeDrawn) {
    for (const bool must : {false, true}) {
        VgaClock clock;
        const VgaClock::time_point t{};
        clock.load(t, false);
        clock.resumed(t + milliseconds(10));  // straight on, but its slot is at 14.3 ms...
        const VgaClock::Load late = clock.load(t + milliseconds(10), false);
        EXPECT_TRUE(late.draw);
        clock.resumed(t + milliseconds(45));  // ...and drawing it took until past the next one's
        const VgaClock::Load gone = clock.load(t + milliseconds(45), must);
        EXPECT_EQ(gone.draw, must);
        EXPECT_EQ(gone.show_at, t + 2 * VgaClock::retrace);
    }
}

}  // namespace
