#include "shell/VOIDS.h"

namespace vesk {

// choice1 .. choice6 are made from content/issue.txt with the rest of the content table.

int oldchoice = 1;
int txtcolor = 14;

}  // namespace vesk
