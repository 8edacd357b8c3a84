/*
 * Keeps one process-wide pointer to the front end; nested scopes each restore the one they
 * replaced.
 */
#include "platform/front_end.h"

namespace dos {
namespace {
FrontEnd* attached = nullptr;
}

FrontEnd* front_end() { return attached; }

FrontEndScope::FrontEndScope(FrontEnd& front_end) : previous_(attached) { attached = &front_end; }
FrontEndScope::~FrontEndScope() { attached = previous_; }

}  // namespace dos
