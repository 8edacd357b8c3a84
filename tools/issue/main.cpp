// vesk-issue: checks the issue's content directory and writes its content table as the magazine's
// module, its data file and its identity.
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/cli/files.h"
#include "tools/datafile/issue_build.h"
#include "tools/issue/issue_content.h"
#include "tools/issue/table_writer.h"

namespace {

constexpr const char* usage = R"(Usage: vesk-issue [options] CONTENT_DIR

Reads the issue's content table (CONTENT_DIR/issue.txt: the issue's number,
title and date, the sections of the main menu bar, their info lines, the items
of each section menu and what each item does) with the article sources
(CONTENT_DIR/articles/*.txt), checks them against what the menus have room for,
and writes what the build makes of them. Without an output it only checks.

  -o, --output FILE   the module that defines the table ("-": standard output)
  --header FILE       the header that declares the item captions art1name ...
  --data FILE         the data file VESK1.DAT: the articles in menu order
  --identity FILE     the issue's number, title and date as CMake variables
  --list              list the items in menu order on standard output
  -h, --help          show this text
  --version           show the version

An article's number is its place among the article items in menu order. Every
fault is told as FILE:LINE: what.

Exit status: 0 done; 1 the content is refused, or a file cannot be read or
written; 2 wrong usage.
)";

const cli::Tool tool{"vesk-issue", usage};
// Checks before it writes: the content is read, the data file is built in memory when --data asks
// for it, and the outputs are written only when no error is left. An output whose option was not
// given has an empty name and is passed over.
int vesk_issue(const std::vector<std::string>& args) {
    std::string output, header, data, identity;
    bool list = false;
    const cli::Option options[] = {
        {"output", 'o', true, cli::into(output)}, {"header", 0, true, cli::into(header)},
        {"data", 0, true, cli::into(data)},       {"identity", 0, true, cli::into(identity)},
        {"list", 0, false, cli::flag(list)},
    };
    const cli::CommandLine line = cli::parse(tool, args, options, std::cout);
    if (line.answered) return cli::exit_done;
    if (line.operands.empty()) throw cli::UsageError("no content directory");
    if (line.operands.size() > 1) throw cli::UsageError("one content directory, not " + line.operands[1]);
    // Counts what would go to standard output, the list included, since two texts there would run
    // into each other: `--list --data -` counts 2 and is refused, `--list --data FILE` counts 1.
    int to_stdout = list;
    for (const std::string* out : {&output, &header, &data, &identity}) to_stdout += cli::is_standard_stream(*out);
    if (to_stdout > 1) throw cli::UsageError("only one output can go to standard output");
    if (cli::is_standard_stream(line.operands[0]))
        throw cli::UsageError("the content is a directory (issue.txt, articles/), not standard input");

    const issue::Content content = issue::read_content(line.operands[0]);
    // A copy, because the errors of the build may take the place of these while content stays
    // const.
    std::vector<cli::Diagnostic> errors = content.errors;
    datafile::IssueBuild built;
    // in_menu_order holds good only for a table without errors, so the build waits for the checks.
    // Element N - 1 of its result becomes article N, whatever number the file's name begins with.
    if (errors.empty() && !data.empty()) {
        built = datafile::build_articles(content.in_menu_order());
        errors = built.errors;
    }
    for (const cli::Diagnostic& e : errors) std::cerr << e.text() << "\n";
    if (!errors.empty()) {
        std::cerr << "vesk-issue: " << line.operands[0] << " refused: " << errors.size()
                  << (errors.size() == 1 ? " error\n" : " errors\n");
        return cli::exit_failure;
    }
    const std::string& name = content.table_file;
    // The outputs are written one after the other, so an exception from one of them leaves those
    // before it in place.
    if (!header.empty()) cli::write_output(header, issue::table_header(content.table, name), std::cout);
    if (!output.empty()) cli::write_output(output, issue::table_module(content.table, name), std::cout);
    if (!data.empty()) cli::write_output(data, built.data, std::cout);
    if (!identity.empty()) cli::write_output(identity, issue::identity_script(content.table.identity, name), std::cout);
    if (list) std::cout << issue::item_list(content.table);
    std::size_t items = 0;
    for (const issue::Section& section : content.table.sections) items += section.items.size();
    // The summary goes to standard error so that it does not mix with an output sent to standard
    // output.
    std::cerr << name << ": " << content.table.identity.name() << ", " << content.table.sections.size() << " sections, "
              << items << " items, " << content.articles.size() << " articles\n";
    return cli::exit_done;
}

}  // namespace

// No FileError is caught here, unlike in vesk-dat, so it passes on to cli::run just as a
// UsageError does.
int main(int argc, char** argv) {
    return cli::run(tool, std::cerr, [&] { return vesk_issue({argv + 1, argv + argc}); });
}
