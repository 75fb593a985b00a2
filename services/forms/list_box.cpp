#include "services/forms/list_box.h"

#include "services/dos/runtime_error.h"

namespace krx::forms {

ListBox::ListBox(WindowImpl& owner, const ControlDesign& design) : PlacedControl(owner, design) {
    settings().number("ListIndex", [this] { return listIndex(); }, [this](int index) { setListIndex(index); });
}

void ListBox::setEntries(std::vector<std::string> entries) {
    m_entries = std::move(entries);
    m_view.reset();
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= count()) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
    m_view.select(index, count(), rows());
}

std::string ListBox::chosen() const {
    const int at = m_view.highlight();
    return at < 0 ? std::string() : m_entries[static_cast<std::size_t>(at)];
}

int ListBox::rows() const { return ListView::inner(geometry().height, geometry().width).height; }

void ListBox::draw(const Painter& painter, bool focused) const {
    m_view.draw(painter, geometry().height, geometry().width, m_entries, foreColor(), backColor(), focused);
}

bool ListBox::key(const term::KeyEvent& key) {
    if (key.key == term::Key::Enter && !key.mods.alt && !key.mods.ctrl) {
        if (m_view.highlight() >= 0) fire(Event::DblClick);
        return true;
    }
    const int before = m_view.highlight();
    if (!m_view.key(key, count(), rows())) return false;
    if (m_view.highlight() != before) fire(Event::Click);
    return true;
}

void ListBox::mouse(const term::MouseEvent& event, int row, int col) {
    if (event.action == term::MouseAction::WheelUp || event.action == term::MouseAction::WheelDown) {
        return m_view.wheel(event.action == term::MouseAction::WheelUp, count(), rows());
    }
    if (event.action != term::MouseAction::Press && event.action != term::MouseAction::DoubleClick) return;
    const int index = m_view.entryAt(row, col, geometry().height, geometry().width, count());
    if (index < 0) return;
    const bool differs = index != m_view.highlight();
    m_view.select(index, count(), rows());
    if (differs) fire(Event::Click);
    if (event.action == term::MouseAction::DoubleClick) fire(Event::DblClick);
}

}  // namespace krx::forms
