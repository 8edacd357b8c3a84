/*
 * Splits a trailing SAUCE record and its comment block from the art bytes, then judges the
 * encoding from the font name. The record is found first, because the comment block is located by
 * counting back from it. Without a record, all bytes count as data.
 */
#include "tools/crunch/sauce.h"

#include <cctype>
#include <cstring>

namespace art {

namespace {

constexpr std::size_t record_size = 128;
constexpr std::size_t comment_line_size = 64;

std::uint16_t little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

SauceSplit split_sauce(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < record_size) return {bytes.size(), std::nullopt};
    const std::uint8_t* record = bytes.data() + bytes.size() - record_size;
    if (std::memcmp(record, "SAUCE", 5) != 0) return {bytes.size(), std::nullopt};

    Sauce sauce;
    sauce.data_type = record[94];
    sauce.file_type = record[95];
    sauce.width = little16(record + 96);
    sauce.height = little16(record + 98);
    sauce.flags = record[105];
    const char* font = reinterpret_cast<const char*>(record + 106);
    // The field may fill all 22 bytes with no closing zero, so the search is bounded.
    sauce.font.assign(font, strnlen(font, 22));
    while (!sauce.font.empty() && sauce.font.back() == ' ') sauce.font.pop_back();

    std::size_t end = bytes.size() - record_size;
    const std::size_t comment_block = 5 + comment_line_size * record[104];
    // Two comment lines take 5 + 2 * 64 = 133 bytes; the size test keeps the offset from wrapping
    // below zero. A block without its mark stays in the data.
    if (record[104] > 0 && end >= comment_block && std::memcmp(bytes.data() + end - comment_block, "COMNT", 5) == 0)
        end -= comment_block;
    return {end, sauce};
}

bool Sauce::utf8() const {
    std::string name;
    for (const char c : font)
        if (c != '-' && c != '_' && c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "utf8";
}

bool Sauce::cp437() const {
    // "IBM VGA", "IBM VGA50", "IBM EGA43"...: code page 437 unless a third word names another.
    if (!font.starts_with("IBM ")) return false;
    // Starting at 4 skips the space after "IBM": "IBM VGA 437" gives 7, leaving "437".
    const std::size_t code_page = font.find(' ', 4);
    return code_page == std::string::npos || font.substr(code_page + 1) == "437";
}

}  // namespace art
