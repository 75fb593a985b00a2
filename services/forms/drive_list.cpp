/*
 * Shows one drive on a single row and, when opened, a framed list of all drives below it. The
 * drives are asked of the file services each time they are needed, so positions are looked up
 * afresh and only the chosen letter, the highlight and the open state are kept. Keys, mouse and
 * the Drive setting all change the drive through choose(), which closes the list and fires Change
 * when the letter differs.
 */
#include "services/forms/drive_list.h"

#include <algorithm>

#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"
#include "services/forms/desktop.h"
#include "services/forms/look.h"
#include "services/forms/window_impl.h"

namespace krx::forms {

namespace {
std::string driveText(char drive) { return std::string{drive, ':'}; }
}  // namespace

DriveList::DriveList(WindowImpl& owner, const ControlDesign& design)
    : PlacedControl(owner, design), m_drive(owner.desktop().files().currentDrive()) {
    settings().text("Drive", [this] { return drive(); }, [this](std::string_view text) { setDrive(text); });
}

std::vector<char> DriveList::drives() const { return owner().desktop().files().drives(); }

int DriveList::indexOf(char drive) const {
    std::vector<char> all = drives();
    auto at = std::find(all.begin(), all.end(), drive);
    return at == all.end() ? -1 : static_cast<int>(at - all.begin());
}

std::string DriveList::drive() const { return driveText(m_drive); }

std::string DriveList::directory() const { return owner().desktop().files().directoryOfDrive(m_drive); }

// Only the first character counts, so "d:\x" selects D. It is raised to upper case because indexOf
// compares exactly, and a letter not in the list raises the error before anything has changed.
void DriveList::setDrive(std::string_view drive) {
    char letter = drive.empty() ? 0 : drive.front();
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (indexOf(letter) < 0) dos::raise(dos::ErrorNumber::DeviceUnavailable);
    choose(letter);
}

void DriveList::choose(char drive) {
    // Closed before the comparison, so choosing the current drive again still shuts the list.
    m_open = false;
    if (drive == m_drive) return;
    m_drive = drive;
    fire(Event::Change);
}

void DriveList::draw(const Painter& painter, bool focused) const {
    int fg = focused ? backColor() : foreColor();
    int bg = focused ? foreColor() : backColor();
    painter.fill(0, 0, 1, geometry().width, ' ', foreColor(), backColor());
    // The last column is left out for the arrow, whose colours stay the same with or without
    // focus: at width 10, cells 0 to 8 take the focus colours and cell 9 the arrow.
    painter.fill(0, 0, 1, std::max(0, geometry().width - 1), ' ', fg, bg);
    painter.text(0, 0, drive(), fg, bg);
    painter.put(0, geometry().width - 1, kDropArrow, backColor(), foreColor());
}

// In the control's own coordinates, starting on the row below it. The two extra rows are the
// frame: three drives give a height of 5.
Rect DriveList::popupRect() const {
    return Rect{1, 0, static_cast<int>(drives().size()) + 2, std::max(6, geometry().width)};
}

void DriveList::drawPopup(const Painter& painter) const {
    Rect r = popupRect();
    // From here on positions count from the box's corner, so drive i stands on row 1 + i, inside
    // the frame.
    Painter box = painter.area(r.top, r.left, r.height, r.width);
    box.fill(0, 0, r.height, r.width, ' ', foreColor(), backColor());
    box.frame(0, 0, r.height, r.width, FrameStyle::Single, foreColor(), backColor());
    std::vector<char> all = drives();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        bool lit = i == m_highlight;
        int fg = lit ? backColor() : foreColor();
        int bg = lit ? foreColor() : backColor();
        box.fill(1 + i, 1, 1, r.width - 2, ' ', fg, bg);
        box.text(1 + i, 1, driveText(all[static_cast<std::size_t>(i)]), fg, bg);
    }
}

// While the list is open, moving only shifts the highlight, and the drive changes on Enter.
bool DriveList::key(const term::KeyEvent& key) {
    std::vector<char> all = drives();
    int count = static_cast<int>(all.size());
    bool plain = !key.mods.alt && !key.mods.ctrl && !key.mods.shift;
    if (m_open) {
        switch (key.key) {
        case term::Key::Up: m_highlight = std::max(0, m_highlight - 1); return true;
        case term::Key::Down: m_highlight = std::min(count - 1, m_highlight + 1); return true;
        case term::Key::Home: m_highlight = 0; return true;
        case term::Key::End: m_highlight = count - 1; return true;
        case term::Key::Enter: choose(all[static_cast<std::size_t>(m_highlight)]); return true;
        case term::Key::Escape: m_open = false; return true;
        // Returning false lets the desktop go on with the key, so Tab closes the list and still
        // moves the focus.
        default: m_open = false; return false;
        }
    }
    bool drop = (key.key == term::Key::Down && key.mods.alt) || (key.key == term::Key::F4 && plain) ||
                (key.key == term::Key::Enter && plain) || (key.key == term::Key::Char && key.ch == ' ' && plain);
    if (drop) {
        m_open = true;
        // A drive no longer in the list gives -1, so the first entry is highlighted instead.
        m_highlight = std::max(0, indexOf(m_drive));
        return true;
    }
    if (plain && (key.key == term::Key::Up || key.key == term::Key::Down)) {
        // Steps in list order, not by letter: with A, C, D and C chosen, Down picks D at once. At
        // either end the key is taken but nothing changes.
        int at = indexOf(m_drive) + (key.key == term::Key::Up ? -1 : 1);
        if (at >= 0 && at < count) choose(all[static_cast<std::size_t>(at)]);
        return true;
    }
    return false;
}

void DriveList::mouse(const term::MouseEvent& event, int row, int) {
    if (row != 0 || (event.action != term::MouseAction::Press && event.action != term::MouseAction::DoubleClick)) {
        return;
    }
    m_open = !m_open;
    m_highlight = std::max(0, indexOf(m_drive));
}

void DriveList::popupMouse(const term::MouseEvent& event, int row, int col) {
    Rect r = popupRect();
    // The box starts at row 1 and its frame takes one more, so row 2 is entry 0. Hits on the frame
    // are ignored and leave the list open.
    int index = row - r.top - 1;
    std::vector<char> all = drives();
    if (index < 0 || index >= static_cast<int>(all.size()) || col <= r.left || col >= r.right() - 1) return;
    m_highlight = index;
    if (event.action == term::MouseAction::Press || event.action == term::MouseAction::DoubleClick) {
        choose(all[static_cast<std::size_t>(index)]);
    }
}

}  // namespace krx::forms
