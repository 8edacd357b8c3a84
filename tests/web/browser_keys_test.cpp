// Browser key events as PC key bytes, and the queue that holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/browser_keys.h"
#include "platform/web/key_queue.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using web::alt;
using web::ctrl;
using web::meta;
using web::shift;

TEST(BrowserKeys, EventsGiveThePcKeyBytes) {
    struct Case {
        const char* key;
        const char* code;
        unsigned modifiers;
        Bytes bytes;
    };
    const Case cases[] = {
        // The magazine's keys.
        {"ArrowUp", "ArrowUp", 0, {0, 0x48}},
        {"ArrowDown", "ArrowDown", 0, {0, 0x50}},
        {"ArrowLeft", "ArrowLeft", 0, {0, 0x4B}},
        {"ArrowRight", "ArrowRight", 0, {0, 0x4D}},
        {"PageUp", "PageUp", 0, {0, 0x49}},
        {"PageDown", "PageDown", 0, {0, 0x51}},
        {"Enter", "Enter", 0, {0x0D}},
        {"Enter", "NumpadEnter", 0, {0x0D}},
        {"Escape", "Escape", 0, {0x1B}},
        {"y", "KeyY", 0, {'y'}},
        {"Y", "KeyY", shift, {'Y'}},
        {"+", "NumpadAdd", 0, {'+'}},
        {"-", "Minus", 0, {'-'}},
        {" ", "Space", 0, {' '}},
        // Other extended keys, and the ones Ctrl changes.
        {"Home", "Home", 0, {0, 0x47}},
        {"End", "End", 0, {0, 0x4F}},
        {"Delete", "Delete", 0, {0, 0x53}},
        {"ArrowLeft", "ArrowLeft", ctrl, {0, 0x73}},
        {"ArrowRight", "ArrowRight", ctrl, {0, 0x74}},
        {"PageDown", "PageDown", ctrl, {0, 0x76}},
        {"ArrowUp", "ArrowUp", shift, {0, 0x48}},
        {"F1", "F1", 0, {0, 0x3B}},
        {"F10", "F10", 0, {0, 0x44}},
        {"F1", "F1", shift, {0, 0x54}},
        {"F2", "F2", ctrl, {0, 0x5F}},
        {"F10", "F10", alt, {0, 0x71}},
        {"Tab", "Tab", 0, {0x09}},
        {"Tab", "Tab", shift, {0, 0x0F}},
        {"Backspace", "Backspace", 0, {0x08}},
        // Alt and a letter or digit: 0 and the key's scan code, whatever the layout prints on it.
        {"x", "KeyX", alt, {0, 0x2D}},
        {"q", "KeyA", alt, {0, 0x1E}},
        {"X", "KeyX", alt | shift, {0, 0x2D}},
        {"ƒ", "KeyF", alt, {0, 0x21}},  // Option+F on a Mac
        {"1", "Digit1", alt, {0, 0x78}},
        {"0", "Digit0", alt, {0, 0x81}},
        // Characters of code page 437 beyond ASCII.
        {"é", "KeyE", 0, {0x82}},
        {"£", "Digit3", shift, {0x9C}},
        {"½", "Digit5", 0, {0xAB}},
        {"@", "KeyQ", ctrl | alt, {'@'}},  // AltGr
        // Left to the browser, or no PC key at all.
        {"r", "KeyR", ctrl, {}},
        {"c", "KeyC", meta, {}},
        {"ArrowLeft", "ArrowLeft", alt, {}},
        {"Escape", "Escape", alt, {}},
        {"–", "Minus", alt, {}},
        {"F11", "F11", 0, {}},
        {"F12", "F12", 0, {}},
        {"F0", "F0", 0, {}},
        {"F01", "F01", 0, {}},
        {"Shift", "ShiftLeft", shift, {}},
        {"Dead", "BracketLeft", 0, {}},
        {"€", "KeyE", ctrl | alt, {}},  // not in code page 437
        {"←", "", 0, {}},               // a glyph of the control range must not type Esc
        {"ab", "", 0, {}},
        {"", "", 0, {}},
        {"\xE9", "", 0, {}},  // broken UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.code + " " + std::to_string(c.modifiers));
        EXPECT_EQ(web::pc_key_bytes(c.key, c.code, c.modifiers), c.bytes);
    }
}

TEST(KeyQueue, KeepsEachKeyWholeAndDropsWhatDoesNotFit) {
    web::KeyQueue queue;
    EXPECT_FALSE(queue.add({}));
    EXPECT_TRUE(queue.empty());
    ASSERT_TRUE(queue.add({0, 0x4D}));
    ASSERT_TRUE(queue.add({'x'}));
    EXPECT_EQ(queue.take_one(), (Bytes{0, 0x4D}));  // an extended key is one key
    EXPECT_EQ(queue.take_one(), (Bytes{'x'}));
    EXPECT_EQ(queue.take_one(), Bytes{});

    for (std::size_t i = 0; i < web::KeyQueue::capacity; ++i) ASSERT_TRUE(queue.add({static_cast<std::uint8_t>(i)}));
    EXPECT_FALSE(queue.add({'z'}));
    const Bytes all = queue.take_all();
    ASSERT_EQ(all.size(), web::KeyQueue::capacity);
    EXPECT_EQ(all.front(), 0);
    EXPECT_EQ(all.back(), web::KeyQueue::capacity - 1);
    EXPECT_TRUE(queue.empty());
}

}  // namespace
