/*
 * Carries pictures from the writer's thread to two camera streams on the process's PipeWire
 * thread. A timer drives the stages there: connect, sample frame times until a whole window is
 * measured, then make the streams. want_ tells offer() what the current stage needs, and wake_
 * calls on_wake() to pass a copied picture to both streams. A failure only sets trouble_ and arms
 * the timer; recover() then tears everything down and starts over after RETRY_NS. The connection
 * and the streams are touched only on that thread or with its lock held.
 */
#include "platform/pipewire/video_source.h"

#include <pipewire/core.h>
#include <pipewire/context.h>
#include <pipewire/keys.h>
#include <pipewire/loop.h>
#include <pipewire/thread-loop.h>
#include <time.h>

#include <cerrno>
#include <cstdio>

#include "platform/base/camera_identity.h"
#include "platform/pipewire/pipewire_thread.h"
#include "platform/pipewire/pipewire_seams.h"

namespace pipewire_host {

// Both counters belong to the process, so all sources add to the same ones.
std::atomic<std::uint64_t> pictures_copied{0};
std::atomic<std::uint64_t> connection_attempts{0};

namespace {

constexpr const char* APPLICATION_NAME = "marvolin2";
constexpr std::uint64_t AT_ONCE_NS = 1;  // a zero timeout would disarm the timer
// While the frame rate is measured, the newest frame's time is looked at
// this often.
constexpr std::uint64_t FRAME_RATE_SAMPLE_NS = 250'000'000;
constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000;

std::uint64_t monotonic_ns()
{
    // The monotonic clock does not jump when the time of day is set, so differences between stamps
    // stay usable.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * NS_PER_SECOND + static_cast<std::uint64_t>(now.tv_nsec);
}

// Holds the PipeWire thread's lock for a scope.
class ThreadLoopLock {
public:
    explicit ThreadLoopLock(pw_thread_loop* loop) : loop_(loop) { pw_thread_loop_lock(loop_); }
    ThreadLoopLock(const ThreadLoopLock&) = delete;
    ThreadLoopLock& operator=(const ThreadLoopLock&) = delete;
    ~ThreadLoopLock() { pw_thread_loop_unlock(loop_); }

private:
    pw_thread_loop* loop_;
};

}  // namespace

const pw_core_events VideoSource::core_events_ = {
    .version = PW_VERSION_CORE_EVENTS,
    .info = nullptr,
    .done = nullptr,
    .ping = nullptr,
    .error = VideoSource::on_core_error,
    .remove_id = nullptr,
    .bound_id = nullptr,
    .add_mem = nullptr,
    .remove_mem = nullptr,
};

// Afterwards wake_ and timer_ are either both set or both null. Null is the lasting sign of a
// source that could not start: offer() and the destructor then do nothing.
VideoSource::VideoSource(int width, int height) : mailbox_(width, height)
{
    thread_loop_ = process_thread_loop();
    if (thread_loop_ != nullptr) {
        // The loop is already running, so the lock keeps it from dispatching to this object while
        // its sources are being set up.
        const ThreadLoopLock lock(thread_loop_);
        loop_ = pw_thread_loop_get_loop(thread_loop_);
        wake_ = pw_loop_add_event(loop_, on_wake, this);
        timer_ = pw_loop_add_timer(loop_, on_timer, this);
        if (wake_ != nullptr && timer_ != nullptr) {
            arm_timer(AT_ONCE_NS);  // the first connection is made on the thread
            return;
        }
        if (wake_ != nullptr)
            pw_loop_destroy_source(loop_, wake_);
        if (timer_ != nullptr)
            pw_loop_destroy_source(loop_, timer_);
        wake_ = timer_ = nullptr;
    }
    std::fprintf(stderr, "pipewire: cannot start the PipeWire thread; the camera is not offered to other "
                         "programs\n");
}

VideoSource::~VideoSource()
{
    if (wake_ == nullptr)
        return;
    // The thread dispatches nothing meanwhile, so none of this source's
    // callbacks runs during or after its end.
    const ThreadLoopLock lock(thread_loop_);
    // The streams go before the timer, because stream_failed() arms it.
    tear_down();
    pw_loop_destroy_source(loop_, wake_);
    pw_loop_destroy_source(loop_, timer_);
}

void VideoSource::offer(const IndexedPicture& picture)
{
    if (wake_ == nullptr)
        return;
    // Counted even when the picture is then dropped, so the numbers follow the frames offered, not
    // the ones copied.
    const std::uint64_t sequence = ++frames_offered_;
    switch (want_.load(std::memory_order_acquire)) {
    case Want::nothing:
        return;  // no daemon, or nobody reads: the picture goes nowhere
    case Want::frame_times:
        stamps_.put({sequence, monotonic_ns()});
        return;
    case Want::pictures:
        if (!mailbox_.put(picture, sequence, monotonic_ns()))
            return;
        pictures_copied.fetch_add(1, std::memory_order_relaxed);
        // One wake-up per burst: the thread takes only the newest anyway.
        if (!wake_pending_.exchange(true, std::memory_order_acq_rel))
            pw_loop_signal_event(loop_, wake_);
        return;
    }
}

void VideoSource::on_wake(void* self, std::uint64_t)
{
    auto* me = static_cast<VideoSource*>(self);
    // Cleared before take(), so that a picture put after the take signals again. Cleared later, a
    // picture arriving in between would find the flag still set and lie there until another one
    // came.
    me->wake_pending_.store(false, std::memory_order_release);
    const MailboxPicture* picture = me->mailbox_.take();
    // Nothing new is a normal case: a picture put between the two steps above is taken at once,
    // yet has signalled a further wake-up.
    if (picture == nullptr)
        return;
    for (CameraStream* stream : {me->camera_stream_.get(), me->any_format_stream_.get()})
        if (stream != nullptr)
            stream->send(picture);
}

void VideoSource::on_timer(void* self, std::uint64_t)
{
    auto* me = static_cast<VideoSource*>(self);
    // The order matters: trouble comes first, since core_ and the streams may still be set then.
    // Once the streams exist no branch applies, and the timer rests until a failure arms it.
    if (me->trouble_ != Trouble::none)
        me->recover();
    else if (me->core_ == nullptr)
        me->connect();
    else if (!me->camera_stream_)
        me->measure_frame_rate();
}

void VideoSource::on_core_error(void* self, std::uint32_t id, int, int res, const char* message)
{
    auto* me = static_cast<VideoSource*>(self);
    if (id != PW_ID_CORE || me->trouble_ != Trouble::none)
        return;  // errors of single objects show in the stream's state
    me->trouble_ = Trouble::daemon_lost;
    // An empty reason makes recover() leave out the colon as well.
    me->trouble_reason_ = res == -EPIPE || message == nullptr ? std::string() : message;
    me->arm_timer(AT_ONCE_NS);  // not from inside the core's own dispatch
}

void VideoSource::connect()
{
    pw_context* context = process_context();
    // Without a context core_ stays null, so both kinds of failure take the same retry below. The
    // properties pass to pw_context_connect(), which frees them.
    if (context != nullptr)
        core_ = pw_context_connect(context, pw_properties_new(PW_KEY_APP_NAME, APPLICATION_NAME, nullptr), 0);
    connection_attempts.fetch_add(1, std::memory_order_release);
    if (core_ == nullptr) {
        arm_timer(RETRY_NS);  // no daemon (yet): quietly try again
        return;
    }
    pw_core_add_listener(core_, &core_listener_, &core_events_, this);
    // The nodes are offered once the frame rate is known, so that they can
    // say it.
    meter_ = FrameRateMeter{};
    want_.store(Want::frame_times, std::memory_order_release);
    arm_timer(FRAME_RATE_SAMPLE_NS);
}

void VideoSource::measure_frame_rate()
{
    // Without a new stamp the meter stays as it is, and the timer looks again.
    if (const std::optional<FrameStamp> stamp = stamps_.take())
        meter_.add(stamp->sequence, stamp->time_ns);
    if (meter_.measured_a_whole_window())
        start_streams();
    else
        arm_timer(FRAME_RATE_SAMPLE_NS);
}

void VideoSource::start_streams()
{
    // Stored before the streams are made: stream_changed() may ask for pictures from then on, and
    // a later store would undo that.
    want_.store(Want::nothing, std::memory_order_release);  // until a consumer reads
    const spa_fraction frame_rate = announced_frame_rate(meter_.rate());
    camera_stream_ = make_stream(NodeKind::camera, frame_rate);
    any_format_stream_ = make_stream(NodeKind::any_format, frame_rate);
    // The two nodes stand or fall together: if either is missing, recover() takes both away.
    if (!camera_stream_->created() || !any_format_stream_->created())
        stream_failed("it could not be made");
}

std::unique_ptr<CameraStream> VideoSource::make_stream(NodeKind kind, spa_fraction frame_rate)
{
    const CameraStreamSetup setup{kind, node_names(platform_base::camera_port()),
                                  static_cast<std::uint32_t>(mailbox_.width()),
                                  static_cast<std::uint32_t>(mailbox_.height()), frame_rate};
    // The callbacks hold a bare this, which stays valid because the destructor ends the streams
    // first.
    return std::make_unique<CameraStream>(core_, setup,
                                          CameraStreamEvents{[this](const std::string& why) { stream_failed(why); },
                                                             [this] { stream_changed(); }});
}

void VideoSource::stream_failed(const std::string& why)
{
    if (trouble_ != Trouble::none)
        return;
    trouble_ = Trouble::stream_failed;
    trouble_reason_ = why;
    arm_timer(AT_ONCE_NS);  // not from inside the stream's own callback
}

// Pictures are copied while a consumer reads either node, and only then.
void VideoSource::stream_changed()
{
    bool streaming = false;
    // The second pointer is still null while start_streams() has only the first stream in place.
    for (const CameraStream* stream : {camera_stream_.get(), any_format_stream_.get()})
        streaming = streaming || (stream != nullptr && stream->streaming());
    want_.store(streaming ? Want::pictures : Want::nothing, std::memory_order_release);
    if (camera_stream_ && camera_stream_->offered())
        stream_failure_told_ = false;  // a later failure is news again
}

void VideoSource::recover()
{
    // This message needs no flag against repeats: it comes once for each lost connection, and the
    // failed attempts in connect() print nothing.
    if (trouble_ == Trouble::daemon_lost)
        std::fprintf(stderr,
                     "pipewire: lost the connection to the PipeWire daemon%s%s; other programs no longer see "
                     "the camera until it is back\n",
                     trouble_reason_.empty() ? "" : ": ", trouble_reason_.c_str());
    else if (!stream_failure_told_)  // once until a stream serves again, not at every retry
        std::fprintf(stderr, "pipewire: the camera stream failed (%s); it is offered again in %llu s\n",
                     trouble_reason_.c_str(), static_cast<unsigned long long>(RETRY_NS / NS_PER_SECOND));
    if (trouble_ == Trouble::stream_failed)
        stream_failure_told_ = true;
    // trouble_ stays set during the teardown, so a failure reported by a closing stream is dropped
    // and does not start another round.
    tear_down();
    trouble_ = Trouble::none;
    trouble_reason_.clear();
    arm_timer(RETRY_NS);
}

// The streams were made on core_, so they go before it is disconnected, and the listener is
// removed while the core still exists. Without a connection only the first three steps run, and
// they do no harm when repeated.
void VideoSource::tear_down()
{
    want_.store(Want::nothing, std::memory_order_release);
    camera_stream_.reset();
    any_format_stream_.reset();
    if (core_ != nullptr) {
        spa_hook_remove(&core_listener_);
        pw_core_disconnect(core_);
        core_ = nullptr;
    }
}

void VideoSource::arm_timer(std::uint64_t delay_ns)
{
    // tv_nsec has to stay below one second, hence the split: 3'000'000'000 becomes 3 s and 0 ns,
    // 250'000'000 becomes 0 s and 250'000'000 ns. With no interval and the last argument false,
    // the timer fires once, counted from now; arming it again replaces the pending delay.
    timespec value{static_cast<time_t>(delay_ns / NS_PER_SECOND), static_cast<long>(delay_ns % NS_PER_SECOND)};
    pw_loop_update_timer(loop_, timer_, &value, nullptr, false);
}

}  // namespace pipewire_host
