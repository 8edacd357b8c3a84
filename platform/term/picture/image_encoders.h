// The encoders whose frames are images: kitty's and iTerm2's inline PNG, and
// sixels. Each keeps what lets a palette-only frame cost little.
#pragma once

#include <memory>

#include "platform/term/picture/frame_encoder.h"
#include "platform/term/picture/inline_image.h"
#include "platform/term/picture/sixel_image.h"

namespace frontend {

// Each frame an image of its own id; the one before goes once the new one is up.
class KittyEncoder final : public FrameEncoder {
public:
    explicit KittyEncoder(const EncoderLayout& layout);
    void encode(const VgaFrame& frame, std::string& out) override;
    std::string remove_images() const override;

private:
    EncoderLayout layout_;
    InlineImage image_;
    int image_id_ = 0;  // the image now shown, 0 for none
};

class Iterm2Encoder final : public FrameEncoder {
public:
    explicit Iterm2Encoder(const EncoderLayout& layout);
    void encode(const VgaFrame& frame, std::string& out) override;

private:
    EncoderLayout layout_;
    InlineImage image_;
};

// One image a row of cells where the cells' size is known, else one image.
class SixelEncoder final : public FrameEncoder {
public:
    explicit SixelEncoder(const EncoderLayout& layout);
    void encode(const VgaFrame& frame, std::string& out) override;

private:
    Placement placement_;
    ScreenSequences sequences_;
    SixelImage image_;
};

}  // namespace frontend
