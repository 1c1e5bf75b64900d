// Finding the camera: the open checks, probing the standard printer ports
// and the presence test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "camera/link.h"
#include "camera/link_registers.h"
#include "camera/port_access.h"
#include "core/camera_record.h"
#include "platform/base/printer_port_bases.h"

namespace {

// An idle camera keeps changing its status nibble, but neither rarely nor
// all the time; a port without one keeps a constant or floating status.
constexpr int SENSE_COMPARISONS = 30;
constexpr int SENSE_MIN_CHANGES = 4;
constexpr int SENSE_MAX_CHANGES = 14;

}  // namespace

int qc_port_out_of_range()
{
    // Signed: every address from 0x8000 up is out of range.
    const std::int16_t port = camera->port;
    return (port < LOWEST_PRINTER_PORT || port > HIGHEST_PRINTER_PORT) ? 1 : 0;
}

int qc_sense()
{
    int previous = qc_read_status() & STATUS_NIBBLE;
    int changes = 0;
    for (int i = 0; i < SENSE_COMPARISONS; ++i) {
        const int nibble = qc_read_status() & STATUS_NIBBLE;
        if (nibble != previous)
            ++changes;
        previous = nibble;
    }
    return (changes >= SENSE_MIN_CHANGES && changes <= SENSE_MAX_CHANGES) ? 1 : 0;
}

int qc_release()
{
    qc_unlock_a();
    qc_unlock_b();
    return 0;
}

int qc_find_port()
{
    for (const std::uint16_t candidate : PRINTER_PORT_BASES) {
        camera->port = static_cast<std::int16_t>(candidate);
        // port is non-zero now, so this claim does not probe again.
        if (qc_claim() != CLAIM_OK) {
            std::perror("Can't get I/O permission");
            std::exit(1);
        }
        if (qc_sense() == 1) {
            qc_release();
            return 0;
        }
        qc_release();
    }
    return 1;
}

int qc_claim()
{
    // A configured port is taken on trust: no presence test.
    if (camera->port == 0 && qc_find_port() != 0) {
        std::fputs("Qcam not found\n", stderr);
        return CLAIM_NOT_FOUND;
    }
    if (qc_lock() != 0) {
        std::fputs("Cannot lock qcam.\n", stderr);
        return CLAIM_LOCK_REFUSED;
    }
    if (qc_port_out_of_range() == 1) {
        std::fputs("Cannot open QuickCam -- permission denied.", stderr);
        return CLAIM_OUT_OF_RANGE;
    }
    return CLAIM_OK;
}
