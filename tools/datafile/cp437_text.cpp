/*
 * Converts between Unicode characters and code page 437 bytes, and prepares source text for
 * messages. Lookups toward a byte go through byte_of, a sorted reverse of `cp437_unicode`:
 * cp437_glyph tells whether a glyph exists, while cp437_byte also refuses bytes the viewer acts on
 * and takes its advice from `replacements`. compose joins letters and marks through composed,
 * which checks its results with cp437_glyph. quoted_source escapes what a reader could not see,
 * and cp437_byte uses it to decide whether a character can be printed in its own refusal.
 */
#include "tools/datafile/cp437_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace datafile {
namespace {

using text::append_utf8;
using text::cp437_unicode;

// Characters that code page 437 lacks but that editors put in for you.
struct Replacement {
    char32_t code;
    const char* ascii;
};
constexpr std::array<Replacement, 27> replacements = {{
    {0x2018, "'"},  {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},   {0x2032, "'"},    {0x02BC, "'"},
    {0x00B4, "'"},  {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},  {0x201F, "\""},   {0x2033, "\""},
    {0x2010, "-"},  {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},   {0x2212, "-"},    {0x2014, "--"},
    {0x2015, "--"}, {0x2026, "..."}, {0x00A9, "(C)"}, {0x00AE, "(R)"}, {0x2122, "(TM)"}, {0x20AC, "EUR"},
    {0x00D7, "x"},  {0x2022, "*"},   {0x00A6, "|"},
}};

std::string quoted_ascii(const char* ascii) {
    // A quote between quotes would be hard to read, so it is spelled out.
    if (std::string(ascii) == "\"") return "a plain double quote (\")";
    std::string out = "\"";
    out.append(ascii).append("\"");
    return out;
}

// What the viewer does with the bytes it does not show as characters.
const char* viewer_action(int byte) {
    switch (byte) {
    case 0:
        return "ends the record";
    case 7:
        return "sounds the bell";
    case 8:
        return "moves the cursor back";
    case 10:
        return "starts a new row";
    case 13:
        return "moves the cursor to column 1";
    default:
        return nullptr;
    }
}

// The byte whose glyph `c` is, or 0: the table turned round, searched by halves.
int byte_of(char32_t c) {
    struct Entry {
        char32_t code;
        int byte;
    };
    // Built on the first call and shared by later ones. Byte 0 is left out, hence 255 entries with
    // byte b at b - 1 before the sort; that frees 0 to mean "not found".
    static const auto by_code = [] {
        std::array<Entry, 255> t{};
        for (int b = 1; b < 256; ++b) t[b - 1] = {cp437_unicode[b], b};
        std::sort(t.begin(), t.end(), [](const Entry& x, const Entry& y) { return x.code < y.code; });
        return t;
    }();
    const auto at =
        std::lower_bound(by_code.begin(), by_code.end(), c, [](const Entry& e, char32_t v) { return e.code < v; });
    // lower_bound gives the first code not below `c`, which may be a larger one or the end, so
    // both are checked.
    return at != by_code.end() && at->code == c ? at->byte : 0;
}

}  // namespace

std::string code_point_name(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

Cp437Byte cp437_byte(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return {std::nullopt, "control character " + code_point_name(c) + " cannot stand in an article; remove it"};
    if (c < 0x7F) return {static_cast<std::uint8_t>(c), {}};
    const int b = byte_of(c);
    const char* action = viewer_action(b);
    // Glyphs of low bytes pass when the viewer shows them: U+263A is byte 1 and is accepted, while
    // U+2022 is byte 7 and goes on to a refusal.
    if (b > 0 && !action) return {static_cast<std::uint8_t>(b), {}};
    // The character itself, unless it shows nothing on its own.
    const std::string glyph = text::utf8_of(c);
    // If quoted_source only adds the outer quotes, nothing had to be escaped and the glyph can be
    // printed. U+200B is named by its code alone.
    const std::string shown =
        quoted_source(glyph) == "\"" + glyph + "\"" ? glyph + " (" + code_point_name(c) + ")" : code_point_name(c);
    if (b > 0) {
        std::string refusal =
            shown + " is byte " + std::to_string(b) + " of code page 437, which the viewer does not show: it " + action;
        for (const auto& r : replacements)
            if (r.code == c) refusal += std::string("; use ") + quoted_ascii(r.ascii) + " instead";
        return {std::nullopt, refusal};
    }
    std::string refusal = shown + " is not in code page 437; ";
    for (const auto& r : replacements)
        if (r.code == c) return {std::nullopt, refusal + "use " + quoted_ascii(r.ascii) + " instead"};
    return {std::nullopt, refusal + "use an ASCII character or one that code page 437 has"};
}

std::optional<std::uint8_t> cp437_glyph(char32_t c) {
    // Unlike cp437_byte, this also accepts glyphs whose bytes the viewer acts on: U+2022 gives 7.
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    const int b = byte_of(c);
    if (b == 0) return std::nullopt;
    return static_cast<std::uint8_t>(b);
}

const char* ascii_replacement(char32_t c) {
    for (const auto& r : replacements)
        if (r.code == c) return r.ascii;
    return nullptr;
}

char32_t composed(char32_t base, char32_t mark) {
    // clang-format off
    struct Composition { char32_t base, mark, result; };
    // A `mark` of 0 denotes the singletons, so callers pass 0 first and only then try the next
    // character. An entry counts only if code page 437 has its result; otherwise the answer is 0
    // and the caller leaves the characters as they were.
    static constexpr Composition table[] = {
        {'A', 0x0300, 0x00C0}, {'A', 0x0308, 0x00C4}, {'A', 0x030A, 0x00C5},
        {'C', 0x0327, 0x00C7}, {'E', 0x0301, 0x00C9}, {'N', 0x0303, 0x00D1},
        {'O', 0x0308, 0x00D6}, {'U', 0x0308, 0x00DC},
        {'a', 0x0300, 0x00E0}, {'a', 0x0301, 0x00E1}, {'a', 0x0302, 0x00E2}, {'a', 0x0308, 0x00E4},
        {'a', 0x030A, 0x00E5}, {'c', 0x0327, 0x00E7}, {'e', 0x0300, 0x00E8}, {'e', 0x0301, 0x00E9},
        {'e', 0x0302, 0x00EA}, {'e', 0x0308, 0x00EB}, {'i', 0x0300, 0x00EC}, {'i', 0x0301, 0x00ED},
        {'i', 0x0302, 0x00EE}, {'i', 0x0308, 0x00EF}, {'n', 0x0303, 0x00F1}, {'o', 0x0300, 0x00F2},
        {'o', 0x0301, 0x00F3}, {'o', 0x0302, 0x00F4}, {'o', 0x0308, 0x00F6}, {'u', 0x0300, 0x00F9},
        {'u', 0x0301, 0x00FA}, {'u', 0x0302, 0x00FB}, {'u', 0x0308, 0x00FC}, {'y', 0x0308, 0x00FF},
        {0x2126, 0, 0x03A9}, {0x212B, 0, 0x00C5},  // OHM SIGN, ANGSTROM SIGN
    };
    // clang-format on
    for (const auto& t : table)
        if (t.base == base && t.mark == mark && t.result != 0 && cp437_glyph(t.result)) return t.result;
    return 0;
}

std::string compose(std::string_view utf8) {
    std::string out;
    // Enough for the whole result, as each composition is shorter than what it replaces: e +
    // U+0301 goes from 3 bytes to 2.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const text::Utf8Char ch = text::decode_utf8(utf8, at);
        if (!ch.valid) {
            out += utf8[at++];
            continue;
        }
        at += ch.length;
        if (const char32_t single = composed(ch.code, 0)) {
            append_utf8(out, single);
            continue;
        }
        if (at < utf8.size()) {
            const text::Utf8Char mark = text::decode_utf8(utf8, at);
            // One mark at most is joined to a letter, and the result is not tried again: in e +
            // U+0302 + U+0301 the first two give U+00EA and U+0301 is copied as it stands.
            if (const char32_t both = mark.valid ? composed(ch.code, mark.code) : 0) {
                append_utf8(out, both);
                at += mark.length;
                continue;
            }
        }
        out.append(utf8.substr(at - ch.length, ch.length));
    }
    return out;
}

namespace {

// Kept apart from invisible() because a mark is readable after a letter and needs an escape only
// without one.
bool combining_mark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Characters that show nothing, or change how what follows shows.
bool invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

}  // namespace

std::string quoted_source(std::string_view utf8) {
    std::string out = "\"";
    bool after_base = false;
    for (std::size_t at = 0; at < utf8.size();) {
        const text::Utf8Char ch = text::decode_utf8(utf8, at);
        char escape[16];
        if (!ch.valid) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(utf8[at]));
            out += escape;
            ++at;
            after_base = false;
            continue;
        }
        const char32_t c = ch.code;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80 && invisible(c)) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
            out += escape;
        } else if (invisible(c) || (combining_mark(c) && !after_base)) {
            std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.append(utf8.substr(at, ch.length));
        }
        after_base = !invisible(c) && c != ' ';
        at += ch.length;
    }
    return out + "\"";
}

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Without the cast a byte from 0x80 up is negative where char is signed and would index before
    // the table.
    for (const char b : bytes) append_utf8(out, cp437_unicode[static_cast<unsigned char>(b)]);
    return out;
}

}  // namespace datafile
