/*
 * Checks a CP437 table and its reverse lookup from several sides. Printable bytes must equal their
 * ASCII codes and high bytes must equal what iconv gives, while the control range is held against
 * a short list of known glyphs. Further tests require that each glyph can be drawn in one terminal
 * cell, and that characters of the high half lead back to their bytes.
 */
#include "platform/text/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace {

using text::cp437_from_typed;
using text::cp437_glyph;
using text::cp437_unicode;

// The C library's own CP437 converter, for the bytes it maps to characters.
char32_t iconv_cp437(unsigned char byte) {
    // Naming the byte order keeps a byte order mark out of the output, so four bytes hold exactly
    // the one character.
    iconv_t cd = iconv_open("UTF-32LE", "IBM437");
    // No high byte stands for U+0000, so returning 0 on failure makes the comparison fail instead
    // of passing unnoticed.
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 1, ol = 4;
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return 0;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(Cp437, PrintableAndHighBytesMatchTheCLibrary) {
    for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(cp437_unicode[b], static_cast<char32_t>(b));
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_EQ(cp437_unicode[b], iconv_cp437(static_cast<unsigned char>(b))) << "byte " << b;
}

TEST(Cp437, ControlRangeShowsItsGlyphs) {
    const std::pair<int, char32_t> known[] = {
        {0x01, 0x263A}, {0x02, 0x263B}, {0x03, 0x2665}, {0x07, 0x2022}, {0x08, 0x25D8}, {0x0A, 0x25D9}, {0x0D, 0x266A},
        {0x10, 0x25BA}, {0x18, 0x2191}, {0x1A, 0x2192}, {0x1B, 0x2190}, {0x1F, 0x25BC}, {0x7F, 0x2302}};
    for (const auto& [byte, glyph] : known) EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(byte)), glyph);
    EXPECT_EQ(cp437_glyph(0x00), U' ');
    // The table itself holds U+00A0 for 0xFF, as iconv does; the glyph to draw is a plain space.
    EXPECT_EQ(cp437_glyph(0xFF), U' ');
}

TEST(Cp437, EveryGlyphIsOneCellWideAndNoControl) {
    // wcwidth depends on LC_CTYPE, and the default "C" locale does not give widths for these
    // characters.
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t g = cp437_glyph(static_cast<std::uint8_t>(b));
        EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << "byte " << b;
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(g)), 1) << "byte " << b;
        if (b != 0x00 && b != 0xFF) seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 254u);  // all distinct but the two blanks
}

TEST(Cp437, TypedCharactersComeBackAsTheirBytes) {
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_EQ(cp437_from_typed(cp437_unicode[b]), std::optional<std::uint8_t>(b)) << "byte " << b;
    // Bytes below 0x80 have no way back here, so a caller has to deal with ASCII before asking.
    for (int b = 0; b < 0x80; ++b) EXPECT_FALSE(cp437_from_typed(cp437_unicode[b]).has_value()) << "byte " << b;
    EXPECT_FALSE(cp437_from_typed(0x20AC).has_value());  // euro sign
}

}  // namespace
