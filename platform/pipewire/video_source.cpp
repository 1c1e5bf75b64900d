#include "platform/pipewire/video_source.h"

#include <pipewire/core.h>
#include <pipewire/context.h>
#include <pipewire/keys.h>
#include <pipewire/loop.h>
#include <pipewire/pipewire.h>
#include <pipewire/thread-loop.h>
#include <sched.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace pipewire_host {
namespace {

constexpr const char* THREAD_NAME = "marvolin2-pipewire";
constexpr const char* APPLICATION_NAME = "marvolin2";
constexpr std::uint64_t AT_ONCE_NS = 1;  // a zero timeout would disarm the timer
constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000;

std::uint64_t monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * NS_PER_SECOND + static_cast<std::uint64_t>(now.tv_nsec);
}

// Once per process; PipeWire's globals then live as long as the process.
void init_pipewire()
{
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

// The thread inherits its creator's class; a real-time one is not for it.
void leave_real_time()
{
    const int policy = sched_getscheduler(0);
    if (policy == SCHED_FIFO || policy == SCHED_RR) {
        const sched_param normal{0};
        sched_setscheduler(0, SCHED_OTHER, &normal);
    }
}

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

VideoSource::VideoSource(int width, int height) : mailbox_(width, height)
{
    init_pipewire();
    if (!start_thread()) {
        std::fprintf(stderr, "pipewire: cannot start the PipeWire thread; the camera is not offered to other "
                             "programs\n");
        return;
    }
    pw_thread_loop_lock(thread_loop_);
    arm_timer(AT_ONCE_NS);  // the first connection is made on the thread
    pw_thread_loop_unlock(thread_loop_);
}

bool VideoSource::start_thread()
{
    thread_loop_ = pw_thread_loop_new(THREAD_NAME, nullptr);
    if (thread_loop_ == nullptr)
        return false;
    loop_ = pw_thread_loop_get_loop(thread_loop_);
    wake_ = pw_loop_add_event(loop_, on_wake, this);
    timer_ = pw_loop_add_timer(loop_, on_timer, this);
    if (wake_ != nullptr && timer_ != nullptr && pw_thread_loop_start(thread_loop_) >= 0)
        return true;
    pw_thread_loop_destroy(thread_loop_);  // its sources go with it
    thread_loop_ = nullptr;
    wake_ = timer_ = nullptr;
    return false;
}

VideoSource::~VideoSource()
{
    if (thread_loop_ == nullptr)
        return;
    pw_thread_loop_stop(thread_loop_);  // the thread has ended after this
    tear_down();
    if (context_ != nullptr)
        pw_context_destroy(context_);
    pw_loop_destroy_source(loop_, wake_);
    pw_loop_destroy_source(loop_, timer_);
    pw_thread_loop_destroy(thread_loop_);
}

void VideoSource::offer(const IndexedPicture& picture)
{
    if (wake_ == nullptr || !mailbox_.put(picture, monotonic_ns()))
        return;
    // One wake-up per burst: the thread takes only the newest anyway.
    if (!wake_pending_.exchange(true, std::memory_order_acq_rel))
        pw_loop_signal_event(loop_, wake_);
}

void VideoSource::on_wake(void* self, std::uint64_t)
{
    auto* me = static_cast<VideoSource*>(self);
    me->wake_pending_.store(false, std::memory_order_release);
    const MailboxPicture* picture = me->mailbox_.take();
    if (picture == nullptr)
        return;
    me->newest_ = picture;
    me->meter_.add(picture->sequence, picture->time_ns);
    if (!me->stream_) {
        me->start_stream_when_measured();
        return;
    }
    me->stream_->send(picture);
    if (me->stream_->offered())
        me->stream_failure_told_ = false;  // a later failure is news again
}

void VideoSource::on_timer(void* self, std::uint64_t)
{
    auto* me = static_cast<VideoSource*>(self);
    if (me->trouble_ != Trouble::none) {
        me->recover();
        return;
    }
    if (me->core_ == nullptr)
        me->connect();
}

void VideoSource::on_core_error(void* self, std::uint32_t id, int, int res, const char* message)
{
    auto* me = static_cast<VideoSource*>(self);
    if (id != PW_ID_CORE || me->trouble_ != Trouble::none)
        return;  // errors of single objects show in the stream's state
    me->trouble_ = Trouble::daemon_lost;
    me->trouble_reason_ = res == -EPIPE || message == nullptr ? std::string() : message;
    me->arm_timer(AT_ONCE_NS);  // not from inside the core's own dispatch
}

void VideoSource::connect()
{
    if (context_ == nullptr) {
        leave_real_time();
        context_ = pw_context_new(loop_, nullptr, 0);
    }
    if (context_ != nullptr)
        core_ = pw_context_connect(context_, pw_properties_new(PW_KEY_APP_NAME, APPLICATION_NAME, nullptr), 0);
    if (core_ == nullptr) {
        arm_timer(RETRY_NS);  // no daemon (yet): quietly try again
        return;
    }
    pw_core_add_listener(core_, &core_listener_, &core_events_, this);
    start_stream_when_measured();
}

// The node is offered once the frame rate is known, so that it can say it.
void VideoSource::start_stream_when_measured()
{
    if (core_ == nullptr || stream_ || trouble_ != Trouble::none || meter_.rate() <= 0)
        return;
    const auto max_fps = static_cast<std::uint32_t>(std::ceil(meter_.rate()));
    stream_ = std::make_unique<CameraStream>(core_, mailbox_.width(), mailbox_.height(), max_fps,
                                             [this](const std::string& why) {
                                                 if (trouble_ != Trouble::none)
                                                     return;
                                                 trouble_ = Trouble::stream_failed;
                                                 trouble_reason_ = why;
                                                 arm_timer(AT_ONCE_NS);
                                             });
    if (!stream_->created()) {
        stream_.reset();
        trouble_ = Trouble::stream_failed;
        trouble_reason_ = "it could not be made";
        arm_timer(AT_ONCE_NS);
        return;
    }
    if (newest_ != nullptr)
        stream_->send(newest_);
}

void VideoSource::recover()
{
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
    tear_down();
    trouble_ = Trouble::none;
    trouble_reason_.clear();
    arm_timer(RETRY_NS);
}

void VideoSource::tear_down()
{
    stream_.reset();
    if (core_ != nullptr) {
        spa_hook_remove(&core_listener_);
        pw_core_disconnect(core_);
        core_ = nullptr;
    }
}

void VideoSource::arm_timer(std::uint64_t delay_ns)
{
    timespec value{static_cast<time_t>(delay_ns / NS_PER_SECOND), static_cast<long>(delay_ns % NS_PER_SECOND)};
    pw_loop_update_timer(loop_, timer_, &value, nullptr, false);
}

}  // namespace pipewire_host
