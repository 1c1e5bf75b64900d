// The video source in this process, with no daemon or a private session's:
// DIVE opened and closed at once, many times over, never hangs; pictures
// are copied for PipeWire only while a consumer reads. One application on
// Qt's offscreen platform (pm_test_main), the source on whatever the
// caller's environment says, and every stop of a PipeWire data loop held as
// held_data_loop_stop.h says.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/dive/dive.h"
#include "platform/pipewire/source_setting.h"
#include "platform/pipewire/video_source.h"
#include "tests/e2e/wait_until.h"
#include "tests/hooks/pipewire_test_hooks.h"
#include "tests/pipewire/camera_consumer.h"
#include "tests/pipewire/hang_guard.h"
#include "tests/pipewire/held_data_loop_stop.h"
#include "tests/pipewire/node_dump.h"
#include "tests/pipewire/pipewire_session.h"
#include "tests/support/scratch_directory.h"

namespace pipewire_testing {
namespace {

using namespace std::chrono_literals;

constexpr ULONG WIDTH = 80;
constexpr ULONG HEIGHT = 60;
constexpr int PALETTE_ENTRIES = 256;
// Each round is over in milliseconds; a round that hangs hangs for good.
constexpr auto ROUND_DEADLINE = 60s;
constexpr int ROUNDS = 100;
constexpr auto NODE_DEADLINE = 30s;
// Pictures in a row that a source which copies would have copied.
constexpr int PICTURES_WITHOUT_A_COPY = 25;

// Set up before the application is made, and before anything of PipeWire.
class SourceEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv(pipewire_host::SOURCE_SETTING, "1", 1);
        hold_data_loop_stops();
    }
};
// Registered before main() registers the application's.
::testing::Environment* const source_environment = ::testing::AddGlobalTestEnvironment(new SourceEnvironment);

enum class Daemon { none, running };

const char* describe(Daemon daemon)
{
    return daemon == Daemon::none ? "WithoutADaemon" : "WithADaemon";
}
void PrintTo(Daemon daemon, std::ostream* out)
{
    *out << describe(daemon);
}
std::string daemon_name(const ::testing::TestParamInfo<Daemon>& info)
{
    return describe(info.param);
}

// This process as a client: of the session, or of none at all (a runtime
// directory without a daemon), whatever its own environment said; with
// the debug messages that main() asked for.
void steer_to(const std::vector<std::string>& settings)
{
    for (const std::string& name : PipeWireSession::steering_names())
        if (name != DEBUG_SETTING)
            unsetenv(name.c_str());
    for (const std::string& entry : settings) {
        const std::size_t equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
}

class SourceTest : public ::testing::Test {
protected:
    void connect_to(Daemon daemon)
    {
        if (daemon == Daemon::none) {
            std::filesystem::create_directory(dir / "runtime");
            std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
            steer_to({"XDG_RUNTIME_DIR=" + (dir / "runtime").string()});
            return;
        }
        session = std::make_unique<PipeWireSession>(dir.path(), false);
        ASSERT_TRUE(session->start_daemon()) << session->why();
        steer_to(session->client_settings());
    }

    test_support::ScratchDirectory dir{"pipewire-source"};
    std::unique_ptr<PipeWireSession> session;
    std::vector<BYTE> pixels = std::vector<BYTE>(WIDTH * HEIGHT, 1);
};

// The program's DIVE as it starts and ends: an instance with an image
// buffer, the blitter set up (which makes the video source), blits, then
// everything closed again.
class OpenDive {
public:
    explicit OpenDive(std::vector<BYTE>& pixels)
    {
        EXPECT_EQ(DiveOpen(&dive_, FALSE, nullptr), DIVE_SUCCESS);
        EXPECT_EQ(DiveAllocImageBuffer(dive_, &buffer_, FOURCC_LUT8, WIDTH, HEIGHT, 0, pixels.data()), DIVE_SUCCESS);
        std::vector<RGB2> greys(PALETTE_ENTRIES);
        for (int i = 0; i < PALETTE_ENTRIES; ++i)
            greys[i] = RGB2{BYTE(i), BYTE(i), BYTE(i), 0};
        DiveSetSourcePalette(dive_, 0, PALETTE_ENTRIES, reinterpret_cast<PBYTE>(greys.data()));
        RECTL whole{0, 0, LONG(WIDTH), LONG(HEIGHT)};
        SETUP_BLITTER setup{};
        setup.ulStructLen = 68;
        setup.fccSrcColorFormat = FOURCC_LUT8;
        setup.ulSrcWidth = setup.ulDstWidth = WIDTH;
        setup.ulSrcHeight = setup.ulDstHeight = HEIGHT;
        setup.fccDstColorFormat = FOURCC_SCRN;
        setup.ulNumDstRects = 1;
        setup.pVisDstRects = &whole;
        EXPECT_EQ(DiveSetupBlitter(dive_, &setup), DIVE_SUCCESS);
        blit();
    }
    OpenDive(const OpenDive&) = delete;
    OpenDive& operator=(const OpenDive&) = delete;

    void blit() { DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN); }
    ULONG close()
    {
        DiveFreeImageBuffer(dive_, buffer_);
        return DiveClose(dive_);
    }

private:
    HDIVE dive_ = NULLHANDLE;
    ULONG buffer_ = 0;
};

class Teardown : public SourceTest, public ::testing::WithParamInterface<Daemon> {};

// A source closed at once, and one closed right after it tried the daemon
// (and so had PipeWire start its threads, when they are not yet running):
// closing never waits for a thread that may not have been told to stop
// (here the stop of a data loop is held until its thread waits, see
// main()).
TEST_P(Teardown, DiveOpenedAndClosedAtOnceNeverHangs)
{
    connect_to(GetParam());
    for (int round = 1; round <= ROUNDS; ++round) {
        const bool after_trying = round % 2 == 0;
        const HangGuard guard("DiveOpen to DiveClose, round " + std::to_string(round), ROUND_DEADLINE);
        const std::uint64_t attempts = pipewire_test::connection_attempts();
        OpenDive dive(pixels);
        if (after_trying) {
            ASSERT_TRUE(e2e::spin_until([&] { return pipewire_test::connection_attempts() > attempts; }, 10s))
                << "round " << round << ": the source never tried the daemon";
        }
        ASSERT_EQ(dive.close(), DIVE_SUCCESS) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(EachDaemon, Teardown, ::testing::Values(Daemon::none, Daemon::running), daemon_name);

// As the program ends with its camera offered: DiveClose withdraws the
// node, and in time.
TEST_F(SourceTest, DiveCloseWithdrawsAnOfferedNode)
{
    connect_to(Daemon::running);
    OpenDive dive(pixels);
    ASSERT_TRUE(e2e::wait_until(
        [&] {
            dive.blit();
            return pipewire_test::node_offered();
        },
        NODE_DEADLINE))
        << "the node was not offered";
    {
        const HangGuard guard("DiveClose of an offered node", ROUND_DEADLINE);
        ASSERT_EQ(dive.close(), DIVE_SUCCESS);
    }
    EXPECT_FALSE(pipewire_test::node_offered());
    const SessionDump dump = dump_session(*session);
    ASSERT_TRUE(dump.ok) << dump.failure;
    EXPECT_TRUE(nodes_named(dump, NODE_ALIAS).empty()) << "a node is left behind";
}

// Pictures are copied for PipeWire while a consumer reads and at no other
// time: not without a daemon, not while the node waits for a consumer, not
// after it left.
TEST_F(SourceTest, PicturesAreCopiedOnlyWhileAConsumerReads)
{
    connect_to(Daemon::running);
    pipewire_host::VideoSource source{static_cast<int>(WIDTH), static_cast<int>(HEIGHT)};
    std::vector<std::uint32_t> palette(PALETTE_ENTRIES, 0xFF000000);
    const pipewire_host::IndexedPicture picture{pixels.data(), WIDTH, int(WIDTH), int(HEIGHT), false, palette.data()};
    const std::uint64_t copies_at_start = pipewire_test::pictures_copied();
    ASSERT_TRUE(e2e::wait_until(
        [&] {
            source.offer(picture);
            return pipewire_test::node_offered();
        },
        NODE_DEADLINE))
        << "the node was not offered";
    for (int i = 0; i < PICTURES_WITHOUT_A_COPY; ++i)
        source.offer(picture);
    EXPECT_EQ(pipewire_test::pictures_copied(), copies_at_start) << "copied while nobody read";

    auto consumer = start_consumer(*session, session->user_dir() / "read.raw", dir / "consumer.log", -1,
                                   {NODE_ALIAS, Format::gray8});
    const std::uint64_t sent = pipewire_test::buffers_sent();
    EXPECT_TRUE(e2e::wait_until(
        [&] {
            source.offer(picture);
            return pipewire_test::buffers_sent() > sent;
        },
        NODE_DEADLINE))
        << "the consumer got nothing: " << dir.read("consumer.log");
    EXPECT_GT(pipewire_test::pictures_copied(), copies_at_start);

    consumer->kill_and_reap();
    std::uint64_t copies = pipewire_test::pictures_copied();
    int without_a_copy = 0;
    EXPECT_TRUE(e2e::wait_until(
        [&] {
            source.offer(picture);
            const std::uint64_t now = pipewire_test::pictures_copied();
            without_a_copy = now == copies ? without_a_copy + 1 : 0;
            copies = now;
            return without_a_copy >= PICTURES_WITHOUT_A_COPY;
        },
        NODE_DEADLINE))
        << "still copying after the consumer left";
}

TEST_F(SourceTest, WithoutADaemonNothingIsCopied)
{
    connect_to(Daemon::none);
    const std::uint64_t copies_at_start = pipewire_test::pictures_copied();
    OpenDive dive(pixels);
    for (int i = 0; i < PICTURES_WITHOUT_A_COPY; ++i)
        dive.blit();
    EXPECT_EQ(dive.close(), DIVE_SUCCESS);
    EXPECT_EQ(pipewire_test::pictures_copied(), copies_at_start);
}

}  // namespace
}  // namespace pipewire_testing
