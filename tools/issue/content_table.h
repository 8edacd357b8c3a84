// The issue's content table as content/issue.txt gives it: the issue's identity, the sections of the
// main menu bar with their info lines, and the items of each section menu with their actions. Texts
// of the menus are code page 437; the identity is UTF-8, as the page and the package show it.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace issue {

enum class Action { article, ad_screen, picture };

struct Item {
    Action action = Action::article;
    int number = 0;    // article 1..N (its place among the article items), ad screen 1..3, picture program 2..3
    std::string file;  // an article's source: content/articles/FILE.txt
    std::string caption;
    bool caption_given = true;  // false for an article item whose caption is its article's title
    int line = 0;               // where the content file gives it
};

struct Section {
    std::string caption;
    std::string info;
    std::vector<Item> items;
    int line = 0;
    int info_line = 0;  // 0 while it has none
};

// The issue's number, title and date; its name is "TITLE #NUMBER".
struct Identity {
    std::string number, title, date;
    int number_line = 0, title_line = 0, date_line = 0;  // 0 while the file has not given it
    std::string name() const { return title + " #" + number; }
};

struct Table {
    Identity identity;
    std::vector<Section> sections;
};

// What the magazine's screens leave room for.
inline constexpr int section_count = 6;  // the sixth is Exit, without items
inline constexpr int menu_sections = section_count - 1;
// The main menu bar writes caption k at column caption_columns[k - 1]; its highlight starts at 1 and
// moves on by each caption's length + 5, so captions 1..5 must be caption_columns[k] - caption_columns[k - 1] - 5
// long.
inline constexpr std::array<int, section_count> caption_columns = {3, 18, 35, 51, 64, 72};
inline constexpr int exit_caption_max = 7;   // its highlight, from column 70, is 4 wider and ends by column 80
inline constexpr int info_line_max = 78;     // from column 2 of row 25, ending before column 80
inline constexpr int item_caption_max = 31;  // 3 columns into the 36-column bar, before its marker
inline constexpr int items_max = 10;
inline constexpr int ad_screens = 3;                                 // ANSI_AD1..ANSI_AD3
inline constexpr int first_item_picture = 2, last_item_picture = 3;  // VESK.001 is the intro

constexpr int caption_length(int section) { return caption_columns[section] - caption_columns[section - 1] - 5; }

}  // namespace issue
