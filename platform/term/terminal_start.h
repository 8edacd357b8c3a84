// What a program's main hands a terminal front end: the process's environment
// and the descriptors of the terminal. Nothing below main reads them itself.
#pragma once

namespace frontend {

struct TerminalStart {
    char** environment = nullptr;  // NULL-ended, as environ
    int input = 0;                 // the terminal's keys
    int output = 1;                // the screen
};

}  // namespace frontend
