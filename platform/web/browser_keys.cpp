#include "platform/web/browser_keys.h"

#include <optional>

#include "platform/pc_keys.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace web {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes extended(std::uint8_t scan_code) { return {0, scan_code}; }

// The extended keys the magazine reads.
struct ExtendedKey {
    std::string_view name;
    dos::PcKey key;
};
constexpr ExtendedKey extended_keys[] = {
    {"ArrowUp", dos::PcKey::up},       {"ArrowDown", dos::PcKey::down}, {"ArrowLeft", dos::PcKey::left},
    {"ArrowRight", dos::PcKey::right}, {"PageUp", dos::PcKey::pgup},    {"PageDown", dos::PcKey::pgdn},
    {"Home", dos::PcKey::home},        {"End", dos::PcKey::end},
};

// The one character `key` stands for, or nothing when it is a key name, several characters or not UTF-8.
std::optional<char32_t> single_character(std::string_view key) {
    const text::Utf8Char c = text::decode_utf8(key);
    if (!c.valid || c.length != key.size()) return std::nullopt;
    return c.code;
}

}  // namespace

Bytes pc_key_bytes(std::string_view key, unsigned modifiers) {
    // Ctrl and Alt together are AltGr on many layouts: the character typed. Any
    // other Ctrl, Alt or Meta combination is the browser's.
    const bool altgr = (modifiers & ctrl) && (modifiers & alt);
    if ((modifiers & meta) || ((modifiers & (ctrl | alt)) && !altgr)) return {};
    if (!altgr) {
        for (const ExtendedKey& k : extended_keys)
            if (key == k.name) return extended(dos::pc_scan_code(k.key, {(modifiers & shift) != 0, false, false}));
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
