// Each run on the scripted front ends (a test, a fuzz input) starts on a PC just switched on, with the
// magazine just loaded.
#pragma once

#include "platform/machine.h"

namespace scripted {

// A new stand-in PC attached for the object's lifetime (no end requested),
// and the magazine's own state as the program starts.
class FreshStart {
public:
    FreshStart();
    FreshStart(const FreshStart&) = delete;
    FreshStart& operator=(const FreshStart&) = delete;

private:
    dos::Machine machine_;
    dos::MachineScope attached_{machine_};
};

}  // namespace scripted
