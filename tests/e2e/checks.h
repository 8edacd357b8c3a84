// Checks shared by the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/scripted/pty_terminal.h"

namespace e2e {

// The colour as shown is within `tolerance` of 0xRRGGBB on every channel.
inline ::testing::AssertionResult shows_near(const Colour& c, std::uint32_t rgb, int tolerance = 12) {
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    if (!c.is_default && std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
        std::abs(c.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "shown as %02x%02x%02x%s (index %d), wanted %06x", c.r, c.g, c.b,
                  c.is_default ? " default" : "", c.index, rgb);
    return ::testing::AssertionFailure() << text;
}

// Colours 0..15 as xterm shows them by default, as most terminals with 8 or
// 16 colours show much the same.
inline constexpr std::uint32_t common_palette[16] = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
inline constexpr std::uint32_t cga_palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// WCAG's contrast ratio: 1 for none, 21 for black on white.
inline double contrast(std::uint32_t a, std::uint32_t b) {
    const auto luminance = [](std::uint32_t rgb) {
        double sum = 0;
        const double weight[3] = {0.2126, 0.7152, 0.0722};
        for (int k = 0; k < 3; ++k) {
            const double c = (rgb >> (16 - 8 * k) & 0xFF) / 255.0;
            sum += weight[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The user's terminal is as it was before the program: tty modes, the main
// screen with the shell's text on it, a visible cursor.
inline void expect_restored(PtyTerminal& t) {
    const termios now = t.tty_modes(), before = t.modes_before();
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_cflag, before.c_cflag);
    for (int i : {VMIN, VTIME, VINTR, VQUIT, VERASE, VKILL, VEOF})
        EXPECT_EQ(now.c_cc[i], before.c_cc[i]) << "c_cc[" << i << "]";
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_NE(t.screen_text().find("user@host:~$ ./VESK1"), std::string::npos) << t.screen_text();
}

}  // namespace e2e
