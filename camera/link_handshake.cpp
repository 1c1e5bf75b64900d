// The two-phase handshake: the host flips control bit 3 and the camera
// answers on status bit 3. A byte to the camera rides on the data lines; a
// byte from the camera comes as two nibbles on status bits 4 to 7.
//
// The waits are busy loops with no pause: the camera's answers alone set the
// pace. A camera that stops answering costs one time-out. After it the link
// makes no port access at all until it is revived: a camera that comes back
// must not take the strobes of a transfer it missed the start of as new
// bytes, so it hears nothing until the reset that begins the revival.
#include "camera/link.h"
#include "camera/link_registers.h"
#include "camera/port_access.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/ms_count.h"

#include <cstdio>

bool qc_link_failed = false;

namespace {

// A live camera answers at the first status read or within a few; a wait
// that goes on longer leaves the handshake's own path for wait_longer.
// There it looks at quit_requested after every ACK_POLLS_PER_LOOK reads
// (a quarter of a millisecond on a real port), and at the clock only once
// the wait has gone on for ACK_LOOKS_BEFORE_CLOCK of them.
constexpr int ACK_POLLS_PER_LOOK = 256;
constexpr int ACK_LOOKS_BEFORE_CLOCK = 16;

bool acknowledged(int awaited)
{
    return (qc_read_status() & STATUS_ACK) == awaited;
}

// The rest of a wait that the first read did not end. Out of line and cold,
// so that the handshake's path keeps nothing for it: a frame takes this path
// only with a slow camera. The program ending gives the wait up at once, so
// Exit never waits for a slow or silent camera.
[[gnu::noinline, gnu::cold]] int wait_longer(int awaited)
{
    ULONG start = 0;
    for (int look = 0;; ++look) {
        for (int i = 0; i < ACK_POLLS_PER_LOOK; ++i)
            if (acknowledged(awaited))
                return 0;
        if (quit_requested.load() != 0)
            break;
        if (look == ACK_LOOKS_BEFORE_CLOCK)
            start = ms_count();
        // The millisecond count wraps at 2^32; an unsigned difference spans it.
        else if (look > ACK_LOOKS_BEFORE_CLOCK && ms_count() - start >= QC_ACK_TIMEOUT_MS)
            break;
    }
    qc_link_abandon();
    return 1;
}

// The wait of a live link: status bit 3 at the level awaited (STATUS_ACK or 0).
inline int await_ack(int awaited)
{
    if (acknowledged(awaited)) [[likely]]
        return 0;
    return wait_longer(awaited);
}

}  // namespace

void qc_link_revive()
{
    qc_link_failed = false;
}

void qc_link_abandon()
{
    qc_link_failed = true;
}

int qc_wait_ack(int level)
{
    if (qc_link_failed)
        return 1;
    return await_ack(level != 0 ? STATUS_ACK : 0);
}

// A failed link sends nothing and reads as 0.
int qc_send(int value)
{
    if (qc_link_failed)
        return 0;
    qc_write_data(value);
    qc_delay(camera->exposure);
    qc_write_data(value);
    qc_write_control(CONTROL_STROBE_LOW);
    if (await_ack(STATUS_ACK) != 0)
        return 0;
    qc_read_status();  // serves only to complete the phase
    qc_write_control(CONTROL_STROBE_HIGH);
    if (await_ack(0) != 0)
        return 0;
    return qc_read_status();
}

int qc_read_pair()
{
    const int mode = camera->port_mode;
    if (mode != PORT_MODE_OUTPUT && mode != PORT_MODE_INPUT) {
        std::fprintf(stderr, "Mode %d not supported\n", mode);
        return 0;
    }
    if (qc_link_failed)
        return 0;

    qc_write_control(CONTROL_STROBE_LOW);
    if (await_ack(STATUS_ACK) != 0)
        return 0;
    const int high = qc_read_status();
    qc_write_control(CONTROL_STROBE_HIGH);
    if (await_ack(0) != 0)
        return 0;
    const int low = qc_read_status();
    return (high & STATUS_NIBBLE) | ((low & STATUS_NIBBLE) >> NIBBLE_SHIFT);
}
