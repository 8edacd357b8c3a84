// Reads the terminal's bytes (poll and read, never spinning) and decodes them into DOS key bytes.
#pragma once

#include <vector>

#include "platform/term/key_decoder.h"

namespace frontend {

class KeyReader {
public:
    enum class Event { keys, woken, failed };

    // `tty` is read; `wake` is a descriptor that becomes readable on a signal.
    KeyReader(int tty, int wake, int escape_delay_ms);

    // Blocks until keys are decoded into `out` (keys), a signal woke it
    // (woken), or the terminal can no longer be read (failed: end of file,
    // hang-up, error).
    Event wait(KeyDecoder::Keys& out);

    // Forgets a partial key, e.g. one cut short by a child program.
    void reset() { decoder_ = {}; }

private:
    int tty_;
    int wake_;
    int escape_delay_ms_;
    KeyDecoder decoder_;
};

}  // namespace frontend
