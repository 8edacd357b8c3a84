// vesk-issue: checks the issue's content table and writes it as the magazine's module.
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/cli/files.h"
#include "tools/datafile/article_source.h"
#include "tools/datafile/issue_build.h"
#include "tools/issue/table_checks.h"
#include "tools/issue/table_reader.h"
#include "tools/issue/table_writer.h"

namespace {

constexpr const char* usage = R"(Usage: vesk-issue [options] CONTENT_FILE ARTICLE...

Reads the issue's content table (content/issue.txt: the sections of the main menu
bar, their info lines, the items of each section menu and what each item does),
checks it against what the menus have room for and against the articles, and
writes it as the magazine's module. ARTICLE is an article source (NN-name.txt)
or a directory of them. Without -o and --header it only checks.

  -o, --output FILE   the module that defines the table ("-": standard output)
  --header FILE       the header that declares the item captions art1name ...
  -h, --help          show this text
  --version           show the version

CONTENT_FILE "-" reads standard input. Every fault is told as FILE:LINE: what.

Exit status: 0 done; 1 the table is refused, or a file cannot be read or written;
2 wrong usage.
)";

const cli::Tool tool{"vesk-issue", usage};
const cli::Option options[] = {{"output", 'o', true}, {"header", 0, true}};

int vesk_issue(const std::vector<std::string>& args) {
    std::string output, header;
    const cli::CommandLine line = cli::parse(
        tool, args, options,
        [&](const cli::Option& o, const std::string& value) { (o.is("output") ? output : header) = value; }, std::cout);
    if (line.answered) return cli::exit_done;
    if (line.operands.empty()) throw cli::UsageError("no content file");
    if (line.operands.size() == 1) throw cli::UsageError("no articles: give the article sources or their directory");
    if (cli::is_standard_stream(output) && cli::is_standard_stream(header))
        throw cli::UsageError("-o - and --header - cannot both go to standard output");
    const std::string& content = line.operands[0];
    const std::string name = cli::name_of(content);

    std::vector<datafile::SourceFile> articles;
    for (std::size_t i = 1; i < line.operands.size(); ++i) {
        const std::string& arg = line.operands[i];
        if (cli::is_standard_stream(arg))
            throw cli::UsageError("articles are files named by their number, not standard input");
        const auto paths = datafile::source_paths(arg);
        if (!paths) throw cli::FileError(arg + ": cannot read the directory");
        for (const std::string& path : *paths)
            articles.push_back({path, cli::read_input(path, std::cin, datafile::source_limit)});
    }

    issue::ReadTable read = issue::read_table(name, cli::read_input(content, std::cin, {64 * 1024, "a content table"}));
    std::vector<datafile::Diagnostic> errors = std::move(read.errors);
    if (errors.empty()) errors = issue::check_table(read.table, name, articles);
    for (const datafile::Diagnostic& e : errors) std::cerr << e.text() << "\n";
    if (!errors.empty()) {
        std::cerr << "vesk-issue: " << name << " refused: " << errors.size()
                  << (errors.size() == 1 ? " error\n" : " errors\n");
        return cli::exit_failure;
    }
    if (!header.empty()) cli::write_output(header, issue::table_header(read.table, name), std::cout);
    if (!output.empty()) cli::write_output(output, issue::table_module(read.table, name), std::cout);
    std::size_t items = 0;
    for (const issue::Section& section : read.table.sections) items += section.items.size();
    std::cerr << name << ": " << read.table.sections.size() << " sections, " << items << " items, " << articles.size()
              << " articles\n";
    return cli::exit_done;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::run(tool, std::cerr, [&] { return vesk_issue({argv + 1, argv + argc}); });
}
