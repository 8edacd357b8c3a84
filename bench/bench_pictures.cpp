// The picture programs of the issue directory the way a reader meets them, in
// an 80x25 pseudo-terminal that calls itself each kind of graphics terminal:
// the bytes of the first frame, the bytes and CPU time of the fade (VESK.001),
// and what the glow of VESK.003 costs a second while it waits for a key.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_table.h"
#include "platform/scripted/pty_terminal.h"
#include "process_figures.h"

namespace {

using namespace std::chrono_literals;
using e2e::Launch;
using e2e::PtyTerminal;

struct Output {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    int cell_width_px = 0, cell_height_px = 0;  // what the terminal tells of its cells
};

const Output truecolour{"symbols, truecolour", {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}};
const Output sixel{"sixel", {{"TERM", "mlterm"}}, 8, 16};  // mlterm tells its cells' size
const Output kitty{"kitty", {{"TERM", "xterm-kitty"}}};
const Output iterm2{"iTerm2", {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "iTerm.app"}}};

Launch picture(const char* program, const Output& output) {
    Launch l;
    l.argv = {std::string(ISSUE_DIR) + "/" + program};
    l.cwd = ISSUE_DIR;
    l.env = output.env;
    if (output.cell_width_px) l.cell_width_px = output.cell_width_px, l.cell_height_px = output.cell_height_px;
    return l;
}

struct Show {
    bool ok = false;
    std::size_t first_frame = 0, fade_bytes = 0;
    double fade_cpu = 0;  // seconds, from the key to the end
    long rss_kb = 0;
};

// Starts the picture, lets the first frame come whole, then a key and the fade to the end.
Show show_and_fade(const char* program, const Output& output) {
    Show s;
    PtyTerminal t(picture(program, output));
    if (!t.wait_until([&] { return t.output().size() > 1000; }, 10s)) return s;
    t.settle(500ms);
    s.first_frame = t.output().size();
    const double cpu = bench::cpu_seconds(t.pid());
    t.send(" ");
    const e2e::Ended e = t.wait_exit(30s);
    if (!e.exited || e.status != 0) return s;
    s.fade_bytes = t.output().size() - s.first_frame;
    s.fade_cpu = e.cpu_seconds - cpu;
    s.rss_kb = e.max_rss_kb;
    s.ok = true;
    return s;
}

struct Glow {
    bool ok = false;
    double bytes_per_second = 0, core = 0;  // core: share of one CPU
};

Glow glow(const Output& output) {
    Glow g;
    PtyTerminal t(picture("VESK.003", output));
    if (!t.wait_until([&] { return t.output().size() > 1000; }, 10s)) return g;
    t.wait_until([] { return false; }, 1000ms);  // past the first frames
    const std::size_t bytes = t.output().size();
    const double cpu = bench::cpu_seconds(t.pid());
    const auto start = std::chrono::steady_clock::now();
    t.wait_until([] { return false; }, 3000ms);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g.bytes_per_second = static_cast<double>(t.output().size() - bytes) / seconds;
    g.core = (bench::cpu_seconds(t.pid()) - cpu) / seconds;
    t.send(" ");
    const e2e::Ended e = t.wait_exit(30s);
    g.ok = e.exited && e.status == 0;
    return g;
}

std::string size_text(double bytes) {
    if (bytes >= 1e6) return bench::format("%.2f MB", bytes / 1e6);
    if (bytes >= 1e3) return bench::format("%.1f KB", bytes / 1e3);
    return bench::format("%.0f B", bytes);
}

}  // namespace

int main() {
    // The terminal is what each case says, whatever this one is.
    for (const char* v : {"TERM_PROGRAM", "KITTY_WINDOW_ID", "VTE_VERSION", "WT_SESSION", "KONSOLE_VERSION", "MLTERM",
                          "ALACRITTY_LOG", "WEZTERM_EXECUTABLE", "TMUX", "STY"})
        ::unsetenv(v);
    bool ok = true;

    std::printf("VESK.001, 80x25: first frame, then a key and the fade of 64 steps (3 runs)\n");
    std::printf("%-20s %14s %14s %16s %12s\n", "output", "first frame", "fade bytes", "fade CPU s", "peak RSS");
    double fade_worst[2] = {0, 0};
    bool fade_ok[2] = {true, true};
    long rss = 0;
    const Output* timed[] = {&truecolour, &sixel};
    for (int i = 0; i < 2; ++i) {
        double lo = 1e9, hi = 0;
        Show last;
        for (int run = 0; run < 3; ++run) {
            last = show_and_fade("VESK.001", *timed[i]);
            ok = ok && last.ok;
            fade_ok[i] = fade_ok[i] && last.ok;
            lo = std::min(lo, last.fade_cpu), hi = std::max(hi, last.fade_cpu);
            rss = std::max(rss, last.rss_kb);
        }
        fade_worst[i] = hi;
        std::printf("%-20s %14s %14s %7.3f-%.3f s %9ld KB\n", timed[i]->name,
                    size_text(double(last.first_frame)).c_str(), size_text(double(last.fade_bytes)).c_str(), lo, hi,
                    last.rss_kb);
    }
    Show images[2];
    const Output* counted[] = {&kitty, &iterm2};
    for (int i = 0; i < 2; ++i) {
        images[i] = show_and_fade("VESK.001", *counted[i]);
        ok = ok && images[i].ok;
        rss = std::max(rss, images[i].rss_kb);
        std::printf("%-20s %14s %14s %16.3f %9ld KB\n", counted[i]->name,
                    size_text(double(images[i].first_frame)).c_str(), size_text(double(images[i].fade_bytes)).c_str(),
                    images[i].fade_cpu, images[i].rss_kb);
    }

    std::printf("\nVESK.003, its glow while it waits for a key (3 s)\n");
    std::printf("%-20s %14s %12s\n", "output", "bytes/s", "CPU");
    const Output* glowing[] = {&truecolour, &kitty, &sixel};
    // Today's bytes a second, measured before the glow sent only what changes: the goal is a quarter.
    const double before[] = {1.0e6, 12.5e6, 7.0e6};
    Glow glows[3];
    for (int i = 0; i < 3; ++i) {
        glows[i] = glow(*glowing[i]);
        ok = ok && glows[i].ok;
        std::printf("%-20s %14s %11.1f%%\n", glowing[i]->name, (size_text(glows[i].bytes_per_second) + "/s").c_str(),
                    glows[i].core * 100);
    }
    std::printf("\n");

    bench::table_row("fade CPU, 64 frames, VESK.001 truecolour symbols (worst of 3)", "-", "<= 0.15 s",
                     bench::format("%.3f s", fade_worst[0]), bench::verdict(fade_ok[0] && fade_worst[0] <= 0.15));
    bench::table_row("fade CPU, 64 frames, VESK.001 sixel (worst of 3)", "-", "<= 0.3 s",
                     bench::format("%.3f s", fade_worst[1]), bench::verdict(fade_ok[1] && fade_worst[1] <= 0.3));
    for (int i = 0; i < 3; ++i) {
        const bool met = glows[i].ok && glows[i].bytes_per_second <= before[i] / 4 && glows[i].core <= 0.05;
        bench::table_row(std::string("QTR glow while waiting, ") + glowing[i]->name, "-",
                         "<= " + size_text(before[i] / 4) + "/s, <= 5% of a core",
                         size_text(glows[i].bytes_per_second) + "/s, " + bench::format("%.1f%%", glows[i].core * 100),
                         bench::verdict(met));
    }
    for (int i = 0; i < 2; ++i) {
        const bool met = images[i].ok && images[i].first_frame <= 200'000 && images[i].fade_bytes <= 5'000'000;
        bench::table_row(std::string(counted[i]->name) + " first frame / fade, VESK.001", "-", "<= 200 KB / <= 5 MB",
                         size_text(double(images[i].first_frame)) + " / " + size_text(double(images[i].fade_bytes)),
                         bench::verdict(met));
    }
    bench::table_row("resident memory, peak (VESK.001, any output)", "-", "reported", bench::format("%ld KB", rss),
                     "-");
    if (!ok) bench::table_row("picture programs", "-", "every run ends with status 0", "a run failed", "FAILED");
    return ok ? 0 : 1;
}
