// The text front end the way a reader meets it: the real VESK1 of the issue
// directory on the real article 10, in an 80x25 pseudo-terminal read back
// through a terminal emulator, beside less on the same text in the same kind
// of terminal. Keys go one at a time, to both programs in turn; every screen
// is checked before the bytes and the CPU time of its key are counted.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_table.h"
#include "platform/scripted/pty_terminal.h"
#include "process_figures.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Launch;
using e2e::PtyTerminal;

constexpr int article_number = 10;
// The article fills rows 6 to 24 of the screen, 19 records at a time.
constexpr int view_top_row = 6, view_rows = 19;
// less shows text in rows 1 to 24; row 25 is left out of the comparison.
constexpr int less_rows = 24;
constexpr int runs = 3;

std::string blank_row() { return std::string(80, ' '); }

// A line of UTF-8 text filled with blanks to 80 columns.
std::string padded(const std::string& text) {
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped, so a two-byte letter takes one column. Text of 80 columns or more gets no blanks.
    int columns = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++columns;
    return text + std::string(static_cast<std::size_t>(std::max(0, 80 - columns)), ' ');
}

// The records of the article as vesk-dat gives them back, each as a screen row.
std::vector<std::string> extract_records(const fs::path& data_file) {
    // The path is put in single quotes for the shell that popen starts. If the pipe can't be
    // opened the list stays empty, and main then stops with its message about too few records.
    const std::string command =
        std::string(VESK_DAT_PATH) + " --extract " + std::to_string(article_number) + " '" + data_file.string() + "'";
    std::vector<std::string> records;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return records;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
    bool in_header = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts as a record.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (in_header) {
            in_header = !line.empty();  // the header ends at the first empty line
            continue;
        }
        records.push_back(line);
    }
    return records;
}

enum class Move { down, up, page_down, page_up };

// Where the article viewer stands: the record in row 6, and the two states at
// the ends of the text (row 6 blank at the top, row 24 blank at the end).
struct View {
    // top is an index into the records, from 0. With top_blank set, row 6 is blank in place of
    // record 0 and record 1 stands in row 7.
    int top = 0;
    bool top_blank = false, end_state = false;
};

// A model of the viewer's own paging rules, from which the expected screen is built. It must
// follow the program exactly, since any difference shows up as a wrong screen and ends the run.
View after(View v, Move move, int records) {
    switch (move) {
    case Move::down:
        // With 100 records, top goes up to 81, where record 99 is in the last row. One more Down
        // gives top 82 and a blank last row; after that Down changes nothing more.
        if (v.top + view_rows <= records - 1) {
            ++v.top;
        } else if (v.top + view_rows - 1 == records - 1) {
            ++v.top;
            v.end_state = true;
        }
        v.top_blank = false;
        break;
    case Move::up:
        // Up from the end state returns to the last full view, 82 to 81 with 100 records. From top
        // 1 it goes to 0 and blanks row 6, and at 0 it stays there.
        if (v.end_state) {
            --v.top;
            v.end_state = false;
        } else if (v.top >= 2) {
            --v.top;
        } else if (v.top == 1) {
            v.top = 0;
            v.top_blank = true;
        }
        break;
    case Move::page_down:
        // A whole page is taken only while at least 20 records lie below the view; otherwise the
        // view goes to the last full page. With 100 records, top 61 leaves 20 and goes to 80,
        // while top 62 leaves 19 and goes to 81.
        v.top = records - 1 - (v.top + view_rows - 1) >= 20 ? v.top + view_rows : std::max(0, records - view_rows);
        v.top_blank = false;
        break;
    case Move::page_up:
        // From the end state the view goes back two records, 82 to 80 with 100 records. Elsewhere
        // it goes back 19, or to the start when top is below 20.
        v.top = v.end_state ? std::max(0, v.top - 2) : v.top >= 20 ? v.top - view_rows : 0;
        v.end_state = false;
        v.top_blank = false;
        break;
    }
    return v;
}

// Compares all 19 rows in full, so both a stale row and a missing blank count as wrong. Records
// past the end are expected as blank rows and are not looked up.
bool view_shown(const PtyTerminal& t, const View& v, const std::vector<std::string>& rows) {
    for (int i = 0; i < view_rows; ++i) {
        const int k = v.top + i;
        const bool blank =
            (v.top_blank && i == 0) || (v.end_state && i == view_rows - 1) || k >= static_cast<int>(rows.size());
        if (t.row_text(view_top_row + i) != (blank ? blank_row() : rows[k])) return false;
    }
    return true;
}

// Rows past the end of the text are expected blank. Only the upper end is checked, so top must not
// be negative.
bool less_shown(const PtyTerminal& t, int top, const std::vector<std::string>& rows) {
    for (int i = 0; i < less_rows; ++i) {
        const int k = top + i;
        if (t.row_text(1 + i) != (k < static_cast<int>(rows.size()) ? rows[k] : blank_row())) return false;
    }
    return true;
}

struct Measured {
    std::size_t bytes = 0;
    double cpu = 0;  // seconds
};

// Sends a key, waits until `shown` holds, then until the program has gone
// quiet; the bytes it wrote and the CPU it used meanwhile.
bool press(PtyTerminal& t, const std::string& key, const std::function<bool()>& shown, Measured& m) {
    // Output and CPU time are both running totals, so they are noted before the key goes out and
    // subtracted afterwards. Settling comes before the second reading so that work done after the
    // screen is already right is still charged to this key. The figures are filled in on a timeout
    // too.
    const std::size_t mark = t.output().size();
    const double cpu = bench::cpu_seconds(t.pid());
    t.send(key);
    const bool ok = t.wait_until(shown, 3000ms);
    t.settle(15ms);
    m.bytes = t.output().size() - mark;
    m.cpu = bench::cpu_seconds(t.pid()) - cpu;
    return ok;
}

// An even count gives the mean of the middle two: 1, 2, 4, 9 gives 3. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Figures {
    std::vector<double> bytes, cpu;  // per key
    void add(const Measured& m) { bytes.push_back(static_cast<double>(m.bytes)), cpu.push_back(m.cpu); }
    double mean_bytes() const {
        double sum = 0;
        for (double b : bytes) sum += b;
        return bytes.empty() ? 0 : sum / static_cast<double>(bytes.size());
    }
    double median_cpu_us() const { return median(cpu) * 1e6; }
};

// Drives both programs and keeps the position each should be at: view_ for VESK1, top_ for less.
// The start methods reset these and each key method moves them on, so every key sent after a start
// must go through here. The rows are held by reference and must outlive the object.
class Reading {
public:
    Reading(const fs::path& dir, const std::vector<std::string>& rows) : dir_(dir), rows_(rows) {}

    // VESK1 from its start to article 10 opened; false when a screen did not come.
    bool start_vesk1(PtyTerminal& t, Measured& opening) {
        // The intro picture, ended by a key; then the main menu.
        if (!t.wait_until([&] { return t.alternate_screen() && t.output().size() > 4000; }, 10s)) return false;
        t.settle(300ms);
        t.send(" ");
        if (!t.wait_until([&] { return t.text(2, 25, 22) == "Information about Vesk"; }, 10s)) return false;
        t.settle(100ms);
        // Articles, its second item.
        t.send("\x1b[C\x1b[C\x1b[C\r\x1b[B");
        t.settle(300ms);
        // The expected view is reset before the last Enter, because the check reads view_ while it
        // waits. Only that Enter is measured; the intro and the way through the menus are not part
        // of the opening figure.
        view_ = View{};
        return press(
            t, "\r", [&] { return view_shown(t, view_, rows_); }, opening);
    }

    bool start_less(PtyTerminal& t) {
        top_ = 0;
        const bool ok = t.wait_until([&] { return less_shown(t, top_, rows_); }, 10s);
        t.settle(100ms);
        return ok;
    }

    bool vesk1_key(PtyTerminal& t, Move move, Measured& m) {
        static const std::string keys[] = {"\x1b[B", "\x1b[A", "\x1b[6~", "\x1b[5~"};
        // The expected view moves first, since the wait compares the screen with the state after
        // the key. The key strings stand in the order of Move, which is used as their index.
        view_ = after(view_, move, static_cast<int>(rows_.size()));
        return press(
            t, keys[static_cast<int>(move)], [&] { return view_shown(t, view_, rows_); }, m);
    }

    bool less_key(PtyTerminal& t, Move move, Measured& m) {
        static const std::string keys[] = {"j", "k", "f", "b"};
        static const int steps[] = {1, -1, less_rows, -less_rows};
        // Unlike the model for VESK1, this does not stop at either end of the text, so the caller
        // must send only keys that less can carry out in full.
        top_ += steps[static_cast<int>(move)];
        return press(
            t, keys[static_cast<int>(move)], [&] { return less_shown(t, top_, rows_); }, m);
    }

    Launch vesk1() const {
        Launch l;
        l.argv = {(dir_ / "VESK1").string()};
        l.cwd = dir_.string();
        return l;
    }
    Launch less() const {
        Launch l;
        // The file name is relative and is found through the working directory set below.
        l.argv = {LESS_PATH, "article.txt"};
        l.cwd = dir_.string();
        return l;
    }

private:
    fs::path dir_;
    const std::vector<std::string>& rows_;
    View view_;
    int top_ = 0;
};

// Down to the last page and up to the top, then 50 lines down and up again:
// 420 and more keys, all moving the view, ending where they began.
std::vector<Move> line_keys(int records, int visible) {
    std::vector<Move> keys;
    // The first span ends at the last full view, short of VESK1's end state, so each Down has an
    // Up that undoes it. With 100 records and 19 rows that is 81 keys each way, then 50 each way.
    for (int span : {records - visible, 50}) {
        keys.insert(keys.end(), static_cast<std::size_t>(span), Move::down);
        keys.insert(keys.end(), static_cast<std::size_t>(span), Move::up);
    }
    return keys;
}

// Whole pages down and back up, six times over.
std::vector<Move> page_keys(int records, int visible) {
    std::vector<Move> keys;
    // The division rounds down, so only whole pages are counted. 100 records give VESK1 (100 - 19)
    // / 19 = 4 pages, ending at top 76, and less (100 - 24) / 24 = 3, ending at 72; the same
    // number of pages up leads back to 0.
    const int pages = (records - visible) / visible;
    for (int cycle = 0; cycle < 6; ++cycle) {
        keys.insert(keys.end(), static_cast<std::size_t>(pages), Move::page_down);
        keys.insert(keys.end(), static_cast<std::size_t>(pages), Move::page_up);
    }
    return keys;
}

struct RunFigures {
    bool ok = true;
    Figures down[2], up[2], page_down[2], page_up[2];  // [0] VESK1, [1] less
    Measured opening[2];
    long rss_kb[2] = {0, 0};
};

RunFigures run_once(Reading& reading, const std::vector<std::string>& rows) {
    RunFigures r;
    // Both programs stay open through the whole run and take keys in turn, so a change in the
    // machine's load falls on both.
    PtyTerminal vesk1(reading.vesk1());
    PtyTerminal less(reading.less());
    if (!reading.start_vesk1(vesk1, r.opening[0]) || !reading.start_less(less)) {
        std::printf("  the article did not open: VESK1 shows\n%s\n  less shows\n%s\n", vesk1.screen_text().c_str(),
                    less.screen_text().c_str());
        r.ok = false;
        return r;
    }
    // less gets no key to open the article, so its figure is all it has written and used since it
    // started.
    r.opening[1] = {less.output().size(), bench::cpu_seconds(less.pid())};
    const int records = static_cast<int>(rows.size());
    auto record = [&](Move move, int who, const Measured& m) {
        Figures* f = move == Move::down        ? r.down
                     : move == Move::up        ? r.up
                     : move == Move::page_down ? r.page_down
                                               : r.page_up;
        f[who].add(m);
    };
    // Sends key i to one program and then key i to the other. The lists differ in length because
    // the views differ in height; when the shorter one ends, the longer goes on alone. A wrong
    // screen stops both.
    auto play = [&](const std::vector<Move>& for_vesk1, const std::vector<Move>& for_less) {
        for (std::size_t i = 0; r.ok && i < std::max(for_vesk1.size(), for_less.size()); ++i) {
            Measured m;
            if (i < for_vesk1.size()) {
                if (!reading.vesk1_key(vesk1, for_vesk1[i], m)) {
                    std::printf("  VESK1: key %zu did not give the expected screen:\n%s\n", i,
                                vesk1.screen_text().c_str());
                    r.ok = false;
                }
                record(for_vesk1[i], 0, m);
            }
            if (r.ok && i < for_less.size()) {
                if (!reading.less_key(less, for_less[i], m)) {
                    std::printf("  less: key %zu did not give the expected screen:\n%s\n", i,
                                less.screen_text().c_str());
                    r.ok = false;
                }
                record(for_less[i], 1, m);
            }
        }
    };
    // The line keys end at the top of the text, which is where the page keys must begin.
    play(line_keys(records, view_rows), line_keys(records, less_rows));
    play(page_keys(records, view_rows), page_keys(records, less_rows));
    // Read while both programs are still running, as the figures are looked up by process id.
    r.rss_kb[0] = bench::peak_rss_kb(vesk1.pid());
    r.rss_kb[1] = bench::peak_rss_kb(less.pid());
    less.send("q");
    less.wait_exit(2000ms);
    return r;
}

// The main menu bar: Right moves the highlight, Enter opens a section's menu, Esc closes it.
struct MenuFigures {
    bool ok = false;
    Figures move, open, close;
};

// Learns the six info lines on a first trip through the sections, then uses them to check each
// measured Right. After that it opens and closes one section's menu 150 times. ok stays false on
// every early return, and the figures count only when it is true.
MenuFigures menus(const Reading& reading) {
    MenuFigures f;
    PtyTerminal t(reading.vesk1());
    if (!t.wait_until([&] { return t.alternate_screen() && t.output().size() > 4000; }, 10s)) return f;
    t.settle(300ms);
    t.send(" ");
    if (!t.wait_until([&] { return t.text(2, 25, 22) == "Information about Vesk"; }, 10s)) return f;
    t.settle(100ms);
    // The info line of each of the six sections, in the order Right visits them.
    std::vector<std::string> info{t.row_text(25)};
    for (int i = 1; i < 6; ++i) {
        Measured m;
        // The texts are not known beforehand, so this first trip waits only for the line to
        // change. The row is kept after press has let the output settle.
        const std::string before = info.back();
        if (!press(
                t, "\x1b[C", [&] { return t.row_text(25) != before; }, m)) {
            std::printf("  VESK1: Right did not change the info line:\n%s\n", t.screen_text().c_str());
            return f;
        }
        info.push_back(t.row_text(25));
    }
    for (int i = 0; i < 301; ++i) {  // ending on the first section, which has a menu
        Measured m;
        // The first trip ended on the sixth section, so the first Right here wraps round to the
        // first one. The last index is 300, and 300 % 6 = 0, which leaves the highlight on the
        // first section again.
        const std::string& expected = info[static_cast<std::size_t>(i % 6)];
        if (!press(
                t, "\x1b[C", [&] { return t.row_text(25) == expected; }, m)) {
            std::printf("  VESK1: Right %d did not show \"%s\":\n%s\n", i, expected.c_str(), t.screen_text().c_str());
            return f;
        }
        f.move.add(m);
    }
    // An open menu is known by the upper left corner of its double-line frame in row 2.
    auto box_open = [&] { return t.row_text(2).find("\u2554") != std::string::npos; };
    for (int i = 0; i < 150; ++i) {
        Measured m;
        const bool opened = press(t, "\r", box_open, m);
        // Stored before Esc is sent, as the second press overwrites m. If the menu did not open,
        // Esc is not sent and the function returns with ok false.
        f.open.add(m);
        const bool closed = opened && press(
                                          t, "\x1b", [&] { return !box_open(); }, m);
        f.close.add(m);
        if (!closed) {
            std::printf("  VESK1: a section menu did not open or close:\n%s\n", t.screen_text().c_str());
            return f;
        }
    }
    f.ok = true;
    return f;
}

}  // namespace

// Line and page moves on the article, and its opening; false when a screen was wrong.
bool reading_figures(Reading& reading, const std::vector<std::string>& rows) {
    std::printf("Article %d (%zu records) in VESK1 and in less, 80x25 pseudo-terminal, TERM=xterm-256color\n\n",
                article_number, rows.size());
    std::printf("%-4s %-9s %13s %13s %13s %13s %15s %15s\n", "run", "program", "Down B/key", "Up B/key", "PgDn B/key",
                "PgUp B/key", "Down CPU us", "PgDn CPU us");
    std::vector<RunFigures> all;
    bool ok = true;
    for (int run = 1; run <= runs && ok; ++run) {
        all.push_back(run_once(reading, rows));
        const RunFigures& r = all.back();
        // One wrong screen ends the runs, and no figures are worked out from an incomplete set.
        ok = r.ok;
        for (int who = 0; who < 2 && ok; ++who)
            std::printf("%-4d %-9s %13.1f %13.1f %13.1f %13.1f %15.1f %15.1f\n", run, who ? "less" : "VESK1",
                        r.down[who].mean_bytes(), r.up[who].mean_bytes(), r.page_down[who].mean_bytes(),
                        r.page_up[who].mean_bytes(), r.down[who].median_cpu_us(), r.page_down[who].median_cpu_us());
    }
    if (!ok) {
        bench::table_row("reading article 10", "less", "every screen right", "a screen was wrong", "FAILED");
        return false;
    }
    std::printf("(keys per run: %zu Down, %zu Up, %zu PgDn, %zu PgUp for VESK1; j, k, f, b likewise for less)\n",
                all[0].down[0].bytes.size(), all[0].up[0].bytes.size(), all[0].page_down[0].bytes.size(),
                all[0].page_up[0].bytes.size());

    // Bytes: the same in every run, as every screen is the same; CPU: each run's ratio.
    auto span = [&](auto figure) {
        // Gives the lowest and the highest value of a figure over the runs. There is at least one
        // run by now, so the starting values are always replaced.
        double lo = 1e300, hi = 0;
        for (const RunFigures& r : all) lo = std::min(lo, figure(r)), hi = std::max(hi, figure(r));
        return std::pair{lo, hi};
    };
    auto range = [](std::pair<double, double> p, const char* unit, double scale = 1) {
        return p.first == p.second ? bench::format("%.1f%s", p.first * scale, unit)
                                   : bench::format("%.1f-%.1f%s", p.first * scale, p.second * scale, unit);
    };
    const auto down_vesk1 = span([](const RunFigures& r) { return r.down[0].mean_bytes(); });
    const auto down_less = span([](const RunFigures& r) { return r.down[1].mean_bytes(); });
    const auto page_vesk1 = span([](const RunFigures& r) { return r.page_down[0].mean_bytes(); });
    const auto page_less = span([](const RunFigures& r) { return r.page_down[1].mean_bytes(); });
    std::vector<double> ratios;
    // The ratio is taken within each run, where both programs met the same load. Runs of 100
    // against 200 us and 150 against 300 us both give 0.50, though the times themselves differ by
    // half.
    for (const RunFigures& r : all) ratios.push_back(r.down[0].median_cpu_us() / r.down[1].median_cpu_us());
    const auto cpu_vesk1 = span([](const RunFigures& r) { return r.down[0].median_cpu_us(); });
    const auto cpu_less = span([](const RunFigures& r) { return r.down[1].median_cpu_us(); });
    const double cpu_ratio = median(ratios);
    const auto ratio_span =
        span([](const RunFigures& r) { return r.down[0].median_cpu_us() / r.down[1].median_cpu_us(); });
    std::printf("CPU per line down, VESK1 / less in each run: %s\n\n", range(ratio_span, "x", 1).c_str());

    // The goal is judged on the least favourable pair: VESK1's highest run against less's lowest.
    // With 10 B for less and 15 B for VESK1 the ratio is 1.50 and the goal is just met.
    bench::table_row("bytes per line down (Down; less j)", range(down_less, " B"), "<= 1.5x less",
                     range(down_vesk1, " B") + bench::format(" (%.2fx)", down_vesk1.second / down_less.first),
                     bench::verdict(down_vesk1.second <= 1.5 * down_less.first));
    bench::table_row("bytes per page down (PgDn; less f)", range(page_less, " B"), "<= less",
                     range(page_vesk1, " B") + bench::format(" (%.2fx)", page_vesk1.second / page_less.first),
                     bench::verdict(page_vesk1.second <= page_less.first));
    // CPU time varies from run to run, so the median of the ratios decides here; the lowest and
    // highest ratios are only shown beside it.
    bench::table_row("CPU per line down (median of keys)", range(cpu_less, " us"), "<= less",
                     range(cpu_vesk1, " us") +
                         bench::format(" (%.2fx, runs %.2f-%.2fx)", cpu_ratio, ratio_span.first, ratio_span.second),
                     bench::verdict(cpu_ratio <= 1.0));
    const RunFigures& first = all.front();
    bench::table_row("first frame: the article opened (Enter; less started)",
                     bench::format("%zu B", first.opening[1].bytes), "reported",
                     bench::format("%zu B, %.0f us CPU", first.opening[0].bytes, first.opening[0].cpu * 1e6), "-");
    bench::table_row("resident memory, peak (VESK1; less)", bench::format("%ld KB", first.rss_kb[1]), "reported",
                     bench::format("%ld KB", first.rss_kb[0]), "-");

    // True means that every screen was right. A missed goal shows in its table row and does not
    // change the result.
    return true;
}

void menu_figures(const Reading& reading) {
    const MenuFigures menu = menus(reading);
    if (!menu.ok) {
        bench::table_row("main menu", "-", "every screen right", "a screen was wrong", "FAILED");
    } else {
        std::printf(
            "Main menu: Right %.1f B and %.1f us a key; section menu open (Enter) %.1f B and %.1f us, "
            "close (Esc) %.1f B and %.1f us\n",
            menu.move.mean_bytes(), menu.move.median_cpu_us(), menu.open.mean_bytes(), menu.open.median_cpu_us(),
            menu.close.mean_bytes(), menu.close.median_cpu_us());
        bench::table_row("bytes per main-menu move (Right)", "-", "< 300 B",
                         bench::format("%.1f B", menu.move.mean_bytes()), bench::verdict(menu.move.mean_bytes() < 300));
        // The slowest kind of key decides: medians of 50, 180 and 60 us give 180, which meets the
        // goal of less than 200.
        const double worst =
            std::max({menu.move.median_cpu_us(), menu.open.median_cpu_us(), menu.close.median_cpu_us()});
        bench::table_row("CPU per menu key (Right, Enter, Esc; worst median)", "-", "< 200 us",
                         bench::format("%.1f us", worst), bench::verdict(worst < 200));
    }
}

int main(int argc, char** argv) {
    const bool menus_only = argc > 1 && std::string(argv[1]) == "--menus";
    // less takes default options and other settings from these variables, so the user's own would
    // change the screens and the figures.
    for (const char* v : {"LESS", "LESSOPEN", "LESSCLOSE", "LESSKEY", "LESSCHARSET"}) ::unsetenv(v);
    ::setenv("LESSHISTFILE", "-", 1);

    const fs::path dir = fs::temp_directory_path() / ("vesk-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(ISSUE_DIR))
        fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
    const std::vector<std::string> source = extract_records(dir / "VESK1.DAT");
    {
        // The inner block closes the file, so all of its text is written before less opens it.
        std::ofstream text(dir / "article.txt");
        for (const std::string& line : source) text << line << '\n';
    }
    std::vector<std::string> rows;
    // less gets the lines as they are; the padded copies are for comparing with screen rows, which
    // are 80 columns wide.
    for (const std::string& line : source) rows.push_back(padded(line));
    if (rows.size() < 60) {
        std::printf("article %d has %zu records: too few for the bench\n", article_number, rows.size());
        return 1;
    }
    Reading reading(dir, rows);
    const bool ok = menus_only || reading_figures(reading, rows);
    menu_figures(reading);

    // With an error code passed in, a directory that can't be removed raises no exception and
    // leaves the exit status as it was.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return ok ? 0 : 1;
}
