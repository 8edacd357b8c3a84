#include "platform/web/browser_keys.h"

#include <optional>

#include "platform/keyboard.h"
#include "platform/text/cp437.h"

namespace web {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes extended(std::uint8_t scan_code) { return {0, scan_code}; }

// The scan codes of the extended keys, plain and with Ctrl. With Alt they are
// left to the browser (Alt+Left and Alt+Right move through its history).
struct ExtendedKey {
    std::string_view name;
    std::uint8_t plain, with_ctrl;
};
constexpr ExtendedKey extended_keys[] = {
    {"ArrowUp", dos::scan::up, 0x8D},       {"ArrowDown", dos::scan::down, 0x91}, {"ArrowLeft", dos::scan::left, 0x73},
    {"ArrowRight", dos::scan::right, 0x74}, {"PageUp", dos::scan::pgup, 0x84},    {"PageDown", dos::scan::pgdn, 0x76},
    {"Home", dos::scan::home, 0x77},        {"End", dos::scan::end, 0x75},        {"Insert", dos::scan::ins, 0x92},
    {"Delete", dos::scan::del, 0x93},
};

// F1..F10: plain 3B..44, Shift 54..5D, Ctrl 5E..67, Alt 68..71.
std::optional<std::uint8_t> function_key(std::string_view key, unsigned modifiers) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 10 || (key.size() == 3 && key[1] == '0')) return std::nullopt;
    std::uint8_t base = dos::scan::f1;
    if (modifiers & alt)
        base = 0x68;
    else if (modifiers & ctrl)
        base = 0x5E;
    else if (modifiers & shift)
        base = 0x54;
    return static_cast<std::uint8_t>(base + n - 1);
}

// With Alt, a letter key or a key of the digit row (1..9, 0: 78..81) gives its scan code.
std::optional<std::uint8_t> alt_scan(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return dos::scan::letters[code[3] - 'A'];
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<std::uint8_t>(code[5] == '0' ? 0x81 : 0x78 + (code[5] - '1'));
    return std::nullopt;
}

// The one character `key` stands for, or nothing when it is a key name or several characters.
std::optional<char32_t> single_character(std::string_view key) {
    if (key.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(key[0]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || key.size() != length) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(key[i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (b & 0x3F);
    }
    return c;
}

}  // namespace

Bytes pc_key_bytes(std::string_view key, std::string_view code, unsigned modifiers) {
    if (modifiers & meta) return {};
    const bool with_ctrl = modifiers & ctrl, with_alt = modifiers & alt;
    for (const ExtendedKey& k : extended_keys) {
        if (key != k.name) continue;
        if (with_alt) return {};
        return extended(with_ctrl ? k.with_ctrl : k.plain);
    }
    if (const auto f = function_key(key, modifiers)) return extended(*f);
    if (with_alt && (key == "Escape" || key == "Enter" || key == "Backspace" || key == "Tab")) return {};
    if (key == "Escape") return {0x1B};
    if (key == "Enter") return {0x0D};
    if (key == "Backspace") return {0x08};
    if (key == "Tab") return (modifiers & shift) ? extended(0x0F) : Bytes{0x09};

    const auto typed = single_character(key);
    if (!typed) return {};
    // Ctrl and Alt together are AltGr on many layouts: the character typed.
    if (with_alt && !with_ctrl) {
        if (const auto scan = alt_scan(code)) return extended(*scan);
        return {};
    }
    if (with_ctrl && !with_alt) return {};  // the browser's own shortcuts
    if (*typed >= 0x20 && *typed < 0x7F) return {static_cast<std::uint8_t>(*typed)};
    if (const auto byte = text::cp437_from_typed(*typed)) return {*byte};
    return {};
}

}  // namespace web
