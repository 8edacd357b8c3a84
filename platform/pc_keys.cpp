/*
 * Turns a key press into a scan code by lookup in constant tables, with no state and nothing to
 * set up. Cursor and function keys index a table by their enum value and the modifiers pick the
 * column. A typed character is first brought to a small letter where it can be, then looked for
 * among the letters, the digits and signs, and last the few control keys.
 */
#include "platform/pc_keys.h"

#include "platform/keyboard.h"

namespace dos {
namespace {

struct Codes {
    std::uint8_t plain, shift, ctrl, alt;
};

// Indexed by PcKey: plain, with Shift, with Ctrl, with Alt.
// clang-format off
constexpr Codes codes[] = {
    {scan::home,  scan::home,  0x77, 0x97},
    {scan::up,    scan::up,    0x8D, 0x98},
    {scan::pgup,  scan::pgup,  0x84, 0x99},
    {scan::left,  scan::left,  0x73, 0x9B},
    {scan::right, scan::right, 0x74, 0x9D},
    {scan::end,   scan::end,   0x75, 0x9F},
    {scan::down,  scan::down,  0x91, 0xA0},
    {scan::pgdn,  scan::pgdn,  0x76, 0xA1},
    {scan::ins,   scan::ins,   0x92, 0xA2},
    {scan::del,   scan::del,   0x93, 0xA3},
    {scan::f1,    0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},        {0x40, 0x59, 0x63, 0x6D}, {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},        {scan::f10,   0x5D, 0x67, 0x71},  // F1..F10
    {0x85, 0x87, 0x89, 0x8B},                                         // F11
    {0x86, 0x88, 0x8A, 0x8C},                                         // F12
};
// clang-format on

// The keys of a US keyboard's main block, each with its two characters, and
// the scan code Alt gives with it.
struct AltKey {
    char plain, shifted;
    std::uint8_t code;
};
constexpr AltKey alt_keys[] = {
    {'1', '!', 0x78}, {'2', '@', 0x79}, {'3', '#', 0x7A}, {'4', '$', 0x7B},  {'5', '%', 0x7C}, {'6', '^', 0x7D},
    {'7', '&', 0x7E}, {'8', '*', 0x7F}, {'9', '(', 0x80}, {'0', ')', 0x81},  {'-', '_', 0x82}, {'=', '+', 0x83},
    {'[', '{', 0x1A}, {']', '}', 0x1B}, {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B},
    {',', '<', 0x33}, {'.', '>', 0x34}, {'/', '?', 0x35},
};
constexpr std::uint8_t alt_enter = 0x1C, alt_tab = 0xA5, alt_backspace = 0x0E, alt_esc = 0x01;

}  // namespace

std::uint8_t pc_scan_code(PcKey key, Modifiers modifiers) {
    // No range is checked: PcKey and the rows of the table must keep the same order and number.
    // PcKey::f11, value 20, reads the 21st row.
    const Codes& c = codes[static_cast<int>(key)];
    if (modifiers.alt) return c.alt;
    if (modifiers.ctrl) return c.ctrl;
    if (modifiers.shift) return c.shift;
    return c.plain;
}

std::optional<std::uint8_t> alt_scan_code(unsigned char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    // Codes 1 to 26 go back to their letters, 3 to 'c' for example. 8, 9 and 13 stay out, since
    // they are also Backspace, Tab and Enter, which the switch below answers.
    if (c >= 1 && c <= 26 && c != '\b' && c != '\t' && c != '\r')
        c = static_cast<unsigned char>(c - 1 + 'a');  // Ctrl and Alt with a letter: Alt wins
    if (c >= 'a' && c <= 'z') return scan::letters[c - 'a'];
    // Either character of a key finds it: '1' and '!' both give 0x78.
    for (const AltKey& k : alt_keys)
        if (c == static_cast<unsigned char>(k.plain) || c == static_cast<unsigned char>(k.shifted)) return k.code;
    switch (c) {
    case '\r':
        return alt_enter;
    case '\t':
        return alt_tab;
    case '\b':
    case 0x7F:
        return alt_backspace;
    case 0x1B:
        return alt_esc;
    default:
        return std::nullopt;
    }
}

}  // namespace dos
