/*
 * Keeps the state that controls share and offers it in two ways: typed getters and setters, and
 * property() and setProperty() by name. A call by name finds the setting in a table, asks the
 * virtual hasSetting() whether this control has it, and switches to the typed call, so the checks
 * there hold for both ways. A missing setting or a value of the wrong type throws
 * std::logic_error, while a number out of range raises a run-time error. Changes of Visible and
 * Enabled are passed to the owning window, changes of the rectangle to resized().
 */
#include "services/forms/control_impl.h"

#include <stdexcept>

#include "services/dos/runtime_error.h"
#include "services/forms/names.h"
#include "services/forms/window_impl.h"

namespace krx::forms {

namespace {

struct SettingName {
    std::string_view name;
    Setting setting;
};

// The order of the rows does not matter to the lookup, but a Setting without a row here cannot be
// reached by name.
constexpr SettingName kSettings[] = {
    {"Text", Setting::Text},         {"Caption", Setting::Caption},
    {"Visible", Setting::Visible},   {"Enabled", Setting::Enabled},
    {"ForeColor", Setting::ForeColor}, {"BackColor", Setting::BackColor},
    {"Top", Setting::Top},           {"Left", Setting::Left},
    {"Height", Setting::Height},     {"Width", Setting::Width},
    {"Drive", Setting::Drive},       {"Path", Setting::Path},
    {"FileName", Setting::FileName}, {"Pattern", Setting::Pattern},
};

// The result points into the constant table and stays good; it is null for an unknown name, which
// callers must test first.
const SettingName* findSetting(std::string_view name) {
    for (const SettingName& s : kSettings) {
        if (sameName(s.name, name)) return &s;
    }
    return nullptr;
}

// Zero is a legal size. Top and Left do not pass through here, so they may be negative.
void checkSize(int size) {
    if (size < 0) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
}

}  // namespace

void checkColour(int colour) {
    if (colour < 0 || colour > 15) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
}

// Nothing is converted: the text "12" for a number setting throws. The setting's name serves only
// the message.
int numberOf(const Value& value, std::string_view setting) {
    if (const int* n = std::get_if<int>(&value)) return *n;
    throw std::logic_error("setting " + std::string(setting) + " takes a number");
}

std::string textOf(const Value& value, std::string_view setting) {
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    throw std::logic_error("setting " + std::string(setting) + " takes a text");
}

// The design's values are copied as they are: no range check runs, the window is not told and
// resized() is not called.
ControlImpl::ControlImpl(WindowImpl& owner, const ControlDesign& design)
    : m_caption(design.text),
      m_border(design.border),
      m_owner(&owner),
      m_name(design.name),
      m_kind(design.kind),
      m_top(design.top),
      m_left(design.left),
      m_height(design.height),
      m_width(design.width),
      m_fg(design.fg),
      m_bg(design.bg),
      m_visible(design.visible),
      m_enabled(design.enabled),
      m_tabStop(design.tabStop),
      m_tabIndex(design.tabIndex) {}

// The virtual answer on which both the typed calls and the calls by name rely. Text, Drive, Path,
// FileName and Pattern fall to the default, so a type that offers one must override this as well
// as the matching getter and setter.
bool ControlImpl::hasSetting(Setting setting) const {
    switch (setting) {
    case Setting::Visible:
    case Setting::Enabled:
        return true;
    case Setting::ForeColor:
    case Setting::BackColor:
    case Setting::Top:
    case Setting::Left:
    case Setting::Height:
    case Setting::Width:
        return m_kind != ControlKind::Menu;
    case Setting::Caption:
        return m_kind == ControlKind::Button || m_kind == ControlKind::Label ||
               m_kind == ControlKind::Menu;
    default:
        return false;
    }
}

// Does not return, so a function with a result may end in this call.
void ControlImpl::lacks(std::string_view setting) const {
    throw std::logic_error("control " + m_name + " has no setting " + std::string(setting));
}

void ControlImpl::require(Setting setting, std::string_view name) const {
    if (!hasSetting(setting)) lacks(name);
}

// The base text is a caption, so this asks for Caption and not Text. A type that has Text but no
// Caption must override it, since property() sends both names here.
std::string ControlImpl::text() const {
    require(Setting::Caption, "Caption");
    return m_caption;
}

// The view points into m_caption, so a later setText() may leave it dangling.
std::string_view ControlImpl::textView() const {
    require(Setting::Caption, "Caption");
    return m_caption;
}

void ControlImpl::setText(std::string_view text) {
    require(Setting::Caption, "Caption");
    m_caption = text;
}

bool ControlImpl::visible() const { return m_visible; }

void ControlImpl::setVisible(bool visible) {
    // Setting the same value again neither closes a drop-down nor tells the window.
    if (m_visible == visible) return;
    m_visible = visible;
    // The flag is stored and the drop-down closed before the window hears of it, so the window
    // finds the control in its final state.
    if (!visible) closePopup();
    m_owner->controlStateChanged(*this);
}

void ControlImpl::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!enabled) closePopup();
    m_owner->controlStateChanged(*this);
}

int ControlImpl::foreColor() const {
    require(Setting::ForeColor, "ForeColor");
    return m_fg;
}

void ControlImpl::setForeColor(int colour) {
    require(Setting::ForeColor, "ForeColor");
    // The check comes before the store, so a refused colour leaves the old one in place.
    checkColour(colour);
    m_fg = colour;
}

int ControlImpl::backColor() const {
    require(Setting::BackColor, "BackColor");
    return m_bg;
}

void ControlImpl::setBackColor(int colour) {
    require(Setting::BackColor, "BackColor");
    checkColour(colour);
    m_bg = colour;
}

int ControlImpl::top() const {
    require(Setting::Top, "Top");
    return m_top;
}
int ControlImpl::left() const {
    require(Setting::Left, "Left");
    return m_left;
}
int ControlImpl::height() const {
    require(Setting::Height, "Height");
    return m_height;
}
int ControlImpl::width() const {
    require(Setting::Width, "Width");
    return m_width;
}

// The four rectangle setters store first and call resized() last, so the hook reads the new
// values. It runs for a mere move and for an unchanged value too.
void ControlImpl::setTop(int top) {
    require(Setting::Top, "Top");
    m_top = top;
    resized();
}
void ControlImpl::setLeft(int left) {
    require(Setting::Left, "Left");
    m_left = left;
    resized();
}
void ControlImpl::setHeight(int height) {
    require(Setting::Height, "Height");
    // A negative height raises here, before the member changes or the hook runs.
    checkSize(height);
    m_height = height;
    resized();
}
void ControlImpl::setWidth(int width) {
    require(Setting::Width, "Width");
    checkSize(width);
    m_width = width;
    resized();
}

// These eight only throw; a type that has the setting overrides its pair.
std::string ControlImpl::drive() const { lacks("Drive"); }
void ControlImpl::setDrive(std::string_view) { lacks("Drive"); }
std::string ControlImpl::path() const { lacks("Path"); }
void ControlImpl::setPath(std::string_view) { lacks("Path"); }
std::string ControlImpl::fileName() const { lacks("FileName"); }
void ControlImpl::setFileName(std::string_view) { lacks("FileName"); }
std::string ControlImpl::pattern() const { lacks("Pattern"); }
void ControlImpl::setPattern(std::string_view) { lacks("Pattern"); }

bool ControlImpl::canFocus() const {
    // A label or a menu entry is refused by kind, whatever its tab stop flag says.
    if (m_kind == ControlKind::Label || m_kind == ControlKind::Menu) return false;
    return m_tabStop && m_visible && m_enabled;
}

// Only a menu entry is turned away here. canFocus() is not asked, so the window receives the
// request for a hidden or disabled control too.
void ControlImpl::setFocus() {
    if (m_kind == ControlKind::Menu) lacks("focus");
    m_owner->focusControl(this);
}

// Defaults for a control without input or a drop-down: key and paste report that they took
// nothing, the others do nothing.
bool ControlImpl::key(const term::KeyEvent&) { return false; }
bool ControlImpl::paste(std::string_view) { return false; }
void ControlImpl::mouse(const term::MouseEvent&, int, int) {}
void ControlImpl::drawPopup(const Painter&) const {}
void ControlImpl::popupMouse(const term::MouseEvent&, int, int) {}

Value ControlImpl::property(std::string_view name) const {
    const SettingName* s = findSetting(name);
    // The null test must come first, as the second test reads through the pointer.
    if (s == nullptr || !hasSetting(s->setting)) lacks(name);
    switch (s->setting) {
    case Setting::Text:
    case Setting::Caption: return text();
    // Flags read as -1 for true and 0 for false, the BASIC convention. Writing accepts any number
    // but 0 as true, so a flag set with 1 reads back as -1.
    case Setting::Visible: return visible() ? -1 : 0;
    case Setting::Enabled: return enabled() ? -1 : 0;
    case Setting::ForeColor: return foreColor();
    case Setting::BackColor: return backColor();
    case Setting::Top: return top();
    case Setting::Left: return left();
    case Setting::Height: return height();
    case Setting::Width: return width();
    case Setting::Drive: return drive();
    case Setting::Path: return path();
    case Setting::FileName: return fileName();
    case Setting::Pattern: return pattern();
    }
    // Each Setting returns above; this call closes the path that would otherwise end without a
    // value.
    lacks(name);
}

void ControlImpl::setProperty(std::string_view name, const Value& value) {
    const SettingName* s = findSetting(name);
    if (s == nullptr || !hasSetting(s->setting)) lacks(name);
    switch (s->setting) {
    case Setting::Text:
    // The text is checked for its type first, then setText() applies its own test for the setting.
    case Setting::Caption: return setText(textOf(value, name));
    case Setting::Visible: return setVisible(numberOf(value, name) != 0);
    case Setting::Enabled: return setEnabled(numberOf(value, name) != 0);
    case Setting::ForeColor: return setForeColor(numberOf(value, name));
    case Setting::BackColor: return setBackColor(numberOf(value, name));
    case Setting::Top: return setTop(numberOf(value, name));
    case Setting::Left: return setLeft(numberOf(value, name));
    case Setting::Height: return setHeight(numberOf(value, name));
    case Setting::Width: return setWidth(numberOf(value, name));
    case Setting::Drive: return setDrive(textOf(value, name));
    case Setting::Path: return setPath(textOf(value, name));
    case Setting::FileName: return setFileName(textOf(value, name));
    case Setting::Pattern: return setPattern(textOf(value, name));
    }
}

}  // namespace krx::forms
