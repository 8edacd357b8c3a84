/*
 * Carries out the command lines given to system: renaming a file, or running a program of the
 * current directory. run splits the line into words, takes off a closing "> NUL" and passes the
 * rest to rename_file or run_program. Both find their files through lookup, which lays the renames
 * kept in name only over the real directory, so a program can run under a name that the disk does
 * not show. The first run also performs the recovery, which may list a file in never_run_, so
 * recover_at_start has to come before it.
 */
#include "platform/command.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/console.h"
#include "platform/dos_names.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/program_runner.h"
#include "platform/rename_noreplace.h"

namespace dos {
namespace {

constexpr const char* bad_command = "Bad command or file name";
constexpr const char* duplicate_or_missing = "Duplicate file name or file not found";

// A plain DOS file name: no drive, no path, no wildcard, no control byte.
bool is_plain_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // unsigned matters: as a signed char, a byte from 0x80 up would be negative and be refused as
    // a control byte.
    for (unsigned char c : name)
        if (c < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' ||
            c == '"')
            return false;
    return true;
}

std::string extension_of(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string{} : name.substr(dot + 1);
}

// The entry of the current directory that DOS would take for `name`: an
// exact match first, else the first that differs only in case.
std::optional<std::string> find_entry(const std::string& name) {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link still counts as holding its name.
    if (::lstat(name.c_str(), &st) == 0) return name;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
    if (!dir) return std::nullopt;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string candidate = entry->d_name;
        if (same_name(candidate, name)) return candidate;
    }
    return std::nullopt;
}

// The errors that mean the directory or file system does not allow a change; rename_file then
// keeps the rename in name only.
bool refused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

// The file that DOS would take for `name`, renames in name only included.
std::optional<std::string> CommandInterpreter::lookup(const std::string& name) const {
    // Names given in name only come first, and a file renamed that way is hidden under its old
    // name. After A.EXE becomes B.EXE in name only, B.EXE yields A.EXE and A.EXE yields nothing.
    if (auto file = names_only_.file_of(name)) return file;
    auto entry = find_entry(name);
    if (entry && names_only_.renamed(*entry)) return std::nullopt;
    return entry;
}

// Carries the effect of "> NUL" to the interpreter's own messages. The program that is run is not
// told of it, and report_cannot_run writes to standard error regardless.
class CommandInterpreter::Output {
public:
    explicit Output(bool silent) : silent_(silent) {}
    void line(const char* text) const {
        if (silent_) return;
        const std::string out = std::string(text) + "\r\n";
        console_write(out.data(), static_cast<int>(out.size()));
    }

private:
    bool silent_;
};

namespace {

// On failure errno is left for rename_file, which decides by it, so no other call may come in
// between.
bool rename_unless_taken(const std::string& from, const std::string& to) {
    return rename_noreplace(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0;
}

// Why a program that was found cannot run, on standard error: the screen
// shows only the interpreter's message, which the caller may draw over at once.
void report_cannot_run(const std::string& name, const char* why) {
    std::fprintf(stderr, "%s: cannot run %s: %s\n", program_invocation_short_name, name.c_str(), why);
    std::fflush(stderr);
}

// A program renamed to a program name that another file holds: another run
// showing its picture under that name, or a file that is none of this run's.
// The rename is kept in name only, so that the file in the way is never run
// as this program and is left as it is.
bool program_in_the_way(const std::string& file, const std::string& to) {
    // The new name must be a program's and the file behind the old name must be a regular file
    // with at least one execute bit.
    const std::string ext = extension_of(to);
    if (!same_name(ext, "EXE") && !same_name(ext, "COM")) return false;
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

}  // namespace

// Refusals come first, then the choice between a rename in name only and one on disk. Returns 0
// when either is made, and 1 after a message otherwise.
int CommandInterpreter::rename_file(const std::vector<std::string>& args, const Output& out) {
    if (args.size() != 2) {
        out.line(args.size() < 2 ? "Required parameter missing" : "Invalid number of parameters");
        return 1;
    }
    const std::string& from = args[0];
    const std::string& to = args[1];
    if (!is_plain_name(from) || !is_plain_name(to)) {
        out.line(duplicate_or_missing);
        return 1;
    }
    const auto file = lookup(from);
    if (!file) {
        out.line(duplicate_or_missing);
        return 1;
    }
    const auto holder = lookup(to);
    const bool taken = holder.has_value();
    // Taken by a file of someone else's, not by a name this run gave.
    const bool in_the_way =
        (!taken || (!names_only_.file_of(to) && !journal_.holds(*holder))) && program_in_the_way(*file, to);
    if (taken && !in_the_way) {
        out.line(duplicate_or_missing);
        return 1;
    }
    // A file already renamed in name only passed the next two tests at its first rename, so they
    // are skipped for it.
    const bool in_name_only = names_only_.file_of(from).has_value();
    if (!in_name_only && never_to_run(*file)) {  // left alone, as said at the start
        out.line(duplicate_or_missing);
        return 1;
    }
    if (!in_name_only && !journal_.holds(*file) && held_by_a_run(*file)) {  // another run's, showing now
        out.line(duplicate_or_missing);
        return 1;
    }
    // After A.EXE became B.EXE in name only, renaming B.EXE to A.EXE just drops the entry; the
    // disk never changed.
    if (in_name_only && same_name(to, *file)) {
        names_only_.remove(from);  // back to the name it has
        return 0;
    }
    // The old entry goes first, so A to B to C leaves only C standing for A, not two names for one
    // file.
    const auto keep_in_name_only = [&] {
        if (in_name_only) names_only_.remove(from);
        names_only_.add(to, *file);
        return 0;
    };
    if (taken || names_only_always_) return keep_in_name_only();
    // Taken before the rename, then moved into the journal with it, so that there is no gap in
    // which the renamed file is not held.
    UniqueFd lock = hold_for_run(*file);
    if (rename_unless_taken(*file, to)) {
        if (in_name_only) names_only_.remove(from);
        journal_.renamed(*file, to, std::move(lock));
        return 0;
    }
    // EEXIST is possible although lookup found no holder: the name may have been taken since, or
    // belong to a file that lookup hides because it was renamed in name only.
    if (refused(errno) || (errno == EEXIST && in_the_way)) return keep_in_name_only();
    out.line(duplicate_or_missing);
    return 1;
}

// Returns the program's own exit status if it started, and 1 in the other cases.
int CommandInterpreter::run_program(const std::string& name, const Output& out) {
    if (!is_plain_name(name)) {
        out.line(bad_command);
        return 1;
    }
    std::vector<std::string> candidates;
    const std::string ext = extension_of(name);
    if (ext.empty()) {
        for (const char* e : {".COM", ".EXE", ".BAT"}) candidates.push_back(name + e);
    } else if (same_name(ext, "COM") || same_name(ext, "EXE") || same_name(ext, "BAT")) {
        candidates.push_back(name);
    }
    // The first candidate that exists decides, even if it cannot run: for PIC, a directory PIC.COM
    // keeps PIC.EXE from being tried. A name with some other extension has no candidates and ends
    // at the message.
    for (const std::string& candidate : candidates) {
        const auto found = lookup(candidate);
        if (!found) continue;
        struct stat st {};
        // The extension is that of the name asked for, since the file found may have a different
        // one on disk.
        if (same_name(extension_of(candidate), "BAT")) {
            report_cannot_run(*found, "batch files cannot run here");
        } else if (::stat(found->c_str(), &st) != 0) {
            report_cannot_run(*found, std::strerror(errno));
        } else if (!S_ISREG(st.st_mode)) {
            report_cannot_run(*found, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
        } else {
            if (termination_signal()) return 1;  // the program is ending: start nothing new
            if (never_to_run(*found)) break;     // said at the start
            ProgramRunner* runner = program_runner();
            if (!runner) {
                report_cannot_run(*found, "no program can run here");
                break;
            }
            const ProgramRun run = runner->run(*found);
            // status is an exit code only if the program started; otherwise it is an errno value.
            if (run.started) return run.status;
            report_cannot_run(*found, run.status == ENOEXEC ? "not a program for this machine (Exec format error)"
                                                            : std::strerror(run.status));
        }
        break;
    }
    out.line(bad_command);
    return 1;
}

namespace {

// ">" is a word of its own even without blanks: "REN A B>NUL" gives REN, A, B, > and NUL. There is
// no quoting, so a name cannot contain a blank.
std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word), word.clear();
    };
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            flush();
        } else if (c == '>') {
            flush();
            words.emplace_back(">");
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

}  // namespace

// Only stores the names; an empty launch name turns the recovery off.
void CommandInterpreter::recover_at_start(std::string launch_name, std::vector<std::string> stored_names) {
    launch_name_ = std::move(launch_name);
    stored_names_ = std::move(stored_names);
}

// Compares device and inode, so the file is recognised whatever name leads to it.
bool CommandInterpreter::never_to_run(const std::string& file) const {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    for (const FileId& id : never_run_)
        if (id.device == st.st_dev && id.inode == st.st_ino) return true;
    return false;
}

// Deals with a file still lying under the launch name while no run holds it. If exactly one stored
// name is missing, the file is taken to be that one and renamed back; if none or several are, or
// the rename fails, it stays where it is, is listed in never_run_ and is reported on standard
// error.
void CommandInterpreter::recover() {
    if (launch_name_.empty()) return;
    const auto left = find_entry(launch_name_);
    struct stat st {};
    if (!left || ::stat(left->c_str(), &st) != 0 || held_by_a_run(*left)) return;
    std::vector<std::string> missing;
    for (const std::string& stored : stored_names_) {
        const auto entry = find_entry(stored);
        struct stat other {};
        if (entry && ::stat(entry->c_str(), &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino)
            return;  // the same file under both names
        if (!entry) missing.push_back(stored);
    }
    std::string why;
    if (missing.size() == 1) {
        if (!names_only_always_ && rename_noreplace(AT_FDCWD, left->c_str(), AT_FDCWD, missing.front().c_str()) == 0)
            return;
        why = "seems to be " + missing.front() + ", which is missing, but cannot be renamed back (" +
              (names_only_always_ ? std::string("an installed issue is never changed") : std::strerror(errno)) +
              "): rename it " + missing.front();
    } else if (missing.empty()) {
        why = "is none of this issue's programs: it is left alone and never run";
    } else {
        std::string names;
        for (const std::string& m : missing) names += (names.empty() ? "" : " or ") + m;
        why = "may be " + names + ", all missing: rename it back to the one it is; until then it is never run";
    }
    never_run_.push_back({st.st_dev, st.st_ino});
    std::fprintf(stderr, "%s: %s %s\n", program_invocation_short_name, left->c_str(), why.c_str());
    std::fflush(stderr);
}

int CommandInterpreter::run(const char* command_line) {
    // Comes before the test for null, so even a null command line sets off the recovery, once.
    if (!started_) {
        started_ = true;
        recover();
    }
    if (!command_line) return 1;
    std::vector<std::string> words = split_words(command_line);
    bool silent = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != ">") continue;
        // Only "> NUL" at the end of the line is understood.
        const bool to_nul =
            i + 2 == words.size() && (same_name(words[i + 1], "NUL") || same_name(words[i + 1], "NUL:"));
        if (!to_nul) {
            Output(false).line(bad_command);
            return 1;
        }
        silent = true;
        // Cuts off "> NUL" so that it is not taken for arguments. A line of "> NUL" alone becomes
        // empty and succeeds.
        words.resize(i);
        break;
    }
    const Output out(silent);
    if (words.empty()) return 0;
    const std::string verb = words.front();
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (same_name(verb, "REN") || same_name(verb, "RENAME")) return rename_file(args, out);
    // Programs are run without arguments, so a line that gives one any is refused as a bad
    // command.
    if (!args.empty()) {
        out.line(bad_command);
        return 1;
    }
    return run_program(verb, out);
}

int system(const char* command_line) { return machine().command.run(command_line); }

}  // namespace dos
