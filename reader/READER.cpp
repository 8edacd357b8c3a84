// Stand-in for the article viewer: shows the frame and which article was
// chosen, and returns on Esc the way the viewer does.
#include "reader/READER.h"

#include <cstdio>

#include "platform/dos.h"
#include "screen/MISC1.h"

using namespace dos;

void reader(int article, int choice)
{
    char line[80];

    show_ans(VIEWER);
    window(1, 6, 80, 25);
    color(0, 14);
    gotoxy(1, 2);
    std::snprintf(line, sizeof line, "Article %d, opened from section %d.", article, choice);
    cprintf("%s", line);
    gotoxy(1, 4);
    cprintf("%s", "The article viewer is not built yet. Press ESC to return to the main menu.");
    while (dos::getch() != 0x1B) {
    }
    window(1, 1, 80, 25);
    show_ans(BACKGROUND);
}
