#include "tools/crunch/encoder.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace art {

namespace {

constexpr std::uint32_t unreachable = std::numeric_limits<std::uint32_t>::max() / 2;
constexpr int max_run = 256;

// What the encoder must put in a cell.
struct Need {
    bool blank;         // a space on black, no blink, any foreground
    std::uint8_t ch;    // the character (a space when blank)
    std::uint8_t attr;  // the exact attribute when not blank

    bool allows(int a) const { return blank ? (a & 0xF0) == 0 : a == attr; }
    bool omittable() const { return blank || (ch == ' ' && attr == cleared_attr); }
};

Need need_of(const Picture& picture, int col, int row, const EncodeOptions& options) {
    if (!picture.is_covered(col, row)) return {true, ' ', 0};
    const Cell cell = picture.at(col, row);
    const bool empty_glyph = cell.ch == 0x00 || cell.ch == ' ' || cell.ch == 0xFF;
    if (options.free_blanks && empty_glyph && (cell.attr & 0xF0) == 0) return {true, ' ', 0};
    return {false, cell.ch, cell.attr};
}

int change_cost(int from, int to) {
    return ((from & 0x0F) != (to & 0x0F)) + ((from & 0x70) != (to & 0x70)) + ((from & 0x80) != (to & 0x80));
}

void emit_change(std::vector<std::uint8_t>& out, int from, int to) {
    if ((from & 0x0F) != (to & 0x0F)) out.push_back(static_cast<std::uint8_t>(code::foreground + (to & 0x0F)));
    if ((from & 0x70) != (to & 0x70)) out.push_back(static_cast<std::uint8_t>(code::background + ((to >> 4) & 7)));
    if ((from & 0x80) != (to & 0x80)) out.push_back(code::blink);
}

using Costs = std::array<std::uint32_t, 256>;

// How the cheapest way to reach (cell j, attribute b) ends: cells [start, j)
// drawn in attribute b as one literal or one run, entered from attribute `from`.
struct Step {
    std::uint8_t start = 0;
    std::uint16_t length = 0;  // cells; a literal has length 1
    bool run = false;
    std::uint8_t from = 0;
};

// The best encodings of one row, for every attribute it may start in.
class RowPlan {
public:
    RowPlan(std::vector<Need> needs, const Costs& start) : needs_(std::move(needs)) {
        const int n = static_cast<int>(needs_.size());
        best_.assign(n + 1, Costs{});
        steps_.assign(n + 1, std::array<Step, 256>{});
        for (auto& costs : best_) costs.fill(unreachable);
        best_[0] = start;
        for (int i = 0; i < n; ++i) extend_from(i);
    }

    const Costs& end_costs() const { return best_.back(); }

    // Appends the bytes of the row ending in attribute `end`; returns the attribute it starts in.
    int emit(std::vector<std::uint8_t>& out, int end) const {
        std::vector<std::pair<Step, int>> path;  // steps and their attribute, last first
        int j = static_cast<int>(needs_.size());
        int attr = end;
        while (j > 0) {
            const Step& step = steps_[j][attr];
            path.push_back({step, attr});
            j = step.start;
            attr = step.from;
        }
        const int start_attr = attr;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const auto& [step, in_attr] = *it;
            emit_change(out, attr, in_attr);
            attr = in_attr;
            const std::uint8_t ch = needs_[step.start].ch;
            if (!step.run) {
                out.push_back(ch);
            } else if (ch == ' ') {
                out.insert(out.end(), {code::space_run, static_cast<std::uint8_t>(step.length - 1)});
            } else {
                out.insert(out.end(), {code::char_run, static_cast<std::uint8_t>(step.length - 1), ch});
            }
        }
        return start_attr;
    }

private:
    void extend_from(int i) {
        const int n = static_cast<int>(needs_.size());
        const Need& first = needs_[i];
        for (int b = 0; b < 256; ++b) {
            if (!first.allows(b)) continue;
            // Enter attribute b as cheaply as possible.
            std::uint32_t entry = unreachable;
            int from = 0;
            for (int a = 0; a < 256; ++a) {
                if (best_[i][a] >= unreachable) continue;
                const std::uint32_t cost = best_[i][a] + change_cost(a, b);
                if (cost < entry) entry = cost, from = a;
            }
            if (entry >= unreachable) continue;
            if (first.ch >= 32)
                offer(i + 1, b, entry + 1, {static_cast<std::uint8_t>(i), 1, false, static_cast<std::uint8_t>(from)});
            const std::uint32_t run_cost = first.ch == ' ' ? 2 : 3;
            for (int k = 1; k <= max_run && i + k <= n; ++k) {
                const Need& cell = needs_[i + k - 1];
                if (cell.ch != first.ch || !cell.allows(b)) break;
                offer(i + k, b, entry + run_cost,
                      {static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(k), true,
                       static_cast<std::uint8_t>(from)});
            }
        }
    }

    void offer(int j, int b, std::uint32_t cost, Step step) {
        if (cost < best_[j][b]) best_[j][b] = cost, steps_[j][b] = step;
    }

    std::vector<Need> needs_;
    std::vector<Costs> best_;
    std::vector<std::array<Step, 256>> steps_;
};

}  // namespace

std::vector<std::uint8_t> crunch(const Picture& picture, const EncodeOptions& options) {
    // The cells each row must write: up to its last cell that a cleared screen does not already show.
    std::vector<std::vector<Need>> rows;
    int drawn_rows = 0;
    for (int row = 0; row < picture.rows && row < max_rows; ++row) {
        std::vector<Need> needs;
        for (int col = 0; col < max_cols; ++col) needs.push_back(need_of(picture, col, row, options));
        while (!needs.empty() && needs.back().omittable()) needs.pop_back();
        if (!needs.empty()) drawn_rows = row + 1;
        rows.push_back(std::move(needs));
    }
    rows.resize(drawn_rows);

    std::vector<RowPlan> plans;
    Costs costs;
    costs.fill(unreachable);
    costs[0x00] = 0;  // the decoder starts in black on black
    for (auto& needs : rows) {
        plans.emplace_back(std::move(needs), costs);
        costs = plans.back().end_costs();
        for (auto& c : costs)
            if (c < unreachable) c += 1;  // the next-row code
    }

    int end = 0;
    for (int a = 0; a < 256; ++a)
        if (costs[a] < costs[end]) end = a;

    // Rows are planned front to back and written back to front, then put in order.
    std::vector<std::vector<std::uint8_t>> row_bytes(plans.size());
    for (int r = static_cast<int>(plans.size()) - 1; r >= 0; --r) {
        end = plans[r].emit(row_bytes[r], end);
        row_bytes[r].push_back(code::next_row);
    }
    std::vector<std::uint8_t> out;
    for (const auto& bytes : row_bytes) out.insert(out.end(), bytes.begin(), bytes.end());
    if (out.empty()) out.push_back(code::next_row);  // an empty picture still ends with a next-row code
    if (options.extra_next_rows < 0 || static_cast<std::size_t>(options.extra_next_rows) > max_crunched_size)
        throw std::length_error("the count of extra next-row codes is out of range");
    out.insert(out.end(), static_cast<std::size_t>(options.extra_next_rows), code::next_row);
    if (out.size() > max_crunched_size)
        throw std::length_error("the crunched screen takes " + std::to_string(out.size()) +
                                " bytes, more than a 16-bit length holds");
    return out;
}

}  // namespace art
