#pragma once

#include <string>
#include <vector>

#include "services/forms/list_view.h"
#include "services/forms/placed_control.h"

namespace krx::forms {

// A list of entries the program sets. Arrows or a press choose an entry (Click); Enter
// or a double-click on the chosen entry fires DblClick. Its setting: ListIndex (the
// chosen entry, -1 for none).
class ListBox final : public PlacedControl {
public:
    ListBox(WindowImpl& owner, const ControlDesign& design);

    const std::vector<std::string>& entries() const { return m_entries; }
    // New entries, none chosen.
    void setEntries(std::vector<std::string> entries);
    int listIndex() const { return m_view.highlight(); }
    // Chooses an entry (-1: none); one past the entries is run-time error 380.
    void setListIndex(int index);
    std::string chosen() const;

    void draw(const Painter& painter, bool focused) const override;
    bool key(const term::KeyEvent& key) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;

private:
    int rows() const;
    // Fires what the choice says; whether the list took the event.
    bool fireChoice(const ListView::Choice& choice);
    int count() const { return static_cast<int>(m_entries.size()); }

    std::vector<std::string> m_entries;
    ListView m_view;
};

}  // namespace krx::forms
