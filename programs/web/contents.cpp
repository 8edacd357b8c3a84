// What the page reads of the magazine to give every place an address: the
// issue's content table, and the line the article viewer shows.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "reader/READER.h"
#include "shell/VESK1.h"
#include "shell/VOIDS.h"

namespace {

void append_json_string(std::string& out, const char* text) {
    out += '"';
    for (const char* p = text ? text : ""; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            text::append_utf8(out, text::cp437_glyph(byte));
        }
    }
    out += '"';
}

const char* kind_name(int kind) {
    switch (kind) {
    case vesk::ITEM_ARTICLE:
        return "article";
    case vesk::ITEM_AD_SCREEN:
        return "ad";
    case vesk::ITEM_PICTURE:
        return "picture";
    }
    return "none";
}

}  // namespace

// {"sections": [{"caption": ..., "items": [{"kind": "article", "number": 1, "caption": ...}, ...]}, ...]}:
// the sections of the menu bar left to right (the last, Exit, has no items).
extern "C" EMSCRIPTEN_KEEPALIVE const char* vesk_contents() {
    static std::string json;
    if (!json.empty()) return json.c_str();
    const char* const captions[] = {vesk::choice1, vesk::choice2, vesk::choice3,
                                    vesk::choice4, vesk::choice5, vesk::choice6};
    json = "{\"sections\":[";
    for (int section = 1; section <= 6; ++section) {
        if (section > 1) json += ',';
        json += "{\"caption\":";
        append_json_string(json, captions[section - 1]);
        json += ",\"items\":[";
        for (int item = 1; section < 6 && item <= 10 && vesk::item_kind(section, item) != vesk::ITEM_NONE; ++item) {
            if (item > 1) json += ',';
            json += "{\"kind\":\"";
            json += kind_name(vesk::item_kind(section, item));
            json += "\",\"number\":" + std::to_string(vesk::item_number(section, item)) + ",\"caption\":";
            append_json_string(json, vesk::item_caption(section, item));
            json += '}';
        }
        json += "]}";
    }
    json += "]}";
    return json.c_str();
}

// The article's line at the top of the viewer, 0 for its first, from the
// viewer's own state: its file position is past the last line it printed, the
// bottom one after a move down (19 lines a view), the top one after a move up.
// -1 when no article is open. Asked only while the viewer shows an article.
extern "C" EMSCRIPTEN_KEEPALIVE int vesk_article_line() {
    constexpr long record = 80, view_lines = 19;
    if (vesk::magdata < 0) return -1;
    const long at = dos::tell(vesk::magdata);
    if (at < vesk::top) return -1;
    const long first = (at - vesk::top) / record - (vesk::updown ? view_lines : 1);
    return first < 0 ? 0 : static_cast<int>(first);
}
