// Long random sessions of the whole program, where after every event the frame must be
// what a screen drawn anew shows: the drawing cache leaves the parts whose inputs did
// not change, and these sessions change all of them (the caption with each file, the
// colours, the options, the menus and their highlight, dialogs, message boxes, help
// boxes and the terminal's size).

#include <exception>
#include <random>
#include <string>

#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

using term::Key;

struct Session {
    const char* name;
    bool unixHost;  // the whole terminal, three files one after another
    std::uint32_t seed;
};

class RandomFrames : public EditorTest, public ::testing::WithParamInterface<Session> {
protected:
    RandomFrames() {
        m_root.writeFile("MAIL/a.txt", "one\nA line long enough to wrap once the box is narrowed by a resize.\n");
        m_root.writeFile("MAIL/b.txt", "two\r\n\r\n");
        m_root.writeFile("MAIL/c.txt", "three\n");
        if (GetParam().unixHost) m_host = unixHostConventions(m_home);
    }

    void resize(int rows, int cols) {
        driver().resize(rows, cols);
        backend().waitIdle();
    }

    // Mostly what reaches the menus, the dialogs and their controls, with typing,
    // movement, the mouse, pastes and resizes in between.
    void sendRandomEvent(std::mt19937& random) {
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        static const Key keys[] = {Key::Enter, Key::Escape, Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right,
                                   Key::PageDown, Key::PageUp, Key::Home, Key::End, Key::Backspace, Key::Delete,
                                   Key::F10, Key::F1, Key::Insert};
        const std::string letters = GetParam().unixHost ? "fhoacgkpstxqny" : "fhoacgkpstny";
        switch (pick(16)) {
        case 0:
        case 1:
        case 2: driver().alt("fho"[pick(3)]); break;
        case 3:
        case 4:
        case 5: driver().type(std::string(1, letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))])); break;
        case 6:
        case 7:
        case 8:
        case 9: driver().key(keys[pick(std::size(keys))], {pick(5) == 0, pick(8) == 0, false}); break;
        case 10: driver().type(std::string(1, " ab\r"[pick(4)])); break;
        case 11: {
            static const int sizes[][2] = {{25, 80}, {24, 80}, {30, 100}, {20, 60}, {12, 40}};
            const auto& size = sizes[pick(std::size(sizes))];
            resize(size[0], size[1]);
            break;
        }
        case 12: driver().send(term::PasteEvent{"pasted " + std::string(static_cast<std::size_t>(pick(30)), 'p') + "\n"}); break;
        default: {
            const term::ScreenBuffer screen = driver().screen();
            driver().click(pick(screen.rows()), pick(screen.cols()));
            break;
        }
        }
    }
};

std::string failure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "not a std::exception";
    }
}

// The first row where two screens differ, or their cursors.
std::string difference(const term::ScreenBuffer& a, const term::ScreenBuffer& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) return "the sizes differ";
    for (int r = 0; r < a.rows(); ++r) {
        for (int c = 0; c < a.cols(); ++c) {
            if (a.at(r, c) == b.at(r, c)) continue;
            return "row " + std::to_string(r) + ", column " + std::to_string(c) + ":\n" + a.rowUtf8(r) + "\n" +
                   b.rowUtf8(r) + "\ncolours " + std::to_string(a.at(r, c).fg) + "/" + std::to_string(a.at(r, c).bg) +
                   " against " + std::to_string(b.at(r, c).fg) + "/" + std::to_string(b.at(r, c).bg);
        }
    }
    return "the cursor: " + std::to_string(a.cursorRow()) + "," + std::to_string(a.cursorCol()) +
           (a.cursorVisible() ? " shown" : " hidden") + " against " + std::to_string(b.cursorRow()) + "," +
           std::to_string(b.cursorCol()) + (b.cursorVisible() ? " shown" : " hidden");
}

TEST_P(RandomFrames, EveryFrameEqualsAFullRedraw) {
    if (GetParam().unixHost) {
        startWithArguments({"a.txt", "b.txt", "c.txt"});
    } else {
        start("a.txt");
    }
    std::mt19937 random(GetParam().seed);
    for (int i = 0; i < 1500; ++i) {
        sendRandomEvent(random);
        // Exit and Quit may end the run; nothing else may.
        if (driver().finished()) {
            ASSERT_TRUE(driver().exitStatus().has_value()) << "after event " << i << ": " << failure(driver().error());
            break;
        }
        // The whole terminal's layout fills a view that reaches past the text's end on a
        // resize, so only the DOS screen can be drawn anew without changing; in both, the
        // builds that test check every part left as drawn (DrawnRows) by drawing it again.
        if (GetParam().unixHost) continue;
        const term::ScreenBuffer frame = driver().screen();
        // A resize to the terminal's own size starts a screen of new stamps, which no
        // cache has seen.
        const term::TerminalSize size = backend().size();
        resize(size.rows, size.cols);
        const term::ScreenBuffer redrawn = driver().screen();
        ASSERT_TRUE(frame == redrawn) << "after event " << i << "\n" << difference(frame, redrawn);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RandomFrames,
                         ::testing::Values(Session{"Dos1", false, 1}, Session{"Dos2", false, 2},
                                           Session{"Dos3", false, 3}, Session{"Unix1", true, 1},
                                           Session{"Unix2", true, 2}, Session{"Unix3", true, 3}),
                         [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace krx::app
