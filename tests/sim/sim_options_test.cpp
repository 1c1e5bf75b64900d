// The settings text after "sim,": what each accepted form sets, and the
// one-line reason for each refused one.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "sim/sim_options.h"

namespace {

// Runs parse_options over two tables of settings text. An accepted text is compared as a whole
// with a default Options altered by the row's own function, so a form that sets one field too many
// fails as well. A refused text must give no value and a reason that holds two given fragments and
// no line break. The comparison sees only what this tuple lists, so a field of Options left out
// here goes unchecked in each accepted row.
auto fields(const sim::Options& o)
{
    return std::tie(o.camera_port, o.bidirectional, o.scene, o.pace, o.unplug_after_frames,
                    o.unplug_within_frame, o.replug_after_seconds, o.ack_reads, o.log_path, o.seed);
}

struct GoodCase {
    const char* text;
    void (*expect)(sim::Options&);  // turns the defaults into the expected options
};

// Rows whose function does nothing pin the defaults: pace real, scene live and ack 0 equal an
// untouched Options. Stray commas are skipped, at the front as at the end. The lambdas capture
// nothing, which lets them convert to the plain function pointer in GoodCase.
const GoodCase GOOD_CASES[] = {
    {"", [](sim::Options&) {}},
    {"pace=fast,", [](sim::Options& o) { o.pace = sim::Pace::fast; }},
    {",,scene=ramp", [](sim::Options& o) { o.scene = sim::Scene::ramp; }},
    {"camera=0x278", [](sim::Options& o) { o.camera_port = 0x278; }},
    {"camera=0x3BC", [](sim::Options& o) { o.camera_port = 0x3BC; }},
    {"camera=0x3bc", [](sim::Options& o) { o.camera_port = 0x3BC; }},
    {"camera=0x378", [](sim::Options& o) { o.camera_port = 0x378; }},
    {"camera=none", [](sim::Options& o) { o.camera_port = 0; }},
    {"bidir=0", [](sim::Options& o) { o.bidirectional = false; }},
    {"bidir=1", [](sim::Options& o) { o.bidirectional = true; }},
    {"pace=real,scene=live", [](sim::Options&) {}},
    {"unplug=3,replug=0.25",
     [](sim::Options& o) {
         o.unplug_after_frames = 3;
         o.replug_after_seconds = 0.25;
     }},
    {"unplug=0", [](sim::Options& o) { o.unplug_after_frames = 0; }},
    {"unplug=2.5",
     [](sim::Options& o) {
         // The text splits at the point: 2 whole frames, then half of the next one.
         o.unplug_after_frames = 2;
         o.unplug_within_frame = 0.5;
     }},
    {"unplug=0.0",
     [](sim::Options& o) {
         o.unplug_after_frames = 0;
         // A written fraction is stored even when it is zero, whereas the row "unplug=0" leaves
         // this field at its default.
         o.unplug_within_frame = 0.0;
     }},
    {"unplug=7.999", [](sim::Options& o) {
         o.unplug_after_frames = 7;
         // The tuples compare with == and no tolerance, so the parsed fraction must equal this
         // literal exactly; taking 7 from a parsed 7.999 could leave a slightly different number.
         o.unplug_within_frame = 0.999;
     }},
    {"ack=5000", [](sim::Options& o) { o.ack_reads = 5000; }},
    {"ack=0", [](sim::Options&) {}},
    {"ack=4294967295", [](sim::Options& o) { o.ack_reads = 4294967295u; }},
    {"replug=2", [](sim::Options& o) { o.replug_after_seconds = 2.0; }},
    {"log=/tmp/cam.log,seed=42",
     [](sim::Options& o) {
         o.log_path = "/tmp/cam.log";
         o.seed = 42;
     }},
    {"seed=18446744073709551615", [](sim::Options& o) { o.seed = 18446744073709551615ull; }},
    {"camera=0x278,bidir=0,scene=ramp,pace=fast",
     [](sim::Options& o) {
         o.camera_port = 0x278;
         o.bidirectional = false;
         o.scene = sim::Scene::ramp;
         o.pace = sim::Pace::fast;
     }},
};

TEST(SimOptions, AcceptedFormsSetExactlyTheirFields)
{
    for (const GoodCase& c : GOOD_CASES) {
        std::string error = "untouched";
        auto o = sim::parse_options(c.text, &error);
        // Stops the test at the first refused row, because the lines below dereference the result.
        ASSERT_TRUE(o.has_value()) << c.text << ": " << error;
        sim::Options expected;
        c.expect(expected);
        EXPECT_EQ(fields(*o), fields(expected)) << c.text;
    }
}

struct BadCase {
    const char* text;
    const char* names;     // the reason names the bad item...
    const char* accepted;  // ...and what would be accepted
};

// One bad item refuses the whole text, even after a good one, as in "pace=fast,bogus". Keys are
// case-sensitive, a fraction needs digits on both sides of its point, and 4294967296 is one more
// than the largest ack accepted above.
const BadCase BAD_CASES[] = {
    {"camera=0x379", "0x379", "0x378|0x278|0x3BC|none"},
    {"camera=", "camera", "0x378|0x278|0x3BC|none"},
    {"bidir=2", "bidir=2", "1|0"},
    {"bidir=yes", "bidir=yes", "1|0"},
    {"scene=dark", "scene=dark", "live|ramp"},
    {"pace=slow", "pace=slow", "real|fast"},
    {"unplug=-1", "unplug=-1", "N"},
    {"unplug=1.", "unplug=1.", "N.F"},
    {"unplug=.5", "unplug=.5", "N.F"},
    {"unplug=1.5x", "unplug=1.5x", "N.F"},
    {"unplug=1.-5", "unplug=1.-5", "N.F"},
    {"unplug=1.2.3", "unplug=1.2.3", "N.F"},
    {"unplug=", "unplug", "N"},
    {"ack=-1", "ack=-1", "N"},
    {"ack=4294967296", "ack=4294967296", "N"},
    {"ack=many", "ack=many", "N"},
    {"replug=-1", "replug=-1", "S"},
    {"replug=soon", "replug=soon", "S"},
    {"replug=inf", "replug=inf", "S"},
    {"replug=nan", "replug=nan", "S"},
    {"replug=1s", "replug=1s", "S"},
    {"log=", "log", "PATH"},
    {"seed=12a", "seed=12a", "N"},
    {"seed=99999999999999999999", "seed", "N"},
    {"colour=1", "colour", "camera, bidir, scene, pace, ack, unplug, replug, log, seed"},
    {"pace", "pace", "key=value"},
    {"pace=fast,bogus", "bogus", "key=value"},
    {"Pace=fast", "Pace", "known"},
};

TEST(SimOptions, RefusedFormsGiveAOneLineReason)
{
    for (const BadCase& c : BAD_CASES) {
        std::string error;
        auto o = sim::parse_options(c.text, &error);
        // EXPECT rather than ASSERT, so one wrong row does not hide the rest.
        EXPECT_FALSE(o.has_value()) << c.text;
        EXPECT_NE(error.find(c.names), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.accepted), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.text;
    }
}

TEST(SimOptions, RefusalWithoutAnErrorStringStillRefuses)
{
    // The text has to be a refused one, since that is when there is a reason to write and no
    // string to take it.
    EXPECT_FALSE(sim::parse_options("pace=slow", nullptr).has_value());
}

}  // namespace
