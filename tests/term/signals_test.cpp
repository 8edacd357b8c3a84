#include "platform/term/signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

void someone_elses(int) {}

// The handlers before are put back at the end, except where someone else
// installed a handler meanwhile: that one stays.
TEST(SignalHandlers, PutBackOnlyWhereTheirOwnAreStillInstalled) {
    struct sigaction before_int {
    }, before_term{}, now{};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &before_int), 0);
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before_term), 0);
    {
        const frontend::SignalHandlers handlers;
        ASSERT_EQ(::sigaction(SIGINT, nullptr, &now), 0);
        EXPECT_NE(now.sa_handler, before_int.sa_handler);
        std::signal(SIGTERM, someone_elses);
    }
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, before_int.sa_handler);
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, someone_elses);
    ::sigaction(SIGTERM, &before_term, nullptr);
}

}  // namespace
