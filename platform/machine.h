// The stand-in PC as one value: console, key buffer, DOS files, heap, VGA and
// command interpreter, with the front ends attached to it. A program attaches
// one machine for its run and the free functions of dos.h work on it; a test
// builds a fresh one. Nothing of it is process-wide but the attachment.
#pragma once

#include <cstdint>

#include "platform/command_interpreter.h"
#include "platform/console_state.h"
#include "platform/file_table.h"
#include "platform/heap_state.h"
#include "platform/key_buffer.h"
#include "platform/vga_state.h"

namespace dos {

class FrontEnd;
class ProgramRunner;
class VgaFrontEnd;

struct Machine {
    Machine() = default;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Console console;
    KeyBuffer<std::uint8_t> keys;
    FileTable files;
    Heap heap;
    Vga vga;
    CommandInterpreter command;

    // Attached for a scope by FrontEndScope, ProgramRunnerScope and VgaFrontEndScope.
    FrontEnd* front_end = nullptr;
    ProgramRunner* runner = nullptr;
    VgaFrontEnd* vga_front_end = nullptr;
};

namespace detail {
extern Machine* attached_machine;
[[noreturn]] void no_machine();
}  // namespace detail

// The attached machine. Using the stand-in PC with none attached is a fault
// of the program, which then ends with a message.
inline Machine& machine() {
    if (!detail::attached_machine) [[unlikely]]
        detail::no_machine();
    return *detail::attached_machine;
}
inline bool machine_attached() { return detail::attached_machine != nullptr; }

// Attaches a machine for the lifetime of the scope.
class MachineScope {
public:
    explicit MachineScope(Machine& machine);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    Machine* previous_;
};

}  // namespace dos
