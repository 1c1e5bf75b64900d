// The converted pictures between the thread that blits and whoever shows
// them: three pictures of the source size in turn (triple buffering), so
// that the blitting thread never waits and never writes into the picture
// being shown. The showing side (the presenting thread, the GUI thread's
// paint, the test hook) takes the newest picture under one lock of its own.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include <QImage>

#include "platform/base/triple_buffer.h"

namespace dive_host {

constexpr QImage::Format PICTURE_FORMAT = QImage::Format_RGB32;

class PictureExchange {
public:
    // While the writer is kept out: pictures of this size, all black, none
    // of them published.
    void resize(int width, int height);
    QSize size() const { return images_[0].size(); }

    // Writer: the picture to fill, then publish it. Never waits and
    // allocates nothing.
    QImage& back() { return images_[buffers_.back()]; }
    void publish() { buffers_.publish(); }

    // The showing side: the newest published picture, held still for as
    // long as the Front lives. image is nullptr until the first publish
    // after a resize; serial counts the pictures taken, so a reader can tell
    // a picture it has not shown yet.
    class Front {
    public:
        const QImage* image = nullptr;
        std::uint64_t serial = 0;

    private:
        friend class PictureExchange;
        explicit Front(std::mutex& m) : lock_(m) {}
        std::unique_lock<std::mutex> lock_;
    };
    Front newest();

private:
    std::array<QImage, platform_base::TripleBuffer::COUNT> images_;
    platform_base::TripleBuffer buffers_;
    std::mutex front_mutex_;  // the showing side's
    bool has_front_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace dive_host
