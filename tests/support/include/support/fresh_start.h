// Every test starts on a PC just switched on, with the magazine just loaded.
#pragma once

namespace support {

// The stand-in PC in its power-on state (console, keys, VGA, heap budget, no
// end requested) and the magazine's state as the program starts.
void fresh_start();

}  // namespace support
