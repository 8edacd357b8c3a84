/*
 * Fills lines greedily, word by word, then drops lines from the front when there are more than
 * `rows`.
 */
#include "platform/term/fitted_lines.h"

#include <sstream>

namespace frontend {

std::vector<std::string> fitted_lines(const std::vector<std::string>& paragraphs, int width, int rows) {
    std::vector<std::string> lines;
    if (width < 1 || rows < 1) return lines;
    const std::size_t w = static_cast<std::size_t>(width);
    for (const std::string& paragraph : paragraphs) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            if (!line.empty() && line.size() + 1 + word.size() <= w) {
                line += ' ' + word;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            // With width 5, "abcdefghijkl" gives "abcde" and "fghij"; "kl" starts the next line,
            // which later words may join.
            for (; word.size() > w; word.erase(0, w)) lines.push_back(word.substr(0, w));
            line = word;
        }
        // A paragraph without words adds no line.
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.size() > static_cast<std::size_t>(rows)) lines.erase(lines.begin(), lines.end() - rows);
    return lines;
}

}  // namespace frontend
