/*
 * Reads settings text line by line, skipping blank lines and # comments, and turns its one "rows"
 * line into a zero-based first row and a count. Any other content throws a ReadError with its line
 * and column. Text without a "rows" line leaves the default settings.
 */
#include "tools/crunch/screen_settings.h"

#include <algorithm>
#include <charconv>

#include "tools/cli/trim.h"
#include "tools/crunch/picture.h"
#include "tools/crunch/read_error.h"

namespace art {
namespace {

bool whole_number(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters, as in "12x"; a number too large for int sets ec.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool parse_row_range(std::string_view text, ScreenSettings& out) {
    const std::size_t dash = text.find('-');
    int first = 0, last = 0;
    if (dash == std::string_view::npos || !whole_number(cli::trim_blanks(text.substr(0, dash)), first) ||
        !whole_number(cli::trim_blanks(text.substr(dash + 1)), last))
        return false;
    // The order matters: once first >= 1 and last >= first hold, the subtraction cannot overflow.
    // 26-50 is 25 rows and passes, 26-51 is one too many.
    if (first < 1 || last < first || last - first + 1 > max_rows || last > 9999) return false;
    // Written only after every check, so a refused range leaves the caller's settings as they
    // were.
    out.first_row = first - 1;
    out.row_count = last - first + 1;
    return true;
}

ScreenSettings parse_screen_settings(std::string_view text, const std::string& name) {
    ScreenSettings settings;
    int line_no = 0;
    bool rows_given = false;
    for (std::size_t at = 0; at < text.size();) {
        // On a last line without a newline, find gives npos and min turns it into the text's size.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_no;
        const std::string_view content = cli::trim_blanks(line);
        if (content.empty() || content.front() == '#') continue;
        const std::size_t colon = line.find(':');
        const std::string_view key =
            colon == std::string_view::npos ? content : cli::trim_blanks(line.substr(0, colon));
        if (colon == std::string_view::npos || key != "rows")
            throw error_at_line(name, line_no, 1,
                                "expected \"rows: FIRST-LAST\" (the rows of the art the screen shows), not \"" +
                                    std::string(content) + "\"");
        if (rows_given) throw error_at_line(name, line_no, 1, "a second \"rows:\" line; give it once");
        rows_given = true;
        const std::string_view value = cli::trim_blanks(line.substr(colon + 1));
        // The colon's index is zero-based, so adding 2 gives the 1-based column just after it: in
        // "rows: x", index 4 reports column 6.
        if (!parse_row_range(value, settings))
            throw error_at_line(name, line_no, static_cast<int>(colon) + 2,
                                "\"" + std::string(value) + "\" is not FIRST-LAST: two row numbers from 1, at most " +
                                    std::to_string(max_rows) + " rows, as in \"rows: 26-50\"");
    }
    return settings;
}

}  // namespace art
