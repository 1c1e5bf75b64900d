// Controls of the video part that only tests/hooks and bench include.
#pragma once

// While on, FFmpeg seems to have none of the encoders (as a build without
// them): every recording fails to open its encoder.
void video_hide_encoders(bool on);
