/*
 * Plays tunes into a WAV file in a temporary directory and checks what ends up on disk: header,
 * number of samples, pitch and silence. Each test gets a directory of its own, removed afterwards.
 * The tone tests read the file back through samples(), which checks the header on the way, and get
 * the pitch by counting sign changes. The last two tests give the output a path it cannot record
 * to, in a missing directory or at a FIFO.
 */
#include "services/sound/wav_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/sound/player.h"

namespace krx::sound {
namespace {

namespace fs = std::filesystem;

class WavFile : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("krx-sound-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string path() const { return (m_dir / "tunes.wav").string(); }

    std::vector<unsigned char> bytes() const {
        std::ifstream file(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Builds a little-endian number from its highest byte down: the bytes 0x22 0x56 0 0 give
    // 0x5622, which is 22050.
    static std::uint32_t number(const std::vector<unsigned char>& b, std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = value << 8 | b.at(at + static_cast<std::size_t>(i));
        return value;
    }

    // Checks the header against the file and returns the samples.
    std::vector<std::int16_t> samples() const {
        const std::vector<unsigned char> b = bytes();
        EXPECT_GE(b.size(), 44u);
        // EXPECT_GE records a failure and goes on, so a short file has to leave here before the
        // fixed offsets below are read.
        if (b.size() < 44) return {};
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(number(b, 4, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(number(b, 20, 2), 1u);      // PCM
        EXPECT_EQ(number(b, 22, 2), 1u);      // mono
        EXPECT_EQ(number(b, 24, 4), 22050u);  // samples a second
        EXPECT_EQ(number(b, 34, 2), 16u);     // bits a sample
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(number(b, 40, 4), b.size() - 44);
        std::vector<std::int16_t> out;
        for (std::size_t at = 44; at + 1 < b.size(); at += 2)
            out.push_back(static_cast<std::int16_t>(number(b, at, 2)));
        return out;
    }

    fs::path m_dir;
};

// A zero sample neither counts nor replaces the last sign: +, 0, - is one change and +, 0, + is
// none.
int signChanges(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int changes = 0;
    int last = 0;
    for (std::size_t i = from; i < to; ++i) {
        const int sign = (samples[i] > 0) - (samples[i] < 0);
        if (sign != 0 && last != 0 && sign != last) ++changes;
        if (sign != 0) last = sign;
    }
    return changes;
}

TEST_F(WavFile, ToneHasItsFrequencyAndLength) {
    {
        Player player(openOutput("wav:" + path()), {});
        player.play("MLT120L8O3A");
    }
    const std::vector<std::int16_t> s = samples();
    // 250 ms at 22050 samples a second.
    ASSERT_EQ(s.size(), 5513u);
    // A cycle has two sign changes, so 440 Hz over 0.25 s gives about 220. One change lost at an
    // edge still reads as 438, within the 1%.
    const double hz = signChanges(s, 0, s.size()) / 2.0 / 0.25;
    EXPECT_NEAR(hz, 440, 440 * 0.01);
    EXPECT_EQ(s.front(), 0);
    EXPECT_GT(std::abs(s[s.size() / 2]), 4000);
}

TEST_F(WavFile, EachTuneIsCompleteInTheFileAtOnce) {
    Player player(openOutput("wav:" + path()), {});
    // samples() expects a whole header even now, so the file must exist, without samples, before
    // the first tune.
    EXPECT_TRUE(samples().empty());
    player.play("MBMLL8O5C");
    EXPECT_EQ(samples().size(), 5513u);
    player.play("MBP8");
    const std::vector<std::int16_t> s = samples();
    // Half a second is exactly 11025 samples; rounding each 250 ms up on its own would give 2 x
    // 5513 = 11026.
    ASSERT_EQ(s.size(), 11025u);
    EXPECT_NEAR(signChanges(s, 0, 5513) / 2.0 / 0.25, 1046.5, 1046.5 * 0.01);
    EXPECT_EQ(signChanges(s, 5513, s.size()), 0);
    EXPECT_EQ(*std::max_element(s.begin() + 5513, s.end()), 0);
    player.stop();
}

TEST_F(WavFile, UnwritablePathIsSilentlyIgnored) {
    Player player(openOutput("wav:" + (m_dir / "missing" / "tunes.wav").string()), {});
    player.play("MLT255L64C");
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

// A FIFO is not a place for the file: one without a reader must not hold the program in
// open(), one with a reader gets no bytes. The child ends of SIGALRM if anything waits.
TEST_F(WavFile, AFifoIsNeitherWaitedForNorWritten) {
    const std::string fifo = (m_dir / "tunes.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto recordOneNote = [&fifo] {
        ::alarm(5);
        WavOutput output(fifo);
        const Sound note{.hz = 440, .ms = 1};
        output.handOver(std::span(&note, 1));
        // Leaves without running destructors, so the exit code speaks for the constructor and
        // handOver() alone.
        std::_Exit(0);
    };
    EXPECT_EXIT(recordOneNote(), testing::ExitedWithCode(0), "") << "without a reader";

    // O_NONBLOCK lets the reading end open while there is no writer. It stays open through the
    // second run, which therefore finds a reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EXIT(recordOneNote(), testing::ExitedWithCode(0), "") << "with a reader";
    char byte = 0;
    // With nothing written, read() gives 0 or -1; a single byte in the pipe would make it 1.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
}

}  // namespace
}  // namespace krx::sound
