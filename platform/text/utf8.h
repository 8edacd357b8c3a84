// UTF-8: one character encoded, and the one decoder every front end and tool uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The bytes of the character a lead byte starts: 1 for ASCII, 2 to 4, or 0 for a byte that
// starts none (a continuation byte, C0 and C1 that could only start an overlong form, F5..FF).
constexpr std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The bits of the character that its lead byte holds.
constexpr char32_t utf8_lead_bits(unsigned char lead, std::size_t length) {
    return length <= 1 ? lead : lead & (0x7Fu >> length);
}

constexpr bool is_utf8_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether `code`, decoded from `length` bytes, is a character written as UTF-8 writes it: in its
// shortest form, not a surrogate (D800..DFFF), at most U+10FFFF.
constexpr bool utf8_well_formed(char32_t code, std::size_t length) {
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    return length >= 1 && length <= 4 && code >= least[length] && code <= 0x10FFFF &&
           !(code >= 0xD800 && code <= 0xDFFF);
}

// One character decoded from UTF-8, `length` bytes long. A malformed sequence (a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short) gives `valid`
// false and a length of 1, so that a caller steps over one byte.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};

constexpr Utf8Char decode_utf8(std::string_view text, std::size_t pos = 0) {
    if (pos >= text.size()) return {};
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = utf8_length(lead);
    if (length == 0 || text.size() - pos < length) return {};
    char32_t code = utf8_lead_bits(lead, length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!is_utf8_continuation(b)) return {};
        code = code << 6 | (b & 0x3F);
    }
    if (!utf8_well_formed(code, length)) return {};
    return {code, length, true};
}

inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline std::string utf8_of(char32_t c) {
    std::string s;
    append_utf8(s, c);
    return s;
}

}  // namespace text
