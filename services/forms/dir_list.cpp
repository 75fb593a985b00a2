/*
 * Keeps a flat list of entries, each with the text to show and the full path it opens, rebuilt
 * from the file services whenever the path is set or the list refreshed. Enter and double-click
 * hand the highlighted entry's path to setPath, the same way in that the program's Path setting
 * uses. Scrolling, highlight and hit-testing are left to the ListView, which is told the entry
 * count and visible rows on each call.
 */
#include "services/forms/dir_list.h"

#include "services/dos/file_system.h"
#include "services/forms/desktop.h"
#include "services/forms/window_impl.h"

namespace krx::forms {

DirList::DirList(WindowImpl& owner, const ControlDesign& design)
    : PlacedControl(owner, design), m_path(owner.desktop().files().currentDirectory()) {
    settings().text("Path", [this] { return m_path; }, [this](std::string_view text) { setPath(text); });
    load();
}

// The path may be a view into an entry that load() clears, so it is used only before that, to
// build the full form. Comparing full forms means another spelling of the open directory rereads
// the list but fires no Change.
void DirList::setPath(std::string_view path) {
    std::string full = owner().desktop().files().fullDirectory(path);
    bool differs = full != m_path;
    m_path = full;
    load();
    // Fired last, so a handler already sees the new path and entries.
    if (differs) fire(Event::Change);
}

void DirList::refresh() {
    // load() moves the highlight to the open directory, so the old position is put back; it is
    // kept by index, not by name.
    int highlight = m_view.highlight();
    load();
    m_view.select(highlight, static_cast<int>(m_entries.size()), rows());
}

char DirList::separator() const { return owner().desktop().files().separator(); }

// m_path is the full form: the root with its separator ("C:\", "/"), else the path
// without a trailing separator ("C:\A\B", "/a/b").
void DirList::load() {
    // Read before the entries are cleared, so a listing that throws leaves the old ones in place.
    std::vector<std::string> subdirectories = owner().desktop().files().subdirectories(m_path);
    m_entries.clear();
    const char slash = separator();
    std::string root = m_path.substr(0, m_path.find(slash) + 1);
    m_entries.push_back({root, root});
    std::string walked = root;
    int depth = 0;
    std::size_t start = root.size();
    while (start < m_path.size()) {
        std::size_t end = m_path.find(slash, start);
        if (end == std::string::npos) end = m_path.size();
        std::string part = m_path.substr(start, end - start);
        // The root already ends in a separator. For "C:\A\B" the walk gives "C:\", "C:\A",
        // "C:\A\B", the last shown with two spaces before B.
        if (walked.size() > root.size()) walked += slash;
        walked += part;
        ++depth;
        m_entries.push_back({std::string(static_cast<std::size_t>(depth), ' ') + part, walked});
        start = end + 1;
    }
    // The open directory is the last entry pushed so far: index 2 for "C:\A\B", 0 at a root.
    int openIndex = static_cast<int>(m_entries.size()) - 1;
    std::string indent(static_cast<std::size_t>(depth + 1), ' ');
    std::string prefix = m_path.size() > root.size() ? m_path + slash : m_path;
    for (const std::string& name : subdirectories) m_entries.push_back({indent + name, prefix + name});
    m_view.reset();
    m_view.select(openIndex, static_cast<int>(m_entries.size()), rows());
}

int DirList::rows() const { return ListView::inner(geometry().height, geometry().width).height; }

void DirList::draw(const Painter& painter, bool focused) const {
    std::vector<std::string> shown;
    for (const Entry& e : m_entries) shown.push_back(e.shown);
    m_view.draw(painter, geometry().height, geometry().width, shown, foreColor(), backColor(), focused);
}

bool DirList::key(const term::KeyEvent& key) {
    if (key.key == term::Key::Enter && !key.mods.alt && !key.mods.ctrl) {
        // With nothing highlighted, Enter is still taken and does nothing.
        if (m_view.highlight() >= 0) setPath(m_entries[static_cast<std::size_t>(m_view.highlight())].path);
        return true;
    }
    return m_view.key(key, static_cast<int>(m_entries.size()), rows());
}

void DirList::mouse(const term::MouseEvent& event, int row, int col) {
    int count = static_cast<int>(m_entries.size());
    if (event.action == term::MouseAction::WheelUp || event.action == term::MouseAction::WheelDown) {
        return m_view.wheel(event.action == term::MouseAction::WheelUp, count, rows());
    }
    if (event.action != term::MouseAction::Press && event.action != term::MouseAction::DoubleClick) return;
    int index = m_view.entryAt(row, col, geometry().height, geometry().width, count);
    if (index < 0) return;
    m_view.select(index, count, rows());
    if (event.action == term::MouseAction::DoubleClick) setPath(m_entries[static_cast<std::size_t>(index)].path);
}

}  // namespace krx::forms
