// The recorder: the frame slots between the capture thread and the
// recording's encoding thread, and that thread's run from the header to the
// finished file.
#include "platform/video/video_recorder.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "platform/video/file_output.h"
#include "platform/video/frame_slots.h"
#include "platform/video/index_first_rewrite.h"
#include "platform/video/video_seams.h"
#include "platform/video/video_writer.h"

// Over all the recordings of the process.
std::atomic<std::uint64_t> video_frames_encoded{0};
std::atomic<std::uint64_t> video_frames_dropped{0};

namespace {

// Frames the encoder may lag behind before one is dropped: about a quarter
// of a second at the camera's fastest.
constexpr std::size_t SLOT_COUNT = 16;
// Linux allows a thread name 15 characters and its terminator; this one has 13.
constexpr const char* THREAD_NAME = "video encoder";
constexpr std::int64_t NS_PER_MS = 1'000'000;
constexpr const char* ENDING_REASON = "the program ended before its rewrite";

}  // namespace

// One recording, shared by the calling side and its encoding thread. The plain fields are passed
// between them by order: name, setup and file are filled before the thread starts, end_time is
// guarded by stop_requested and outcome by ended.
struct video_recorder {
    explicit video_recorder(const video_request& request)
        : name(request.file_name),
          setup{request.container, request.width, request.height, request.frames_per_second, nullptr,
                request.bottom_up},
          slots(SLOT_COUNT, static_cast<std::size_t>(request.width) * static_cast<std::size_t>(request.height))
    {
        std::memcpy(greys.data(), request.greys, greys.size());
        // The setup points into this very object, so the recorder must stay where it was made. The
        // copy lets the caller's table go once video_start returns.
        setup.greys = greys.data();
    }

    std::string name;
    std::array<std::uint8_t, VIDEO_PALETTE_ENTRIES> greys{};
    video_host::WriterSetup setup;
    video_host::FrameSlots slots;
    std::unique_ptr<video_host::FileOutput> file;
    std::thread thread;
    // Counts on at every frame handed over and at the stop: what the
    // encoding thread waits on.
    std::atomic<std::uint32_t> wakes{0};
    std::atomic<bool> stop_requested{false};
    std::int64_t end_time = 0;  // set before stop_requested
    std::atomic<bool> ended{false};
    // When an mp4's rewrite gives up, on the steady clock: never, until the
    // program is ending.
    std::atomic<std::int64_t> give_up_ns{std::numeric_limits<std::int64_t>::max()};
    video_outcome outcome{};  // the encoding thread's, until ended is set
};

namespace {

using video_host::FaultReason;
using video_host::FrameSlot;
using video_host::VideoWriter;

void wake(video_recorder* recorder)
{
    // The count has to change before the notification: a waiter compares it with the value it saw
    // and sleeps on while the two are equal.
    recorder->wakes.fetch_add(1, std::memory_order_release);
    recorder->wakes.notify_one();
}

// Encodes every frame handed over until the stop, and the ones before it.
bool encode_until_stopped(video_recorder* recorder, VideoWriter* writer, FaultReason* reason)
{
    for (;;) {
        // Read before the slots are looked at. A frame handed over after that look changes the
        // count, so the wait below returns at once instead of missing it.
        const std::uint32_t seen = recorder->wakes.load(std::memory_order_acquire);
        while (const FrameSlot* slot = recorder->slots.oldest()) {
            if (!writer->write(slot->pixels.get(), slot->time, slot->capture_ms, reason))
                return false;
            // The writer reads the pixels straight from the slot, so it is given back only after
            // the write.
            recorder->slots.release();
            video_frames_encoded.fetch_add(1, std::memory_order_relaxed);
        }
        // The slots are looked at again after the stop is seen, as a frame may have come between
        // the inner loop's last look and the stop.
        if (recorder->stop_requested.load(std::memory_order_acquire) && recorder->slots.oldest() == nullptr)
            return true;
        recorder->wakes.wait(seen, std::memory_order_acquire);
    }
}

void copy_reason(const FaultReason& reason, video_outcome* outcome)
{
    // Copies the whole array, so reason.text has to be at least as long as the outcome's.
    std::memcpy(outcome->reason, reason.text, sizeof outcome->reason);
    outcome->reason[sizeof outcome->reason - 1] = '\0';
}

void record(video_recorder* recorder)
{
    pthread_setname_np(pthread_self(), THREAD_NAME);
    video_outcome& outcome = recorder->outcome;
    FaultReason reason;
    bool whole = false;
    {
        VideoWriter writer;
        // end_time is read only after encode_until_stopped has returned true, which means that it
        // saw stop_requested and with it the time stored before. A step that fails skips the ones
        // after it.
        whole = writer.open(recorder->setup, recorder->file.get(), &reason) &&
                encode_until_stopped(recorder, &writer, &reason) && writer.finish(recorder->end_time, &reason);
        // After a fault the file goes back to its last kept part, and the two figures below
        // describe just that part. The writer's scope ends before the file is rewritten or closed,
        // because its muxer uses the file's context.
        if (!whole)
            writer.cut_back();
        outcome.frames = writer.frames_kept();
        outcome.playing_ms = writer.playing_ms_kept();
    }
    outcome.failed = !whole;
    copy_reason(reason, &outcome);
    // A failed recording is still kept when at least one frame reached a kept part.
    outcome.kept = outcome.frames > 0;
    if (!outcome.kept) {
        unlink(recorder->name.c_str());  // nothing recorded: no empty or broken file stays
    } else if (whole && recorder->setup.container == VIDEO_MP4) {
        FaultReason rewrite;
        // A failed rewrite sets fragmented and a reason but not failed, since the recording itself
        // is whole.
        outcome.fragmented =
            !video_host::rewrite_with_index_first(recorder->file->descriptor(), recorder->name.c_str(),
                                                  &recorder->give_up_ns, &rewrite);
        // Given up, with the program ending (its writes failed with ETIMEDOUT).
        if (outcome.fragmented && video_host::steady_ns() > recorder->give_up_ns.load())
            std::snprintf(rewrite.text, sizeof rewrite.text, "%s", ENDING_REASON);
        if (outcome.fragmented)
            copy_reason(rewrite, &outcome);
    }
    // The file is closed before ended is set, so whoever sees the end finds it closed. The release
    // store also makes the finished outcome visible to video_ended.
    recorder->file.reset();
    recorder->ended.store(true, std::memory_order_release);
}

}  // namespace

int video_start(const video_request& request, video_recorder** recorder)
{
    if (request.width <= 0 || request.height <= 0 || request.greys == nullptr || request.file_name == nullptr)
        return EINVAL;
    std::unique_ptr<video_recorder> made;
    try {
        made = std::make_unique<video_recorder>(request);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    // The file is created before the thread starts, so a name that is taken is returned to the
    // caller directly, with no thread to undo.
    if (const int created = video_host::FileOutput::create(request.file_name, &made->file); created != 0)
        return created;
    try {
        made->thread = std::thread(record, made.get());
    } catch (const std::system_error&) {
        // No thread will write to the new file, so it is closed and removed again.
        made->file.reset();
        unlink(request.file_name);
        return EAGAIN;
    }
    *recorder = made.release();
    return 0;
}

bool video_offer(video_recorder* recorder, const std::uint8_t* pixels, std::int64_t time, std::uint32_t capture_ms)
{
    if (recorder->ended.load(std::memory_order_acquire) || recorder->stop_requested.load(std::memory_order_relaxed))
        return false;
    FrameSlot* slot = recorder->slots.claim();
    if (slot == nullptr) {
        // claim() has counted this frame for the recording; this counts it for the whole process.
        video_frames_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    // The caller's buffer has to hold width times height bytes, one for each pixel.
    std::memcpy(slot->pixels.get(), pixels, recorder->slots.frame_bytes());
    slot->time = time;
    slot->capture_ms = capture_ms;
    // Published before the wake: the other way round, the thread could look, find nothing and
    // sleep with this frame waiting.
    recorder->slots.publish();
    wake(recorder);
    return true;
}

void video_stop(video_recorder* recorder, std::int64_t end_time)
{
    // Only the first stop counts; a later call cannot change the end time, which the encoding
    // thread may be reading.
    if (recorder->stop_requested.load(std::memory_order_relaxed))
        return;
    recorder->end_time = end_time;
    recorder->stop_requested.store(true, std::memory_order_release);
    wake(recorder);
}

void video_hurry(video_recorder* recorder, std::int32_t budget_ms)
{
    // A budget of 2000 ms puts the deadline 2,000,000,000 ns from now.
    const std::int64_t deadline = video_host::steady_ns() + std::int64_t{budget_ms} * NS_PER_MS;
    std::int64_t now = recorder->give_up_ns.load();
    // The deadline only ever moves forward in time towards now: a later call with a longer budget
    // changes nothing. A failed exchange reloads now, and the comparison is made again.
    while (deadline < now && !recorder->give_up_ns.compare_exchange_weak(now, deadline)) {
    }
}

bool video_ended(video_recorder* recorder, video_outcome* outcome)
{
    // The outcome is an ordinary struct that the encoding thread fills, so it may be read only
    // once this load has seen ended.
    if (!recorder->ended.load(std::memory_order_acquire))
        return false;
    *outcome = recorder->outcome;
    // Drops are counted in the slots by the capture side, so they are added here and not by the
    // encoding thread.
    outcome->dropped = recorder->slots.dropped();
    return true;
}

void video_wait(video_recorder* recorder, video_outcome* outcome)
{
    // A thread can be joined once; after an earlier wait this goes straight to the outcome.
    if (recorder->thread.joinable())
        recorder->thread.join();
    video_ended(recorder, outcome);
}

void video_release(video_recorder* recorder)
{
    if (recorder->thread.joinable()) {
        // If no stop came before, the end time 0 lies at or before the last frame, which the
        // writer then shows for one tick. The join is needed because destroying a joinable
        // std::thread ends the program.
        video_stop(recorder, 0);
        recorder->thread.join();
    }
    delete recorder;
}
