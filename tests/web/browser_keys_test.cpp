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
        unsigned modifiers;
        Bytes bytes;
    };
    const Case cases[] = {
        // The magazine's keys.
        {"ArrowUp", 0, {0, 0x48}},
        {"ArrowDown", 0, {0, 0x50}},
        {"ArrowLeft", 0, {0, 0x4B}},
        {"ArrowRight", 0, {0, 0x4D}},
        {"PageUp", 0, {0, 0x49}},
        {"PageDown", 0, {0, 0x51}},
        {"Home", 0, {0, 0x47}},
        {"End", 0, {0, 0x4F}},
        {"ArrowUp", shift, {0, 0x48}},
        {"Enter", 0, {0x0D}},
        {"Escape", 0, {0x1B}},
        {"Backspace", 0, {0x08}},
        {"y", 0, {'y'}},
        {"Y", shift, {'Y'}},
        {"+", 0, {'+'}},
        {"-", 0, {'-'}},
        {" ", 0, {' '}},
        // Characters of code page 437 beyond ASCII, AltGr's among them.
        {"é", 0, {0x82}},
        {"£", shift, {0x9C}},
        {"½", 0, {0xAB}},
        {"@", ctrl | alt, {'@'}},
        // The browser's: zoom, reload, find, history, focus, full screen, menus.
        {"=", ctrl, {}},
        {"-", ctrl, {}},
        {"r", ctrl, {}},
        {"f", ctrl, {}},
        {"c", meta, {}},
        {"ArrowLeft", alt, {}},
        {"ArrowRight", alt, {}},
        {"ArrowLeft", ctrl, {}},
        {"PageDown", ctrl, {}},
        {"Enter", alt, {}},
        {"Escape", alt, {}},
        {"d", alt, {}},
        {"x", alt | shift, {}},
        {"1", alt, {}},
        {"ƒ", alt, {}},  // Option+F on a Mac
        {"F1", 0, {}},
        {"F5", 0, {}},
        {"F11", 0, {}},
        {"F12", ctrl | shift, {}},
        {"Tab", 0, {}},
        {"Tab", shift, {}},
        {"Delete", 0, {}},
        {"Insert", 0, {}},
        {"ArrowUp", ctrl | alt, {}},  // AltGr types characters only
        // No PC key at all.
        {"Shift", shift, {}},
        {"Dead", 0, {}},
        {"€", ctrl | alt, {}},  // not in code page 437
        {"←", 0, {}},           // a glyph of the control range must not type Esc
        {"ab", 0, {}},
        {"", 0, {}},
        {"\xE9", 0, {}},          // broken UTF-8
        {"\xC1\xA1", 0, {}},      // "a" in an overlong form
        {"\xE0\x83\xA9", 0, {}},  // "é" in an overlong form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.modifiers));
        EXPECT_EQ(web::pc_key_bytes(c.key, c.modifiers), c.bytes);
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
