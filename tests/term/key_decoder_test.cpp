/*
 * Turns bytes as terminals send them into the bytes a DOS program reads from the keyboard, and
 * compares the two. A character is one byte; a key without one is a 0 followed by its scan code.
 * The tables go through one parameterised test over decode_keys, which treats the end of its input
 * as the end of waiting. The later tests feed a KeyDecoder byte by byte and call expire themselves
 * in place of a timer. Random input at the end checks rules that hold for any bytes.
 */
#include "platform/term/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using frontend::decode_keys;

// The two bytes of an extended key: ext(0x48) is 0, 0x48, the Up key.
Bytes ext(std::uint8_t scan) { return {0, scan}; }

// The input is a string with a length, so it can hold a NUL, but only if built with a count as in
// "ctrl_at"; a bare literal would end there.
struct Case {
    const char* name;
    std::string input;
    Bytes keys;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside Case. Failures then
// show the case's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Decodes : public ::testing::TestWithParam<Case> {};

// The whole output is compared, so an extra byte fails a case just as a missing one does.
TEST_P(Decodes, ToDosKeyBytes) {
    const Case& c = GetParam();
    EXPECT_EQ(decode_keys(c.input), c.keys);
}

const Case plain_keys[] = {
    {"letter", "a", {'a'}},
    {"capital", "M", {'M'}},
    {"enter", "\r", {0x0D}},
    {"tab", "\t", {0x09}},
    {"backspace_del", "\x7f", {0x08}},
    {"backspace_ctrl_h", "\b", {0x08}},
    {"ctrl_a", "\x01", {0x01}},
    {"ctrl_z", "\x1a", {0x1A}},
    {"ctrl_backslash", "\x1c", {0x1C}},
    {"ctrl_at", std::string("\0", 1), ext(0x03)},
    {"several", "ab\r", {'a', 'b', 0x0D}},
    {"lone_esc", "\x1b", {0x1B}},
    {"two_escs", "\x1b\x1b", {0x1B, 0x1B}},
    {"esc_then_arrow", "\x1b\x1b[A", {0x1B, 0, 0x48}},
};
// The case names become parts of the test names, so within a table they must be unique and made of
// letters, digits and underscores. In this table a NUL gives 0, 3, since a bare 0 would announce a
// scan code. Of two Escs before "[A" the first is a key by itself and the second starts the arrow.
INSTANTIATE_TEST_SUITE_P(Plain, Decodes, ::testing::ValuesIn(plain_keys),
                         [](const auto& test) { return std::string(test.param.name); });

const Case extended_keys[] = {
    {"up_csi", "\x1b[A", ext(0x48)},       {"up_ss3", "\x1bOA", ext(0x48)},
    {"down_csi", "\x1b[B", ext(0x50)},     {"down_ss3", "\x1bOB", ext(0x50)},
    {"right_csi", "\x1b[C", ext(0x4D)},    {"right_ss3", "\x1bOC", ext(0x4D)},
    {"left_csi", "\x1b[D", ext(0x4B)},     {"left_ss3", "\x1bOD", ext(0x4B)},
    {"home_csi", "\x1b[H", ext(0x47)},     {"home_ss3", "\x1bOH", ext(0x47)},
    {"home_tilde1", "\x1b[1~", ext(0x47)}, {"home_tilde7", "\x1b[7~", ext(0x47)},
    {"end_csi", "\x1b[F", ext(0x4F)},      {"end_ss3", "\x1bOF", ext(0x4F)},
    {"end_tilde4", "\x1b[4~", ext(0x4F)},  {"end_tilde8", "\x1b[8~", ext(0x4F)},
    {"ins", "\x1b[2~", ext(0x52)},         {"del", "\x1b[3~", ext(0x53)},
    {"pgup", "\x1b[5~", ext(0x49)},        {"pgdn", "\x1b[6~", ext(0x51)},
    {"f1_ss3", "\x1bOP", ext(0x3B)},       {"f1_tilde", "\x1b[11~", ext(0x3B)},
    {"f1_linux", "\x1b[[A", ext(0x3B)},    {"f4_ss3", "\x1bOS", ext(0x3E)},
    {"f5_tilde", "\x1b[15~", ext(0x3F)},   {"f5_linux", "\x1b[[E", ext(0x3F)},
    {"f6_tilde", "\x1b[17~", ext(0x40)},   {"f10_tilde", "\x1b[21~", ext(0x44)},
    {"f11", "\x1b[23~", ext(0x85)},        {"f12", "\x1b[24~", ext(0x86)},
    {"shift_tab", "\x1b[Z", ext(0x0F)},    {"shift_pgdn_as_pgdn", "\x1b[6;2~", ext(0x51)},
    {"keypad_enter", "\x1bOM", {0x0D}},    {"keypad_digit", "\x1bOp", {'0'}},
    {"keypad_plus", "\x1bOk", {'+'}},      {"two_keys_in_one_read", "\x1b[B\x1bOB", {0, 0x50, 0, 0x50}},
};
// Terminals differ in what they send, so Home has four forms here and F1 three. The numbers before
// the tilde have gaps: F5 is 15 but F6 is 17, F10 is 21 but F11 is 23. Scan codes jump too, from
// 0x44 for F10 to 0x85 for F11, so neither follows from the key's number by one sum.
INSTANTIATE_TEST_SUITE_P(Extended, Decodes, ::testing::ValuesIn(extended_keys),
                         [](const auto& test) { return std::string(test.param.name); });

// Shift, Ctrl and Alt with a key give what a PC gives: xterm's modifier
// parameter (2 Shift, 3 Alt, 5 Ctrl, 9 Meta), rxvt's own forms, Esc before
// a key for Alt. Shift with a cursor key is the key itself.
const Case modified_keys[] = {
    {"ctrl_left", "\x1b[1;5D", ext(0x73)},
    {"ctrl_right", "\x1b[1;5C", ext(0x74)},
    {"ctrl_up", "\x1b[1;5A", ext(0x8D)},
    {"ctrl_down", "\x1b[1;5B", ext(0x91)},
    {"ctrl_home", "\x1b[1;5H", ext(0x77)},
    {"ctrl_end", "\x1b[1;5F", ext(0x75)},
    {"ctrl_pgup", "\x1b[5;5~", ext(0x84)},
    {"ctrl_pgdn", "\x1b[6;5~", ext(0x76)},
    {"alt_up", "\x1b[1;3A", ext(0x98)},
    {"alt_left", "\x1b[1;3D", ext(0x9B)},
    {"meta_right", "\x1b[1;9C", ext(0x9D)},
    {"ctrl_alt_right_is_alt", "\x1b[1;7C", ext(0x9D)},
    {"shift_up_is_up", "\x1b[1;2A", ext(0x48)},
    {"shift_f1", "\x1b[1;2P", ext(0x54)},
    {"ctrl_f1", "\x1b[1;5P", ext(0x5E)},
    {"alt_f10", "\x1b[21;3~", ext(0x71)},
    {"shift_f12", "\x1b[24;2~", ext(0x88)},
    {"ctrl_right_ss3", "\x1bO5C", ext(0x74)},
    {"rxvt_ctrl_up", "\x1bOa", ext(0x8D)},
    {"rxvt_ctrl_left", "\x1bOd", ext(0x73)},
    {"rxvt_shift_right", "\x1b[c", ext(0x4D)},
    {"rxvt_ctrl_pgdn", "\x1b[6^", ext(0x76)},
    {"rxvt_shift_del", "\x1b[3$", ext(0x53)},
    {"alt_x", "\x1bx", ext(0x2D)},
    {"alt_capital_x", "\x1bX", ext(0x2D)},
    {"alt_q", "\x1bq", ext(0x10)},
    {"alt_m", "\x1bm", ext(0x32)},
    {"alt_1",
     "\x1b"
     "1",
     ext(0x78)},
    {"alt_minus", "\x1b-", ext(0x82)},
    {"alt_enter", "\x1b\r", ext(0x1C)},
    {"alt_backspace", "\x1b\x7f", ext(0x0E)},
    {"alt_space_is_space", "\x1b ", {' '}},
    {"ctrl_alt_a", "\x1b\x01", ext(0x1E)},
    {"alt_arrow_as_esc_arrow", "\x1b\x1b[A", {0x1B, 0, 0x48}},
    // Esc and a key that starts a sequence, with nothing after it: Alt with that key.
    {"alt_o_alone", "\x1bO", ext(0x18)},
    {"alt_open_bracket_alone", "\x1b[", ext(0x1A)},
    {"alt_p_alone", "\x1bP", ext(0x19)},
};
// The modifier parameter is 1 plus a sum of bits, Shift 1, Alt 2, Ctrl 4 and Meta 8: 7 is Alt with
// Ctrl, and Alt wins. The input of "alt_1" is in two literals because a hex escape takes in every
// hex digit after it, so a 1 written directly behind would become part of it.
INSTANTIATE_TEST_SUITE_P(Modified, Decodes, ::testing::ValuesIn(modified_keys),
                         [](const auto& test) { return std::string(test.param.name); });

// The mouse wheel as the cursor keys, three lines a notch, in both report
// forms; buttons, motion and sideways scrolling give nothing.
const Case mouse_reports[] = {
    {"sgr_wheel_up", "\x1b[<64;10;5Mz", {0, 0x48, 0, 0x48, 0, 0x48, 'z'}},
    {"sgr_wheel_down", "\x1b[<65;10;5Mz", {0, 0x50, 0, 0x50, 0, 0x50, 'z'}},
    {"sgr_wheel_with_ctrl", "\x1b[<80;1;1Mz", {0, 0x48, 0, 0x48, 0, 0x48, 'z'}},
    {"x10_wheel_down", "\x1b[Ma!!z", {0, 0x50, 0, 0x50, 0, 0x50, 'z'}},
    {"sgr_button", "\x1b[<0;10;5Mz", {'z'}},
    {"sgr_release", "\x1b[<0;10;5mz", {'z'}},
    {"sgr_wheel_release_form", "\x1b[<64;10;5mz", {'z'}},
    {"sgr_sideways", "\x1b[<66;10;5Mz", {'z'}},
    {"sgr_motion", "\x1b[<35;10;5Mz", {'z'}},
    {"x10_button", "\x1b[M !!z", {'z'}},
};
// Button 64 is the wheel turned up and 65 down; Ctrl adds 16, hence 80. The older form sends each
// number plus 32 as one byte, so "a", 97, is 65 and a blank is button 0. The "z" after each report
// shows that exactly the report was taken.
INSTANTIATE_TEST_SUITE_P(Mouse, Decodes, ::testing::ValuesIn(mouse_reports),
                         [](const auto& test) { return std::string(test.param.name); });

// Every unknown or foreign sequence goes whole: only the "z" after it is left.
const Case dropped[] = {
    {"unknown_tilde", "\x1b[99~z", {'z'}},
    {"unknown_final", "\x1b[1;2Xz", {'z'}},
    {"arrow_with_count", "\x1b[2Az", {'z'}},
    {"private_params", "\x1b[?1;2cz", {'z'}},
    {"intermediate", "\x1b[2 qz", {'z'}},
    {"overlong_params", "\x1b[11111111111111111111111111111111111~z", {'z'}},
    {"osc_bel", "\x1b]11;rgb:0000/0000/0000\az", {'z'}},
    {"osc_st", "\x1b]0;title\x1b\\z", {'z'}},
    {"dcs", "\x1bP1$r0m\x1b\\z", {'z'}},
    {"alt_with_no_pc_key", "\x1b\x1dz", {'z'}},
    {"unknown_ss3", "\x1bOZz", {'z'}},
    {"unknown_linux", "\x1b[[Zz", {'z'}},
    {"focus_in", "\x1b[Iz", {'z'}},
    {"keypad_five", "\x1b[Ez", {'z'}},
    {"partial_at_the_end", "\x1b[1;", {}},
    {"partial_ss3_at_the_end", "\x1bO1;", {}},
};
// Stopping too early would leave digits or letters as typed keys, and stopping too late would
// swallow the "z". A single parameter before an arrow's letter is no modifier, so "[2A" is
// dropped. A sequence cut off by the end of input gives nothing.
INSTANTIATE_TEST_SUITE_P(Dropped, Decodes, ::testing::ValuesIn(dropped),
                         [](const auto& test) { return std::string(test.param.name); });

// UTF-8 input comes out as code page 437, where beta and sharp s share 0xE1. The smiley and the
// left arrow have glyphs there at 0x01 and 0x1B, but those bytes would act as Ctrl+A and Esc, so
// both give 0x1A.
const Case typed_characters[] = {
    {"e_acute", "\xc3\xa9", {0x82}},
    {"u_umlaut", "\xc3\xbc", {0x81}},
    {"light_shade", "\xe2\x96\x91", {0xB0}},
    {"pound", "\xc2\xa3", {0x9C}},
    {"nbsp", "\xc2\xa0", {0xFF}},
    {"beta_as_sharp_s", "\xce\xb2", {0xE1}},
    // Without a byte of its own a character is still a key, one that no screen acts on.
    {"euro_has_no_byte", "\xe2\x82\xac", {0x1A}},
    {"smiley_is_no_control", "\xe2\x98\xba", {0x1A}},
    {"left_arrow_is_no_esc", "\xe2\x86\x90", {0x1A}},
    {"emoji", "\xf0\x9f\x98\x80", {0x1A}},
    {"alt_e_acute", "\x1b\xc3\xa9", {0x1A}},
    {"truncated_then_ascii", "\xc3z", {'z'}},
    {"stray_continuation", "\x80z", {'z'}},
    {"invalid_lead", "\xffz", {'z'}},
    {"overlong_nul", "\xc0\x80z", {'z'}},
    {"overlong_three", "\xe0\x80\xafz", {'z'}},
    {"surrogate", "\xed\xa0\x80z", {'z'}},
};
// Malformed UTF-8 is dropped without taking the next good byte along: 0xC3 needs a continuation,
// "z" is none, and "z" stays a key. The overlong C0 80 must not come out as a 0, which would make
// the "z" look like a scan code.
INSTANTIATE_TEST_SUITE_P(Typed, Decodes, ::testing::ValuesIn(typed_characters),
                         [](const auto& test) { return std::string(test.param.name); });

// An Esc may be a key or the start of a sequence, so feed holds it back and pending reports it.
// Only expire settles that it was the key.
TEST(KeyDecoder, HoldsAnEscUntilTheDelayPasses) {
    frontend::KeyDecoder decoder;
    Bytes out;
    decoder.feed(0x1B, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoder.pending());
    decoder.expire(out);
    EXPECT_EQ(out, Bytes{0x1B});
    EXPECT_FALSE(decoder.pending());
}

// Unlike a lone Esc, an unfinished sequence is thrown away on expiry, Esc included.
TEST(KeyDecoder, APartialSequenceThatExpiresLeavesNoTrace) {
    frontend::KeyDecoder decoder;
    Bytes out;
    for (char c : std::string("\x1b[1;5")) decoder.feed(static_cast<std::uint8_t>(c), out);
    EXPECT_TRUE(decoder.pending());
    decoder.expire(out);
    EXPECT_TRUE(out.empty());
    // Had the old bytes stayed, this letter would complete Ctrl+Up and give 0, 0x8D.
    decoder.feed('A', out);  // after the delay a letter is a letter
    EXPECT_EQ(out, Bytes{'A'});
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsIsOneKey) {
    frontend::KeyDecoder decoder;
    Bytes out;
    decoder.feed(0x1B, out);
    decoder.feed('[', out);
    // "Esc [" could still be Alt with a bracket, so it too waits for either another byte or
    // expire.
    EXPECT_TRUE(out.empty());
    decoder.feed('6', out);
    decoder.feed('~', out);
    EXPECT_EQ(out, ext(0x51));
    // The final byte completes the key at once; no expire is needed.
    EXPECT_FALSE(decoder.pending());
}

// Whatever arrives, the program never sees a 0 without a scan code that a
// PC's keyboard gives after it, nor an Esc that the input did not hold as a
// lone Esc.
TEST(KeyDecoder, RandomInputGivesOnlyWholeKeys) {
    std::set<int> scan_codes = {0x01, 0x03};                  // Alt+Esc, Ctrl+@
    for (int c = 0x0E; c <= 0x35; ++c) scan_codes.insert(c);  // Alt with the main block, Shift+Tab
    for (int c = 0x3B; c <= 0x53; ++c) scan_codes.insert(c);  // F1..F10, the cursor block
    for (int c = 0x54; c <= 0xA5; ++c) scan_codes.insert(c);  // with Shift, Ctrl, Alt; F11, F12
    // A fixed seed and plain remainders, rather than a library distribution, give the same inputs
    // on every platform, so a round number in a failure can be run again.
    std::mt19937 random(12345);
    // Bytes that start, fill and end sequences, some plain keys, pieces of UTF-8 and a NUL, 36 in
    // all. With so few to draw from, random strings often form whole or broken sequences.
    const std::string alphabet =
        std::string("\x1b[O;~0123456789ABCDPQSMZa<?\x07\\]\xc3\xa9\x80 \r", 35) + std::string(1, '\0');
    for (int round = 0; round < 2000; ++round) {
        std::string input;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) input += alphabet[random() % alphabet.size()];
        const Bytes keys = decode_keys(input);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != 0) continue;
            // ASSERT leaves the test here, before the next line could read past the end.
            ASSERT_LT(i + 1, keys.size()) << "a 0 at the end for input #" << round;
            EXPECT_TRUE(scan_codes.count(keys[i + 1])) << "scan code " << int(keys[i + 1]);
            // Steps over the scan code, so that it is not examined as a key of its own.
            ++i;
        }
        // The count includes scan codes, and 0x1B is also a valid one, so the check is made only
        // for input without an Esc, where neither kind may appear.
        if (input.find('\x1b') == std::string::npos) {
            EXPECT_EQ(std::count(keys.begin(), keys.end(), 0x1B), 0);
        }
    }
}

}  // namespace
