// Magazine data files made in tests: an index of 20-byte entries, then each
// article's 80-byte header, its 80-byte records and 80 bytes that the viewer
// must never show.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace test_data {

// Bytes that sit just below an article's end offset; they must never show.
inline constexpr char filler = '~';

struct Article {
    std::string title, author, date;
    std::vector<std::string> records;  // each padded with blanks to 80 bytes
};

// "Record 0007" and blanks: a record that tells which one it is.
inline std::string label(int k) {
    char text[24];
    std::snprintf(text, sizeof text, "Record %04d", k);
    return text;
}

inline std::vector<std::string> labelled(int count) {
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) out.push_back(label(k));
    return out;
}

inline std::string padded(std::string s, std::size_t width, char fill = ' ') {
    s.resize(width, fill);
    return s;
}

// A number field: left-aligned and filled up with blanks.
inline std::string field(long value) { return padded(std::to_string(value), 10); }

struct Layout {
    std::string bytes;
    std::vector<long> start, end;  // offsets per article, from 0
};

inline Layout build(const std::vector<Article>& articles) {
    Layout out;
    std::string body;
    long at = 20L * static_cast<long>(articles.size());
    for (const Article& a : articles) {
        out.start.push_back(at);
        body += padded(a.title, 40) + padded(a.author, 30) + padded(a.date, 10);
        for (const std::string& r : a.records) body += padded(r, 80);
        body += std::string(80, filler);
        at += 80 + 80 * static_cast<long>(a.records.size()) + 80;
        out.end.push_back(at);
    }
    for (std::size_t i = 0; i < articles.size(); ++i) out.bytes += field(out.start[i]) + field(out.end[i]);
    out.bytes += body;
    return out;
}

// Overwrites bytes of a file image in place.
inline void put(std::string& bytes, long offset, const std::string& text) { bytes.replace(offset, text.size(), text); }

inline void write(const std::string& bytes, const char* path = "VESK1.DAT") {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace test_data
