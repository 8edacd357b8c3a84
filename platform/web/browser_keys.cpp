#include "platform/web/browser_keys.h"

#include <optional>

#include "platform/keyboard.h"
#include "platform/text/cp437.h"

namespace web {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes extended(std::uint8_t scan_code) { return {0, scan_code}; }

// The extended keys the magazine reads, and their scan codes.
struct ExtendedKey {
    std::string_view name;
    std::uint8_t scan_code;
};
constexpr ExtendedKey extended_keys[] = {
    {"ArrowUp", dos::scan::up},       {"ArrowDown", dos::scan::down}, {"ArrowLeft", dos::scan::left},
    {"ArrowRight", dos::scan::right}, {"PageUp", dos::scan::pgup},    {"PageDown", dos::scan::pgdn},
    {"Home", dos::scan::home},        {"End", dos::scan::end},
};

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

Bytes pc_key_bytes(std::string_view key, unsigned modifiers) {
    // Ctrl and Alt together are AltGr on many layouts: the character typed. Any
    // other Ctrl, Alt or Meta combination is the browser's.
    const bool altgr = (modifiers & ctrl) && (modifiers & alt);
    if ((modifiers & meta) || ((modifiers & (ctrl | alt)) && !altgr)) return {};
    if (!altgr) {
        for (const ExtendedKey& k : extended_keys)
            if (key == k.name) return extended(k.scan_code);
        if (key == "Escape") return {0x1B};
        if (key == "Enter") return {0x0D};
        if (key == "Backspace") return {0x08};
    }
    const auto typed = single_character(key);
    if (!typed) return {};
    if (*typed >= 0x20 && *typed < 0x7F) return {static_cast<std::uint8_t>(*typed)};
    if (const auto byte = text::cp437_from_typed(*typed)) return {*byte};
    return {};
}

}  // namespace web
