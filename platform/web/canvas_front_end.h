// The stand-in PC's text console on the page's canvas, fed by the page's keys.
#pragma once

#include "platform/front_end.h"
#include "platform/web/key_queue.h"
#include "platform/web/text_frames.h"

namespace web {

class CanvasFrontEnd : public dos::FrontEnd {
public:
    explicit CanvasFrontEnd(KeyQueue& keys) : keys_(keys) {}

    // Shows the screen, then yields to the browser until a key is typed.
    void wait_for_keys() override;
    void beep() override;
    void finish() override { present(); }

private:
    void present();

    KeyQueue& keys_;
    TextFrames frames_;
};

}  // namespace web
