// The five built-in screens, the art they are made from, and the viewer frame's fixed cells.
#pragma once

#include <string>
#include <vector>

#include "screens/SCREENS.h"

namespace support {

struct BuiltInScreen {
    const char* name;
    const char* module;  // its art: content's art/MODULE.ans or .bin
    const vesk::crunched_screen* screen;
};

inline const BuiltInScreen builtin_screens[] = {
    {"BACKGROUND", "BACKGRND", &vesk::BACKGROUND}, {"VIEWER", "VIEWER", &vesk::VIEWER},
    {"ANSI_AD1", "ANSI_AD1", &vesk::ANSI_AD1},     {"ANSI_AD2", "ANSI_AD2", &vesk::ANSI_AD2},
    {"ANSI_AD3", "ANSI_AD3", &vesk::ANSI_AD3},
};

// A run of cells of the viewer frame: text from a column of a row, in one attribute.
struct FramePlace {
    int col, row;
    std::string text;
    unsigned char attr;
};

// Every cell of the frame's rows 1-5 but the light-grey blanks between its sides.
inline std::vector<FramePlace> viewer_frame_places() {
    std::vector<FramePlace> places = {
        {1, 1, "\xDB", 0x08},
        {2, 1, std::string(78, '\xDF'), 0x78},
        {80, 1, "\xDB", 0x78},
        {3, 2, "Title :", 0x70},
        {51, 2, "0%", 0x70},
        {54, 2, std::string(20, '\xDB'), 0x03},
        {75, 2, "100%", 0x70},
        {3, 3, "Author:", 0x70},
        {3, 4, "Date  :", 0x70},
        {34, 4, "\x18", 0x7F},
        {35, 4, "/", 0x70},
        {36, 4, "\x19 ", 0x7F},
        {38, 4, "- Scroll Up/Down", 0x70},
        {56, 4, "ESC ", 0x7F},
        {60, 4, "- Quit to Main Menu", 0x70},
        {2, 5, std::string(78, '\xDC'), 0x78},
    };
    for (int row = 2; row <= 5; ++row) {
        places.push_back({1, row, "\xDB", 0x78});
        places.push_back({80, row, "\xDB", 0x78});
    }
    return places;
}

}  // namespace support
