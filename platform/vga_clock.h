// The VGA's vertical retrace, 70 times a second, as the pace of DAC loads: a
// program that loads the DAC again and again (a fade) gets one load a retrace
// on every front end, and a load the front end cannot draw before the next
// retrace is dropped. A pure decision: the front end gives the time and waits.
#pragma once

#include <chrono>
#include <optional>

namespace dos {

class VgaClock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;
    static constexpr duration retrace = std::chrono::nanoseconds(1'000'000'000 / 70);

    struct Load {
        time_point show_at;  // the retrace it belongs to: draw it then, not before
        bool draw;           // false: its retrace is gone, the next load is due
    };
    // A DAC load at `now`. It follows the load before by a retrace when the
    // program went straight on from that one, else it shows at once.
    // `must_draw`: a frame that is drawn however late (the black end of a fade).
    Load load(time_point now, bool must_draw);
    // The program has control again at `now`, after the load.
    void resumed(time_point now) { resumed_ = now; }

private:
    std::optional<time_point> slot_, resumed_;
};

}  // namespace dos
