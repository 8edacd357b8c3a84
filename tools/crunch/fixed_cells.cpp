#include "tools/crunch/fixed_cells.h"

#include <cstdio>

namespace art {
namespace {

// A rectangle of cells, 1-based and inclusive, and what it must hold.
struct Rule {
    const char* screen;
    int top, left, bottom, right;
    bool any_background;  // blanks on any background will do (the program prints its own colours)
    const char* why;
};

// clang-format off
constexpr Rule rules[] = {
    {"BACKGROUND", 1, 1, 1, 80, false, "the menu bar is printed over row 1"},
    {"BACKGROUND", 25, 1, 25, 80, false, "the info line is printed over row 25"},
    {"VIEWER", 2, 11, 2, 50, true, "the article's title (40 characters) is printed from row 2 column 11"},
    {"VIEWER", 3, 11, 3, 40, true, "the article's author (30 characters) is printed from row 3 column 11"},
    {"VIEWER", 4, 11, 4, 20, true, "the article's date (10 characters) is printed from row 4 column 11"},
    {"VIEWER", 6, 1, 25, 80, false, "the article's text is printed over rows 6 to 25"},
};
// clang-format on

constexpr int cells_named = 3;

bool blank_character(std::uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// Shows nothing over a cleared screen: not drawn, or a blank on black that does not blink; with
// `any_background`, a blank of any colour.
bool clear(const Picture& p, int col, int row, bool any_background) {
    if (row >= p.rows || !p.is_covered(col, row)) return true;
    const Cell& c = p.at(col, row);
    return blank_character(c.ch) && (any_background || (c.attr & 0xF0) == 0);
}

std::string cell_text(int col, int row, const Cell& c) {
    char text[96];
    std::snprintf(text, sizeof text, "row %d column %d (character 0x%02X, attribute 0x%02X)", row + 1, col + 1, c.ch,
                  c.attr);
    return text;
}

}  // namespace

bool has_fixed_cells(std::string_view screen) {
    for (const Rule& r : rules)
        if (screen == r.screen) return true;
    return false;
}

std::vector<std::string> check_fixed_cells(const Picture& picture, std::string_view screen) {
    std::vector<std::string> out;
    for (const Rule& r : rules) {
        if (screen != r.screen) continue;
        std::string named;
        int count = 0;
        for (int row = r.top - 1; row < r.bottom; ++row)
            for (int col = r.left - 1; col < r.right; ++col) {
                if (clear(picture, col, row, r.any_background)) continue;
                if (++count <= cells_named)
                    named += (named.empty() ? "" : ", ") + cell_text(col, row, picture.at(col, row));
            }
        if (count == 0) continue;
        out.push_back(std::string(r.why) + ", but the art draws " + std::to_string(count) +
                      (count == 1 ? " cell" : " cells") + " there: " + named + (count > cells_named ? ", ..." : "") +
                      "; leave " + (r.any_background ? "them blank" : "them blank on black"));
    }
    return out;
}

}  // namespace art
