/*
 * Resets the magazine's globals, which outlive a run in the same process. The members declared in
 * the header are built first, so the new machine is already attached when the constructor body
 * runs.
 */
#include "programs/scripted/fresh_start.h"

#include <cstring>

#include "platform/dos.h"
#include "reader/READER.h"
#include "screen/MISC1.h"
#include "shell/VOIDS.h"

namespace scripted {

namespace {

void reset_viewer() {
    // Negative means no article is open; 0 would count as a handle.
    vesk::magdata = -1;
    vesk::top = 0;
    vesk::bottom = 0;
    std::memset(vesk::title, 0, sizeof vesk::title);
    std::memset(vesk::author, 0, sizeof vesk::author);
    std::memset(vesk::date, 0, sizeof vesk::date);
    std::memset(vesk::line, 0, sizeof vesk::line);
    vesk::percent = 0;
    vesk::curpos = 0;
    vesk::begin = 0;
    vesk::end = 0;
    vesk::updown = 0;
    vesk::percnum = vesk::pn = vesk::pn2 = 0;
}

}  // namespace

FreshStart::FreshStart() {
    dos::clear_termination();
    // A block of a machine gone with its test.
    vesk::buffer = nullptr;
    vesk::bufsize = 0;
    reset_viewer();
    vesk::oldchoice = 1;
    vesk::txtcolor = 14;
}

}  // namespace scripted
