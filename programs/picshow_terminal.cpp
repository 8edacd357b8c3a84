// A picture program (VESK.001, VESK.002, VESK.003) in the user's terminal.
#include <unistd.h>

#include "picshow/PICSHOW.h"
#include "platform/machine.h"
#include "platform/term/picture/picture_front_end.h"

int main() {
    dos::Machine machine;
    const dos::MachineScope attached(machine);
    return frontend::run_picture_program(vesk::picshow_main, "VESK", {environ, STDIN_FILENO, STDOUT_FILENO});
}
