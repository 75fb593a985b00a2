#include <gtest/gtest.h>

#include <memory>

#include "services/sound/player.h"
#include "tests/sound/fake_output.h"

namespace krx::sound {
namespace {

// Its own program: emergencySilence() ends sound for the rest of the process.
TEST(EmergencySilence, EndsTheSoundingToneAndEveryLaterOne) {
    Gate gate(false);
    Player player(std::make_unique<FakeOutput>(gate), {});
    player.play("MBCDEFG");
    ASSERT_TRUE(gate.waitFor([](const Gate::Counts& c) { return c.entered == 1; }));
    EXPECT_FALSE(silencedForGood());
    emergencySilence();
    EXPECT_TRUE(silencedForGood());
    // Every sound still queued ends at once, so a foreground tune cannot hold the program.
    player.play("MFL1CDEFGAB");
    EXPECT_TRUE(gate.played().empty());
    EXPECT_EQ(gate.counts().interrupted, gate.counts().entered);
}

}  // namespace
}  // namespace krx::sound
