#pragma once

#include <string>
#include <vector>

#include "services/forms/control_impl.h"
#include "services/forms/list_view.h"

namespace krx::forms {

// The directory list: the root, each level down to the open directory, then the open
// directory's subdirectories, each indented by its depth. Arrows move the highlight;
// Enter or a double-click opens the highlighted entry, which sets the path. A new
// path, from the user or the program, fires Change.
class DirList final : public ControlImpl {
public:
    DirList(WindowImpl& owner, const ControlDesign& design);

    std::string path() const override { return m_path; }
    void setPath(std::string_view path) override;
    void refresh() override;

    void draw(const Painter& painter, bool focused) const override;
    bool key(const term::KeyEvent& key) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;

protected:
    bool hasSetting(Setting setting) const override;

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
