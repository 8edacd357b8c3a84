// The picture programs of the issue directory the way a reader meets them, in
// an 80x25 pseudo-terminal that calls itself each kind of terminal: the fade
// of VESK.001 (its bytes, CPU and length from the key to the black frame), the
// glow of VESK.003 while it waits for a key, the program's own peak memory, and
// how long a key on VESK1's intro picture takes to bring the menu bar.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
using Clock = std::chrono::steady_clock;

enum class Kind { symbols, images, sixel };

struct Output {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    Kind kind;
    int cell_width_px = 0, cell_height_px = 0;  // what the pty tells of its cells
};

const Output outputs[] = {
    {"symbols, truecolour", {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, Kind::symbols},
    {"symbols, 256 colours", {{"TERM", "xterm-256color"}}, Kind::symbols},
    {"symbols, 16 colours", {{"TERM", "xterm-16color"}}, Kind::symbols},
    {"symbols, 8 colours", {{"TERM", "xterm"}}, Kind::symbols},
    {"symbols, Linux console", {{"TERM", "linux"}}, Kind::symbols},
    {"symbols, mono", {{"TERM", "vt100"}}, Kind::symbols},
    {"kitty", {{"TERM", "xterm-kitty"}}, Kind::images},
    {"iTerm2", {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "iTerm.app"}}, Kind::images},
    {"sixel, 8x16 cells from the pty", {{"TERM", "mlterm"}}, Kind::sixel, 8, 16},
    {"sixel, no pixel size from the pty", {{"TERM", "mlterm"}}, Kind::sixel},
};

// The fade's length on the VGA's clock: 64 steps at 70 Hz, the first at the key.
constexpr double fade_seconds = 64.0 / 70.0, fade_slack = 0.15;

Launch launch(const fs::path& dir, const char* program, const Output& output) {
    Launch l;
    l.argv = {(dir / program).string()};
    l.cwd = dir.string();
    l.env = output.env;
    l.cell_width_px = output.cell_width_px, l.cell_height_px = output.cell_height_px;
    return l;
}

// The first picture is up: drawn, and quiet for a while.
bool picture_up(PtyTerminal& t) {
    if (!t.wait_until([&] { return t.output().size() > 200; }, 10s)) return false;
    t.settle(500ms);
    return true;
}

struct Fade {
    bool ok = false;
    std::size_t first_frame = 0, bytes = 0;
    double cpu = 0, seconds = 0;  // seconds: from the key to the black frame
    long peak_kb = 0;             // the picture program's own VmHWM
};

// A key on the first picture, the fade, text mode and the end.
Fade fade(const fs::path& dir, const Output& output) {
    Fade f;
    PtyTerminal t(launch(dir, "VESK.001", output));
    if (!picture_up(t)) return f;
    f.first_frame = t.output().size();
    f.peak_kb = bench::peak_rss_kb(t.pid());
    const double cpu = bench::cpu_seconds(t.pid());
    const auto key = Clock::now();
    t.send(" ");
    // Text mode comes straight after the black frame: the screen cleared
    // (frames never clear it).
    const auto cleared = [&] {
        const std::string& out = t.output();
        return out.find("\033[J", f.first_frame) != std::string::npos ||
               out.find("\033[2J", f.first_frame) != std::string::npos;
    };
    const bool black = t.wait_until(cleared, 10s);
    f.seconds = std::chrono::duration<double>(Clock::now() - key).count();
    f.peak_kb = std::max(f.peak_kb, bench::peak_rss_kb(t.pid()));
    const e2e::Ended e = t.wait_exit(30s);
    if (!black || !e.exited || e.status != 0) return f;
    f.bytes = t.output().size() - f.first_frame;
    f.cpu = e.cpu_seconds - cpu;
    f.ok = true;
    return f;
}

// The cost of an idle picture. ok also needs a normal exit after the sample, so a program that
// hangs on the key fails although its rates were measured.
struct Glow {
    bool ok = false;
    double bytes_per_second = 0, core = 0;  // core: share of one CPU
};

Glow glow(const fs::path& dir, const Output& output) {
    Glow g;
    PtyTerminal t(launch(dir, "VESK.003", output));
    if (!t.wait_until([&] { return t.output().size() > 200; }, 10s)) return g;
    t.wait_until([] { return false; }, 1000ms);  // past the first frames
    const std::size_t bytes = t.output().size();
    const double cpu = bench::cpu_seconds(t.pid());
    const auto start = Clock::now();
    t.wait_until([] { return false; }, 3000ms);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    g.bytes_per_second = static_cast<double>(t.output().size() - bytes) / seconds;
    g.core = (bench::cpu_seconds(t.pid()) - cpu) / seconds;
    t.send(" ");
    const e2e::Ended e = t.wait_exit(30s);
    g.ok = e.exited && e.status == 0;
    return g;
}

// VESK1 from its start: a key on the intro picture, then the main menu bar.
double intro_to_menu(const fs::path& dir, const Output& output) {
    PtyTerminal t(launch(dir, "VESK1", output));
    if (!picture_up(t)) return -1;
    const std::size_t before = t.output().size();
    const auto key = Clock::now();
    t.send(" ");
    // The menu bar: letters on row 1 and an info line on row 25 (a picture has neither).
    const auto letters = [&](int row) {
        const std::string text = t.row_text(row);
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    };
    const bool shown = t.wait_until([&] { return t.output().size() > before && letters(1) && letters(25); }, 10s);
    const double seconds = std::chrono::duration<double>(Clock::now() - key).count();
    t.send("\x1b");
    return shown ? seconds : -1;
}

// Units are decimal, to match the goals: 250000 gives "250.0 KB" and 999 gives "999 B".
std::string size_text(double bytes) {
    if (bytes >= 1e6) return bench::format("%.2f MB", bytes / 1e6);
    if (bytes >= 1e3) return bench::format("%.1f KB", bytes / 1e3);
    return bench::format("%.0f B", bytes);
}

}  // namespace

// With an argument, only the outputs whose names contain it.
int main(int argc, char** argv) {
    // The terminal is what each case says, whatever this one is.
    for (const char* v : {"TERM_PROGRAM", "KITTY_WINDOW_ID", "VTE_VERSION", "WT_SESSION", "KONSOLE_VERSION", "MLTERM",
                          "ALACRITTY_LOG", "WEZTERM_EXECUTABLE", "TMUX", "STY", "COLORTERM"})
        ::unsetenv(v);
    // A copy of the issue directory: VESK1 renames the picture programs it runs.
    const fs::path dir = fs::temp_directory_path() / ("vesk-bench-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(ISSUE_DIR))
        fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
    bool ok = true;
    long peak_kb = 0;

    std::printf("VESK.001 (3 runs: worst CPU, shortest and longest fade), VESK.003's glow (3 s), VESK1's intro\n");
    std::printf("%-34s %11s %11s %11s %13s %9s %11s %8s %10s\n", "output", "1st frame", "fade bytes", "fade CPU",
                "fade length", "peak", "glow/s", "glow CPU", "to menu");
    for (const Output& output : outputs) {
        if (argc > 1 && std::string(output.name).find(argv[1]) == std::string::npos) continue;
        Fade worst;
        double shortest = 1e9, longest = 0, cpu = 0;
        bool fades_ok = true;
        for (int run = 0; run < 3; ++run) {
            const Fade f = fade(dir, output);
            fades_ok = fades_ok && f.ok;
            cpu = std::max(cpu, f.cpu);
            shortest = std::min(shortest, f.seconds), longest = std::max(longest, f.seconds);
            peak_kb = std::max(peak_kb, f.peak_kb);
            worst = f;
        }
        if (!fades_ok) std::printf("%s: a fade did not end as it should\n", output.name);
        const Glow g = glow(dir, output);
        const double to_menu = intro_to_menu(dir, output);
        ok = ok && fades_ok && g.ok && to_menu >= 0;
        std::printf("%-34s %11s %11s %9.3f s %5.2f-%.2f s %6ld KB %11s %7.1f%% %8.2f s\n", output.name,
                    size_text(double(worst.first_frame)).c_str(), size_text(double(worst.bytes)).c_str(), cpu, shortest,
                    longest, worst.peak_kb, (size_text(g.bytes_per_second) + "/s").c_str(), g.core * 100, to_menu);

        const std::string name = output.name;
        const double cpu_goal = output.kind == Kind::sixel ? 0.15 : 0.05;
        bench::table_row("fade CPU, VESK.001, " + name + " (worst of 3)", "-", bench::format("<= %.2f s", cpu_goal),
                         bench::format("%.3f s", cpu), bench::verdict(fades_ok && cpu <= cpu_goal));
        const bool in_time = shortest >= fade_seconds * (1 - fade_slack) && longest <= fade_seconds * (1 + fade_slack);
        bench::table_row("fade length, key to black frame, " + name, "-", bench::format("%.2f s +- 15%%", fade_seconds),
                         bench::format("%.2f-%.2f s", shortest, longest), bench::verdict(fades_ok && in_time));
        if (output.kind == Kind::symbols) {
            bench::table_row("QTR glow, VESK.003, " + name, "-", "<= 300 KB/s, <= 2% of a core",
                             size_text(g.bytes_per_second) + "/s, " + bench::format("%.1f%%", g.core * 100),
                             bench::verdict(g.ok && g.bytes_per_second <= 300e3 && g.core <= 0.02));
        } else if (output.kind == Kind::sixel) {
            bench::table_row("QTR glow, VESK.003, " + name, "-", "<= 1.75 MB/s",
                             size_text(g.bytes_per_second) + "/s, " + bench::format("%.1f%%", g.core * 100),
                             bench::verdict(g.ok && g.bytes_per_second <= 1.75e6));
        } else {
            bench::table_row("QTR glow, VESK.003, " + name, "-", "<= 3.1 MB/s, <= 5% of a core",
                             size_text(g.bytes_per_second) + "/s, " + bench::format("%.1f%%", g.core * 100),
                             bench::verdict(g.ok && g.bytes_per_second <= 3.125e6 && g.core <= 0.05));
            bench::table_row(name + " first frame / fade, VESK.001", "-", "<= 200 KB / <= 5 MB",
                             size_text(double(worst.first_frame)) + " / " + size_text(double(worst.bytes)),
                             bench::verdict(worst.ok && worst.first_frame <= 200'000 && worst.bytes <= 5'000'000));
        }
        bench::table_row("key on the intro picture to the menu bar, " + name, "-", "<= 1.0 s",
                         to_menu < 0 ? "never" : bench::format("%.2f s", to_menu),
                         bench::verdict(to_menu >= 0 && to_menu <= 1.0));
    }
    bench::table_row("picture program's own peak memory (VmHWM, VESK.001, any output)", "-", "reported",
                     bench::format("%ld KB", peak_kb), "-");
    if (!ok) bench::table_row("picture programs", "-", "every run ends with status 0", "a run failed", "FAILED");

    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return ok ? 0 : 1;
}
