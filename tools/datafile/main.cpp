// vesk-dat: builds and inspects the magazine data file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/cli/files.h"
#include "tools/datafile/article_fix.h"
#include "tools/datafile/article_source.h"
#include "tools/datafile/cp437_text.h"
#include "tools/datafile/data_file_check.h"
#include "tools/datafile/issue_build.h"

namespace {

// Far more than a data file of the articles an issue's menus have room for.
constexpr cli::InputLimit data_file_limit{16 << 20, "a data file"};

using namespace datafile;

// The commands return this when what was read is at fault; a file that cannot be read or written
// comes as an exception, which main turns into exit_file.
constexpr int exit_fault = 1;
constexpr int exit_file = 2;  // a file that cannot be read or written

constexpr const char* usage = R"(Usage: vesk-dat build -o OUTPUT SOURCE...
       vesk-dat fix SOURCE...
       vesk-dat --check FILE
       vesk-dat --list FILE
       vesk-dat --extract N FILE
       vesk-dat --help | --version

Builds and inspects the magazine data file VESK1.DAT.

  build -o OUTPUT SOURCE...  Build OUTPUT ("-": standard output) from article
                             sources: files named NN-name.txt (NN the article
                             number: 01, 02, ... without gaps), or directories,
                             whose *.txt files are taken. Nothing is written
                             when a source is refused. What was built is told
                             on standard error.
  fix SOURCE...              Apply to article sources what the checks suggest:
                             decomposed accents composed (NFC), curly quotes,
                             dashes, ellipses and the like replaced by their
                             code page 437 stand-ins, text lines over 80
                             columns broken at blanks, keeping their indent.
                             Each change is listed as "file:line: old -> new"
                             (lines as they were); nothing else changes. A
                             fault left for the editor is told, status 1.
  --check FILE               Report each article (offsets, number of records,
                             header fields) and every fault in FILE; an
                             article source (a .txt file, or one that begins
                             with a header line) is checked as the build
                             would take it.
  --list FILE                Table of the articles in FILE.
  --extract N FILE           Write article N of FILE to standard output as its
                             source text; building from it gives the same bytes.
  -h, --help                 Show this text.
  --version                  Show the version.

FILE may be "-" for standard input.

An article source is UTF-8 text: the header lines "Title: ...", "Author: ..."
and "Date: ..." in any order (at most 40, 30 and 10 characters), a blank line,
then the text, one line of at most 80 columns per record (tabs stop every 8
columns). Every character must be one that code page 437 has.

Exit status: 0 done; 1 a source refused or a fault found; 2 wrong usage or a
file that cannot be read or written.
)";

const cli::Tool tool{"vesk-dat", usage};
// Reads the whole list of sources before it builds, so that build_issue can check the numbering
// over all of them and the refusals come out together. Nothing reaches OUTPUT until the sources
// have been read and accepted. `output` is optional because one option table serves every command,
// so its absence is told here.
int build(const std::optional<std::string>& output, const std::vector<std::string>& inputs) {
    if (!output) throw cli::UsageError("build needs -o OUTPUT");
    if (inputs.empty()) throw cli::UsageError("build needs the article sources (files or a directory)");

    std::vector<SourceFile> sources;
    for (const auto& input : inputs) {
        if (cli::is_standard_stream(input))
            throw cli::UsageError("build reads files named by their article number, not standard input");
        const auto paths = source_paths(input);
        if (!paths) throw cli::FileError(input + ": cannot read the directory");
        for (const auto& path : *paths) sources.push_back({path, cli::read_input(path, std::cin, source_limit)});
    }
    const IssueBuild result = build_issue(sources);
    for (const auto& e : result.errors) std::cerr << e.text() << '\n';
    // One error is enough to leave OUTPUT as it was: write_output is reached only with an empty
    // error list, when result.data holds the file.
    if (!result.errors.empty()) {
        std::cerr << "vesk-dat: " << *output << " not written: " << result.errors.size()
                  << (result.errors.size() == 1 ? " error\n" : " errors\n");
        return exit_fault;
    }
    cli::write_output(*output, result.data, std::cout);
    // This goes to standard error because with "-" standard output carries the data file itself.
    std::cerr << *output << ": " << result.articles << " articles, " << result.data.size() << " bytes\n";
    return 0;
}

// An article source rather than a data file: named .txt, or beginning with a header line.
bool is_article_source(const std::string& path, std::string_view bytes) {
    // A UTF-8 byte order mark would hide the header line from the comparisons below, so it is
    // taken off this local view; the caller's bytes keep theirs.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // The contents are looked at before the name, so a source read from standard input, whose path
    // "-" has no extension, is recognised by its header line.
    for (const char* key : {"Title:", "Author:", "Date:"})
        if (bytes.starts_with(key)) return true;
    // The size test comes first since path.size() - 4 would wrap around for a shorter path;
    // "a.txt" passes with 5 characters, a bare ".txt" does not.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0;
}

// The faults of an article source, each on its line; 0 when there are none.
int check_source(const std::string& name, const std::string& text) {
    // Parses this one text by itself, so the gaps and doubles in article numbers that build_issue
    // refuses are not looked for here.
    const ParsedArticle parsed = parse_article(name, text);
    for (const auto& e : parsed.errors) std::cout << e.text() << '\n';
    const std::size_t n = parsed.errors.size();
    if (n == 0)
        std::cout << name << ": article " << quoted_source(cp437_to_utf8(parsed.article.title)) << ", "
                  << parsed.article.lines.size() << (parsed.article.lines.size() == 1 ? " line" : " lines")
                  << ", no faults\n";
    else
        std::cout << name << ": " << n << (n == 1 ? " fault\n" : " faults\n");
    return n == 0 ? 0 : exit_fault;
}

// Works through the files one at a time: read, fix, write back, then parse the new text for the
// faults that are left to the editor. Each file is finished before the next is read, so an
// exception at a later argument leaves the earlier files already rewritten.
int fix(const std::vector<std::string>& inputs) {
    if (inputs.empty()) throw cli::UsageError("fix needs the article sources to fix");
    int status = 0;
    for (const auto& input : inputs) {
        if (cli::is_standard_stream(input))
            throw cli::UsageError("fix rewrites files in place; it does not read standard input");
        const auto paths = source_paths(input);
        if (!paths) throw cli::FileError(input + ": cannot read the directory");
        for (const auto& path : *paths) {
            const std::string text = cli::read_input(path, std::cin, source_limit);
            const FixedSource fixed = fix_article(text);
            for (const auto& f : fixed.fixes)
                std::cout << path << ":" << f.line << ": " << f.was << " -> " << f.now << '\n';
            // A file that needs no change is not written at all, so its time stamp stays as it
            // was.
            if (fixed.text != text) cli::write_output(path, fixed.text, std::cout);
            // The fixed text is parsed, not the one read, so faults already mended are not told.
            // The line numbers here are those of the rewritten file, which differ from those of
            // the listed fixes once a long line further up has been broken.
            const ParsedArticle left = parse_article(path, fixed.text);
            for (const auto& e : left.errors) std::cerr << e.text() << '\n';
            if (!left.errors.empty()) status = exit_fault;
        }
    }
    return status;
}

int check(const std::string& path) {
    const std::string bytes = cli::read_input(path, std::cin, data_file_limit);
    if (is_article_source(path, bytes)) return check_source(cli::name_of(path), bytes);
    const DataFileReport report = check_data_file(bytes);
    std::cout << format_check(report, cli::name_of(path));
    return report.faults.empty() ? 0 : exit_fault;
}

// The table is printed even when there are faults; their count goes to standard error, which keeps
// it out of the table on standard output, and the status is then 1.
int list(const std::string& path) {
    const DataFileReport report = check_data_file(cli::read_input(path, std::cin, data_file_limit));
    std::cout << format_list(report);
    if (report.faults.empty()) return 0;
    const std::size_t n = report.faults.size();
    std::cerr << "vesk-dat: " << cli::name_of(path) << ": " << n << (n == 1 ? " fault" : " faults")
              << "; see vesk-dat --check " << path << '\n';
    return exit_fault;
}

int extract(const std::string& number, const std::string& path) {
    char* end = nullptr;
    // strtol stops at the first character it cannot use, so `end` must have reached the
    // terminator: "12" passes, "12x" does not. A number too large for long comes back as LONG_MAX
    // and fails the upper bound, which also keeps the cast to int below in range.
    const long n = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || n < 1 || n > 100000)
        throw cli::UsageError("--extract needs an article number from 1 up, not '" + number + "'");
    const ExtractedArticle article =
        extract_article(cli::read_input(path, std::cin, data_file_limit), static_cast<int>(n));
    if (!article.article) {
        std::cerr << "vesk-dat: " << cli::name_of(path) << ": " << article.error << '\n';
        return exit_fault;
    }
    std::cout << article_source(*article.article);
    return 0;
}

int run(const std::vector<std::string>& args) {
    std::optional<std::string> output, extract_number;
    std::vector<std::string> commands;
    const auto is_command = [](const std::string&) {};  // the commands are the options given but -o
    const cli::Option options[] = {
        {"output", 'o', true, cli::into(output)},
        {"check", 0, false, is_command},
        {"list", 0, false, is_command},
        {"extract", 0, true, cli::into(extract_number)},
    };
    const cli::CommandLine line = cli::parse(tool, args, options, std::cout);
    for (const std::string& given : line.given)
        if (given != "--output") commands.push_back(given);
    if (line.answered) return 0;
    std::vector<std::string> operands = line.operands;
    // Only without a command option is the first operand the command word: `-o out build a b`
    // gives build the operands a and b, while in `--check build` the word build is the file to
    // check.
    if (commands.empty() && !operands.empty()) {
        if (operands[0] != "build" && operands[0] != "fix")
            throw cli::UsageError("unknown command '" + operands[0] + "'");
        commands.push_back(operands[0]);
        operands.erase(operands.begin());
    }
    if (commands.empty()) throw cli::UsageError("no command given");
    if (commands.size() > 1) throw cli::UsageError(commands[0] + " and " + commands[1] + " cannot go together");
    const std::string& command = commands[0];
    if (command == "build") return build(output, operands);
    if (command == "fix") {
        if (output) throw cli::UsageError("-o belongs to build; fix rewrites the sources in place");
        return fix(operands);
    }
    if (output) throw cli::UsageError("-o belongs to build; " + command + " writes to standard output");
    if (command == "--check" || command == "--list") {
        if (operands.size() != 1) throw cli::UsageError(command + " needs one data file");
        return command == "--check" ? check(operands[0]) : list(operands[0]);
    }
    if (operands.size() != 1) throw cli::UsageError("--extract needs an article number and a data file");
    // --extract is the one command left at this point, and it takes a value, so extract_number has
    // one.
    return extract(*extract_number, operands[0]);
}

}  // namespace

// A FileError is caught inside the function given to cli::run, so that it ends with exit_file; a
// UsageError is not caught here and passes on to cli::run. The two pointers make the argument
// vector from a range that leaves out the program's name.
int main(int argc, char** argv) {
    return cli::run(tool, std::cerr, [&] {
        try {
            return run({argv + 1, argv + argc});
        } catch (const cli::FileError& e) {
            std::cerr << "vesk-dat: " << e.what() << '\n';
            return exit_file;
        }
    });
}
