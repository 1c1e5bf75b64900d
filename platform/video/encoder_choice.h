// Which encoder and muxer each container takes, with the settings that make
// its file play everywhere and keep the camera's pace.
#pragma once

#include "platform/video/video_recorder.h"

namespace video_host {

struct CodecOption {
    const char* name;
    const char* value;
};

struct EncoderChoice {
    const char* encoder;     // FFmpeg's name of the encoder
    const char* muxer;       // and of the muxer
    bool grey_only;          // a grey picture (FFV1); otherwise yuv420p without colour
    const CodecOption* encoder_options;
    int encoder_option_count;
    const CodecOption* muxer_options;
    int muxer_option_count;
};

const EncoderChoice& encoder_choice(video_container container);

}  // namespace video_host
