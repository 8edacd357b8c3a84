// Colour pairs, placed texts, the saved screen rectangle, crunched-screen
// display and the exit confirmation.
#pragma once

#include "screens/SCREENS.h"

namespace vesk {

extern unsigned char* buffer;  // the saved rectangle's cells
extern short bufsize;          // its size in bytes

void color(int bk, int fore);
void printc(int x, int y, int bk, int fore, const char* writeit);
void getput_picture(int getput, int x1, int y1, int x2, int y2);
void show_ans(const crunched_screen& picture);
void exit2dos();

}  // namespace vesk
