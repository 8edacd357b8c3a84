/*
 * Checks a content table against the room the magazine's screens have and against the article
 * sources, and completes it on the way. Checker gathers the faults of three passes, over the
 * identity, the articles and the sections, in one list that is sorted at the end. The pass over
 * the articles also writes to the caller's table: it numbers the article items and takes captions
 * that were not given from the titles. Texts are measured in code page 437, where a character is
 * one byte, and turned into UTF-8 for messages.
 */
#include "tools/issue/table_checks.h"

#include <algorithm>
#include <map>
#include <utility>

#include "tools/datafile/article_source.h"
#include "tools/datafile/cp437_text.h"

namespace issue {
namespace {

using cli::Diagnostic;

std::string quoted(const std::string& cp437) { return datafile::quoted_source(datafile::cp437_to_utf8(cp437)); }

std::string characters(std::size_t n) { return std::to_string(n) + (n == 1 ? " character" : " characters"); }

// An article source's title and the line that gives it.
struct Title {
    std::string text;    // code page 437
    std::string source;  // as the file writes it, for messages
    int line = 0;
};

// Takes the title's text from parse_article, then walks the lines itself for the two things the
// messages need besides: the line number and the spelling in the file. `line` stays 0 when no line
// begins with "Title:".
Title title_of(const datafile::SourceFile& source) {
    Title title{datafile::parse_article(source.path, source.text).article.title, "", 0};
    int line_no = 0;
    for (std::size_t at = 0; at <= source.text.size();) {
        const std::size_t end = std::min(source.text.find('\n', at), source.text.size());
        std::string_view line(source.text.data() + at, end - at);
        ++line_no;
        if (line_no == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        if (line.starts_with("Title:")) {
            title.line = line_no;
            std::string_view value = line.substr(6);
            // The carriage return goes first: while it stood at the end, the blanks before it
            // would not be trimmed.
            if (value.ends_with('\r')) value.remove_suffix(1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
            title.source = value;
            break;
        }
        at = end + 1;
    }
    return title;
}

class Checker {
public:
    Checker(Table& table, const std::string& file) : table_(table), file_(file) {}

    // The && lets it be called only on a Checker that is given up, since it moves the errors out.
    // The order of the three calls shows in the result where two faults share a line, because the
    // sort is stable.
    std::vector<Diagnostic> run(const std::vector<datafile::SourceFile>& articles) && {
        identity();
        reached_articles(articles);
        sections();
        // The content file's faults by line, then those of the articles.
        std::stable_sort(errors_.begin(), errors_.end(), [this](const Diagnostic& a, const Diagnostic& b) {
            return std::pair(a.file != file_, a.line) < std::pair(b.file != file_, b.line);
        });
        return std::move(errors_);
    }

private:
    void error(int line, std::string message) { errors_.push_back({file_, line, 0, std::move(message)}); }

    void sections() {
        const auto& sections = table_.sections;
        // With too many sections the fault is told on the line of the seventh; with too few there
        // is no line to point to, so 0 stands for the file.
        if (sections.size() != section_count)
            error(sections.size() > section_count ? sections[section_count].line : 0,
                  "the main menu bar has six sections, the sixth being Exit; this file has " +
                      std::to_string(sections.size()));
        for (std::size_t i = 0; i < sections.size() && i < section_count; ++i)
            section(static_cast<int>(i) + 1, sections[i]);
    }

    void section(int number, const Section& s) {
        const std::size_t length = s.caption.size();
        // The number is tested first because caption_length(6) would read past the end of
        // caption_columns. For section 1 it gives 18 - 3 - 5 = 10: the highlight then moves from 1
        // to 1 + 10 + 5 = 16, two columns before caption 2 at 18, just as it began two before
        // caption 1 at 3.
        if (number <= menu_sections && length != static_cast<std::size_t>(caption_length(number)))
            error(s.line, "caption " + quoted(s.caption) + " has " + characters(length) + "; section " +
                              std::to_string(number) + "'s must have exactly " +
                              std::to_string(caption_length(number)) + ": the main menu bar writes caption " +
                              std::to_string(number + 1) + " at column " + std::to_string(caption_columns[number]) +
                              " but places its highlight by the lengths of the captions before it");
        if (number == section_count && length > exit_caption_max)
            error(s.line, "caption " + quoted(s.caption) + " has " + characters(length) +
                              "; the Exit section's has room for " + std::to_string(exit_caption_max) +
                              " (its highlight starts at column 70, is 4 columns wider and must end by column 80)");
        if (s.caption.empty()) error(s.line, "the section's caption is empty");
        // info_line tells a missing line from an empty one: an info line that is given but has no
        // text passes.
        if (s.info_line == 0)
            error(s.line, "section " + quoted(s.caption) + " has no \"info:\" line");
        else if (s.info.size() > static_cast<std::size_t>(info_line_max))
            error(s.info_line, "info line has " + characters(s.info.size()) + "; row 25 has room for " +
                                   std::to_string(info_line_max) +
                                   " (from column 2; a character in column 80 would scroll the screen)");
        if (number == section_count) {
            if (!s.items.empty())
                error(s.items.front().line,
                      "the sixth section is Exit and has no menu; put this item into one of sections 1 to 5");
            return;
        }
        if (s.items.empty())
            error(s.line, "section " + quoted(s.caption) + " has no items; its menu needs one at least");
        // items_max is also the index of the first item too many: the eleventh is items[10], so
        // the message points there.
        if (s.items.size() > static_cast<std::size_t>(items_max))
            error(s.items[items_max].line, "section " + quoted(s.caption) + " has " + std::to_string(s.items.size()) +
                                               " items; a section menu has room for " + std::to_string(items_max));
        for (const Item& item : s.items) this->item(item);
    }

    void item(const Item& item) {
        if (item.action == Action::article && !item.caption_given) return;  // its title, checked with the article
        if (item.caption.empty()) error(item.line, "the item's caption is empty");
        if (item.caption.size() > static_cast<std::size_t>(item_caption_max))
            error(item.line, "item caption " + quoted(item.caption) + " has " + characters(item.caption.size()) +
                                 "; the section menu's bar has room for " + std::to_string(item_caption_max));
        if (item.action == Action::ad_screen && (item.number < 1 || item.number > ad_screens))
            error(item.line, "there is no ad screen " + std::to_string(item.number) + ": the ad screens are 1 to " +
                                 std::to_string(ad_screens) + " (ANSI_AD1 .. ANSI_AD3)");
        if (item.action == Action::picture && (item.number < first_item_picture || item.number > last_item_picture))
            error(item.line, "there is no picture program " + std::to_string(item.number) +
                                 " for an item: items run 2 (VESK.002) and 3 (VESK.003); VESK.001 is the intro");
    }

    // The article items take their numbers from their places in menu order and their captions from
    // their articles' titles. Articles come first in menu order (so that art<N>name is article N's
    // caption), each article has exactly one item, and a caption given is its article's title.
    void reached_articles(const std::vector<datafile::SourceFile>& articles) {
        // Keyed by the name an item uses, without directory and extension. The map's name order is
        // also the order in which articles without an item are told.
        std::map<std::string, const datafile::SourceFile*> files;
        for (const auto& source : articles) files.emplace(article_name(source.path), &source);

        std::map<std::string, const Item*> reached;
        int number = 0;
        const Item* first_other = nullptr;
        // Exit and any section beyond the sixth are left out, so an article named only there gets
        // no number and is told below as having no item.
        for (std::size_t s = 0; s < table_.sections.size() && s < static_cast<std::size_t>(menu_sections); ++s)
            for (Item& item : table_.sections[s].items) {
                if (item.action != Action::article) {
                    if (!first_other) first_other = &item;
                    continue;
                }
                const std::string article = "article \"" + item.file + "\"";
                // The first item keeps the article and its number; a second one takes none, so the
                // numbers after it go on without a gap.
                if (const auto at = reached.find(item.file); at != reached.end()) {
                    error(item.line, article + " already has the item on line " + std::to_string(at->second->line) +
                                         "; every article has exactly one item");
                    continue;
                }
                reached.emplace(item.file, &item);
                item.number = ++number;
                if (first_other)
                    error(item.line, article + " comes after the item on line " + std::to_string(first_other->line) +
                                         "; the articles come first in menu order, before ads and pictures");
                const auto file = files.find(item.file);
                if (file == files.end()) {
                    error(item.line, "there is no " + article + ": the articles have no file " + item.file + ".txt" +
                                         nearest(item.file, files));
                    continue;
                }
                const datafile::SourceFile& source = *file->second;
                const Title title = title_of(source);
                // Without a title line there is nothing to compare with or to take as the caption,
                // so the caption stays as it was read.
                if (title.line == 0) {
                    errors_.push_back({source.path, 0, 0,
                                       "the article has no Title: line; its title is the caption of its item on " +
                                           file_ + ":" + std::to_string(item.line)});
                    continue;
                }
                // This caption is measured here because item() passes over such items; the fault
                // is told in the article, where the title can be shortened.
                if (!item.caption_given) {
                    item.caption = title.text;
                    if (title.text.size() > static_cast<std::size_t>(item_caption_max))
                        errors_.push_back({source.path, title.line, 0,
                                           "title " + datafile::quoted_source(title.source) + " has " +
                                               characters(title.text.size()) + "; it is the caption of its item on " +
                                               file_ + ":" + std::to_string(item.line) +
                                               ", and the section menu's bar has room for " +
                                               std::to_string(item_caption_max)});
                } else if (title.text != item.caption) {
                    error(item.line, "caption " + quoted(item.caption) + " differs from the title of " + article +
                                         ", " + source.path + ":" + std::to_string(title.line) +
                                         " Title: " + datafile::quoted_source(title.source) +
                                         "; the menu and the viewer show the same title");
                }
            }
        for (const auto& [name, source] : files)
            if (!reached.count(name))
                errors_.push_back({source->path, 0, 0,
                                   "the article has no item in " + file_ + "; add " +
                                       datafile::quoted_source("article: " + name) +
                                       " to one of its sections, where it is to show"});
    }

    // ", did you mean NAME?" for the file whose name is nearest to `name`, when one is near.
    static std::string nearest(const std::string& name,
                               const std::map<std::string, const datafile::SourceFile*>& files) {
        std::string best;
        // The + 1 goes with the < below: a name of 12 characters allows max(2, 4) = 4 differences,
        // one of 5 allows 2. Between equally near names the first in name order stays.
        std::size_t best_distance = std::max<std::size_t>(2, name.size() / 3) + 1;
        for (const auto& [candidate, source] : files) {
            const std::size_t d = edit_distance(name, candidate);
            if (d < best_distance) best_distance = d, best = candidate;
        }
        return best.empty() ? "" : ", did you mean \"" + best + "\"?";
    }

    // The Levenshtein distance, kept in one row: after round i, row[j] is the number of edits from
    // the first i characters of `a` to the first j of `b`. For "ab" and "b" the row goes from 0 1
    // to 1 1 to 2 1, so the distance is 1.
    static std::size_t edit_distance(const std::string& a, const std::string& b) {
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                // Saved before it is overwritten, as it is the diagonal value for the next j.
                const std::size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    }

    void identity() {
        const Identity& id = table_.identity;
        const struct {
            int line;
            // Each text closes the quotation mark and opens a parenthesis, both of which belong to
            // the message put together below: no "issue: 2" (its number; ...).
            const char* example;
        } lines[] = {{id.number_line, "issue: 2\" (its number"},
                     {id.title_line, "title: About Vesk News\" (its title"},
                     {id.date_line, "date: 06/18/94\" (its date"}};
        for (const auto& l : lines)
            if (l.line == 0)
                error(0, std::string("no \"") + l.example +
                             "; the page's title and the package's description show it) above the first section");
    }

    Table& table_;
    std::string file_;
    std::vector<Diagnostic> errors_;
};

}  // namespace

// Gives the name by which items and sources are matched, here and in in_menu_order:
// "content/articles/01-about.txt" gives "01-about". A path without a slash is taken whole, and
// another extension than .txt stays on.
std::string article_name(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.ends_with(".txt")) name.remove_suffix(4);
    return std::string(name);
}

// Changes `table` as well as checking it; when errors come back, its numbers and captions may be
// only partly filled in.
std::vector<Diagnostic> check_table(Table& table, const std::string& file,
                                    const std::vector<datafile::SourceFile>& articles) {
    return Checker(table, file).run(articles);
}

}  // namespace issue
