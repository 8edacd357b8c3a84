#include "platform/term/program_end.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Text from the environment never reaches the terminal as a control.
TEST(ProgramEnd, MessagesShowControlCharactersEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"xterm-256color", "xterm-256color"},
        {"evil\x1b]0;pwned\a", "evil\\e]0;pwned\\a"},
        {"a\x9b"
         "31m",
         "a\\x9b31m"},  // an 8-bit CSI
        {"a\xc2\x9b"
         "31m",
         "a\\xc2\\x9b31m"},  // the same in UTF-8
        {"tab\there", "tab\\x09here"},
        {"line\r\nfeed", "line\\x0d\\x0afeed"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x96\x91", "caf\xc3\xa9 \xe2\x96\x91"},  // printable UTF-8 as it is
        {"cut \xe2\x96", "cut \\xe2\\x96"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(frontend::printable(text), shown) << shown;
}

}  // namespace
