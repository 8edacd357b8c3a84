// The keyboard buffers of the stand-in PC keep a bounded number of keys.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/key_buffer.h"
#include "platform/vga.h"
#include "support/pc_fixture.h"

using namespace dos;

namespace {

class KeyboardTest : public PcTest {};

// A flood keeps the first keys in order and drops the rest, never half an
// extended key.
TEST_F(KeyboardTest, AFullBufferDropsWhatDoesNotFit) {
    const int capacity = static_cast<int>(key_buffer_capacity);
    for (int i = 0; i < capacity - 1; ++i) push_key(static_cast<std::uint8_t>('a' + i % 26));
    push_extended_key(scan::down);  // one byte of room: neither byte goes in
    EXPECT_EQ(key_bytes_waiting(), capacity - 1);
    push_key('!');  // the last byte of room
    for (int i = 0; i < 10000; ++i) push_key('x');
    push_extended_key(scan::up);
    EXPECT_EQ(key_bytes_waiting(), capacity);
    for (int i = 0; i < capacity - 1; ++i) ASSERT_EQ(getch(), 'a' + i % 26) << i;
    EXPECT_EQ(getch(), '!');
    EXPECT_EQ(key_bytes_waiting(), 0);
    // Once read, there is room again.
    push_extended_key(scan::pgdn);
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), scan::pgdn);
}

// The bytes a front end decodes: a 0 and its scan code go in as one key, so a
// nearly full buffer takes the plain key after it, not half of the pair.
TEST_F(KeyboardTest, DecodedBytesKeepExtendedKeysWhole) {
    const int capacity = static_cast<int>(key_buffer_capacity);
    for (int i = 0; i < capacity - 2; ++i) push_key('a');
    const std::uint8_t decoded[] = {'y', 0, scan::down, 'z'};
    push_keys(decoded);  // room for two bytes: 'y', then neither byte of Down, then 'z'
    EXPECT_EQ(key_bytes_waiting(), capacity);
    for (int i = 0; i < capacity - 2; ++i) ASSERT_EQ(getch(), 'a') << i;
    EXPECT_EQ(getch(), 'y');
    EXPECT_EQ(getch(), 'z');
    const std::uint8_t lone_zero[] = {'q', 0};  // a 0 at the end has no scan code to pair with
    push_keys(lone_zero);
    EXPECT_EQ(getch(), 'q');
    EXPECT_EQ(getch(), 0);
}

TEST_F(KeyboardTest, TheKeyboardBiosBufferIsBoundedToo) {
    const int capacity = static_cast<int>(key_buffer_capacity);
    for (int i = 0; i < capacity + 5000; ++i) push_keystroke(static_cast<std::uint16_t>(i));
    EXPECT_EQ(keystrokes_waiting(), capacity);
    for (int i = 0; i < capacity; ++i) ASSERT_EQ(kbd_read(), i);
    EXPECT_EQ(keystrokes_waiting(), 0);
}

}  // namespace
