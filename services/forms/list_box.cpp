/*
 * Holds entries given by the program and a list view that keeps the chosen index and scrolls.
 * Input passes through the view, and fireChoice() turns its answer into events; an index set by
 * the program goes straight to the view and fires none here.
 */
#include "services/forms/list_box.h"

#include "services/dos/runtime_error.h"

namespace krx::forms {

ListBox::ListBox(WindowImpl& owner, const ControlDesign& design) : PlacedControl(owner, design) {
    settings().number("ListIndex", [this] { return listIndex(); }, [this](int index) { setListIndex(index); });
}

void ListBox::setEntries(std::vector<std::string> entries) {
    // The view is reset with the entries, as an old index could lie past the end of a shorter
    // list.
    m_entries = std::move(entries);
    m_view.reset();
}

void ListBox::setListIndex(int index) {
    // With three entries -1 to 2 pass and 3 is refused; an empty list takes only -1.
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

bool ListBox::key(const term::KeyEvent& key) { return fireChoice(m_view.chooseByKey(key, count(), rows())); }

void ListBox::mouse(const term::MouseEvent& event, int row, int col) {
    fireChoice(m_view.chooseByMouse(event, row, col, geometry().height, geometry().width, count()));
}

bool ListBox::fireChoice(const ListView::Choice& choice) {
    if (choice.chose) fire(Event::Click);
    if (choice.opened) fire(Event::DblClick);
    return choice.taken;
}

}  // namespace krx::forms
