#include "services/sound/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "tests/eventually.h"
#include "tests/sound/fake_output.h"

namespace krx::sound {
namespace {

using namespace std::chrono_literals;

// The player is declared last because it uses the gate and the trace; it is therefore destroyed
// first, while both still exist.
struct Fixture {
    explicit Fixture(bool open)
        : gate(open), player(std::make_unique<FakeOutput>(gate), [this](std::string_view line) {
              trace.emplace_back(line);
          }) {}

    Gate gate;
    std::vector<std::string> trace;
    Player player;
};

TEST(Player, BackgroundReturnsBeforeItsTuneHasSounded) {
    Fixture f(false);
    f.player.play("MBL8CD");
    EXPECT_TRUE(f.gate.played().empty());
    // Each note is a tone and a gap. An eighth lasts 250 ms at tempo 120, split seven to one into
    // 218.75 and 31.25, hence the 219 and 31 expected below.
    EXPECT_EQ(f.gate.handedOver(), std::vector<std::size_t>{4});
    f.gate.allow(4);
    ASSERT_TRUE(f.gate.waitFor([](const Gate::Counts& c) { return c.played == 4; }));
    EXPECT_EQ(f.gate.played(),
              (std::vector<std::string>{"tone 523 219", "rest 31", "tone 587 219", "rest 31"}));
}

TEST(Player, ForegroundWaitsUntilItAndEverythingBeforeItHaveSounded) {
    Fixture f(false);
    f.player.play("MBCD");
    auto foreground = std::async(std::launch::async, [&] { f.player.play("MFE"); });
    // The two tunes make six sounds, two for each of three notes. Five permits leave the last gap
    // waiting, so the foreground call must still be blocked.
    f.gate.allow(5);
    ASSERT_TRUE(f.gate.waitFor([](const Gate::Counts& c) { return c.played == 5; }));
    EXPECT_EQ(foreground.wait_for(50ms), std::future_status::timeout);
    f.gate.allow(1);
    foreground.get();
    EXPECT_EQ(f.gate.played().size(), 6u);
}

TEST(Player, ForegroundReturnsAfterItsLastSound) {
    Fixture f(true);
    f.player.play("MBCDEFG");
    f.player.play("MFAB");
    // Five background notes and two foreground ones, at two sounds each, have finished by the time
    // the call returns.
    EXPECT_EQ(f.gate.played().size(), 14u);
}

TEST(Player, StopSilencesAndDropsTheQueue) {
    Fixture f(false);
    f.player.play("MBCDEFG");
    // Waits until the first tone has begun, so that stop has a sound to interrupt and not just a
    // queue to empty.
    ASSERT_TRUE(f.gate.waitFor([](const Gate::Counts& c) { return c.entered == 1; }));
    f.player.stop();
    EXPECT_EQ(f.gate.counts().interrupted, 1);
    f.player.stop();
    // Two permits suffice for the tone and gap of the new note, unless a dropped note were still
    // there to use them.
    f.gate.allow(2);
    f.player.play("MFA");
    EXPECT_EQ(f.gate.played(), (std::vector<std::string>{"tone 880 438", "rest 63"}));
}

TEST(Player, DestructorStopsASoundingTune) {
    Gate gate(false);
    {
        Player player(std::make_unique<FakeOutput>(gate), {});
        player.play("MBL1CDEFGAB");
        ASSERT_TRUE(gate.waitFor([](const Gate::Counts& c) { return c.entered == 1; }));
    }
    EXPECT_EQ(gate.counts().interrupted, 1);
    EXPECT_TRUE(gate.played().empty());
}

// A tune of n staccato notes: two sounds each.
std::string staccatoNotes(int n) { return "MBMSL64" + std::string(static_cast<std::size_t>(n), 'C'); }

TEST(Player, TheQueueHoldsThirtyTwoNotesAndATuneThatFindsItFullWaitsForRoom) {
    Fixture f(false);
    // Counted on the thread that plays, just before it blocks: the test goes on only once
    // that thread is known to wait, however late it got to run.
    std::atomic<int> waits = 0;
    f.player.setWaitHooks({[&] { ++waits; }, {}});
    f.player.play(staccatoNotes(32));
    ASSERT_TRUE(f.gate.waitFor([](const Gate::Counts& c) { return c.entered == 1; }));
    // The note that sounds has left the queue.
    f.player.play(staccatoNotes(1));
    EXPECT_EQ(waits, 0);

    auto more = std::async(std::launch::async, [&] { f.player.play(staccatoNotes(2)); });
    ASSERT_TRUE(test::eventually([&] { return waits == 1; }));
    // Nothing sounds until the gate allows it, so no room can come meanwhile.
    EXPECT_EQ(more.wait_for(0ms), std::future_status::timeout);
    // The first note's tone and gap sound, the second note leaves the queue: room for
    // one, and the tune's second note finds the queue full again.
    f.gate.allow(2);
    ASSERT_TRUE(test::eventually([&] { return waits == 2; }));
    EXPECT_EQ(more.wait_for(0ms), std::future_status::timeout);
    f.gate.allow(2);
    more.get();
    EXPECT_EQ(waits, 2);
    f.gate.allow(1000);
    ASSERT_TRUE(f.gate.waitFor([](const Gate::Counts& c) { return c.played == 70; }));
}

TEST(Player, EveryWaitIsBetweenTheHooksAndNoPlayWithoutOneCallsThem) {
    Fixture f(true);
    std::vector<std::string> calls;
    f.player.setWaitHooks({[&] { calls.push_back("before"); }, [&] { calls.push_back("after"); }});
    f.player.play("MBC");
    f.player.play("MFD");
    f.player.play("MB");
    // The foreground tune alone waits. The first tune fits the queue, and the last has no notes to
    // wait for.
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
}

TEST(Player, StopEmptiesTheQueueForNewNotes) {
    Fixture f(false);
    // One note sounding and 32 queued fill the queue. The hooks are set later, because this call
    // may itself wait for the first note to leave.
    f.player.play(staccatoNotes(33));
    ASSERT_TRUE(f.gate.waitFor([](const Gate::Counts& c) { return c.entered == 1; }));
    f.player.stop();
    int waits = 0;
    f.player.setWaitHooks({[&] { ++waits; }, {}});
    f.player.play(staccatoNotes(32));
    EXPECT_EQ(waits, 0);
}

TEST(Player, TracesEachTuneAtHandOverAndCarriesSettingsOver) {
    Fixture f(false);
    f.player.play("MBMSL16O4<GA>CC<A>CDP16<GA>CC<A>C<EP16GA>C<L8A");
    // The long tune ends one octave below where it began, and the next tune starts from there: its
    // G is 392 Hz. A 32nd note lasts 62.5 ms, divided three to one by staccato into 47 and 16.
    EXPECT_EQ(f.player.state().octave, 3);
    f.trace.clear();
    auto leave = std::async(std::launch::async, [&] { f.player.play("mfl32msgc"); });
    f.gate.allow(1000);
    // The other thread adds to the trace, so it must finish before the trace is read.
    leave.get();
    EXPECT_EQ(f.trace, (std::vector<std::string>{"play mfl32msgc", "tone 392 47", "rest 16", "tone 262 47",
                                                 "rest 16"}));
}

TEST(Player, LegatoTracesNoZeroRest) {
    Fixture f(true);
    f.player.play("MLL8C P8");
    // A legato note fills its whole 250 ms, so the one rest traced is that of P8.
    EXPECT_EQ(f.trace, (std::vector<std::string>{"play MLL8C P8", "tone 523 250", "rest 250"}));
}

TEST(Player, BadTuneIsTracedThenRejectedUnheard) {
    Fixture f(true);
    f.player.play("MBO2");
    EXPECT_THROW(f.player.play("O3L8Q"), TuneError);
    EXPECT_EQ(f.trace, (std::vector<std::string>{"play MBO2", "play O3L8Q"}));
    // The rejected tune began with O3L8, but the state keeps octave 2 and length 4: a bad tune
    // changes no settings.
    EXPECT_EQ(f.player.state(), (PlayState{2, 4, 120, Articulation::Normal, true}));
    // The single entry of 0 belongs to MBO2, which has no notes; the bad tune was not handed over.
    EXPECT_TRUE(f.gate.handedOver() == std::vector<std::size_t>{0});
    EXPECT_TRUE(f.gate.played().empty());
}

TEST(Player, WithoutATraceStillPlays) {
    Gate gate(true);
    Player player(std::make_unique<FakeOutput>(gate), {});
    player.play("C");
    EXPECT_EQ(gate.played().size(), 2u);
}

TEST(Player, SilentOutputStillTakesTheTunesTime) {
    Player player(openOutput("none"), {});
    const auto start = std::chrono::steady_clock::now();
    player.play("T120L8CC");
    // Two eighths take 500 ms; 450 leaves room for timing error.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 450ms);
}

// The address space of the process as it stands, in bytes.
rlim_t addressSpaceInUse() {
    // The first number in statm is the total virtual size in pages.
    std::ifstream status("/proc/self/statm");
    rlim_t pages = 0;
    status >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Plays two tunes after taking away the room a thread's stack needs; the exit status
// says what came of it: 0 when both were traced and play returned.
int playWithoutRoomForAThread() {
    std::vector<std::string> trace;
    // Space is taken before the limit is set, so the vector need not grow under it.
    trace.reserve(64);
    Player player(openOutput("none"), [&trace](std::string_view line) { trace.emplace_back(line); });
    // Two MiB above present use leaves the program room to run, but is less than the usual default
    // thread stack.
    const rlim_t room = addressSpaceInUse() + 2 * 1024 * 1024;
    // The hard limit falls too and an unprivileged process cannot raise it again, so this must not
    // run in the test process itself.
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
    player.play("MFL64C");
    player.play("MBL64D");
    const bool both = std::find(trace.begin(), trace.end(), "play MFL64C") != trace.end() &&
                      std::find(trace.begin(), trace.end(), "play MBL64D") != trace.end();
    return both ? 0 : 3;
}

// A player whose thread cannot start (no room left for its stack) plays nothing and
// ends nothing: each tune is traced and the program goes on.
TEST(Player, AThreadThatCannotStartLeavesTheTunesTracedAndUnheard) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator needs address space of its own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator needs address space of its own";
#endif
#endif
    // The statement runs in a child process, so the limit ends with it. _Exit leaves without
    // running exit handlers or static destructors under the limit.
    EXPECT_EXIT(std::_Exit(playWithoutRoomForAThread()), testing::ExitedWithCode(0), "");
}

TEST(Player, EverySettingGivesAnOutput) {
    // Includes devices the machine may lack and settings that name nothing: the caller gets an
    // output object in each case, not null.
    for (const char* setting : {"", "auto", "AUTO", "none", "alsa", "pcspkr", "nonsense", "wav:"}) {
        EXPECT_NE(openOutput(setting), nullptr) << setting;
    }
}

}  // namespace
}  // namespace krx::sound
