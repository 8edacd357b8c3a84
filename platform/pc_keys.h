// What a PC gives for a key, Shift, Ctrl and Alt included: the scan code that
// follows the 0 of an extended key, as the keyboard BIOS reports it. The one
// table of them, for every front end's key decoder.
#pragma once

#include <cstdint>
#include <optional>

namespace dos {

enum class PcKey {
    home,
    up,
    pgup,
    left,
    right,
    end,
    down,
    pgdn,
    ins,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12
};

struct Modifiers {
    bool shift = false, alt = false, ctrl = false;
};

// Alt wins over Ctrl, Ctrl over Shift, as on a PC; Shift with a cursor key
// gives the key itself.
std::uint8_t pc_scan_code(PcKey key, Modifiers modifiers);

// Alt with the key that types `c` on a US keyboard (a letter in either case,
// a digit, a sign, Enter, Tab, Backspace): the scan code. Alt with a space
// is a space, as on a PC: nullopt, and for anything else too.
std::optional<std::uint8_t> alt_scan_code(unsigned char c);

// Keys of their own.
constexpr std::uint8_t scan_ctrl_at = 0x03, scan_shift_tab = 0x0F;

}  // namespace dos
