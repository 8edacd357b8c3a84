// The article viewer: opens an article of VESK1.DAT, moves through its text
// record by record, and keeps the position gauge up to date.
#include "reader/READER.h"

#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "screen/MISC1.h"
#include "shell/VOIDS.h"

namespace vesk {

int magdata = -1;
std::int32_t top = 0;
std::int32_t bottom = 0;
char title[81];
char author[81];
char date[81];
char line[81];
double percent = 0;
int curpos = 0;
int begin = 0;
int end = 0;
int updown = 0;
double percnum = 0;
double pn = 0;
double pn2 = 0;

// Set when a record of the open article could not be read whole: each one
// but the last (which may lie beyond the file) was there when it was opened,
// so the file has changed under the viewer.
static int changed = 0;

// Reads the next record into `line`; what a short read leaves out is blank,
// so no byte of an earlier record is shown again.
static void read_record() {
    const long at = dos::tell(magdata);
    int got = dos::read(magdata, line, 80);
    if (got < 0) got = 0;
    if (got < 80) {
        std::memset(line + got, ' ', (std::size_t)(80 - got));
        if (at < (long)bottom - 80) changed = 1;
    }
}

void beep() { dos::nosound(); }

void scroll_down() {
    long q = dos::tell(magdata);

    if (updown == 0) q += 1440;
    if (q + 80 >= bottom) {
        dos::lseek(magdata, (long)bottom - 160, dos::SEEK_FROM_START);
        end += 1;
    } else if (updown == 0) {
        dos::lseek(magdata, 1440L, dos::SEEK_FROM_CURRENT);
    }
    read_record();
    if (dos::tell(magdata) >= bottom) end += 1;
    if (end) {
        dos::cprintf("%s", "");
    } else {
        curpos = curpos + 1;
        dos::cprintf("%s", line);
        begin = 0;
        updown = 1;
    }
}

void scroll_up() {
    const long pos = dos::tell(magdata);
    long r;

    if (updown == 0)
        r = pos - 160;
    else
        r = pos - (end ? 1520 : 1600);
    if (r <= top) {
        begin += 1;
        dos::lseek(magdata, (long)top, dos::SEEK_FROM_START);
    } else {
        dos::lseek(magdata, r - pos, dos::SEEK_FROM_CURRENT);
    }
    read_record();
    if (dos::tell(magdata) <= top) begin += 1;
    if (begin) {
        dos::cprintf("%s", "");
    } else {
        dos::cprintf("%s", line);
        curpos = curpos - 1;
        end = 0;
        updown = 0;
    }
}

void page_down() {
    int linescn;
    long q = dos::tell(magdata);
    long start;

    if (updown == 0) q += 1440;
    if (q + 1600 >= bottom) {
        curpos = (int)(percent - 20);
        start = (long)bottom - 1600;
    } else {
        start = q;
    }
    if (start <= top) {
        start = top;
        curpos = 0;
    }
    dos::lseek(magdata, start, dos::SEEK_FROM_START);
    updown = 1;
    dos::clrscr();
    dos::gotoxy(1, 1);
    for (linescn = 1; linescn <= 19; linescn++) {
        color(0, txtcolor);
        scroll_down();
        if (!end) dos::cprintf("%s", "\r");
    }
    if (dos::tell(magdata) >= bottom) end += 1;
    if (start == top)
        begin += 1;
    else
        begin = 0;
}

void page_up() {
    int linescn;
    long p;

    if (end)
        p = (long)bottom - 1680;
    else
        p = dos::tell(magdata) - (updown == 0 ? 1600 : 3040);
    if (p <= top) p = top;
    updown = 1;
    end = 0;
    dos::lseek(magdata, p, dos::SEEK_FROM_START);
    dos::clrscr();
    dos::gotoxy(1, 1);
    for (linescn = 1; linescn <= 19; linescn++) {
        color(0, txtcolor);
        scroll_down();
        if (!begin) dos::cprintf("%s", "\r");
    }
    curpos = curpos - 38;
    if (curpos < 0) curpos = 0;
    if (p == top)
        begin += 1;
    else
        begin = 0;
}

void pointer() {
    // An article of no length has no fill amount: the bar shows its first cell.
    percnum = curpos;
    percnum = percent > 0 ? percnum / percent : 0;
    percnum = percnum * 100;
    percnum = percnum / 5;
    do {
        pn += 1;
        if (percnum == 0)
            percnum = 1;
        else if (percnum > pn2 && percnum < pn)
            percnum = pn2;
        pn2 += 1;
    } while (pn2 < 21 && percnum < 1);
    // The bar has 20 cells; a position beyond the end fills them all and no more.
    if (percnum > 20) percnum = 20;
    pn = 0;
    pn2 = 0;

    dos::window(1, 1, 80, 5);
    color(7, 0);
    dos::gotoxy(51, 2);
    dos::cprintf("%s", "0%");
    dos::gotoxy(75, 2);
    dos::cprintf("%s", "100%");

    color(3, 11);
    dos::window(54, 2, 75, 2);
    do {
        dos::cprintf("%c", 219);
        pn += 1;
    } while (pn < percnum);
    color(3, 3);
    while (pn < 20) {
        dos::cprintf("%c", 219);
        pn += 1;
    }

    if (begin) {
        dos::window(1, 1, 80, 5);
        color(7, 12);
        dos::gotoxy(51, 2);
        dos::cprintf("%s", "0%");
    } else if (end) {
        dos::window(1, 1, 80, 5);
        color(7, 12);
        dos::gotoxy(75, 2);
        dos::cprintf("%s", "100%");
    }
    pn = 0;
    pn2 = 0;
    color(0, txtcolor);
    dos::window(1, 6, 80, 25);
}

// Line up: rows 6 to 23 move down a row, the record above the view goes into row 6.
static void line_up() {
    dos::window(1, 1, 80, 25);
    getput_picture(1, 1, 6, 80, 23);
    getput_picture(2, 1, 7, 80, 24);
    dos::farfree(buffer);
    buffer = nullptr;
    dos::window(1, 6, 80, 6);
    dos::clrscr();
    dos::window(1, 6, 80, 25);
    color(0, txtcolor);
    dos::gotoxy(1, 1);
    scroll_up();
    end = 0;
    updown = 0;
}

// Line down: rows 7 to 25 move up a row, the record below the view goes into row 24.
static void line_down() {
    dos::window(1, 1, 80, 25);
    getput_picture(1, 1, 7, 80, 25);
    getput_picture(2, 1, 6, 80, 24);
    dos::farfree(buffer);
    buffer = nullptr;
    color(0, txtcolor);
    dos::gotoxy(1, 24);
    scroll_down();
    dos::window(1, 6, 80, 25);
    begin = 0;
    updown = 1;
}

// Reads the index entry and the header of `article`. Returns 0, or the text
// that tells the reader what is wrong with the data file.
static const char* open_article(int article, char* message, int size) {
    std::int32_t start;
    std::int32_t finish;
    long long length;
    int got;
    char last;

    magdata = dos::open("VESK1.DAT");
    if (magdata == -1) return "VESK1.DAT is missing or cannot be read";

    dos::lseek(magdata, (long)(article - 1) * 20, dos::SEEK_FROM_START);
    got = dos::read(magdata, line, 10);
    start = dos::atol(line);
    if (got == 10) got = dos::read(magdata, line, 10);
    finish = dos::atol(line);
    if (got != 10) {
        std::snprintf(message, (std::size_t)size, "Article %d is not in VESK1.DAT", article);
        return message;
    }

    std::snprintf(message, (std::size_t)size, "Article %d is damaged in VESK1.DAT", article);
    length = (long long)finish - start;
    // The header lies beyond the article's own index entry: one inside the
    // index would show its digits.
    if (start < (std::int32_t)article * 20 || length < 160 || length % 80 != 0) return message;
    dos::lseek(magdata, (long)start, dos::SEEK_FROM_START);
    if (dos::read(magdata, title, 40) != 40 || dos::read(magdata, author, 30) != 30 ||
        dos::read(magdata, date, 10) != 10)
        return message;
    // The last byte of the last text record must be in the file.
    if (length > 160) {
        dos::lseek(magdata, (long)finish - 81, dos::SEEK_FROM_START);
        if (dos::read(magdata, &last, 1) != 1) return message;
    }
    top = start + 80;
    bottom = finish;
    return nullptr;
}

// A message box over the viewer frame, until a key is pressed.
static void show_fault(const char* message) {
    static const char press[] = "Press any key";
    const int textlen = (int)std::strlen(message);
    const int inner = (textlen > (int)sizeof press - 1 ? textlen : (int)sizeof press - 1) + 4;
    const int left = (80 - (inner + 2)) / 2 + 1;
    char row[81];
    int y;

    show_ans(VIEWER);
    dos::window(1, 1, 80, 25);
    std::memset(row, 0xDF, (std::size_t)inner);
    row[inner] = 0;
    printc(left, 10, 7, 8, "\xDB");
    printc(0, 0, 7, 8, row);
    printc(0, 0, 7, 8, "\xDB");
    std::memset(row, ' ', (std::size_t)inner);
    for (y = 11; y <= 15; y++) {
        printc(left, y, 7, 8, "\xDB");
        printc(0, 0, 7, 0, row);
        printc(0, 0, 7, 8, "\xDB");
    }
    std::memset(row, 0xDC, (std::size_t)inner);
    printc(left, 16, 7, 8, "\xDB");
    printc(0, 0, 7, 8, row);
    printc(0, 0, 7, 8, "\xDB");
    printc(left + 1 + (inner - textlen) / 2, 12, 7, 0, message);
    printc(left + 1 + (inner - ((int)sizeof press - 1)) / 2, 14, 7, 15, press);
    if (dos::getch() == 0) dos::getch();  // the second byte of an extended key
}

void reader(int article, int choice) {
    int ch;
    int done;
    const char* fault;
    char message[60];

    (void)choice;  // the caller shows the menu bar at this section
    curpos = 0;
    end = 0;
    updown = 1;
    top = 0;
    bottom = 0;
    pn = 0;
    pn2 = 0;
    done = 0;

    changed = 0;
    fault = open_article(article, message, (int)sizeof message);
    if (fault != nullptr) {
        show_fault(fault);
        if (magdata != -1) dos::close(magdata);
        dos::window(1, 1, 80, 25);
        show_ans(BACKGROUND);
        return;
    }
    percent = (double)(bottom - top) / 80;

    show_ans(VIEWER);
    dos::window(1, 1, 80, 5);
    color(7, 15);
    dos::gotoxy(11, 2);
    dos::cprintf("%s", title);
    dos::gotoxy(11, 3);
    dos::cprintf("%s", author);
    dos::gotoxy(11, 4);
    dos::cprintf("%s", date);
    dos::window(1, 6, 80, 25);
    color(0, txtcolor);
    dos::gotoxy(1, 1);
    dos::lseek(magdata, (long)top, dos::SEEK_FROM_START);
    page_down();
    begin += 1;
    updown = 1;

    while (!done) {
        if (changed) {
            std::snprintf(message, sizeof message, "Article %d is damaged in VESK1.DAT", article);
            show_fault(message);
            break;
        }
        pointer();
        ch = dos::getch();
        switch (ch) {
        case 27:
            done = 1;
            break;
        case 43:
            txtcolor = txtcolor + 1;
            if (txtcolor > 15) txtcolor = 1;
            break;
        case 45:
            txtcolor = txtcolor - 1;
            if (txtcolor < 1) txtcolor = 15;
            break;
        case dos::scan::up:
            if (begin)
                beep();
            else
                line_up();
            break;
        case dos::scan::pgup:
            if (begin) {
                beep();
            } else {
                page_up();
                end = 0;
            }
            break;
        case dos::scan::down:
            if (end)
                beep();
            else
                line_down();
            break;
        case dos::scan::pgdn:
            if (end)
                beep();
            else
                page_down();
            break;
        }
    }

    dos::close(magdata);
    dos::clrscr();
    dos::window(1, 1, 80, 25);
    show_ans(BACKGROUND);
}

}  // namespace vesk
