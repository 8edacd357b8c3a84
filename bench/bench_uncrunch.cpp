// The crunched-screen decoder on each built-in screen, beside a plain copy of
// one screen of cell memory (4000 bytes), with the ratio of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_table.h"
#include "platform/console.h"
#include "screen/UNCRUN_F.h"
#include "screens/SCREENS.h"

namespace {

using namespace vesk;

// Times run through the benchmark library and come back through one map. main registers the copy
// and one decode per screen, and Recorder notes seconds per iteration by benchmark name while the
// library prints its own table. main then looks the same names up again to set each decode against
// the copy, so a name changed at registration must also change at the lookup. Both kinds of
// benchmark write to the shared cells buffer.
struct Screen {
    const char* name;
    const crunched_screen* screen;
};
const Screen screens[] = {
    {"BACKGROUND", &BACKGROUND}, {"VIEWER", &VIEWER},     {"ANSI_AD1", &ANSI_AD1},
    {"ANSI_AD2", &ANSI_AD2},     {"ANSI_AD3", &ANSI_AD3},
};

alignas(16) unsigned char cells[dos::screen_bytes];
alignas(16) unsigned char source[dos::screen_bytes];

void copy_cell_memory(benchmark::State& state) {
    // The product wraps at 256, so i = 37 gives 259 and stores 3; the source is not one repeated
    // byte.
    for (int i = 0; i < dos::screen_bytes; ++i) source[i] = static_cast<unsigned char>(i * 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(source);
        std::memcpy(cells, source, sizeof cells);
        // Makes the compiler treat the written cells as observed; without it the copy could be
        // dropped, as nothing here reads them.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * dos::screen_bytes);
}

void decode_screen(benchmark::State& state, const crunched_screen* screen) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen->data);
        uncrunch(screen->data, cells, screen->length);
        benchmark::ClobberMemory();
    }
    // Counts crunched bytes read, not the 4000 bytes of cells, so this rate is not on the same
    // footing as the copy's.
    state.SetBytesProcessed(state.iterations() * screen->length);
    state.counters["crunched_bytes"] = screen->length;
}

// Keeps the time of one iteration of each benchmark while showing the usual table.
class Recorder : public benchmark::ConsoleReporter {
public:
    Recorder() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    // Aggregates such as means are skipped, and with repetitions the last run overwrites the
    // earlier ones. The adjusted time is in the run's own unit: 50 ns divided by 1e9 gives 5e-8 s.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;  // per iteration
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("copy_4000_bytes", copy_cell_memory);
    for (const Screen& s : screens)
        benchmark::RegisterBenchmark((std::string("uncrunch/") + s.name).c_str(), decode_screen, s.screen);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);

    const auto copy = recorder.seconds.find("copy_4000_bytes");
    // A filter on the command line can leave the copy out; with no baseline there are no ratios to
    // print.
    if (copy == recorder.seconds.end()) return 0;
    const double copy_rate = dos::screen_bytes / copy->second;
    std::printf("\nuncrunch beside a copy of 4000 bytes of cell memory (%.2f GB/s, %.1f ns):\n", copy_rate / 1e9,
                copy->second * 1e9);
    std::printf("  %-10s %6s %10s %12s %18s %16s\n", "screen", "bytes", "ns", "MB/s", "rate / copy rate",
                "time / copy time");
    double fastest = 1e300, slowest = 0;  // time / copy time
    for (const Screen& s : screens) {
        const auto it = recorder.seconds.find(std::string("uncrunch/") + s.name);
        if (it == recorder.seconds.end()) continue;
        // Crunched bytes per second: 1000 bytes in 2000 ns is 500 MB/s. Beside a copy taking 50 ns
        // (80 GB/s), the rate ratio is 0.0063 but the time ratio is 40.
        const double rate = s.screen->length / it->second;
        std::printf("  %-10s %6u %10.1f %12.1f %18.4f %16.2f\n", s.name, s.screen->length, it->second * 1e9, rate / 1e6,
                    rate / copy_rate, it->second / copy->second);
        fastest = std::min(fastest, it->second / copy->second);
        slowest = std::max(slowest, it->second / copy->second);
    }
    bench::table_row("uncrunch, a screen (time / copying 4,000 bytes)",
                     bench::format("copy %.1f ns", copy->second * 1e9), "reported",
                     bench::format("%.1f-%.1fx the copy", fastest, slowest), "-");
    benchmark::Shutdown();
    return 0;
}
