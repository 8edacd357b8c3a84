/*
 * Parses the text of a settings file into a PictureSettings, one line at a time. Each line is
 * split at its first colon, its key picks the field to fill, and the value is stored as text; the
 * numbers in cycle and reserve values are not examined here. File names are joined to the settings
 * file's directory on the way in. The first bad line ends the parse with an error that gives its
 * position.
 */
#include "tools/picture/picture_settings.h"

#include <algorithm>
#include <filesystem>

#include "tools/cli/trim.h"
#include "tools/picture/tool_error.h"

namespace picture {
namespace {

constexpr const char* keys = "cycle:, cycle map:, reserve: or reserve file:";

}  // namespace

PictureSettings parse_picture_settings(std::string_view text, const std::string& name) {
    PictureSettings settings;
    const std::filesystem::path dir = std::filesystem::path(name).parent_path();
    // With a settings file content/pictures/A.txt, the value B.png becomes content/pictures/B.png.
    // An absolute path replaces the directory, and a settings name without a directory leaves the
    // value as it is.
    const auto beside = [&](std::string_view file) { return (dir / std::string(file)).string(); };
    int line_no = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline ends at the end of the text: find gives npos, which min
        // cuts to the size.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_no;
        const std::string_view content = cli::trim_blanks(line);
        // '#' starts a comment only as the first character that is not blank; later in a line it
        // is part of the value.
        if (content.empty() || content.front() == '#') continue;
        // Builds the error and leaves the throw to the caller, so the compiler and the reader see
        // where the flow ends.
        const auto fail = [&](int column, const std::string& message) {
            return ToolError(name + ":" + std::to_string(line_no) + ":" + std::to_string(column) + ": " + message);
        };
        // The first colon separates, so "cycle: 232:24" keeps "232:24" whole as its value.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) throw fail(1, "expected \"KEY: VALUE\", a line " + std::string(keys));
        const std::string_view key = cli::trim_blanks(line.substr(0, colon));
        const std::string_view value = cli::trim_blanks(line.substr(colon + 1));
        // Columns count from 1 and `colon` from 0, so +2 points just behind the colon: column 7
        // for "cycle:".
        if (value.empty()) throw fail(static_cast<int>(colon) + 2, std::string(key) + " needs a value");
        // Points at the field a single-use key fills, so the test for a second line is written
        // once for the three of them.
        std::optional<std::string>* once = nullptr;
        if (key == "cycle")
            once = &settings.cycle;
        else if (key == "cycle map")
            once = &settings.cycle_map;
        else if (key == "reserve file")
            once = &settings.reserve_file;
        else if (key == "reserve") {
            // Reserves add up, in the order of their lines, and skip the test for repeats.
            settings.reserves.emplace_back(value);
            continue;
        } else {
            throw fail(1, "unknown setting \"" + std::string(key) + "\"; a line is " + keys);
        }
        if (*once) throw fail(1, "a second \"" + std::string(key) + ":\" line; give it once");
        *once = key == "cycle" ? std::string(value) : beside(value);
    }
    return settings;
}

}  // namespace picture
