#include "platform/term/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace frontend {
namespace {

std::string* sink = nullptr;

int put_byte(int c) {
    sink->push_back(static_cast<char>(c));
    return c;
}

bool present_string(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1); }

std::string expand(const char* s) {
    std::string out;
    if (!present_string(s)) return out;
    sink = &out;
    tputs(s, 1, put_byte);
    sink = nullptr;
    return out;
}

}  // namespace

Terminfo::Terminfo(const std::string& name) {
    int error = 0;
    ok_ = setupterm(name.c_str(), STDOUT_FILENO, &error) == OK;
}

Terminfo::~Terminfo() {
    if (!ok_) return;
    TERMINAL* loaded = cur_term;
    set_curterm(nullptr);
    del_curterm(loaded);
}

std::string Terminfo::string(const char* capname) const { return expand(tigetstr(capname)); }

std::string Terminfo::format(const char* capname, long p1, long p2) const {
    const char* s = tigetstr(capname);
    if (!present_string(s)) return {};
    return expand(tiparm(s, p1, p2));
}

std::string Terminfo::raw(const char* capname) const {
    const char* s = tigetstr(capname);
    return present_string(s) ? std::string(s) : std::string();
}

int Terminfo::number(const char* capname) const { return tigetnum(capname); }

bool Terminfo::flag(const char* capname) const { return tigetflag(capname) > 0; }

}  // namespace frontend
