/*
 * Keeps one pointer to the attached machine; a scope saves the former pointer and puts it back, so
 * scopes may nest and must end in reverse order.
 */
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

namespace dos {

namespace detail {

Machine* attached_machine = nullptr;

void no_machine() {
    std::fputs("the stand-in PC was used with no machine attached\n", stderr);
    std::abort();
}

}  // namespace detail

MachineScope::MachineScope(Machine& machine) : previous_(detail::attached_machine) {
    detail::attached_machine = &machine;
}
MachineScope::~MachineScope() { detail::attached_machine = previous_; }

}  // namespace dos
