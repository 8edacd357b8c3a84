// The content table's reader and checks on arbitrary text, against three articles a, b and c
// titled First, Second and Third.
//
// Beyond not crashing: a table they accept fits the menus, and it can be written as the module.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/issue/table_checks.h"
#include "tools/issue/table_reader.h"
#include "tools/issue/table_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    issue::ReadTable read = issue::read_table("fuzz.txt", text);
    for (const auto& e : read.errors) (void)e.text();
    if (!read.errors.empty()) return 0;
    static const std::vector<datafile::SourceFile> articles = {
        {"articles/a.txt", "Title: First\nAuthor: A\nDate: 1\n\nx\n"},
        {"articles/b.txt", "Title: Second\nAuthor: A\nDate: 1\n\nx\n"},
        {"articles/c.txt", "Title: Third\nAuthor: A\nDate: 1\n\nx\n"},
    };
    const auto faults = issue::check_table(read.table, "fuzz.txt", articles);
    for (const auto& e : faults) (void)e.text();
    if (!faults.empty()) return 0;
    const auto& sections = read.table.sections;
    if (sections.size() != issue::section_count || !sections.back().items.empty()) __builtin_trap();
    for (int s = 0; s < issue::menu_sections; ++s) {
        const auto& items = sections[s].items;
        if (items.empty() || items.size() > issue::items_max) __builtin_trap();
        for (const auto& item : items)
            if (item.caption.size() > issue::item_caption_max) __builtin_trap();
    }
    int article = 0;
    for (const auto& section : sections)
        for (const auto& item : section.items)
            if (item.action == issue::Action::article && item.number != ++article) __builtin_trap();
    (void)issue::table_header(read.table, "fuzz.txt");
    (void)issue::identity_script(read.table.identity, "fuzz.txt");
    (void)issue::table_module(read.table, "fuzz.txt");
    return 0;
}
