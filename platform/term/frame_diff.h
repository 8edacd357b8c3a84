// What the text screen sends to bring the terminal from the frame it shows to
// the next: bands of moved rows as the terminal's scroll, then the cells that
// still differ (row_diff's plan), or the whole screen. It only appends bytes;
// the screen sends them.
#pragma once

#include <array>
#include <string>

#include "platform/console.h"
#include "platform/term/row_diff.h"
#include "platform/term/row_shift.h"
#include "platform/term/screen_layout.h"
#include "platform/term/screen_sequences.h"
#include "platform/term/scroll_sequence.h"
#include "platform/term/text_pen.h"

namespace frontend {

class FrameDiff {
public:
    // `fills_with_colours`: erasing and scrolling fill with the colours in force (bce, or no colours at all).
    FrameDiff(const ScreenSequences& sequences, TextPen& pen, bool fills_with_colours);

    // Every cell of the terminal, the console's `cells` laid out as `layout` says.
    void repaint(std::string& out, const unsigned char* cells, const ScreenLayout& layout);
    // Only what changed since the last frame.
    void update(std::string& out, const unsigned char* cells, const ScreenLayout& layout);

    const CellLooks& looks() const { return looks_; }

private:
    void shift_moved_rows(std::string& out, const unsigned char* cells, const ScreenLayout& layout);
    void send_changed_cells(std::string& out, const unsigned char* cells, const ScreenLayout& layout);
    void draw_surround(std::string& out, int row, const ScreenLayout& layout);
    void move_in_row(std::string& out, int row, int& at, int col, int left);
    bool blank_below(int console_row) const;
    void reach_row_start(RowPlan::Span& first, const unsigned char* now, int row, int left) const;

    const ScreenSequences& sequences_;
    TextPen& pen_;
    CellLooks looks_;
    ScrollMeans scroll_means_;
    bool fills_with_colours_;
    std::array<unsigned char, dos::screen_bytes> shown_{};
    std::array<bool, dos::screen_rows> row_unknown_{};  // what the terminal shows in the row is not known
    RowPlan plan_;
    RowShift last_scroll_;  // the last band moved on the terminal, and how
    int last_scroll_rows_ = 0;
    bool last_below_blank_ = false;
    std::string last_moves_;
};

}  // namespace frontend
