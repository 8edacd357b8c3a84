// The article viewer: the data file, the text scrolling and the position gauge.
#pragma once

#include <cstdint>

namespace vesk {

// Viewer state, reset each time an article is opened.
extern int magdata;          // handle of the open data file
extern std::int32_t top;     // text start: start offset + 80
extern std::int32_t bottom;  // end offset: 80 bytes past the last record
extern char title[81];
extern char author[81];
extern char date[81];
extern char line[81];            // the record read last
extern double percent;           // article length in records: records + 1
extern int curpos;               // how far the view has got, in records
extern int begin;                // set at the start of the text: Up and PgUp refused
extern int end;                  // set at the end of the text: Down and PgDn refused
extern int updown;               // 1 after a move down, 0 after a move up
extern double percnum, pn, pn2;  // working values of the gauge

// Shows article `article`, opened from section `choice`; returns with the
// whole screen as the window and the background drawn.
void reader(int article, int choice);

void scroll_down();
void scroll_up();
void page_down();
void page_up();
void beep();
void pointer();

}  // namespace vesk
