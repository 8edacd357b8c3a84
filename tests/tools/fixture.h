// The small issue in tests/tools/fixture and what the data file built from it holds.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli/diagnostic.h"
#include "tools/datafile/issue_build.h"

namespace fixture {

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// The three articles, named by their file names alone.
inline std::vector<datafile::SourceFile> sources() {
    std::vector<datafile::SourceFile> out;
    for (const char* name : {"01-first.txt", "02-second.txt", "03-empty.txt"})
        out.push_back({name, read_bytes(std::filesystem::path(FIXTURE_DIR) / name)});
    return out;
}

inline std::string pad(std::string text, std::size_t width = 80) {
    text.resize(width, ' ');
    return text;
}

// The data file, written out by hand: index of 3 entries (60 bytes), article 1
// with 5 records at 60, article 2 with 1 record at 540, article 3 without
// records at 700, then 80 blanks.
inline std::string expected_data() {
    std::string d = "60        620       540       780       700       860       ";
    d += pad("First", 40) + pad("Ann Author", 30) + pad("1993-03-15", 10);
    d += pad("Plain line.");
    d += pad("        Tabbed \xB0\xB1\xB2 caf\x82");
    d += "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    d += pad("");
    d += pad("last line with trailing blanks");
    d += pad("Second", 40) + pad("Bo", 30) + pad("93", 10);
    d += pad("one");
    d += pad("Empty", 40) + pad("", 30) + pad("", 10);
    d += pad("");
    return d;
}

inline std::vector<std::string> texts(const std::vector<cli::Diagnostic>& diagnostics) {
    std::vector<std::string> out;
    for (const auto& d : diagnostics) out.push_back(d.text());
    return out;
}

}  // namespace fixture
