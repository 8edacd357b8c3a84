/*
 * Puts the simulated PC and the program's globals back to fixed starting values, so that what one
 * test leaves in them does not reach the next.
 */
#include "support/fresh_start.h"

#include <cstring>

#include "platform/dos.h"
#include "platform/test_hooks.h"
#include "platform/vga.h"
#include "reader/READER.h"
#include "screen/MISC1.h"
#include "shell/VOIDS.h"

namespace support {

namespace {

void reset_viewer() {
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

void fresh_start() {
    dos::reset_console();
    dos::reset_vga();
    dos::clear_keys();
    dos::clear_termination();
    // A saved rectangle still held by a test that ended early.
    if (vesk::buffer != nullptr) dos::farfree(vesk::buffer);
    // Cleared after the free, or the next call would free the same block again.
    vesk::buffer = nullptr;
    vesk::bufsize = 0;
    dos::set_heap_budget(dos::conventional_memory_free);
    dos::set_cell_write_observer(nullptr);
    dos::set_read_observer(nullptr);
    // These globals keep their values between tests in one process, so each is set again by hand.
    reset_viewer();
    vesk::oldchoice = 1;
    vesk::txtcolor = 14;
}

}  // namespace support
