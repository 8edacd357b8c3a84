// The magazine shell: the content table, start-up, navigation,
// the main menu bar and the section menus.
#pragma once

#include "shell/VOIDS.h"

namespace vesk {

extern char infoln1[80];
extern char infoln2[80];
extern char infoln3[80];
extern char infoln4[80];
extern char infoln5[80];
extern char infoln6[80];

extern char art1name[80];
extern char art2name[40];
extern char art3name[40];
extern char art4name[40];
extern char art5name[40];
extern char art6name[40];
extern char art7name[40];
extern char art8name[40];
extern char art9name[40];
extern char art10name[40];
extern char art11name[40];
extern char art12name[40];
extern char art13name[40];
extern char art14name[40];
extern char art15name[40];
extern char art16name[40];
extern char art17name[40];
extern char art18name[40];

extern int area1_tot;
extern int area2_tot;
extern int area3_tot;
extern int area4_tot;
extern int area5_tot;

// Item actions.
enum { ITEM_NONE = 0, ITEM_ARTICLE = 1, ITEM_AD_SCREEN = 2, ITEM_PICTURE = 3 };
int item_kind(int section, int item);    // ITEM_NONE for an item that does not exist
int item_number(int section, int item);  // article 1..13, ad screen 1..3, picture program 2..3

// The program: start-up, then the navigation loop; ends only through exit2dos.
void vesk_main();
void run_picture(int number);

// Main menu bar.
int mainmenu(int choice, int pulldown);
void select_bar(int selectnum, int highlight);
void select(int prevchoice, int nextchoice);
void choice_info(int selectnum);

// Section menus.
int article_menu(int choice);
void subhlight(int choice, int hlonoff, int select, int artnum);

}  // namespace vesk
