#include "platform/term/terminfo.h"

#include <gtest/gtest.h>

namespace {

TEST(Terminfo, ReadsCapabilities) {
    const frontend::Terminfo ti("xterm-256color");
    ASSERT_TRUE(ti.ok());
    EXPECT_EQ(ti.number("colors"), 256);
    EXPECT_EQ(ti.format("cup", 4, 9), "\x1b[5;10H");
    EXPECT_EQ(ti.string("civis"), "\x1b[?25l");
    EXPECT_TRUE(ti.flag("am"));
    EXPECT_EQ(ti.string("no-such-capability"), "");
    EXPECT_FALSE(frontend::Terminfo("no-such-terminal").ok());
}

}  // namespace
