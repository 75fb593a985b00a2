/*
 * Keeps a sorted-out copy of one directory's matching file names and lets a list view hold the
 * highlight into it. A new path or pattern, like a refresh, goes through load(), which reads the
 * names again and drops the highlight, so an index never outlives the names it counted. Keys and
 * clicks go to the view first, and its answer is turned into events in fireChoice().
 */
#include "services/forms/file_list.h"

#include <algorithm>

#include "services/dos/file_system.h"
#include "services/forms/desktop.h"
#include "services/forms/names.h"
#include "services/forms/window_impl.h"

namespace krx::forms {

FileList::FileList(WindowImpl& owner, const ControlDesign& design)
    : PlacedControl(owner, design), m_path(owner.desktop().files().currentDirectory()), m_pattern(design.pattern) {
    // The settings call the same setters as code does, so a Path or Pattern set by name also reads
    // the directory again.
    settings().text("Path", [this] { return m_path; }, [this](std::string_view text) { setPath(text); });
    settings().text("FileName", [this] { return fileName(); }, [this](std::string_view text) { setFileName(text); });
    settings().text("Pattern", [this] { return m_pattern; }, [this](std::string_view text) { setPattern(text); });
    load();
}

void FileList::load() {
    m_files = owner().desktop().files().files(m_path, m_pattern);
    m_view.reset();
}

int FileList::rows() const { return ListView::inner(geometry().height, geometry().width).height; }

void FileList::setPath(std::string_view path) {
    m_path = owner().desktop().files().fullDirectory(path);
    load();
}

void FileList::setPattern(std::string_view pattern) {
    m_pattern = pattern;
    load();
}

void FileList::refresh() {
    // The name is taken before load() resets the view; the index would not do, since files added
    // or removed shift it. A file that has gone leaves nothing selected.
    std::string selected = fileName();
    load();
    auto at = std::find(m_files.begin(), m_files.end(), selected);
    if (!selected.empty() && at != m_files.end()) m_view.select(static_cast<int>(at - m_files.begin()), count(), rows());
}

std::string FileList::fileName() const {
    int at = m_view.highlight();
    return at < 0 ? std::string() : m_files[static_cast<std::size_t>(at)];
}

// The exact name first, else one that differs only in case; no match selects none.
void FileList::setFileName(std::string_view name) {
    // With "a.txt" and "A.TXT" listed in that order, "A.TXT" selects index 1; a search without
    // case alone would stop at 0.
    auto at = std::find(m_files.begin(), m_files.end(), name);
    if (at == m_files.end()) {
        at = std::find_if(m_files.begin(), m_files.end(), [&](const std::string& f) { return sameName(f, name); });
    }
    m_view.select(at == m_files.end() ? -1 : static_cast<int>(at - m_files.begin()), count(), rows());
}

void FileList::draw(const Painter& painter, bool focused) const {
    m_view.draw(painter, geometry().height, geometry().width, m_files, foreColor(), backColor(), focused);
}

bool FileList::key(const term::KeyEvent& key) { return fireChoice(m_view.chooseByKey(key, count(), rows())); }

void FileList::mouse(const term::MouseEvent& event, int row, int col) {
    fireChoice(m_view.chooseByMouse(event, row, col, geometry().height, geometry().width, count()));
}

bool FileList::fireChoice(const ListView::Choice& choice) {
    // Click runs before DblClick when a choice carries both, so a Click procedure has run by the
    // time the file is opened.
    if (choice.chose) fire(Event::Click);
    if (choice.opened) fire(Event::DblClick);
    return choice.taken;
}

}  // namespace krx::forms
