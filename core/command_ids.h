// Command identifiers of the main window: the menu items, the keys that post
// them, ID_SET_TITLE, which the capture thread posts with its frame-rate
// report, ID_SHOW_NEWS, with which it tells of a failure, and
// ID_VIDEO_RECORDING, with which it tells that a video records or no longer does.
#pragma once

constexpr unsigned short ID_OPTIONS = 257;          // the "~Options" pull-down
constexpr unsigned short ID_SNAP = 258;             // size the frame for a 1:1 picture
constexpr unsigned short ID_EXIT = 259;             // end the message loop
constexpr unsigned short ID_SET_TITLE = 260;        // mp2: heap copy of the new title
constexpr unsigned short ID_TAKE_PICTURE = 263;     // one picture
constexpr unsigned short ID_EDIT_CONFIG = 264;      // the editor on the configuration file
constexpr unsigned short ID_SEQUENCE = 265;         // start or stop a sequence
constexpr unsigned short ID_AUTOMATIC = 266;        // timed pictures on or off
constexpr unsigned short ID_SHOW_NEWS = 267;        // mp2: heap copy of news for the title
constexpr unsigned short ID_VIDEO = 270;            // start or stop a video
constexpr unsigned short ID_VIDEO_RECORDING = 271;  // mp2: 1 once a video records, 0 once it has stopped
constexpr unsigned short ID_IMAGE_SETTINGS = 298;   // the image settings dialog
constexpr unsigned short ID_ABOUT = 888;            // the info dialog
