// What a signal handler or the crash path of the stand-in PC must reach: a
// request to end, the child program that runs and the renames to undo. This
// is the only process-wide state of platform/ besides the attached machine,
// and everything here is async-signal-safe.
#pragma once

#include <sys/types.h>

namespace dos::crash {

// The child program while it runs (0 for none), and the terminal it was given (-1 for none).
void set_child(pid_t pid);
pid_t child();
void set_child_terminal(int tty);
int child_terminal();

// Renames that the crash path gives back: `current` in the directory `dir`
// goes back to `stored`, while it is still the file `device`/`inode`. A slot
// is held from the rename until the name is given back; -1 when all slots
// are taken (the rename then is not undone).
constexpr int rename_slots = 8;
int hold_rename(int dir, const char* current, const char* stored, dev_t device, ino_t inode);
void release_rename(int slot);

// In a child process just forked: none of this is its own.
void forget_all();

// Gives every held name that still names its file back, without replacing
// a file, and releases the slots.
void undo_renames_now();

}  // namespace dos::crash
