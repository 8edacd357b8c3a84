/*
 * Keeps the attached front end in the machine; each scope restores the pointer it found, so scopes
 * must end in reverse order.
 */
#include "platform/front_end.h"

#include "platform/machine.h"

namespace dos {

FrontEnd* front_end() { return machine().front_end; }

FrontEndScope::FrontEndScope(FrontEnd& attach) : previous_(machine().front_end) { machine().front_end = &attach; }
FrontEndScope::~FrontEndScope() { machine().front_end = previous_; }

}  // namespace dos
