// The one UTF-8 decoder: every character in its shortest form, and nothing else.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8.h"

namespace {

TEST(Utf8, DecodesCharactersAndRefusesWhatIsNotUtf8) {
    struct Case {
        const char* bytes;
        bool valid;
        char32_t code;
        std::size_t length;  // taken from the start
    };
    // clang-format off
    const Case cases[] = {
        // The first and last character of each length, and around the surrogates.
        {"A",                    true,  U'A',      1},
        {"\x7F",                 true,  0x7F,      1},
        {"\xC2\x80",             true,  0x80,      2},
        {"\xDF\xBF",             true,  0x7FF,     2},
        {"\xE0\xA0\x80",         true,  0x800,     3},
        {"\xED\x9F\xBF",         true,  0xD7FF,    3},
        {"\xEE\x80\x80",         true,  0xE000,    3},
        {"\xEF\xBF\xBF",         true,  0xFFFF,    3},
        {"\xF0\x90\x80\x80",     true,  0x10000,   4},
        {"\xF4\x8F\xBF\xBF",     true,  0x10FFFF,  4},
        {"\xC3\xA9z",            true,  0xE9,      2},  // what follows is not taken
        // Overlong forms.
        {"\xC0\x80",             false, 0, 1},
        {"\xC1\xBF",             false, 0, 1},
        {"\xE0\x80\xAF",         false, 0, 1},
        {"\xE0\x9F\xBF",         false, 0, 1},
        {"\xF0\x80\x80\x80",     false, 0, 1},
        {"\xF0\x8F\xBF\xBF",     false, 0, 1},
        // Surrogates, and past U+10FFFF.
        {"\xED\xA0\x80",         false, 0, 1},
        {"\xED\xBF\xBF",         false, 0, 1},
        {"\xF4\x90\x80\x80",     false, 0, 1},
        {"\xF5\x80\x80\x80",     false, 0, 1},
        {"\xFF",                 false, 0, 1},
        // A continuation byte alone, a character cut short or broken off.
        {"\x80",                 false, 0, 1},
        {"\xBF",                 false, 0, 1},
        {"\xE2\x82",             false, 0, 1},
        {"\xF0\x9F\x98",         false, 0, 1},
        {"\xE2" "A\xAC",         false, 0, 1},
        {"\xC3\xC3\xA9",         false, 0, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string bytes = c.bytes;
        SCOPED_TRACE(testing::PrintToString(bytes));
        const text::Utf8Char got = text::decode_utf8(bytes);
        EXPECT_EQ(got.valid, c.valid);
        EXPECT_EQ(got.length, c.length);
        if (c.valid) {
            EXPECT_EQ(got.code, c.code);
        }
    }
}

TEST(Utf8, DecodesAtAPositionAndNothingPastTheEnd) {
    const std::string s = "a\xE2\x82\xAC";
    EXPECT_EQ(text::decode_utf8(s, 1).code, U'\u20AC');
    EXPECT_EQ(text::decode_utf8(s, 1).length, 3u);
    EXPECT_FALSE(text::decode_utf8(s, s.size()).valid);
    EXPECT_FALSE(text::decode_utf8(std::string_view(s).substr(0, 3), 1).valid);  // cut short by the view
}

TEST(Utf8, EncodingThenDecodingGivesTheCharacterBack) {
    for (const char32_t c : {U'\0', U'~', U'\u00E9', U'\u07FF', U'\u0800', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'}) {
        const std::string s = text::utf8_of(c);
        const text::Utf8Char got = text::decode_utf8(s);
        EXPECT_TRUE(got.valid) << static_cast<unsigned>(c);
        EXPECT_EQ(got.code, c);
        EXPECT_EQ(got.length, s.size());
    }
}

}  // namespace
