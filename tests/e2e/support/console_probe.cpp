// A small program on the terminal front end, for end-to-end tests of what the
// magazine does not show on its own. The first argument picks what it does:
//   keys     shows every key byte it reads in hex; "q" ends it with 0, "x" with 1
//   glyphs   fills rows 1-4, columns 1-64 with the bytes 0x00..0xFF, then waits for a key
//   colours  cell (1 + fg, 1 + bg) in every colour pair; row 10 with and without blink
//   cursor   hidden at first; a key shows it at (10,7), the next makes it solid at (20,3)
//   scroll   a window over rows 6-24; each key writes a line, which scrolls it
//   stderr   writes a line on standard error, then waits: "q" ends it with 0, "s" crashes it
//   stderr-flood    writes 2 MiB of numbered lines on standard error, then waits for "q"
//   stderr-redirect writes a line on standard error, then points standard error at
//            REDIRECT.LOG and waits for "q"; once the front end has ended, writes another line
#include <unistd.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/term/terminal_front_end.h"

namespace {

std::string mode;

void put(int col, int row, unsigned char ch, unsigned char attribute) {
    unsigned char* cell = dos::screen_memory() + ((row - 1) * dos::screen_cols + col - 1) * 2;
    cell[0] = ch;
    cell[1] = attribute;
}

void keys() {
    dos::_setcursortype(dos::NOCURSOR);
    dos::cprintf("%s", "keys:");
    for (;;) {
        const int k = dos::getch();
        if (k == 'q') dos::exit(0);
        if (k == 'x') dos::exit(1);
        dos::cprintf(" %02X", k);
    }
}

void glyphs() {
    dos::_setcursortype(dos::NOCURSOR);
    for (int b = 0; b < 256; ++b) put(1 + b % 64, 1 + b / 64, static_cast<unsigned char>(b), 0x07);
    dos::getch();
}

void colours() {
    dos::_setcursortype(dos::NOCURSOR);
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
            put(1 + fg, 1 + bg, static_cast<unsigned char>('A' + fg), static_cast<unsigned char>(bg << 4 | fg));
    put(1, 10, 'B', 0x9E);  // blinking yellow on blue
    put(2, 10, 'N', 0x1E);  // the same without blink
    dos::getch();
}

void cursor() {
    dos::_setcursortype(dos::NOCURSOR);
    dos::cprintf("%s", "hidden");
    dos::getch();
    dos::gotoxy(10, 7);
    dos::_setcursortype(dos::NORMALCURSOR);
    dos::getch();
    dos::gotoxy(20, 3);
    dos::_setcursortype(dos::SOLIDCURSOR);
    dos::getch();
}

void scroll() {
    dos::_setcursortype(dos::NOCURSOR);
    dos::window(1, 6, 80, 24);
    dos::textattr(0x1E);
    dos::clrscr();
    int line = 0;
    for (; line < 18; ++line) dos::cprintf("line %d of the text\r\n", line);
    dos::cprintf("line %d of the text", line);
    for (;;) {
        if (dos::getch() == 'q') dos::exit(0);
        dos::cprintf("\r\nline %d of the text", ++line);
    }
}

void standard_error() {
    dos::_setcursortype(dos::NOCURSOR);
    dos::cprintf("%s", "stderr written");
    std::fputs("PROBE: a message on standard error\n", stderr);
    for (;;) {
        const int k = dos::getch();
        if (k == 'q') dos::exit(0);
        if (k == 's') std::raise(SIGSEGV);
    }
}

void stderr_flood() {
    dos::_setcursortype(dos::NOCURSOR);
    char line[32];
    for (int n = 0; n < 2 * 1024 * 1024 / 16; ++n) {
        std::snprintf(line, sizeof line, "PROBE:%09d\n", n);  // 16 bytes
        std::fputs(line, stderr);
    }
    dos::cprintf("%s", "flood written");
    while (dos::getch() != 'q') {}
    dos::exit(0);
}

void stderr_redirect() {
    dos::_setcursortype(dos::NOCURSOR);
    std::fputs("PROBE: before the redirect\n", stderr);
    std::fflush(stderr);
    const int log = ::open("REDIRECT.LOG", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(log, STDERR_FILENO);
    ::close(log);
    dos::cprintf("%s", "redirected");
    while (dos::getch() != 'q') {}
    dos::exit(0);
}

void probe() {
    if (mode == "keys") keys();
    if (mode == "glyphs") glyphs();
    if (mode == "colours") colours();
    if (mode == "cursor") cursor();
    if (mode == "scroll") scroll();
    if (mode == "stderr") standard_error();
    if (mode == "stderr-flood") stderr_flood();
    if (mode == "stderr-redirect") stderr_redirect();
    dos::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    mode = argc > 1 ? argv[1] : "";
    int status;
    {
        dos::Machine machine;
        const dos::MachineScope attached(machine);
        status = frontend::run_in_terminal(probe, "PROBE", {environ, STDIN_FILENO, STDOUT_FILENO});
    }
    if (mode == "stderr-redirect") std::fputs("PROBE: after the end\n", stderr);
    return status;
}
