// Globals shared by the shell and the article viewer.
#pragma once

namespace vesk {

extern char choice1[80];
extern char choice2[80];
extern char choice3[80];
extern char choice4[80];
extern char choice5[80];
extern char choice6[80];

extern int oldchoice;  // the section highlighted last on the main menu bar
extern int txtcolor;   // foreground colour of article text, 1..15

}  // namespace vesk
