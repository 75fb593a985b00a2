// The drawing cache: which rows of a part are drawn again, and the check that a row left
// as it stands would have been drawn the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/forms/drawn_rows.h"

namespace krx::test {
namespace {

using forms::DrawnRows;
using forms::Painter;

// A part three rows high that shows its word on each row, and notes which rows it drew
// on the painter's screen (the builds that test also draw into a copy, to check).
struct Part {
    DrawnRows<std::string> drawn;
    std::vector<int> rowsDrawn;

    void draw(const Painter& painter, const std::string& word) {
        rowsDrawn.clear();
        drawn.draw(painter, 3, word, [&](const Painter& p, int r, const std::string*) {
            if (&p.screen() == &painter.screen()) rowsDrawn.push_back(r);
            p.text(r, 0, word, 7, 1);
        });
    }
};

TEST(DrawnRowsTest, RowsThatStillShowTheSameInputsAreNotDrawnAgain) {
    term::ScreenBuffer screen(5, 10);
    const Painter painter = Painter(screen).area(1, 2, 3, 6);
    Part part;
    part.draw(painter, "word");
    EXPECT_EQ(part.rowsDrawn, (std::vector<int>{0, 1, 2}));
    part.draw(painter, "word");
    EXPECT_TRUE(part.rowsDrawn.empty());
    // Something else writes over the middle row (a window above, the part beside it).
    screen.putText(2, 3, "xy", 1, 2);
    part.draw(painter, "word");
    EXPECT_EQ(part.rowsDrawn, (std::vector<int>{1}));
    EXPECT_EQ(screen.rowText(2).substr(2, 4), "word");
    // Rows outside the part are no concern of it.
    screen.putText(0, 0, "xy", 1, 2);
    part.draw(painter, "word");
    EXPECT_TRUE(part.rowsDrawn.empty());
}

TEST(DrawnRowsTest, ChangedInputsOrAnotherPainterDrawEveryRow) {
    term::ScreenBuffer screen(5, 10);
    const Painter painter = Painter(screen).area(1, 2, 3, 6);
    Part part;
    part.draw(painter, "word");
    part.draw(painter, "wore");
    EXPECT_EQ(part.rowsDrawn, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(screen.rowText(3).substr(2, 4), "wore");
    part.draw(Painter(screen).area(2, 2, 3, 6), "wore");
    EXPECT_EQ(part.rowsDrawn, (std::vector<int>{0, 1, 2}));
    // A screen of new stamps (a resize) shows nothing drawn before.
    screen = term::ScreenBuffer(5, 10);
    part.draw(Painter(screen).area(2, 2, 3, 6), "wore");
    EXPECT_EQ(part.rowsDrawn, (std::vector<int>{0, 1, 2}));
}

TEST(DrawnRowsTest, APartPartlyOffTheScreenIsKeptByItsRowsOnIt) {
    term::ScreenBuffer screen(5, 10);
    const Painter painter = Painter(screen).area(3, 0, 3, 10);  // its last row is off the screen
    Part part;
    part.draw(painter, "word");
    part.draw(painter, "word");
    EXPECT_TRUE(part.rowsDrawn.empty());
    screen.putText(3, 0, "xy", 1, 2);
    part.draw(painter, "word");
    EXPECT_EQ(part.rowsDrawn.front(), 0);
    EXPECT_EQ(std::count(part.rowsDrawn.begin(), part.rowsDrawn.end(), 1), 0);
    EXPECT_EQ(screen.rowText(3).substr(0, 4), "word");
}

TEST(DrawnRowsTest, AnInputLeftOutOfTheKeyIsCaughtWhereItsRowsAreLeft) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is made in the builds that test (KRX_CHECKS)";
#endif
    term::ScreenBuffer screen(5, 10);
    const Painter painter(screen);
    DrawnRows<int> drawn;
    std::string shown = "one";
    const auto draw = [&] { drawn.draw(painter, 2, 0, [&](const Painter& p, int r, const int*) { p.text(r, 0, shown, 7, 1); }); };
    draw();
    EXPECT_NO_THROW(draw());
    shown = "two";  // what the rows show changed, but not the key they are kept by
    EXPECT_THROW(draw(), std::logic_error);
    // The check drew into a copy: the screen still shows what was drawn.
    EXPECT_EQ(screen.rowText(0).substr(0, 3), "one");
}

}  // namespace
}  // namespace krx::test
