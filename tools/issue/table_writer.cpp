/*
 * Builds generated text as strings: a C++ header and module for the table, a CMake script for the
 * issue's identity and a plain list of the items. Captions become arrays numbered by one count
 * that runs on through the sections. table_header, table_module and lookup each make that count
 * again, so they must walk sections and items in the same order, or a lookup would return another
 * item's caption. Numbers are written as they stand in the table, so check_table has to fill in
 * the articles' first.
 */
#include "tools/issue/table_writer.h"

#include <cstdio>
#include <utility>

#include "tools/datafile/cp437_text.h"

namespace issue {
namespace {

// A C++ string literal of code page 437 bytes; octal escapes cannot run into the next character.
std::string literal(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // As a plain char, a byte above 0x7F may be negative and print as a long octal number.
        // Unsigned, 0x82 gives \202.
        const unsigned char b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            out += escape;
        }
    }
    return out + "\"";
}

std::string heading(const std::string& source) {
    return "// Made by vesk-issue from " + source + ". Not to be edited.\n";
}

// The header and the module both take the size from here, so declaration and definition agree. The
// terminating zero needs a place too: 39 bytes of caption fit into 40.
int caption_size(int number) { return number == 1 ? 80 : 40; }

const char* kind_name(Action action) {
    switch (action) {
    case Action::article:
        return "ITEM_ARTICLE";
    case Action::ad_screen:
        return "ITEM_AD_SCREEN";
    case Action::picture:
        return "ITEM_PICTURE";
    }
    // Reached for a value outside the enumeration; the lookups give the same name where there is
    // no item.
    return "ITEM_NONE";
}

// A lookup by section and item: `value(item, caption number)` is what it returns for an item.
template <typename Value>
std::string lookup(const Table& table, const std::string& signature, const std::string& none, Value value) {
    // Sections and items count from 1 in the generated code. An unknown item leaves the inner
    // switch and reaches the final return of `none`, as an unknown section does.
    std::string out = signature + " {\n    switch (section) {\n";
    // Not reset between sections: after a first section of three items, the second section starts
    // with caption 4.
    int caption = 0;
    for (std::size_t s = 0; s < table.sections.size() && s < static_cast<std::size_t>(menu_sections); ++s) {
        out += "    case " + std::to_string(s + 1) + ":\n        switch (item) {\n";
        for (std::size_t i = 0; i < table.sections[s].items.size(); ++i)
            out += "        case " + std::to_string(i + 1) + ":\n            return " +
                   value(table.sections[s].items[i], ++caption) + ";\n";
        out += "        }\n        break;\n";
    }
    return out + "    }\n    return " + none + ";\n}\n";
}

}  // namespace

std::string table_header(const Table& table, const std::string& source) {
    std::string out = heading(source);
    out += "// The item captions, numbered through the sections in menu order.\n#pragma once\n\nnamespace vesk {\n\n";
    int number = 0;
    for (const Section& section : table.sections)
        for (std::size_t i = 0; i < section.items.size(); ++i, ++number)
            out += "extern char art" + std::to_string(number + 1) + "name[" + std::to_string(caption_size(number + 1)) +
                   "];\n";
    return out + "\n}  // namespace vesk\n";
}

std::string table_module(const Table& table, const std::string& source) {
    std::string out = heading(source);
    out += "// The issue's content table.\n#include \"shell/VESK1.h\"\n\nnamespace vesk {\n\n";
    // Each section gets a caption and an info line, while the item totals and the lookups below
    // stop at menu_sections.
    for (std::size_t s = 0; s < table.sections.size(); ++s)
        out += "char choice" + std::to_string(s + 1) + "[80] = " + literal(table.sections[s].caption) + ";\n";
    out += "\n";
    for (std::size_t s = 0; s < table.sections.size(); ++s)
        out += "char infoln" + std::to_string(s + 1) + "[80] = " + literal(table.sections[s].info) + ";\n";
    out += "\n";
    int number = 0;
    for (const Section& section : table.sections)
        for (const Item& item : section.items) {
            ++number;
            out += "char art" + std::to_string(number) + "name[" + std::to_string(caption_size(number)) +
                   "] = " + literal(item.caption) + ";\n";
        }
    out += "\n";
    for (std::size_t s = 0; s < table.sections.size() && s < static_cast<std::size_t>(menu_sections); ++s)
        out += "int area" + std::to_string(s + 1) + "_tot = " + std::to_string(table.sections[s].items.size()) + ";\n";
    out += "\n";
    out += lookup(table, "int item_kind(int section, int item)", "ITEM_NONE",
                  [](const Item& item, int) { return std::string(kind_name(item.action)); });
    out += "\n";
    out += lookup(table, "int item_number(int section, int item)", "0",
                  [](const Item& item, int) { return std::to_string(item.number); });
    out += "\n";
    // Returns the array's name, so the arrays have to be declared or defined above this function.
    out += lookup(table, "const char* item_caption(int section, int item)", "nullptr",
                  [](const Item&, int caption) { return "art" + std::to_string(caption) + "name"; });
    return out + "\n}  // namespace vesk\n";
}

namespace {

// A CMake bracket argument, which takes its text as it is.
std::string bracketed(const std::string& text) {
    // The run of '=' grows while the closing bracket occurs in the text: "a]=]b" becomes
    // [==[a]=]b]==].
    std::string equals = "=";
    while (text.find("]" + equals + "]") != std::string::npos) equals += "=";
    return "[" + equals + "[" + text + "]" + equals + "]";
}

}  // namespace

std::string identity_script(const Identity& identity, const std::string& source) {
    std::string out = "# Made by vesk-issue from " + source + ". Not to be edited.\n";
    // These values are UTF-8 from the reader, so unlike the captions they need no conversion.
    const std::pair<const char*, std::string> values[] = {{"ISSUE_NUMBER", identity.number},
                                                          {"ISSUE_TITLE", identity.title},
                                                          {"ISSUE_DATE", identity.date},
                                                          {"ISSUE_NAME", identity.name()}};
    for (const auto& [name, value] : values) out += std::string("set(") + name + " " + bracketed(value) + ")\n";
    return out;
}

std::string item_list(const Table& table) {
    std::string out;
    for (std::size_t s = 0; s < table.sections.size(); ++s)
        for (std::size_t i = 0; i < table.sections[s].items.size(); ++i) {
            const Item& item = table.sections[s].items[i];
            const char* kind = item.action == Action::article     ? "article"
                               : item.action == Action::ad_screen ? "ad"
                                                                  : "picture";
            // Places count from 1, as in the lookups. The caption goes back from code page 437 to
            // UTF-8, giving a line such as "2.1 article 4 Credits  (credits.txt)".
            out += std::to_string(s + 1) + "." + std::to_string(i + 1) + " " + kind + " " +
                   std::to_string(item.number) + " " + datafile::cp437_to_utf8(item.caption);
            if (item.action == Action::article) out += "  (" + item.file + ".txt)";
            out += "\n";
        }
    return out;
}

}  // namespace issue
