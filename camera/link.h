// The camera link: probing, open checks, reset and the two-phase handshake
// that moves single bytes between host and camera.
#pragma once

// qc_claim results.
constexpr int CLAIM_OK = 0;
constexpr int CLAIM_OUT_OF_RANGE = 1;
constexpr int CLAIM_LOCK_REFUSED = 2;
constexpr int CLAIM_NOT_FOUND = 3;

int qc_claim();
int qc_release();
int qc_find_port();
int qc_sense();
int qc_port_out_of_range();
void qc_link_reset();
// 0 when status bit 3 reached the level; 1 when the camera gave no answer
// within QC_ACK_TIMEOUT_MS, when the program is ending (quit_requested), or
// when the link had already failed.
int qc_wait_ack(int level);
int qc_send(int value);
int qc_read_pair();

// Hooks called at fixed points; they have no effect.
void qc_delay(int exposure);
int qc_lock();
int qc_unlock_a();
int qc_unlock_b();

// A handshake that gets no answer within this time gives up.
constexpr unsigned QC_ACK_TIMEOUT_MS = 1000;

// Set when a handshake has timed out. From then on the link makes no port
// access at all: waits fail at once, qc_send and qc_read_pair give 0 and
// qc_link_reset does nothing, so a dead camera costs one time-out, not one
// per byte, and a camera that comes back hears no stray strobes.
// qc_link_revive clears it; the revival then begins, as at start-up, with
// the link reset and the full settings (qc_apply_settings).
// qc_link_abandon sets it: a wait that gives up, and a frame left because
// the program is ending. The camera is left where the transfer stood; the
// link reset that begins every start and every revival puts it back in step.
extern bool qc_link_failed;
void qc_link_revive();
void qc_link_abandon();
