#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/signal_end.h"
#include "services/forms/text_box.h"
#include "tests/app/editor_fixture.h"
#include "tests/eventually.h"

// The program while it waits on a tune: the screen shows every change made before the
// wait, the signals that end the program come through, and one that comes rescues the
// text there and then.
namespace krx::app {
namespace {

using namespace std::chrono_literals;
using term::Key;

// Hands each sound to a callback on the player's thread, which takes no time of its own.
class CallbackOutput final : public sound::Output {
public:
    using OnSound = std::function<void(int tunesHandedOver)>;
    explicit CallbackOutput(OnSound onSound) : m_onSound(std::move(onSound)) {}

    void handOver(std::span<const sound::Sound>) override { ++m_tunes; }
    void play(const sound::Sound&, sound::Pacer&) override { m_onSound(m_tunes.load()); }

private:
    OnSound m_onSound;
    std::atomic<int> m_tunes{0};
};

struct LeavingCase {
    const char* name;
    void (*leave)(forms::TestDriver& driver);
    bool editorShownDuringTheCue;
};

class LeaveCueScreen : public EditorTest, public ::testing::WithParamInterface<LeavingCase> {};

// Exit hides the window before the leave cue, Close after it; either way the screen
// during the cue is the one the program has drawn so far.
TEST_P(LeaveCueScreen, TheScreenDuringTheLeaveCueShowsWhatTheProgramDrewBeforeIt) {
    soundOn();
    m_root.writeFile("MAIL/msg.txt", "hello");
    std::mutex mutex;
    std::vector<std::string> screens;
    useOutput(std::make_unique<CallbackOutput>([&](int tunes) {
        // The leave cue, the second tune, once the program waits for it.
        if (tunes < 2 || !test::eventually([this] { return signalsLetThrough(); }, 5s, 1ms)) return;
        std::lock_guard lock(mutex);
        screens.push_back(backend().screen().rowText(1) + backend().screen().rowText(3));
    }));
    start("msg.txt");
    ASSERT_TRUE(driver().screenContains("hello"));
    GetParam().leave(driver());

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(traced(std::string(kLeaveTune)), 1);
    std::lock_guard lock(mutex);
    ASSERT_FALSE(screens.empty());
    for (const std::string& screen : screens) {
        EXPECT_EQ(screen.find("File") != std::string::npos, GetParam().editorShownDuringTheCue) << screen;
        EXPECT_EQ(screen.find("hello") != std::string::npos, GetParam().editorShownDuringTheCue) << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveCueScreen,
    ::testing::Values(LeavingCase{"Exit",
                                  [](forms::TestDriver& driver) {
                                      driver.alt('f');
                                      driver.type("x");
                                  },
                                  false},
                      LeavingCase{"Close", [](forms::TestDriver& driver) { driver.key(Key::F4, {.ctrl = true}); },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

class HeldInTheLeaveCue : public EditorTest {
protected:
    // The program on msg.txt, the keys typed and then Ctrl+F4, run on a thread of its own
    // until it waits on the leave cue; there `whileHeld` runs on this thread (the
    // program's stands still), then the program goes on to its end. Its exit status.
    int run(std::string_view typed, const std::function<void(Program&)>& whileHeld) {
        soundOn();
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        bool released = false;
        useOutput(std::make_unique<CallbackOutput>([&](int tunes) {
            if (tunes < 2 || !test::eventually([this] { return signalsLetThrough(); }, 5s, 1ms)) return;
            std::unique_lock lock(mutex);
            if (held) return;
            held = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }));
        Program& program = build(m_mail, "msg.txt");
        for (char c : typed) backend().push(term::KeyEvent{Key::Char, static_cast<std::uint8_t>(c), {}});
        backend().push(term::KeyEvent{Key::F4, 0, {.ctrl = true}});
        backend().push(term::EndOfInput{});
        int status = -1;
        std::thread running([&] { status = program.run(); });
        bool reached = false;
        {
            std::unique_lock lock(mutex);
            reached = changed.wait_for(lock, 10s, [&] { return held; });
        }
        if (reached) whileHeld(program);
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        running.join();
        EXPECT_TRUE(reached) << "the program never waited on the leave cue";
        return status;
    }

    // A signal's two steps, as its handler takes them; the report it writes.
    std::string signal() {
        ::testing::internal::CaptureStderr();
        SignalEnd::rescue();
        SignalEnd::report(SIGTERM);
        return ::testing::internal::GetCapturedStderr();
    }
};

// A signal while the leave cue waits for the tunes before it: the edited text is
// rescued beside the file, the report names it, and the trace gets the signal's exit.
TEST_F(HeldInTheLeaveCue, ASignalDuringATuneRescuesTheTextAndReportsIt) {
    m_root.writeFile("MAIL/msg.txt", "old");
    std::string report;
    EXPECT_EQ(run("new ", [&](Program&) { report = signal(); }), 0);

    EXPECT_EQ(m_root.readFile("MAIL/msg.txt.save"), "new old");
    EXPECT_EQ(report, "krx: ended by signal 15 (text rescued in " + (m_mail / "msg.txt.save").native() + ")\n");
    EXPECT_EQ(trace(), (std::vector<std::string>{std::string(kStartTune), std::string(kLeaveTune), "exit 143",
                                                 "shell cls", "exit 0"}));
}

// The rescue reads the pieces it took when the program began to wait. Whatever reads the
// text meanwhile (a copy, a setting) moves no byte of them, so a signal that comes after
// such a read still rescues the text as it stands, never a byte the read moved or freed.
// The text is long and the gap at its start, so that closing the gap would move the bytes
// after it over one another.
TEST_F(HeldInTheLeaveCue, ReadsWhileTheProgramWaitsLeaveTheRescuedTextRight) {
    std::string file;
    for (int i = 0; i < 20000; ++i) file += static_cast<char>('a' + i % 26);
    m_root.writeFile("MAIL/msg.txt", file);
    EXPECT_EQ(run("new ",
                  [&](Program& program) {
                      forms::Window& editor = program.toolkit().window("Editform");
                      const auto& box = editor.control<forms::TextBox>("Text1");
                      EXPECT_EQ(std::get<std::string>(editor.control("Text1").property("Text")), "new " + file);
                      EXPECT_EQ(box.text(), "new " + file);
                      EXPECT_EQ(box.pieces().joined(), "new " + file);
                      signal();
                  }),
              0);
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt.save"), "new " + file);
}

}  // namespace
}  // namespace krx::app
