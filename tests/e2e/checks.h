// Checks shared by the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pty_terminal.h"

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
