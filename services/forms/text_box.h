#pragma once

#include "services/forms/control_impl.h"
#include "services/forms/text_editor.h"

namespace krx::forms {

// A one-line or multi-line text box around the editing core. Framed (border 1) when
// it is at least three cells each way; its inner area is inside the frame.
class TextBox final : public ControlImpl {
public:
    TextBox(WindowImpl& owner, const ControlDesign& design);

    std::string text() const override;
    void setText(std::string_view text) override;
    std::string_view textView() const override;

    // Beside the common settings, SelStart: the cursor's offset in the text. Setting it
    // places the cursor there with no block (the end when past it); a negative offset
    // is run-time error 380.
    Value property(std::string_view setting) const override;
    void setProperty(std::string_view setting, const Value& value) override;

    void draw(const Painter& painter, bool focused) const override;
    bool key(const term::KeyEvent& key) override;
    bool paste(std::string_view bytes) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;

protected:
    bool hasSetting(Setting setting) const override;
    void resized() override;

private:
    Rect inner() const;
    bool changed(TextEditor::Result result);

    TextEditor m_editor;
};

}  // namespace krx::forms
