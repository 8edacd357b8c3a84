// The magazine shell: the content table, start-up, navigation,
// the main menu bar and the section menus.
#pragma once

#include "shell/ISSUE.h"  // made from content/issue.txt: the item captions art1name ..
#include "shell/VOIDS.h"

namespace vesk {

extern char infoln1[80];
extern char infoln2[80];
extern char infoln3[80];
extern char infoln4[80];
extern char infoln5[80];
extern char infoln6[80];

extern int area1_tot;
extern int area2_tot;
extern int area3_tot;
extern int area4_tot;
extern int area5_tot;

// Item actions.
enum { ITEM_NONE = 0, ITEM_ARTICLE = 1, ITEM_AD_SCREEN = 2, ITEM_PICTURE = 3 };
int item_kind(int section, int item);             // ITEM_NONE for an item that does not exist
int item_number(int section, int item);           // article 1..N, ad screen 1..3, picture program 2..3
const char* item_caption(int section, int item);  // art1name ..; nullptr for an item that does not exist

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
