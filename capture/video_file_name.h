// The name of a video file: "qcam-YYYYMMDD-HHMMSS" in the local time of its
// start, then "-2", "-3", ... for a second and later video started in the
// same second, then the format's extension. Kept in the caller's storage.
#pragma once

#include <ctime>

constexpr int VIDEO_NAME_SIZE = 48;
struct video_name {
    char text[VIDEO_NAME_SIZE];
};

// n: 1 for the plain name, 2 and on for the names after it.
video_name video_file_name(const std::tm& local, int n, const char* extension);
