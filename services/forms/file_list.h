#pragma once

#include <string>
#include <vector>

#include "services/forms/placed_control.h"
#include "services/forms/list_view.h"

namespace krx::forms {

// The files of its path that match its pattern (hidden files and directories are not
// listed). Arrows or a press select a file (Click); Enter or a double-click on a
// selected file fires DblClick. The selected name is "" while none is selected.
// Its settings: Path, FileName and Pattern.
class FileList final : public PlacedControl {
public:
    FileList(WindowImpl& owner, const ControlDesign& design);

    // The directory listed, in DOS form.
    std::string path() const { return m_path; }
    void setPath(std::string_view path);
    std::string fileName() const;
    void setFileName(std::string_view name);
    // "*.*" lists every file.
    std::string pattern() const { return m_pattern; }
    void setPattern(std::string_view pattern);
    void refresh() override;

    void draw(const Painter& painter, bool focused) const override;
    bool key(const term::KeyEvent& key) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;

private:
    void load();
    // Fires what the choice says; whether the list took the event.
    bool fireChoice(const ListView::Choice& choice);
    int rows() const;
    int count() const { return static_cast<int>(m_files.size()); }

    std::string m_path;
    std::string m_pattern;
    std::vector<std::string> m_files;
    ListView m_view;
};

}  // namespace krx::forms
