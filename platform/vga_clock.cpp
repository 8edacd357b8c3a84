/*
 * Counts back-to-back DAC loads from the previous slot, not from now, so one late load does not
 * shift the next.
 */
#include "platform/vga_clock.h"

namespace dos {

VgaClock::Load VgaClock::load(time_point now, bool must_draw) {
    const bool straight_on = slot_ && resumed_ && now - *resumed_ < retrace;
    const time_point slot = straight_on ? *slot_ + retrace : now;
    slot_ = slot;
    const bool too_late = now >= slot + retrace;
    return {slot, must_draw || !too_late};
}

}  // namespace dos
