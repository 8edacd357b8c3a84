// The figures table that `make bench` ends with. Each benchmark program adds
// its rows to the file named by VESK_BENCH_TABLE (one row a line, the five
// columns separated by tabs); scripts/run-benches.sh prints them at the end.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline std::string format(const char* pattern, ...) {
    char text[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

inline const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

inline void table_row(const std::string& figure, const std::string& peer, const std::string& goal,
                      const std::string& now, const std::string& verdict) {
    const char* path = std::getenv("VESK_BENCH_TABLE");
    if (!path || !*path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\t%s\t%s\t%s\t%s\n", figure.c_str(), peer.c_str(), goal.c_str(), now.c_str(),
                     verdict.c_str());
        std::fclose(f);
    }
}

}  // namespace bench
