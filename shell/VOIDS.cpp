#include "shell/VOIDS.h"

namespace vesk {

char choice1[80] = "About Vesk";
char choice2[80] = "Senior Staff";
char choice3[80] = "Vesk Member";
char choice4[80] = "Articles";
char choice5[80] = "Ads";
char choice6[80] = "Exit";

int oldchoice = 1;
int txtcolor = 14;

}  // namespace vesk
