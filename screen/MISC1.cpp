/*
 * Sets colours, prints text and puts up whole screens through the dos layer, and asks before
 * ending the program. The exit box saves the cells beneath it in one shared buffer and puts them
 * back on either answer. The save must come before its restore, and the caller frees the block.
 */
#include "screen/MISC1.h"

#include "platform/dos.h"
#include "screen/UNCRUN_F.h"

namespace vesk {

unsigned char* buffer = nullptr;
short bufsize = 0;

void color(int bk, int fore) {
    dos::textcolor(fore);
    dos::textbackground(bk);
}

// Position 0, 0 carries on at the cursor in the new colours; any other pair not wholly positive
// keeps both cursor and colours.
void printc(int x, int y, int bk, int fore, const char* writeit) {
    if (x > 0 && y > 0) {
        dos::gotoxy(x, y);
        color(bk, fore);
    } else if (x == 0 && y == 0) {
        color(bk, fore);
    }
    dos::cprintf("%s", writeit);
}

void getput_picture(int getput, int x1, int y1, int x2, int y2) {
    const long cells = (long)(x2 - x1 + 1) * (y2 - y1 + 1);
    if (getput == 1) {
        // A cell is a character byte and an attribute byte, so the exit box's 31 by 9 cells need
        // 558 bytes.
        bufsize = (short)(cells * 2);
        buffer = (unsigned char*)dos::farmalloc((unsigned long)bufsize);
        if (buffer == nullptr) dos::exit(1);
        if (dos::gettext(x1, y1, x2, y2, buffer) == 0) dos::exit(1);
    } else if (getput == 2) {
        // A restore larger than the saved block, or with no block at all, would read past it.
        if (buffer == nullptr || cells * 2 > bufsize) dos::exit(1);
        if (dos::puttext(x1, y1, x2, y2, buffer) == 0) dos::exit(1);
    }
}

void show_ans(const crunched_screen& picture) {
    dos::window(1, 1, 80, 25);
    color(0, 15);
    // uncrunch writes straight to cell memory, so cells that the picture skips keep the blanks
    // from this clear.
    dos::clrscr();
    uncrunch(picture.data, dos::screen_memory(), picture.length);
}

void exit2dos() {
    int ch;

    getput_picture(1, 27, 10, 57, 18);
    printc(27, 10, 1, 15,
           "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    printc(27, 11, 1, 15, "\xB3                       \xB3");
    printc(27, 12, 1, 15, "\xB3  ");
    printc(0, 0, 1, 14, "Exit to DOS (y/N)?");
    printc(0, 0, 1, 15, "   \xB3");
    printc(27, 13, 1, 15, "\xB3                       \xB3");
    printc(27, 14, 1, 15,
           "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    // The question fills columns 30 to 47, so the answer lands one blank after it.
    dos::gotoxy(49, 12);
    color(1, 11);
    ch = dos::getch();
    if (ch == 'Y' || ch == 'y') {
        dos::cprintf("%c", ch);
        getput_picture(2, 27, 10, 57, 18);
        dos::farfree(buffer);
        buffer = nullptr;
        color(0, 15);
        dos::_setcursortype(2);
        dos::clrscr();
        dos::exit(0);
    }
    if (ch == 'N' || ch == 'n') dos::cprintf("%c", ch);
    getput_picture(2, 27, 10, 57, 18);
    dos::farfree(buffer);
    buffer = nullptr;
}

}  // namespace vesk
