// Port-direction test and camera reset.
#include "camera/link.h"
#include "camera/link_registers.h"
#include "camera/port_access.h"
#include "core/camera_record.h"

// A failed link stays quiet: the reset that revives it comes after
// qc_link_revive.
void qc_link_reset()
{
    if (qc_link_failed)
        return;
    qc_write_control(CONTROL_DIRECTION_TEST);
    qc_write_data(LINK_TEST_BYTE);
    // A port whose data lines turned to input does not read the byte back;
    // once seen, the port stays in that mode.
    if (qc_read_data() != LINK_TEST_BYTE)
        camera->port_mode = PORT_MODE_INPUT;
    qc_write_control(CONTROL_RESET);
    qc_write_control(CONTROL_STROBE_HIGH);
}
