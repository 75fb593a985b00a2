#pragma once

#include <vector>

#include "services/forms/placed_control.h"

namespace krx::forms {

// One row showing the drive ("C:"); it drops down the mapped drives. Up and Down
// step the drive at once; Enter, Space, F4 or Alt+Down drop the list, where Enter or
// a click chooses and Esc closes. A new drive fires Change. Its setting: Drive.
class DriveList final : public PlacedControl {
public:
    DriveList(WindowImpl& owner, const ControlDesign& design);

    // "C:"; another letter than a mapped drive's is run-time error 68.
    std::string drive() const;
    void setDrive(std::string_view drive);
    // The directory that choosing the drive opens, for the directory list.
    std::string directory() const;

    void draw(const Painter& painter, bool focused) const override;
    bool key(const term::KeyEvent& key) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;

    bool popupOpen() const override { return m_open; }
    Rect popupRect() const override;
    void drawPopup(const Painter& painter) const override;
    void popupMouse(const term::MouseEvent& event, int row, int col) override;
    void closePopup() override { m_open = false; }

private:
    std::vector<char> drives() const;
    int indexOf(char drive) const;
    void choose(char drive);

    char m_drive;
    bool m_open = false;
    int m_highlight = 0;
};

}  // namespace krx::forms
