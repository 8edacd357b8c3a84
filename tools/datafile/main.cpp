// vesk-dat: builds and inspects the magazine data file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/datafile/article_source.h"
#include "tools/datafile/data_file_check.h"
#include "tools/datafile/issue_build.h"

namespace {

namespace fs = std::filesystem;
using namespace datafile;

constexpr int exit_fault = 1;
constexpr int exit_usage = 2;

constexpr const char* usage = R"(Usage: vesk-dat build -o OUTPUT SOURCE...
       vesk-dat --check FILE
       vesk-dat --list FILE
       vesk-dat --extract N FILE
       vesk-dat --help

Builds and inspects the magazine data file VESK1.DAT.

  build -o OUTPUT SOURCE...  Build OUTPUT from article sources: files named
                             NN-name.txt (NN the article number: 01, 02, ...
                             without gaps), or directories, whose *.txt files
                             are taken. Nothing is written when a source is
                             refused.
  --check FILE               Report each article (offsets, number of records,
                             header fields) and every fault in FILE.
  --list FILE                Table of the articles in FILE.
  --extract N FILE           Write article N of FILE to standard output as its
                             source text; building from it gives the same bytes.
  -h, --help                 Show this text.

An article source is UTF-8 text: the header lines "Title: ...", "Author: ..."
and "Date: ..." in any order (at most 40, 30 and 10 characters), a blank line,
then the text, one line of at most 80 columns per record (tabs stop every 8
columns). Every character must be one that code page 437 has.

Exit status: 0 done; 1 a source refused or a fault found; 2 wrong usage or a
file that cannot be read or written.
)";

int usage_error(const std::string& message) {
    std::cerr << "vesk-dat: " << message << "\nTry 'vesk-dat --help'.\n";
    return exit_usage;
}

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

// The files a SOURCE argument stands for.
std::optional<std::vector<std::string>> source_paths(const std::string& arg) {
    std::error_code ec;
    if (!fs::is_directory(arg, ec)) return std::vector<std::string>{arg};
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(arg, ec))
        if (entry.path().extension() == ".txt" && !entry.is_directory()) paths.push_back(entry.path().string());
    if (ec) return std::nullopt;
    std::sort(paths.begin(), paths.end());
    return paths;
}

int build(const std::vector<std::string>& args) {
    std::optional<std::string> output;
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 == args.size()) return usage_error("-o needs the output file's name");
            output = args[++i];
        } else if (args[i].starts_with("-") && args[i] != "-") {
            return usage_error("unknown option '" + args[i] + "' for build");
        } else {
            inputs.push_back(args[i]);
        }
    }
    if (!output) return usage_error("build needs -o OUTPUT");
    if (inputs.empty()) return usage_error("build needs the article sources (files or a directory)");

    std::vector<SourceFile> sources;
    for (const auto& input : inputs) {
        const auto paths = source_paths(input);
        if (!paths) {
            std::cerr << "vesk-dat: " << input << ": cannot read the directory\n";
            return exit_usage;
        }
        for (const auto& path : *paths) {
            auto text = read_file(path);
            if (!text) {
                std::cerr << "vesk-dat: " << path << ": cannot read the file\n";
                return exit_usage;
            }
            sources.push_back({path, std::move(*text)});
        }
    }
    const IssueBuild result = build_issue(sources);
    for (const auto& e : result.errors) std::cerr << e.text() << '\n';
    if (!result.errors.empty()) {
        std::cerr << "vesk-dat: " << *output << " not written: " << result.errors.size()
                  << (result.errors.size() == 1 ? " error\n" : " errors\n");
        return exit_fault;
    }
    const std::string temporary = *output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(result.data.data(), static_cast<std::streamsize>(result.data.size()));
        if (!out.flush()) {
            std::cerr << "vesk-dat: " << temporary << ": cannot write the file\n";
            std::remove(temporary.c_str());
            return exit_usage;
        }
    }
    if (std::rename(temporary.c_str(), output->c_str()) != 0) {
        std::cerr << "vesk-dat: " << *output << ": cannot write the file\n";
        std::remove(temporary.c_str());
        return exit_usage;
    }
    std::cout << *output << ": " << result.articles << " articles, " << result.data.size() << " bytes\n";
    return 0;
}

// The data file named by the last argument, or a message and exit_usage.
std::optional<std::string> data_file(const std::string& path, int& status) {
    auto bytes = read_file(path);
    if (!bytes) {
        std::cerr << "vesk-dat: " << path << ": cannot read the file\n";
        status = exit_usage;
    }
    return bytes;
}

int check(const std::string& path) {
    int status = 0;
    const auto bytes = data_file(path, status);
    if (!bytes) return status;
    const DataFileReport report = check_data_file(*bytes);
    std::cout << format_check(report, path);
    return report.faults.empty() ? 0 : exit_fault;
}

int list(const std::string& path) {
    int status = 0;
    const auto bytes = data_file(path, status);
    if (!bytes) return status;
    const DataFileReport report = check_data_file(*bytes);
    std::cout << format_list(report);
    if (report.faults.empty()) return 0;
    const std::size_t n = report.faults.size();
    std::cerr << "vesk-dat: " << path << ": " << n << (n == 1 ? " fault" : " faults") << "; see vesk-dat --check "
              << path << '\n';
    return exit_fault;
}

int extract(const std::string& number, const std::string& path) {
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || n < 1 || n > 100000)
        return usage_error("--extract needs an article number from 1 up, not '" + number + "'");
    int status = 0;
    const auto bytes = data_file(path, status);
    if (!bytes) return status;
    const ExtractedArticle article = extract_article(*bytes, static_cast<int>(n));
    if (!article.article) {
        std::cerr << "vesk-dat: " << path << ": " << article.error << '\n';
        return exit_fault;
    }
    std::cout << article_source(*article.article);
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) return usage_error("no command given");
    const std::string& command = args[0];
    const std::size_t operands = args.size() - 1;
    if (command == "-h" || command == "--help") {
        std::cout << usage;
        return 0;
    }
    if (command == "build") return build({args.begin() + 1, args.end()});
    if (command == "--check" || command == "--list") {
        if (operands != 1) return usage_error(command + " needs one data file");
        return command == "--check" ? check(args[1]) : list(args[1]);
    }
    if (command == "--extract") {
        if (operands != 2) return usage_error("--extract needs an article number and a data file");
        return extract(args[1], args[2]);
    }
    return usage_error("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run({argv + 1, argv + argc});
    } catch (const std::exception& e) {
        std::cerr << "vesk-dat: " << e.what() << '\n';
        return exit_usage;
    }
}
