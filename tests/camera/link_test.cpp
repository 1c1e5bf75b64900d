// The camera link on a register trace: byte transfer, presence test,
// probing, open checks, port-direction test and the time-out of a dead
// camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "camera/link.h"
#include "camera/scan.h"
#include "core/control_state.h"
#include "tests/camera/camera_fixture.h"

namespace camera_test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

using LinkTest = CameraTest;

// ---- Byte transfer -----------------------------------------------------------

TEST_F(LinkTest, SendPutsTheLowByteOutTwiceThenHandshakes)
{
    port.camera = true;
    const int status = qc_send(0x10B);
    EXPECT_EQ(port.trace, (std::vector<Access>{
                              wr_data(0x0B), wr_data(0x0B),
                              wr_control(0x06), rd_status(0x08), rd_status(0x08),
                              wr_control(0x0E), rd_status(0x00), rd_status(0x00)}))
        << describe(port.trace);
    EXPECT_EQ(status, 0x00);
    EXPECT_EQ(port.from_host, (std::vector<std::uint8_t>{0x0B}));
}

TEST_F(LinkTest, SendReturnsTheLastStatusRead)
{
    port.status_script = {0x08, 0x00, 0x00, 0x37};
    EXPECT_EQ(qc_send(1), 0x37);
}

TEST_F(LinkTest, ReadPairJoinsTheHighNibblesOfBothPhases)
{
    // Acknowledge, first half, acknowledge withdrawn, second half.
    port.status_script = {0x08, 0xA7, 0x00, 0x5F};
    EXPECT_EQ(qc_read_pair(), 0xA5);
    EXPECT_EQ(port.trace, (std::vector<Access>{
                              wr_control(0x06), rd_status(0x08), rd_status(0xA7),
                              wr_control(0x0E), rd_status(0x00), rd_status(0x5F)}))
        << describe(port.trace);
}

TEST_F(LinkTest, WaitsPollUntilTheAwaitedLevel)
{
    port.status_script = {0x00, 0xF7, 0x08, 0xFF, 0x0F, 0xF0};
    EXPECT_EQ(qc_wait_ack(1), 0);
    EXPECT_EQ(port.status_script.size(), 3u);  // two polls without bit 3, one with
    EXPECT_EQ(qc_wait_ack(0), 0);
    EXPECT_TRUE(port.status_script.empty());
    EXPECT_FALSE(qc_link_failed);
}

TEST_F(LinkTest, ModesOtherThanOneAndTwoReadZeroWithAMessagePerByte)
{
    camera->port_mode = 3;
    port.camera = true;
    port.to_host = {0xFF, 0xFF};
    CaptureStderr();
    EXPECT_EQ(qc_read_pair(), 0);
    EXPECT_EQ(qc_read_pair(), 0);
    EXPECT_EQ(GetCapturedStderr(), "Mode 3 not supported\nMode 3 not supported\n");
    EXPECT_TRUE(port.trace.empty());
}

TEST_F(LinkTest, PortModesOneAndTwoReadAlike)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        camera->port_mode = mode;
        port.status_script = {0x08, 0x3F, 0x00, 0xC0};
        EXPECT_EQ(qc_read_pair(), 0x3C);
    }
}

// ---- Port-direction test and reset -------------------------------------------

TEST_F(LinkTest, LinkResetTestsTheDataDirectionThenResetsTheCamera)
{
    struct Case { std::uint8_t reads_back; int mode_before, mode_after; };
    const Case cases[] = {
        {0x75, 1, 1},
        {0x75, 2, 2},  // nothing sets it back to 1
        {0xFF, 1, 2},
        {0x74, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.reads_back) << " mode " << c.mode_before);
        port.trace.clear();
        port.data_reads = c.reads_back;
        camera->port_mode = c.mode_before;
        qc_link_reset();
        EXPECT_EQ(camera->port_mode, c.mode_after);
        EXPECT_EQ(port.trace, (std::vector<Access>{
                                  wr_control(0x20), wr_data(0x75), rd_data(c.reads_back),
                                  wr_control(0x0B), wr_control(0x0E)}))
            << describe(port.trace);
    }
}

// ---- Presence test -----------------------------------------------------------

// 31 status reads whose high nibbles change `changes` times; the low bits
// flicker throughout and must not count.
std::deque<std::uint8_t> status_with_changes(int changes)
{
    std::deque<std::uint8_t> script;
    std::uint8_t nibble = 0x30;
    for (int i = 0; i < 31; ++i) {
        if (i > 0 && i <= changes)
            nibble ^= 0x50;
        script.push_back(static_cast<std::uint8_t>(nibble | (i & 0x0F)));
    }
    return script;
}

TEST_F(LinkTest, PresenceNeedsFourToFourteenChanges)
{
    struct Case { int changes; int present; };
    const Case cases[] = {{0, 0}, {3, 0}, {4, 1}, {9, 1}, {14, 1}, {15, 0}, {30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes);
        port.trace.clear();
        port.status_script = status_with_changes(c.changes);
        EXPECT_EQ(qc_sense(), c.present);
        EXPECT_TRUE(port.status_script.empty()) << "reads the status exactly 31 times";
        EXPECT_EQ(port.trace.size(), 31u) << "writes nothing";
    }
}

// ---- Open checks and probing -------------------------------------------------

TEST_F(LinkTest, ConfiguredPortsAreCheckedAgainstTheRange)
{
    struct Case { std::int16_t port; int result; };
    const Case cases[] = {
        {0x277, CLAIM_OUT_OF_RANGE},
        {0x278, CLAIM_OK},
        {0x378, CLAIM_OK},
        {0x3BC, CLAIM_OK},
        {0x3BD, CLAIM_OUT_OF_RANGE},
        {static_cast<std::int16_t>(0x8378), CLAIM_OUT_OF_RANGE},  // negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        camera->port = c.port;
        CaptureStderr();
        EXPECT_EQ(qc_claim(), c.result);
        EXPECT_EQ(qc_port_out_of_range(), c.result == CLAIM_OK ? 0 : 1);
        EXPECT_EQ(GetCapturedStderr(), c.result == CLAIM_OK
                                           ? ""
                                           : "Cannot open QuickCam -- permission denied.");
        EXPECT_EQ(camera->port, c.port);
    }
    EXPECT_TRUE(port.trace.empty()) << "a configured port gets no presence test";
}

TEST_F(LinkTest, ProbingTriesThePortsInOrderAndStopsAtTheCamera)
{
    camera->port = 0;
    port.status_at = [reads = 0](std::uint16_t address) mutable -> std::uint8_t {
        if (address != 0x3BD)
            return 0x78;  // no camera: the status stands still
        return (reads++ / 3) % 2 ? 0x10 : 0x00;  // ten changes in 30 comparisons
    };
    EXPECT_EQ(qc_claim(), CLAIM_OK);
    EXPECT_EQ(camera->port, 0x3BC);

    std::vector<std::uint16_t> addresses;
    for (const Access& a : port.trace) {
        EXPECT_FALSE(a.write);
        if (addresses.empty() || addresses.back() != a.address)
            addresses.push_back(a.address);
    }
    EXPECT_EQ(addresses, (std::vector<std::uint16_t>{0x379, 0x279, 0x3BD}));
    EXPECT_EQ(port.trace.size(), 3u * 31u);
}

TEST_F(LinkTest, ProbingStopsAtTheFirstPortWithACamera)
{
    camera->port = 0;
    port.status_script = status_with_changes(5);
    EXPECT_EQ(qc_claim(), CLAIM_OK);
    EXPECT_EQ(camera->port, 0x378);
    EXPECT_EQ(port.trace.size(), 31u);
}

TEST_F(LinkTest, NoCameraAnywhereIsReported)
{
    camera->port = 0;
    port.idle_status = 0x5F;
    CaptureStderr();
    EXPECT_EQ(qc_claim(), CLAIM_NOT_FOUND);
    EXPECT_EQ(GetCapturedStderr(), "Qcam not found\n");
    EXPECT_EQ(port.trace.size(), 3u * 31u);
}

// ---- A camera that does not answer -------------------------------------------

TEST_F(LinkTest, DeadCameraTimesOutAfterOneSecondThenFailsAtOnce)
{
    struct Case { ULONG clock_start; int level; std::uint8_t status; };
    const Case cases[] = {
        {0, 1, 0x00},
        {0, 0, 0xFF},
        {0xFFFFFE00u, 1, 0xF7},  // the count wraps during the wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clock_start << " level " << c.level);
        qc_link_revive();
        port.idle_status = c.status;
        clock_ms = c.clock_start;
        clock_queries = 0;

        EXPECT_EQ(qc_wait_ack(c.level), 1);
        EXPECT_TRUE(qc_link_failed);
        // The first query starts the wait; it gives up at the first query
        // that finds 1000 ms gone.
        EXPECT_EQ(clock_queries, QC_ACK_TIMEOUT_MS + 1);

        port.trace.clear();
        EXPECT_EQ(qc_wait_ack(!c.level), 1);
        EXPECT_EQ(qc_wait_ack(c.level), 1);
        EXPECT_TRUE(port.trace.empty());
        EXPECT_EQ(clock_queries, QC_ACK_TIMEOUT_MS + 1);
    }
}

TEST_F(LinkTest, EndingProgramGivesUpTheWaitAtOnce)
{
    port.idle_status = 0x00;  // no acknowledge ever
    quit_requested = 1;
    EXPECT_EQ(qc_wait_ack(1), 1);
    quit_requested = 0;
    EXPECT_TRUE(qc_link_failed);
    // The wait takes its start time, then gives up at its first look at the
    // clock instead of after a second of looks.
    EXPECT_LE(clock_queries, 2u);
}

TEST_F(LinkTest, SlowAnswerWithinTheTimeLimitIsNoFailure)
{
    // The acknowledge comes about 900 fake milliseconds into the wait.
    port.status_at = [this](std::uint16_t) {
        return std::uint8_t(clock_ms >= 900 ? 0x08 : 0x00);
    };
    EXPECT_EQ(qc_wait_ack(1), 0);
    EXPECT_FALSE(qc_link_failed);
    EXPECT_GE(clock_ms, 900u);
}

// Everything after the last write of the trace is the failed wait's
// polling of the status register.
void expect_only_polls_after_last_write(const std::vector<Access>& trace)
{
    const auto last_write = std::find_if(trace.rbegin(), trace.rend(), [](const Access& a) { return a.write; });
    ASSERT_NE(last_write, trace.rend());
    EXPECT_TRUE(*last_write == wr_control(0x06) || *last_write == wr_control(0x0E))
        << "the link went quiet after a strobe, not in the middle of a step";
    EXPECT_TRUE(std::all_of(trace.rbegin(), last_write, [](const Access& a) { return a == rd_status(a.value); }));
}

// The camera answers a number of handshake phases, then falls silent in
// the middle of a step: the link makes no access after the time-out, until
// the revival's reset.
TEST_F(LinkTest, FailedLinkMakesNoAccessUntilTheRevivalsReset)
{
    enum class Step { send, receive, settings };
    struct Case { const char* what; Step step; std::uint64_t phases; };
    const Case cases[] = {
        {"first phase of a byte sent", Step::send, 0},
        {"second phase of a byte sent", Step::send, 1},
        {"first phase of a byte received", Step::receive, 0},
        {"second phase of a byte received", Step::receive, 1},
        // The reset's last write counts as a phase: 13 bytes, then silence.
        {"in the middle of the settings", Step::settings, 1 + 2 * 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePort port;  // counts the phases afresh
        port.camera = true;
        port.answer_phases = c.phases;
        qc_link_revive();

        switch (c.step) {
        case Step::send: EXPECT_EQ(qc_send(0x42), 0); break;
        case Step::receive: EXPECT_EQ(qc_read_pair(), 0); break;
        case Step::settings: qc_apply_settings(); break;
        }
        EXPECT_TRUE(qc_link_failed);
        expect_only_polls_after_last_write(port.trace);

        // Nothing at all reaches the port until the link is revived.
        const std::size_t accesses = port.trace.size();
        const unsigned queries = clock_queries;
        qc_send(0x42);
        qc_read_pair();
        qc_link_reset();
        qc_apply_settings();
        EXPECT_EQ(qc_wait_ack(1), 1);
        EXPECT_EQ(port.trace.size(), accesses);
        EXPECT_EQ(clock_queries, queries);

        // The revival begins with the link reset, then the settings.
        port.answer_phases.reset();
        port.trace.clear();
        port.from_host.clear();
        qc_link_revive();
        qc_apply_settings();
        EXPECT_FALSE(qc_link_failed);
        ASSERT_GE(port.trace.size(), 5u);
        EXPECT_EQ(std::vector<Access>(port.trace.begin(), port.trace.begin() + 5),
                  (std::vector<Access>{wr_control(0x20), wr_data(0x75), rd_data(0x75), wr_control(0x0B),
                                       wr_control(0x0E)}))
            << describe(port.trace);
        EXPECT_EQ(port.from_host.size(), 28u);
    }
}

}  // namespace
}  // namespace camera_test
