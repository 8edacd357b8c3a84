// The too-small-terminal message broken to the terminal's width, its last line always kept.
#include "platform/term/fitted_lines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Each case is expected line by line. A new paragraph starts a new line, runs of blanks count as
// one and blanks at either end vanish. A word wider than the width is cut: at width 4 "terminal"
// becomes "term" and "inal". When the lines outnumber the rows the first ones go, so seven lines
// in three rows leave the last three. Width 0 gives no lines.
TEST(FittedLines, BreakAtBlanksToTheWidthAndKeepTheLastLines) {
    // The longest paragraph has 44 characters, so a width of 79 leaves all three whole.
    const Lines message = {"VESK1 needs a terminal of 80x25;", "this terminal is 20x10.",
                           "Please enlarge it, or press Ctrl-C to leave."};
    // clang-format off
    const struct { const char* name; Lines paragraphs; int width, rows; Lines expected; } cases[] = {
        {"wide_enough", message, 79, 24, message},
        {"twenty_columns", message, 19, 9,
         {"VESK1 needs a", "terminal of 80x25;", "this terminal is", "20x10.", "Please enlarge it,",
          "or press Ctrl-C to", "leave."}},
        {"too_few_rows", message, 19, 3, {"Please enlarge it,", "or press Ctrl-C to", "leave."}},
        {"a_word_longer_than_the_width", {"a terminal", "press Ctrl-C"}, 4, 9,
         {"a", "term", "inal", "pres", "s", "Ctrl", "-C"}},
        {"blanks_collapse", {"  two   words  "}, 20, 2, {"two words"}},
        {"no_width", message, 0, 5, {}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(frontend::fitted_lines(c.paragraphs, c.width, c.rows), c.expected) << c.name;
}

}  // namespace
