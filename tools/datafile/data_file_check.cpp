/*
 * Checks a data file of articles against its layout and reports what it finds as faults with
 * offsets. The Checker reads the index first, then each article's header and text records, then
 * looks for articles that overlap; later steps rely on the index end and offsets set by the first.
 * The report feeds two printed forms, a full check and a short list. Extraction runs the same
 * check and takes only an article whose offsets and extent passed it, so its reads stay inside the
 * file.
 */
#include "tools/datafile/data_file_check.h"

#include <algorithm>
#include <cstdio>

#include "tools/datafile/cp437_text.h"
#include "tools/datafile/data_file_writer.h"

namespace datafile {
namespace {

constexpr std::int64_t header_size = static_cast<std::int64_t>(record_size);
constexpr std::int64_t record = static_cast<std::int64_t>(record_size);
constexpr std::size_t record_faults_shown = 10;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Bytes for a message: printable ASCII as is, the rest as \xNN.
std::string shown_bytes(std::string_view bytes) {
    // Quotes and backslashes are escaped as well, so the end of the shown bytes is plain and a \x
    // in the message is an escape.
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out + "\"";
}

// A header field as the viewer shows it, without the blanks that fill it up.
std::string shown_field(std::string_view field) {
    field = field.substr(0, field.find('\0'));
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return std::string(field);
}

std::string_view record_text(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

// What is wrong with one text record as the viewer prints it, if anything.
std::string record_fault(std::string_view bytes) {
    // Expects the 80 bytes of a whole record. The text ends at the first NUL, and what follows
    // that is not looked at. "Hello", a line feed and NULs pass; a blank right after the feed is a
    // fault, as the feed then no longer ends the text.
    const std::string_view text = record_text(bytes);
    const std::size_t feeds = std::count(text.begin(), text.end(), '\n');
    if (feeds > 1) return "holds " + std::to_string(feeds) + " line feeds; a record is one line";
    if (feeds == 1 && text.back() != '\n') return "has a line feed before the end of its text";
    if (feeds == 0 && text.size() < record_size)
        return "holds " + std::to_string(text.size()) +
               " characters and no line feed; a shorter line is filled up with blanks to 80 or ends in a line feed";
    std::string_view line = text;
    if (line.ends_with('\n')) line.remove_suffix(1);
    // A carriage return belongs to the line end only in front of a line feed. At the end of a full
    // 80-byte line without a feed it stays and is reported below.
    if (line.ends_with('\r') && feeds == 1) line.remove_suffix(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == 7) return "holds byte 7 at column " + std::to_string(i + 1) + ", which sounds the bell";
        if (c == 8) return "holds byte 8 at column " + std::to_string(i + 1) + ", which moves the cursor back";
        if (c == 13)
            return "holds a carriage return at column " + std::to_string(i + 1) +
                   ", which moves the cursor to column 1";
    }
    return {};
}

class Checker {
public:
    explicit Checker(std::string_view bytes) : bytes_(bytes) { report_.size = static_cast<std::int64_t>(bytes.size()); }

    // The order matters: read_index sets index_end, which the two later checks compare with. The
    // report is moved out, so a Checker runs once.
    DataFileReport run() {
        read_index();
        for (auto& a : report_.articles) check_article(a);
        check_overlaps();
        // Groups the faults by article, with those of the file as a whole (article 0) first. A
        // stable sort keeps the order in which one article's faults were found.
        std::stable_sort(report_.faults.begin(), report_.faults.end(),
                         [](const Fault& x, const Fault& y) { return x.article < y.article; });
        return std::move(report_);
    }

private:
    void fault(std::int64_t offset, int article, std::string message) {
        report_.faults.push_back({offset, article, std::move(message)});
    }

    std::int64_t size() const { return report_.size; }

    void read_index() {
        // The index has no stored length. It ends at an empty entry or at this bound, which starts
        // as the file size and drops to the lowest start offset met so far that lies beyond its
        // own entry.
        std::int64_t bound = size();
        std::int64_t at = 0;
        const std::int64_t entry = static_cast<std::int64_t>(index_entry_size);
        const std::int64_t field = static_cast<std::int64_t>(number_field_size);
        for (;; at += entry) {
            if (at >= bound) break;
            const int number = static_cast<int>(at / entry) + 1;
            const std::string_view bytes =
                bytes_.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(std::min(entry, bound - at)));
            // The length 2 is needed: without it the string would end at its NUL and only blanks
            // would count as empty.
            if (bytes.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos) break;
            // Only part of an entry fits before the bound. It is reported but not stored, so
            // index_end stays at the end of the last whole entry.
            if (at + entry > bound) {
                fault(at, number,
                      bound == size() ? "index entry cut short: the file ends at " + std::to_string(size())
                                      : "index entry overlaps the article header at offset " + std::to_string(bound));
                break;
            }
            IndexedArticle a;
            a.number = number;
            const NumberField start = read_number_field(bytes.substr(0, number_field_size));
            const NumberField end = read_number_field(bytes.substr(number_field_size));
            a.start = start.value;
            a.end = end.value;
            if (!start.fault.empty()) fault(at, number, "start offset " + start.fault);
            if (!end.fault.empty()) fault(at + field, number, "end offset " + end.fault);
            // An article with an unreadable offset stays in the list, which keeps article n at
            // position n - 1; the later checks pass over it.
            a.offsets_read = start.fault.empty() && end.fault.empty();
            // The start offset alone decides, even if the end offset is bad. A start at or before
            // this entry must not move the bound, or the index would seem to end before entries
            // already read.
            if (start.fault.empty() && a.start >= at + entry) bound = std::min(bound, a.start);
            report_.articles.push_back(std::move(a));
        }
        report_.index_end = at;
        // A cut-short first entry has left a fault already, and the test on the faults avoids a
        // second one.
        if (report_.articles.empty() && report_.faults.empty())
            fault(0, 0,
                  size() == 0 ? "the file is empty" : "the first index entry is empty: the file holds no article");
    }

    // Goes on after a fault, so that one pass reports what it can. An end offset is the start plus
    // a header, the text records and one record more: start 1000 and end 1400 give 5 records'
    // space, so 3 of text, from 1080 to 1320.
    void check_article(IndexedArticle& a) {
        if (!a.offsets_read) return;
        const std::int64_t entry =
            static_cast<std::int64_t>(a.number - 1) * static_cast<std::int64_t>(index_entry_size);
        const std::int64_t s = a.start;
        const std::int64_t t = a.end;
        bool shape = true;
        if (s < report_.index_end) {
            fault(entry, a.number,
                  "start offset " + std::to_string(s) + " lies inside the index (0 to " +
                      std::to_string(report_.index_end - 1) + ")");
            shape = false;
        }
        // Does not touch `shape`: header_read stays false, and that alone keeps the article from
        // being well formed.
        if (s + header_size > size()) {
            fault(entry, a.number,
                  "header at " + std::to_string(s) + " lies past the end of the file (" + std::to_string(size()) +
                      " bytes)");
        } else {
            const std::string_view h = bytes_.substr(static_cast<std::size_t>(s), record_size);
            a.title = shown_field(h.substr(0, title_size));
            a.author = shown_field(h.substr(title_size, author_size));
            a.date = shown_field(h.substr(title_size + author_size, date_size));
            a.header_read = true;
        }
        const std::int64_t end_field = entry + static_cast<std::int64_t>(number_field_size);
        if (t < s + 2 * record) {
            fault(end_field, a.number,
                  "end offset " + std::to_string(t) + " lies below start offset + 160 (" +
                      std::to_string(s + 2 * record) + ")");
            shape = false;
        } else if ((t - s) % record != 0) {
            fault(end_field, a.number,
                  "end offset - start offset = " + std::to_string(t - s) + " is not a multiple of 80");
            shape = false;
        }
        // Only the text has to lie within the file; the end offset itself may be up to 80 bytes
        // past it. The second condition avoids another fault for an end already reported as too
        // low.
        if (t - record > size() && t >= s + 2 * record) {
            fault(end_field, a.number,
                  "text records reach to " + std::to_string(t - record) + ", past the end of the file (" +
                      std::to_string(size()) + " bytes)");
            shape = false;
        }
        a.well_formed = shape && a.header_read;
        // The records are read only now, when each is known to be 80 whole bytes inside the file.
        if (a.well_formed) check_records(a);
    }

    void check_records(const IndexedArticle& a) {
        std::size_t faulty = 0;
        for (std::int64_t k = 0; k < a.records(); ++k) {
            const std::int64_t at = a.start + header_size + k * record;
            const std::string why = record_fault(bytes_.substr(static_cast<std::size_t>(at), record_size));
            if (why.empty()) continue;
            // Counting goes on after the tenth fault is shown: 13 faulty records give ten faults
            // and one that says 3 more.
            if (++faulty <= record_faults_shown)
                fault(at, a.number, "text record " + std::to_string(k + 1) + " " + why);
        }
        if (faulty > record_faults_shown)
            fault(a.start + header_size, a.number,
                  std::to_string(faulty - record_faults_shown) + " more faulty text records not shown");
    }

    struct Span {
        std::int64_t from, to;  // [from, to)
        int article;
        bool header;
    };

    // Sorts the headers and texts by where they begin and sweeps over them once. Articles without
    // readable offsets are left out, as are those that start inside the index, which check_article
    // has reported.
    void check_overlaps() {
        std::vector<Span> spans;
        for (const auto& a : report_.articles) {
            if (!a.offsets_read || a.start < report_.index_end) continue;
            spans.push_back({a.start, a.start + header_size, a.number, true});
            // No text span for an article without text, or with an end offset too low to hold any.
            if (a.end - record > a.start + header_size)
                spans.push_back({a.start + header_size, a.end - record, a.number, false});
        }
        std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) {
            return x.from != y.from ? x.from < y.from : x.article < y.article;
        });
        // Each span against the earlier span of another article that reaches
        // furthest: one fault per overlapping span, however many overlap.
        const Span* furthest = nullptr;
        const Span* furthest_other = nullptr;  // of an article other than furthest's
        for (const Span& y : spans) {
            // Two candidates are kept because an article's own header and text must not be held
            // against each other. If the furthest span belongs to y's article, the furthest of
            // another article takes its place; there may be none yet.
            const Span* x = furthest && furthest->article != y.article ? furthest : furthest_other;
            // With text of article 1 at 240 to 400 and the header of article 2 at 320, 320 < 400
            // reports the header. Spans that only touch do not overlap, as `to` is exclusive.
            if (x && y.from < x->to) overlap(*x, y);
            if (!furthest || y.to > furthest->to) {
                // The old furthest becomes the runner-up only if it is of another article;
                // otherwise the present runner-up still holds. So the two are never of the same
                // article.
                if (furthest && furthest->article != y.article) furthest_other = furthest;
                furthest = &y;
            } else if (y.article != furthest->article && (!furthest_other || y.to > furthest_other->to)) {
                furthest_other = &y;
            }
        }
    }

    // `y` begins inside `x`, which began earlier. Two texts overlap only where
    // a header overlaps as well, so that pair goes unreported.
    void overlap(const Span& x, const Span& y) {
        // The fault goes to the article whose header is hit, and to the later one when both spans
        // are headers. The offset is where the overlap begins in either case.
        const std::string at = " at " + std::to_string(y.from);
        if (y.header)
            fault(y.from, y.article,
                  std::string("header overlaps the ") + (x.header ? "header" : "text") + " of article " +
                      std::to_string(x.article) + at);
        else if (x.header)
            fault(y.from, x.article, "header overlaps the text of article " + std::to_string(y.article) + at);
    }

    std::string_view bytes_;
    DataFileReport report_;
};

std::string quoted(const std::string& cp437) {
    std::string out = "\"";
    out.append(cp437_to_utf8(cp437)).append("\"");
    return out;
}

std::string padded(const std::string& cp437, std::size_t width) {
    // The width is counted in code page 437 bytes, one for each character shown; the UTF-8 text
    // can be longer. The min keeps the subtraction from wrapping when the text is wider than the
    // column.
    return cp437_to_utf8(cp437) + std::string(width - std::min(width, cp437.size()), ' ');
}

}  // namespace

// Takes leading white space, one sign and digits. After the digits may come a NUL, with anything
// behind it, or blanks up to the end of the field: "160   " is 160, while "12 34" is a fault.
// `value` is filled in even when there is a fault, so callers must look at `fault` first.
NumberField read_number_field(std::string_view field) {
    NumberField n;
    std::size_t i = 0;
    while (i < field.size() && is_space(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    const std::size_t digits_from = i;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) n.value = n.value * 10 + (field[i] - '0');
    if (negative) n.value = -n.value;
    if (i == digits_from) {
        n.fault = shown_bytes(field) + " is not a number";
    } else if (negative) {
        n.fault = shown_bytes(field) + " is negative";
    } else if (n.value > INT32_MAX) {
        n.fault = shown_bytes(field) + " exceeds 2147483647";
    } else if (i < field.size() && field[i] != '\0' &&
               field.substr(i).find_first_not_of(' ') != std::string_view::npos) {
        n.fault = shown_bytes(field) + " has more than a number in it";
    }
    return n;
}

// Gives -1 where the offsets allow no count, which differs from 0, an article without text. The 2
// taken off are the header and the record after the text: (1400 - 1000) / 80 - 2 = 3.
std::int64_t IndexedArticle::records() const {
    if (!offsets_read || end < start + 2 * record || (end - start) % record != 0) return -1;
    return (end - start) / record - 2;
}

DataFileReport check_data_file(std::string_view bytes) { return Checker(bytes).run(); }

std::string format_check(const DataFileReport& report, std::string_view file) {
    const std::string name(file);
    // The printed range is inclusive, hence index_end - 1; the max keeps an empty index from
    // showing -1.
    std::string out = name + ": " + std::to_string(report.size) + " bytes, index of " +
                      std::to_string(report.articles.size()) + " entries (bytes 0 to " +
                      std::to_string(std::max<std::int64_t>(report.index_end - 1, 0)) + ")\n";
    for (const auto& a : report.articles) {
        out += "article " + std::to_string(a.number) + ": ";
        if (!a.offsets_read) {
            out += "unreadable index entry\n";
            continue;
        }
        out += "start " + std::to_string(a.start) + ", end " + std::to_string(a.end) + ", ";
        const std::int64_t records = a.records();
        // The count comes from the offsets alone, so it is printed even for text that reaches past
        // the end of the file.
        out += records < 0 ? std::string("no whole records")
                           : std::to_string(records) + (records == 1 ? " record" : " records");
        if (a.header_read)
            out += ", title " + quoted(a.title) + ", author " + quoted(a.author) + ", date " + quoted(a.date);
        out += "\n";
    }
    for (const auto& f : report.faults) {
        out += name + ": offset " + std::to_string(f.offset) + ": ";
        if (f.article > 0) out += "article " + std::to_string(f.article) + ": ";
        out += f.message + "\n";
    }
    const std::size_t n = report.faults.size();
    out +=
        name + ": " + (n == 0 ? std::string("no faults") : std::to_string(n) + (n == 1 ? " fault" : " faults")) + "\n";
    return out;
}

// Lists articles with faults too: a header that was not read leaves its columns blank, and offsets
// that give no count show "-".
std::string format_list(const DataFileReport& report) {
    std::string out = " #  " + padded("Title", title_size) + "  " + padded("Author", author_size) + "  " +
                      padded("Date", date_size) + "  Lines\n";
    for (const auto& a : report.articles) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d", a.number);
        out += std::string(number) + "  " + padded(a.title, title_size) + "  " + padded(a.author, author_size) + "  " +
               padded(a.date, date_size) + "  ";
        out += a.records() < 0 ? std::string("-") : std::to_string(a.records());
        out += "\n";
    }
    return out;
}

// Works on the whole file, because the extent of the index, and so the number of articles, is
// known only after reading it.
ExtractedArticle extract_article(std::string_view bytes, int number) {
    const DataFileReport report = check_data_file(bytes);
    if (number < 1 || static_cast<std::size_t>(number) > report.articles.size())
        return {std::nullopt,
                "no article " + std::to_string(number) + ": the index holds " + std::to_string(report.articles.size())};
    const IndexedArticle& a = report.articles[static_cast<std::size_t>(number) - 1];
    // Faults inside text records do not clear well_formed, nor do overlaps, so such an article is
    // still extracted with its bytes as they stand.
    if (!a.well_formed) {
        std::string why;
        // Joins the messages found for this article, so the refusal gives the reasons the check
        // would print.
        for (const auto& f : report.faults)
            if (f.article == number) why += (why.empty() ? "" : "; ") + f.message;
        return {std::nullopt, "article " + std::to_string(number) + " cannot be read: " + why};
    }
    Article out{a.title, a.author, a.date, {}};
    for (std::int64_t k = 0; k < a.records(); ++k) {
        std::string_view line =
            record_text(bytes.substr(static_cast<std::size_t>(a.start + header_size + k * record), record_size));
        // The same line end rule as in record_fault: a carriage return goes only together with a
        // line feed. The blanks that fill up a record go after that, so a record of blanks becomes
        // an empty line.
        if (line.ends_with('\n')) {
            line.remove_suffix(1);
            if (line.ends_with('\r')) line.remove_suffix(1);
        }
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        out.lines.emplace_back(line);
    }
    return {std::move(out), {}};
}

}  // namespace datafile
