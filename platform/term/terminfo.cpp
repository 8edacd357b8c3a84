/*
 * Loads one terminfo entry through curses and answers queries from it. curses reads from a single
 * global description, so each query installs its own entry and puts the previous one back
 * afterwards. Expanded strings come out of tputs() byte by byte into the string sink points at.
 * Both are process-wide state, so calls must not overlap between threads.
 */
#include "platform/term/terminfo.h"

#include <curses.h>
#include <term.h>

namespace frontend {
namespace {

std::string* sink = nullptr;

int put_byte(int c) {
    sink->push_back(static_cast<char>(c));
    return c;
}

// tigetstr() returns null for an absent capability and -1 for a name that is no string capability.
bool present_string(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1); }

std::string expand(const char* s) {
    std::string out;
    if (!present_string(s)) return out;
    sink = &out;
    tputs(s, 1, put_byte);
    sink = nullptr;
    return out;
}

// Makes `loaded` the description that curses' calls read, for one call.
class Current {
public:
    explicit Current(TERMINAL* loaded) : previous_(set_curterm(loaded)) {}
    ~Current() { set_curterm(previous_); }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

private:
    TERMINAL* previous_;
};

}  // namespace

Terminfo::Terminfo(const std::string& name) {
    if (name.empty()) return;  // curses would take TERM, or "unknown"
    TERMINAL* const previous = cur_term;
    // With somewhere to put the error, setupterm() returns on failure; given null it would print a
    // message and exit.
    int error = 0;
    // No descriptor: the entry's strings only; the screen asks its output for the size.
    if (setupterm(name.c_str(), -1, &error) == OK) loaded_ = cur_term;
    set_curterm(previous);
}

Terminfo::~Terminfo() {
    if (loaded_) del_curterm(loaded_);
}

std::string Terminfo::string(const char* capname) const {
    if (!loaded_) return {};
    const Current current(loaded_);
    return expand(tigetstr(capname));
}

std::string Terminfo::format(const char* capname, long p1, long p2) const {
    if (!loaded_) return {};
    const Current current(loaded_);
    const char* s = tigetstr(capname);
    if (!present_string(s)) return {};
    return expand(tiparm(s, p1, p2));
}

std::string Terminfo::raw(const char* capname) const {
    if (!loaded_) return {};
    const Current current(loaded_);
    const char* s = tigetstr(capname);
    return present_string(s) ? std::string(s) : std::string();
}

int Terminfo::number(const char* capname) const {
    if (!loaded_) return -1;
    const Current current(loaded_);
    return tigetnum(capname);
}

bool Terminfo::flag(const char* capname) const {
    if (!loaded_) return false;
    const Current current(loaded_);
    // A name that is no boolean capability gives -1, which counts as false here.
    return tigetflag(capname) > 0;
}

}  // namespace frontend
