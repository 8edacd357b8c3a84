// Reads the terminal's bytes (poll and read, never spinning) and decodes them
// into DOS key bytes, holding a partial key back for the escape delay.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/term/key_decoder.h"

namespace frontend {

// How long a partial key waits for its next byte before it counts as what
// it is so far (a lone Esc as Esc). The wait starts again with every byte, so
// a sequence whose bytes come closer together than this is never split. By
// default 150 ms: over SSH and mosh a key's bytes have been seen 60 ms apart,
// and an Esc still answers within the tenth of a second or so that feels
// immediate. ESCDELAY, in milliseconds as curses reads it, sets another.
inline constexpr std::chrono::milliseconds default_escape_delay{150};
std::chrono::milliseconds escape_delay(const char* escdelay);

class KeyReader {
public:
    using Clock = std::chrono::steady_clock;
    enum class Event { keys, woken, deadline, failed };

    // `tty` is read; `wake` is a descriptor that becomes readable on a signal
    // (-1 for none). With `one_key`, the terminal is read a byte at a time and
    // a wait ends at the first whole key: what follows stays unread.
    KeyReader(int tty, int wake, std::chrono::milliseconds escape_delay, bool one_key = false);

    // Blocks until keys are decoded into `out` (keys), a signal woke it
    // (woken), `deadline` passed with no key (deadline), or the terminal can
    // no longer be read (failed: end of file, hang-up, error).
    Event wait(KeyDecoder::Keys& out, std::optional<Clock::time_point> deadline = std::nullopt);

    // Forgets a partial key, e.g. one cut short by a child program.
    void reset() { decoder_ = {}; }

    // Bytes read from the terminal before the reader (keys typed while the
    // terminal was asked something): decoded before anything more is read.
    void give_back(std::string bytes) { early_ = std::move(bytes) + early_; }

private:
    int tty_;
    int wake_;
    int escape_delay_ms_;
    bool one_key_;
    KeyDecoder decoder_;
    std::string early_;
};

}  // namespace frontend
