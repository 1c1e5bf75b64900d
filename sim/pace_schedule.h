// pace=real: when each register access may end. An absolute schedule keeps
// the bus honest by construction:
//
// - The model stamps its entry into an access and its exit from it with the
//   same clock. What lies between one exit and the next entry is the host's
//   own time, charged in full but for one reading of the clock: each gap
//   holds the end of the exit's reading and the start of the entry's, and
//   together they take as long as one reading. What one reading takes is
//   measured all along in the model's own spins (below); it is never
//   credited beyond the gap itself.
// - Each access moves the deadline on by one microsecond plus that host
//   time, and the model spins until the deadline has passed.
//
// So after n accesses the clock stands at least n microseconds after the
// first one began, plus the host's time: never faster than the bus,
// whatever the model costs. What the model does inside an access (its
// register path, a frame it renders, the overshoot of its spin, an
// interrupt while it spins) comes out of the microsecond, and what runs
// over is made up by the accesses after it, up to a limit.
//
// A real port never gives back the time its program was not running, so
// an access that ran over by `slow_ticks` more than the one before it left
// to make up looks at the thread's preemption count: if the thread was
// switched out since the last look, nothing of the overrun is made up. Only
// the model's own hiccups on a running thread are. The look costs a system
// call and is taken only then (the accesses that make up an overrun are
// not slow), and once at the first access.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sim {

struct PaceSchedule {
    std::uint64_t access_ticks;    // one access: a microsecond in clock ticks
    std::uint64_t catch_up_ticks;  // the most that later accesses make up
    std::uint64_t slow_ticks;      // an overrun beyond this makes the schedule look for a preemption

    std::uint64_t deadline = 0;    // when the current access may end
    std::uint64_t last_exit = 0;   // when the last one ended
    std::uint64_t late = 0;        // what the last one ran over by and left to make up
    bool started = false;
    // One reading of the clock: the least average interval between the
    // back-to-back readings of a spin. An average over a spin evens out a
    // clock that advances in steps; the least of them leaves out spins that
    // were interrupted.
    std::uint64_t reading_ticks = 0;
    bool reading_known = false;
    // The preemption count at the last look.
    std::uint64_t preemptions_seen = 0;
    bool preemptions_known = false;

    // Spins with fewer readings than this say too little about one reading.
    static constexpr std::uint64_t MIN_SPIN_READINGS = 2;

    // The model entered an access at `entry`: when it may end.
    std::uint64_t deadline_for(std::uint64_t entry)
    {
        if (!started) {
            started = true;
            deadline = entry;
        } else if (entry > last_exit) {
            const std::uint64_t gap = entry - last_exit;
            deadline += gap - std::min(gap, reading_ticks);  // the host's own time
        }
        deadline += access_ticks;
        return deadline;
    }

    // Spins until the deadline has passed, then settles a slow access.
    // The exit stamp is one more reading, taken once the spin's end (and
    // any look at the preemption count) is behind: the model's own leaving
    // of its loop is inside the access, and the extra reading costs the
    // host nothing, since the next deadline follows from this one, not from
    // the exit. preemptions() gives the thread's preemption count.
    template <class Read, class Preemptions>
    void wait(Read read, Preemptions preemptions)
    {
        if (!preemptions_known) [[unlikely]] {
            preemptions_seen = preemptions();
            preemptions_known = true;
        }
        const std::uint64_t first = read();
        std::uint64_t now = first;
        std::uint64_t readings = 0;
        while (now < deadline) {
            now = read();
            ++readings;
        }
        if (readings >= MIN_SPIN_READINGS) {
            const std::uint64_t average = (now - first) / readings;
            if (!reading_known || average < reading_ticks)
                reading_ticks = average;
            reading_known = true;
        }
        std::uint64_t overrun = now - deadline;
        if (overrun > late + slow_ticks && preempted_since_last_look(preemptions())) [[unlikely]]
            overrun = 0;
        // Made up as far as the limit: a thread stopped in a debugger (no
        // preemption) gets back only that.
        overrun = std::min(overrun, catch_up_ticks);
        deadline = now - overrun;
        late = overrun;
        last_exit = read();
    }

    bool preempted_since_last_look(std::uint64_t preemptions_now)
    {
        const bool preempted = preemptions_now != preemptions_seen;
        preemptions_seen = preemptions_now;
        return preempted;
    }
};

}  // namespace sim
