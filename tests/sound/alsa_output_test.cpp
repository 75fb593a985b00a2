/*
 * Plays tunes through the "alsa" output and inspects the raw samples that reach the device. SetUp
 * writes a configuration whose default device copies samples to a file, and each test lets its
 * Player go out of scope before reading that file back. One test checks length and pitch, the
 * other that stop cuts a note short.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "services/sound/player.h"

namespace krx::sound {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The sound card output against a stand-in device that takes samples as fast as they
// come and copies them into a file, so nothing is heard.
class AlsaOutputTest : public testing::Test {
protected:
    // The configuration path must be set before a test opens the output. The random folder name
    // keeps simultaneous runs apart.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("krx-alsa-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "asound.conf")
            << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" << samplesPath()
            << "\"\n  format \"raw\"\n}\n";
        setenv("ALSA_CONFIG_PATH", (m_dir / "asound.conf").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string samplesPath() const { return (m_dir / "samples.raw").string(); }

    std::vector<std::int16_t> samples() const {
        std::ifstream file(samplesPath(), std::ios::binary);
        const std::vector<char> b{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> out;
        // Joins two bytes, low one first: 0x34 then 0x12 gives 0x1234. The casts to unsigned char
        // stop a low byte of 0x80 or more from spreading its sign, and an odd last byte is
        // ignored.
        for (std::size_t at = 0; at + 1 < b.size(); at += 2) {
            out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) |
                                                    static_cast<unsigned char>(b[at + 1]) << 8));
        }
        return out;
    }

    fs::path m_dir;
};

TEST_F(AlsaOutputTest, WritesTheToneAndStillTakesItsTime) {
    {
        Player player(openOutput("alsa"), {});
        const auto start = std::chrono::steady_clock::now();
        player.play("MLT120L8O3A");
        // An eighth at tempo 120 lasts 250 ms. The device accepts samples at once, so the delay
        // must come from playing itself; 225 leaves some margin.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 225ms);
    }
    const std::vector<std::int16_t> s = samples();
    // 250 ms at 44100 samples a second.
    ASSERT_EQ(s.size(), 11025u);
    // A tone changes sign twice a cycle: 440 Hz for a quarter second gives 110 cycles and about
    // 220 changes, which the check divides back to 440.
    int changes = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        changes += (s[i - 1] > 0 && s[i] < 0) || (s[i - 1] < 0 && s[i] > 0);
    EXPECT_NEAR(changes / 2.0 / 0.25, 440, 440 * 0.01);
}

TEST_F(AlsaOutputTest, StopCutsALongNoteShort) {
    {
        Player player(openOutput("alsa"), {});
        player.play("MBMLL1C");
        player.stop();
    }
    // A whole note at tempo 120 lasts two seconds, or 88200 samples, so anything less shows the
    // cut.
    EXPECT_LT(samples().size(), 88200u);
}

}  // namespace
}  // namespace krx::sound
