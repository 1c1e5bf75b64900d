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
#include "platform/os2/doscalls.h"

#include <cstdio>

bool qc_link_failed = false;

namespace {

// A live camera answers within a few polls; the clock is read only once the
// wait has gone on for a while, and then only now and then, so the common
// path is a bare register loop.
constexpr int ACK_POLLS_BEFORE_CLOCK = 4096;
constexpr int ACK_POLLS_PER_CLOCK = 1024;

ULONG ms_count()
{
    ULONG ms = 0;
    DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &ms, sizeof ms);
    return ms;
}

}  // namespace

void qc_link_revive()
{
    qc_link_failed = false;
}

int qc_wait_ack(int level)
{
    if (qc_link_failed)
        return 1;

    const int awaited = level != 0 ? STATUS_ACK : 0;
    for (int i = 0; i < ACK_POLLS_BEFORE_CLOCK; ++i)
        if ((qc_read_status() & STATUS_ACK) == awaited)
            return 0;

    // The millisecond count wraps at 2^32; an unsigned difference spans it.
    const ULONG start = ms_count();
    for (;;) {
        for (int i = 0; i < ACK_POLLS_PER_CLOCK; ++i)
            if ((qc_read_status() & STATUS_ACK) == awaited)
                return 0;
        // The program ending gives up at once too, so Exit never waits for
        // a camera that does not answer.
        if (ms_count() - start >= QC_ACK_TIMEOUT_MS || quit_requested.load() != 0) {
            qc_link_failed = true;
            return 1;
        }
    }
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
    if (qc_wait_ack(1) != 0)
        return 0;
    qc_read_status();  // serves only to complete the phase
    qc_write_control(CONTROL_STROBE_HIGH);
    if (qc_wait_ack(0) != 0)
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
    if (qc_wait_ack(1) != 0)
        return 0;
    const int high = qc_read_status();
    qc_write_control(CONTROL_STROBE_HIGH);
    if (qc_wait_ack(0) != 0)
        return 0;
    const int low = qc_read_status();
    return (high & STATUS_NIBBLE) | ((low & STATUS_NIBBLE) >> NIBBLE_SHIFT);
}
