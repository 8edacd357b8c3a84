#include "platform/term/key_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/pipe.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

using support::Pipe;

// A key's bytes that arrive apart, as over a slow link: within the escape
// delay they are one key, past it the Esc is a key of its own.
TEST(KeyReader, BytesWithinTheEscapeDelayAreOneKey) {
    const struct {
        const char* name;
        std::vector<std::string> parts;
        std::chrono::milliseconds gap, delay;
        Bytes keys;
    } cases[] = {
        {"arrow split after Esc", {"\x1b", "[A"}, 40ms, 2000ms, {0, 0x48}},
        {"arrow split in three", {"\x1b", "[1;5", "C"}, 40ms, 2000ms, {0, 0x74}},
        {"mouse report split", {"\x1b[<65;", "3;4M"}, 40ms, 2000ms, {0, 0x50, 0, 0x50, 0, 0x50}},
        {"Alt+x split", {"\x1b", "x"}, 40ms, 2000ms, {0, 0x2D}},
        {"character split", {"\xc3", "\xa9"}, 40ms, 2000ms, {0x82}},
        {"Esc, then a bracket and a letter", {"\x1b", "[A"}, 300ms, 20ms, {0x1B, '[', 'A'}},
        {"Esc, then x", {"\x1b", "x"}, 300ms, 20ms, {0x1B, 'x'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pipe p;
        frontend::KeyReader reader(p.fds[0], -1, c.delay);
        std::thread writer([&] {
            for (const std::string& part : c.parts) {
                ASSERT_EQ(::write(p.fds[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
                std::this_thread::sleep_for(c.gap);
            }
        });
        Bytes got;
        while (got.size() < c.keys.size()) {
            Bytes keys;
            const auto event = reader.wait(keys, std::chrono::steady_clock::now() + 2s);
            if (event != frontend::KeyReader::Event::keys) break;
            got.insert(got.end(), keys.begin(), keys.end());
        }
        writer.join();
        EXPECT_EQ(got, c.keys);
    }
}

// ESCDELAY in milliseconds, as curses reads it; anything else keeps the default.
TEST(KeyReader, TheEscapeDelayFromTheEnvironment) {
    EXPECT_EQ(frontend::escape_delay(nullptr), frontend::default_escape_delay);
    EXPECT_EQ(frontend::escape_delay(""), frontend::default_escape_delay);
    EXPECT_EQ(frontend::escape_delay("25"), 25ms);
    EXPECT_EQ(frontend::escape_delay("0"), 0ms);
    EXPECT_EQ(frontend::escape_delay("1000"), 1000ms);
    EXPECT_EQ(frontend::escape_delay("99999999"), 10000ms);  // capped: a lone Esc still answers
    EXPECT_EQ(frontend::escape_delay("-5"), frontend::default_escape_delay);
    EXPECT_EQ(frontend::escape_delay("fast"), frontend::default_escape_delay);
    EXPECT_EQ(frontend::escape_delay("30ms"), frontend::default_escape_delay);
    EXPECT_GE(frontend::default_escape_delay, 100ms);
}

// A deadline with no key ends the wait.
TEST(KeyReader, ADeadlineWithNoKeyEndsTheWait) {
    Pipe p;
    frontend::KeyReader reader(p.fds[0], -1, 50ms);
    Bytes keys;
    EXPECT_EQ(reader.wait(keys, std::chrono::steady_clock::now() + 20ms), frontend::KeyReader::Event::deadline);
    EXPECT_TRUE(keys.empty());
    ::close(p.fds[1]);
    p.fds[1] = -1;
    EXPECT_EQ(reader.wait(keys), frontend::KeyReader::Event::failed);  // the terminal has gone
}

}  // namespace
