// The article viewer on a short article and on one of 1,000,000 records
// (80 MB): the time to open it, to move one line and one page, and the reads
// a line move makes, side by side.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/scripted/headless.h"
#include "platform/test_hooks.h"
#include "reader/READER.h"

namespace {

using namespace vesk;

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// Article numbers come from the position here, counted from 1. main also reads the results by
// position: the printed ratios take the first entry as 1 record, the second as 40 and the last as
// 1,000,000, so a changed list needs those lines changed too.
const long sizes[] = {1, 40, 1000000};

// Writes VESK1.DAT: one article for each size, in that order.
bool write_data_file(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const int count = static_cast<int>(std::size(sizes));
    // The index at the head of the file takes 20 bytes an article: two ten-character decimal
    // offsets, its start and its end. Three articles make 60 bytes, so the first one starts at
    // offset 60.
    long at = 20L * count;
    std::string index;
    for (long records : sizes) {
        char field[32];
        std::snprintf(field, sizeof field, "%-10ld", at);
        index += field;
        // An article is a header, its records and one blank record, 80 bytes each. With one record
        // it runs from 60 to 300; the next, with 40, from 300 to 3660. These sums must match what
        // the second loop writes.
        at += 80 + 80 * records + 80;
        std::snprintf(field, sizeof field, "%-10ld", at);
        index += field;
    }
    std::fwrite(index.data(), 1, index.size(), f);
    std::string chunk;
    for (long records : sizes) {
        char header[81];
        std::snprintf(header, sizeof header, "%-40s%-30s%-10s", "An article", "The bench", "06/18/94");
        std::fwrite(header, 1, 80, f);
        for (long k = 0; k < records; ++k) {
            char record[96];
            std::snprintf(record, sizeof record, "Record %07ld of the text, padded with blanks to eighty bytes.%-20s",
                          k, "");
            // The formatted text is 63 characters and 20 blanks, 83 in all; taking 80 of them
            // drops only blanks and keeps each record at its fixed width.
            chunk.append(record, 80);
            // Full chunks go out at about 1 MiB, so the 80 MB article is not built up in memory.
            if (chunk.size() >= (1u << 20)) std::fwrite(chunk.data(), 1, chunk.size(), f), chunk.clear();
        }
        chunk.append(80, ' ');
        std::fwrite(chunk.data(), 1, chunk.size(), f);
        chunk.clear();
    }
    return std::fclose(f) == 0;
}

struct Figures {
    double open_us, line_us, page_us, reads_per_line;
};

// Members are built in the order declared and destroyed in reverse, so the machine and the front
// end exist before their scopes attach them and outlive those scopes. Keep that order.
class Bench {
public:
    Bench() : attached_(front_end_) {
        front_end_.record_waits(false);
        dos::set_read_observer([this](int, long, unsigned, int) { ++reads_; });
    }
    // The observer holds a pointer to this object, so it is taken away before the object goes.
    ~Bench() { dos::set_read_observer(nullptr); }

    // One visit: open the article, the keys, Esc. Returns microseconds.
    double visit(int article, const std::string& keys) {
        // All keys are queued before the viewer starts, with Esc last to end the visit, so the
        // time covers opening, every key and closing.
        front_end_.add_keys(keys + dos::keys::esc);
        const auto t0 = clock_type::now();
        reader(article, 4);
        return std::chrono::duration<double, std::micro>(clock_type::now() - t0).count();
    }
    long reads() const { return reads_; }

private:
    dos::Machine machine_;
    dos::MachineScope machine_attached_{machine_};
    dos::HeadlessFrontEnd front_end_;
    dos::FrontEndScope attached_;
    long reads_ = 0;
};

// Works on its own copy because it sorts. The list must not be empty; with the nine rounds used
// here the middle is element 4.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The cost of a key is found by subtraction: the median visit with 4000 keys less the median visit
// with none, divided by 4000. If opening takes 100 us and a visit with keys 8100 us, a key costs 2
// us.
Figures measure(Bench& bench, int article) {
    constexpr int rounds = 9, pairs = 2000;
    // Down then Up, PgDn then PgUp: every key moves, on every article of 40
    // records or more, and the view stays near the start.
    const std::string lines = repeat(dos::keys::down + dos::keys::up, pairs);
    const std::string pages = repeat(dos::keys::pgdn + dos::keys::pgup, pairs);
    std::vector<double> open, line, page;
    for (int r = 0; r < rounds; ++r) {
        open.push_back(bench.visit(article, ""));
        line.push_back(bench.visit(article, lines));
        page.push_back(bench.visit(article, pages));
    }
    const double o = median(open);
    const long before_open = bench.reads();
    bench.visit(article, "");
    const long open_reads = bench.reads() - before_open;
    const long before_lines = bench.reads();
    bench.visit(article, lines);
    // The counter runs on over all visits, so differences are taken. A visit with keys also opens
    // and closes the article; those reads are subtracted to leave the ones made by the moves.
    const long line_reads = bench.reads() - before_lines - open_reads;
    return {o, (median(line) - o) / (2 * pairs), (median(page) - o) / (2 * pairs),
            static_cast<double>(line_reads) / (2 * pairs)};
}

}  // namespace

int main() {
    char dir[] = "/tmp/bench-reader-XXXXXX";
    if (!::mkdtemp(dir) || ::chdir(dir) != 0) return 1;
    std::printf("Writing VESK1.DAT with articles of 1, 40 and 1,000,000 records in %s ...\n", dir);
    if (!write_data_file("VESK1.DAT")) return 1;
    std::printf("VESK1.DAT: %.1f MB\n\n", static_cast<double>(fs::file_size("VESK1.DAT")) / 1e6);

    std::vector<Figures> figures;
    {
        Bench bench;
        for (int article = 1; article <= static_cast<int>(std::size(sizes)); ++article)
            figures.push_back(measure(bench, article));
    }
    std::printf("%-20s %12s %14s %14s %16s\n", "article", "open (us)", "line move (us)", "page move (us)",
                "reads per line");
    for (std::size_t i = 0; i < figures.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%ld record%s", sizes[i], sizes[i] == 1 ? "" : "s");
        const bool moves = sizes[i] >= 40;  // an article of one record refuses every move
        std::printf("%-20s %12.2f %14s %14s %16s\n", name, figures[i].open_us,
                    moves ? std::to_string(figures[i].line_us).substr(0, 6).c_str() : "refused",
                    moves ? std::to_string(figures[i].page_us).substr(0, 6).c_str() : "refused",
                    moves ? std::to_string(figures[i].reads_per_line).substr(0, 5).c_str() : "-");
    }
    const Figures& big = figures.back();
    std::printf("\nratio 1,000,000 records / 1 record: open %.2f\n", big.open_us / figures[0].open_us);
    std::printf("ratio 1,000,000 records / 40 records: open %.2f, line move %.2f, page move %.2f\n",
                big.open_us / figures[1].open_us, big.line_us / figures[1].line_us, big.page_us / figures[1].page_us);

    // The process leaves the temporary directory before deleting it; the path in dir is absolute,
    // so it still holds from here.
    fs::current_path("/");
    fs::remove_all(dir);
    return 0;
}
