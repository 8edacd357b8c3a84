/*
 * Runs the magazine's menus: the user picks a section on the top bar, then an item in that
 * section's box, and the item is carried out. vesk_main loops over mainmenu, article_menu and
 * do_item, with section 6 leading to the exit question instead. Sections and items are both
 * counted from 1, and item 0 means that nothing was chosen. oldchoice carries the last highlighted
 * section between calls, so that select can take the highlight off it.
 */
#include "shell/VESK1.h"

#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "reader/READER.h"
#include "screen/MISC1.h"
#include "screens/SCREENS.h"

namespace vesk {

// ---- The content table ----

// The globals and item lookups are made from content/issue.txt (shell/ISSUE.cpp in the build tree).

static int section_count(int section) {
    switch (section) {
    case 1:
        return area1_tot;
    case 2:
        return area2_tot;
    case 3:
        return area3_tot;
    case 4:
        return area4_tot;
    case 5:
        return area5_tot;
    }
    return 0;
}

static const char* caption_of(int section) {
    switch (section) {
    case 1:
        return choice1;
    case 2:
        return choice2;
    case 3:
        return choice3;
    case 4:
        return choice4;
    case 5:
        return choice5;
    case 6:
        return choice6;
    }
    return nullptr;
}

static const char* infoline_of(int section) {
    switch (section) {
    case 1:
        return infoln1;
    case 2:
        return infoln2;
    case 3:
        return infoln3;
    case 4:
        return infoln4;
    case 5:
        return infoln5;
    case 6:
        return infoln6;
    }
    return nullptr;
}

// ---- Start-up and navigation ----

void run_picture(int number) {
    char command[40];
    if (number < 1 || number > 3) return;
    // Number 2 turns VESK.002 into VESK.EXE, runs it and renames it back; without the last step
    // the next picture's rename would find the name VESK.EXE taken.
    std::snprintf(command, sizeof command, "REN VESK.%03d VESK.EXE > NUL", number);
    dos::system(command);
    dos::system("VESK");
    std::snprintf(command, sizeof command, "REN VESK.EXE VESK.%03d > NUL", number);
    dos::system(command);
}

// An unknown number shows nothing new but still waits for a key before the background returns.
static void show_ad(int number) {
    switch (number) {
    case 1:
        show_ans(ANSI_AD1);
        break;
    case 2:
        show_ans(ANSI_AD2);
        break;
    case 3:
        show_ans(ANSI_AD3);
        break;
    }
    dos::getch();
    dos::clrscr();
    show_ans(BACKGROUND);
}

static void do_item(int section, int item) {
    const int number = item_number(section, item);
    switch (item_kind(section, item)) {
    case ITEM_ARTICLE:
        reader(number, section);
        break;
    case ITEM_AD_SCREEN:
        show_ad(number);
        break;
    case ITEM_PICTURE:
        run_picture(number);
        dos::clrscr();
        dos::_setcursortype(0);  // a picture program may have reset the display
        show_ans(BACKGROUND);
        break;
    }
}

void vesk_main() {
    int choice;
    int item;

    color(0, 15);
    dos::clrscr();
    run_picture(1);
    dos::_setcursortype(0);
    show_ans(BACKGROUND);

    choice = 1;
    for (;;) {
        choice = mainmenu(choice, 0);
        if (choice == 6) {
            // This returns only when the exit is declined; choice stays 6, so the bar comes back
            // on the same entry.
            exit2dos();
            continue;
        }
        item = article_menu(choice);
        if (item == 0) {
            // The section box is still on the screen after Escape; the background covers it before
            // the bar is drawn again.
            show_ans(BACKGROUND);
            continue;
        }
        do_item(choice, item);
    }
}

// ---- Main menu bar ----

void select_bar(int selectnum, int highlight) {
    int column = 1;
    int k;

    if (highlight == 0)
        color(7, 0);
    else if (highlight == 1)
        color(1, 15);
    if (selectnum < 1 || selectnum > 6) return;
    // Each earlier entry takes its caption, two blanks on either side and one column between. With
    // a first caption of 10 characters, entry 2 starts at column 16 and its text at 18, where
    // mainmenu prints it, so the fixed columns there must match the caption lengths.
    for (k = 1; k < selectnum; ++k) column += (int)std::strlen(caption_of(k)) + 5;
    dos::gotoxy(column, 1);
    dos::cprintf("  %s  ", caption_of(selectnum));
}

void select(int prevchoice, int nextchoice) {
    // Plain first, highlight second: mainmenu may pass the same section twice, and it must end up
    // highlighted.
    select_bar(prevchoice, 0);
    select_bar(nextchoice, 1);
}

void choice_info(int selectnum) {
    dos::window(1, 25, 80, 25);
    color(7, 0);
    dos::clrscr();
    dos::window(1, 1, 80, 25);
    dos::gotoxy(2, 25);
    if (selectnum >= 1 && selectnum <= 6) dos::cprintf("%s", infoline_of(selectnum));
    color(7, 0);
    dos::gotoxy(80, 24);
}

int mainmenu(int choice, int pulldown) {
    int current;
    int ch;

    color(7, 15);
    dos::window(1, 1, 80, 1);
    dos::clrscr();
    color(7, 0);
    dos::gotoxy(3, 1);
    dos::cprintf("%s", choice1);
    dos::gotoxy(18, 1);
    dos::cprintf("%s", choice2);
    dos::gotoxy(35, 1);
    dos::cprintf("%s", choice3);
    dos::gotoxy(51, 1);
    dos::cprintf("%s", choice4);
    dos::gotoxy(64, 1);
    dos::cprintf("%s", choice5);
    dos::gotoxy(72, 1);
    dos::cprintf("%s", choice6);
    dos::window(1, 1, 80, 25);
    select(oldchoice, choice);
    oldchoice = choice;
    choice_info(choice);
    if (pulldown == 1) return choice;

    current = choice;
    for (;;) {
        ch = dos::getch();
        // Taken before the move, so that select knows which entry to make plain. The zero byte
        // that comes ahead of an arrow's code matches no branch and only redraws the info line;
        // the next pass reads the code.
        oldchoice = current;
        if (ch == dos::scan::right) {
            current = current == 6 ? 1 : current + 1;
            select(oldchoice, current);
        } else if (ch == dos::scan::left) {
            current = current == 1 ? 6 : current - 1;
            select(oldchoice, current);
        } else if (ch == 0x1B) {
            current = 6;
            select(oldchoice, 6);
        }
        choice_info(current);
        if (ch == 0x0D || ch == 0x1B) return current;
    }
}

// ---- Section menus ----

static const char top_border[] =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB";
static const char side_row[] = "\xBA                                    \xBA";
static const char bottom_border[] =
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC";
static const char highlight_bar[] = " \xFE                                \xFE ";
static const char blank_bar[] = "                                    ";

// Left column of the 38-column box: section 5 starts at 43 and ends at column 80. Zero means the
// section has no box, and subhlight then draws nothing.
static int box_left(int section) {
    switch (section) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 17;
    case 4:
        return 33;
    case 5:
        return 43;
    }
    return 0;
}

// hlonoff 3 draws the box with its captions, 2 highlights item select and 1 makes it plain again;
// artnum matters only to 3.
void subhlight(int choice, int hlonoff, int select, int artnum) {
    char subchoice1[81], subchoice2[81], subchoice3[81], subchoice4[81], subchoice5[81];
    char subchoice6[81], subchoice7[81], subchoice8[81], subchoice9[81], subchoice10[81];
    char* subchoice[10] = {subchoice1, subchoice2, subchoice3, subchoice4, subchoice5,
                           subchoice6, subchoice7, subchoice8, subchoice9, subchoice10};
    const char* caption;
    const int left = box_left(choice);
    int i;
    int y;

    if (left == 0) return;
    for (i = 0; i < 10; ++i) {
        caption = item_caption(choice, i + 1);
        std::snprintf(subchoice[i], 81, "%s", caption ? caption : "");
    }

    if (hlonoff == 3) {
        dos::gotoxy(left, 2);
        color(7, 15);
        dos::cprintf("%s", top_border);
        y = 3;
        // Item n sits on row n + 2: four items give side rows 3 to 6 and the bottom border on row
        // 7.
        do {  // at least one side row
            dos::gotoxy(left, y);
            dos::cprintf("%s", side_row);
        } while (++y <= artnum + 2);
        dos::gotoxy(left, artnum + 3);
        dos::cprintf("%s", bottom_border);
        color(7, 0);
        for (i = 1; i <= artnum && i <= 10; ++i) {
            dos::gotoxy(left + 4, i + 2);
            dos::cprintf("%s", subchoice[i - 1]);
        }
    } else if (hlonoff == 2 || hlonoff == 1) {
        if (hlonoff == 2)
            color(1, 15);
        else
            color(7, 0);
        // The bar spans the 36 columns inside the borders and would wipe out the caption, so the
        // caption is written after it.
        dos::gotoxy(left + 1, select + 2);
        dos::cprintf("%s", hlonoff == 2 ? highlight_bar : blank_bar);
        dos::gotoxy(left + 4, select + 2);
        if (select >= 1 && select <= 10) dos::cprintf("%s", subchoice[select - 1]);
    }
}

int article_menu(int choice) {
    int totalart;
    int select;
    int ch;

    dos::window(1, 1, 80, 25);
    totalart = section_count(choice);
    subhlight(choice, 3, 1, totalart);
    subhlight(choice, 2, 1, totalart);
    select = 1;
    for (;;) {
        ch = dos::getch();
        if (ch == 0x1B) return 0;
        if (ch == dos::scan::up) {
            subhlight(choice, 1, select, totalart);
            select = select - 1;
        } else if (ch == dos::scan::down) {
            subhlight(choice, 1, select, totalart);
            select = select + 1;
        }
        // Up from item 1 gives 0 and comes back to 1, so the ends do not wrap. The upper limit is
        // applied last: in a section with no items select becomes 0, and Enter returns the same 0
        // as Escape.
        if (select < 1) select = 1;
        if (select > totalart) select = totalart;
        subhlight(choice, 2, select, totalart);
        if (ch == 0x0D) return select;
    }
}

}  // namespace vesk
