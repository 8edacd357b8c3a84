/*
 * Plans the cheapest way to update one row, counted in bytes. One plan writes spans over every
 * changed cell that can be written; the other writes only up to the blank tail and erases the
 * rest. Both come from the same span builder, and the erase replaces the first plan when it costs
 * no more.
 */
#include "platform/term/row_diff.h"

namespace frontend {
namespace {

// The spans over the changed cells of [0, limit), and what they cost.
int plan_spans(const CellLooks& looks, const unsigned char* now, const unsigned char* was, int limit,
               std::vector<RowPlan::Span>& spans) {
    spans.clear();
    int cost = 0;
    const auto cell = [&](int c) { return now + 2 * c; };
    const auto cell_bytes = [&](int c) { return looks.hidden[cell(c)[1]] ? 1 : looks.glyph_bytes[cell(c)[0]]; };
    for (int c = 0; c < limit; ++c) {
        if (was && looks.same(cell(c), was + 2 * c)) continue;
        if (!spans.empty()) {
            RowPlan::Span& last = spans.back();
            // Writing through the gap: its cells, and the colour changes it brings.
            int through = 0;
            for (int g = last.end; g < c; ++g) through += cell_bytes(g);
            int changes = 0;
            for (int g = last.end; g <= c; ++g) changes += cell(g)[1] != cell(g - 1)[1];
            // The colour change between the last written cell and this one is due after a jump
            // too, so it is not charged to the gap. With the default costs, a gap of three
            // one-byte cells in the same colours costs 3 against a jump of 8 and is joined; in
            // other colours it costs 3 + 16 and is jumped.
            changes -= cell(c)[1] != cell(last.end - 1)[1];
            through += changes * looks.attribute_bytes;
            if (through <= looks.jump_bytes) {
                cost += through + cell_bytes(c);
                last.end = c + 1;
                continue;
            }
        }
        cost += looks.jump_bytes + cell_bytes(c);
        spans.push_back({c, c + 1});
    }
    return cost;
}

}  // namespace

void plan_row(const CellLooks& looks, const unsigned char* now, const unsigned char* was, int cols, int writable,
              RowPlan& plan) {
    plan.erase_from = -1;
    const int limit = writable < cols ? writable : cols;
    const int full = plan_spans(looks, now, was, limit, plan.spans);
    if (!looks.can_erase) return;

    // The blank tail that erasing would leave right.
    int tail = cols;
    while (tail > 0 && looks.blank(now + 2 * (tail - 1)) &&
           looks.blank_look[now[2 * (tail - 1) + 1]] == looks.erase_look)
        --tail;
    if (tail == cols) return;
    bool tail_changed = false;
    for (int c = tail; c < cols && !tail_changed; ++c) tail_changed = !was || !looks.same(now + 2 * c, was + 2 * c);
    // A tail that already looks right needs no erase.
    if (!tail_changed) return;

    std::vector<RowPlan::Span>& head = plan.scratch;
    int cost = plan_spans(looks, now, was, tail, head) + looks.erase_bytes;
    // The cursor is already at the tail when the last span ends there.
    if (head.empty() || head.back().end != tail) cost += looks.jump_bytes;
    if (!head.empty() && looks.blank_look[now[2 * (head.back().end - 1) + 1]] != looks.erase_look)
        cost += looks.attribute_bytes;
    // With cells that cannot be written, the full plan does not reach the row's end, so its cost
    // does not count and the erase is taken.
    if (cost <= full || limit < cols) {
        plan.spans.swap(head);
        plan.erase_from = tail;
    }
}

}  // namespace frontend
