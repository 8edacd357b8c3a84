/*
 * Refused content becomes an exception here, so callers of read_issue and built_issue hold only
 * accepted content; content_art opens its files directly, without that check.
 */
#include "support/issue_content.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tools/crunch/readers.h"

#include "tools/datafile/cp437_text.h"

namespace support {

issue::Content read_issue(const std::string& dir) {
    issue::Content c = issue::read_content(dir);
    // Only the first error reaches the message; any others are dropped.
    if (!c.errors.empty()) throw std::runtime_error(c.errors.front().text());
    return c;
}

const issue::Content& built_issue() {
    // If read_issue throws, the static stays uninitialised and the next call reads the directory
    // again.
    static const issue::Content content = read_issue(VESK_CONTENT_DIR);
    return content;
}

art::Picture content_art(const std::string& module, const std::string& content_dir) {
    const std::filesystem::path base =
        std::filesystem::path(content_dir.empty() ? VESK_CONTENT_DIR : content_dir) / "art" / module;
    for (const char* ext : {".ans", ".bin"}) {
        std::ifstream in(base.string() + ext, std::ios::binary);
        // An .ans that cannot be opened falls through to .bin, just like a missing one.
        if (!in) continue;
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        art::ReadOptions options;
        options.name = base.string() + ext;
        options.crop = true;
        // The std::string makes this compare text, not pointers.
        return ext == std::string(".ans") ? art::read_ans(bytes, options) : art::read_bin(bytes, options);
    }
    return art::Picture{};
}

std::string shown(const std::string& cp437) { return datafile::cp437_to_utf8(cp437); }

// The entries point into `content`, so it must outlive the list, unmoved and unchanged; a
// temporary would leave them dangling.
std::vector<ContentItem> items_of(const issue::Content& content) {
    std::vector<ContentItem> items;
    // Sections past the fifth are skipped; indexes 0, 0 become section 1, item 1.
    for (std::size_t s = 0; s < content.table.sections.size() && s < 5; ++s)
        for (std::size_t i = 0; i < content.table.sections[s].items.size(); ++i)
            items.push_back({static_cast<int>(s) + 1, static_cast<int>(i) + 1, &content.table.sections[s].items[i]});
    return items;
}

}  // namespace support
