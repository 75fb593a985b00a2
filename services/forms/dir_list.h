#pragma once

#include <string>
#include <vector>

#include "services/forms/placed_control.h"
#include "services/forms/list_view.h"

namespace krx::forms {

// The directory list: the root, each level down to the open directory, then the open
// directory's subdirectories, each indented by its depth. Arrows move the highlight;
// Enter or a double-click opens the highlighted entry, which sets the path. A new
// path, from the user or the program, fires Change. Its setting: Path.
class DirList final : public PlacedControl {
public:
    DirList(WindowImpl& owner, const ControlDesign& design);

    // Its path as the file services hold it: "C:\MAIL", "C:\" at a root; "/home/ann",
    // "/" at the root, under the host's rule.
    std::string path() const { return m_path; }
    // The separator between the folders of its path.
    char separator() const;
    void setPath(std::string_view path);
    void refresh() override;

    void draw(const Painter& painter, bool focused) const override;
    bool key(const term::KeyEvent& key) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;

private:
    struct Entry {
        std::string shown;
        std::string path;
    };

    void load();
    int rows() const;

    std::string m_path;
    std::vector<Entry> m_entries;
    ListView m_view;
};

}  // namespace krx::forms
