// VESK1 in the user's terminal.
#include "platform/term/terminal_front_end.h"
#include "shell/VESK1.h"

int main() { return frontend::run_in_terminal(vesk::vesk_main, "VESK1"); }
