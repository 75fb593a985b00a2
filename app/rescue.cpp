/*
 * Compares the editing box's text with a digest of what was last stored and, if they differ,
 * writes it to a rescue file. steady() prepares the view, the host path and the encoding in
 * ordinary code, so that write() finds them ready inside a signal handler. watch() and then
 * textStored() must have run before there is anything to rescue. Normal code and the handler share
 * write(), and m_taken lets one of them through.
 */
#include "app/rescue.h"

#include <algorithm>

#include "dialogs/message_file.h"
#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"
#include "services/forms/text_box.h"

namespace krx::app {

Rescue::Rescue(dos::FileSystem& files, std::vector<std::string> otherPlaces)
    : m_files(files), m_otherPlaces(std::move(otherPlaces)) {}

void Rescue::watch(const forms::TextBox& text, const forms::TextBox& fileName,
                   const dialogs::MessageFile& messageFile) {
    m_text = &text;
    m_fileName = &fileName;
    m_messageFile = &messageFile;
    // steady() settles the encoding when it differs from the last one seen; without this first
    // call, one equal to the default member would be skipped.
    settleEncoding();
}

void Rescue::textStored() {
    if (m_text == nullptr) return;
    m_storedText = text::digestOf(m_text->pieces());
    m_stored = true;
}

void Rescue::steady() {
    if (m_text == nullptr) return;
    m_view = m_text->pieces();
    // The name is resolved again when it has changed, not at each wait.
    if (!(m_fileName->pieces() == m_settledName)) settleFile(m_fileName->text());
    if (m_messageFile->encoding() != m_encoding) settleEncoding();
    // Set last: a signal that sees true then finds the view, path and encoding complete.
    m_steady.store(true);
}

void Rescue::busy() { m_steady.store(false); }

void Rescue::settleFile(std::string_view fileName) {
    m_settledName.assign(fileName);
    // Emptied first, so that the early returns below do not leave the previous file's path in
    // place.
    m_base[0] = '\0';
    // A name that names a file, so that the rescue file lands beside it.
    if (!m_files.namesAFile(fileName)) return;
    std::string host;
    try {
        host = m_files.resolve(fileName).string();
    } catch (const dos::RuntimeError&) {
        return;
    }
    // A path that does not fit, or holds a NUL, leaves only the home directory.
    if (host.size() >= m_base.size() || host.find('\0') != std::string::npos) return;
    std::copy(host.begin(), host.end(), m_base.begin());
    m_base[host.size()] = '\0';
}

void Rescue::settleEncoding() {
    m_encoding = m_messageFile->encoding();
    // Under the platform's rule the text goes in as the box holds it.
    m_rescueEncoding.lineEnd = m_encoding.lineEndAlwaysAdded ? std::string_view() : m_encoding.lineEnd;
}

Rescue::Outcome Rescue::rescueNow() {
    if (m_text == nullptr) return Outcome::NotNeeded;
    steady();
    return write(m_view);
}

Rescue::Outcome Rescue::write(text::TextPieces text) noexcept {
    // The digest covers the content, so an edit that was undone again needs no rescue. This test
    // precedes the exchange so that unchanged text does not use up the one attempt.
    if (!m_stored || text::digestOf(text) == m_storedText) return Outcome::NotNeeded;
    if (m_taken.exchange(true)) return Outcome::NotNeeded;
    dos::liftFileSizeLimit();
    const bool written = dos::writeRescueFile(m_base.data(), m_otherPlaces, text, m_chosen, m_rescueEncoding);
    m_made.store(written ? Outcome::Written : Outcome::Failed);
    return m_made.load();
}

Rescue::Outcome Rescue::rescueFromSignal() noexcept {
    if (m_taken.load()) {
        // m_made keeps its initial NotNeeded until the write returns, so that value together with
        // m_taken means an unfinished rescue.
        const Outcome made = m_made.load();
        return made == Outcome::NotNeeded ? Outcome::Failed : made;
    }
    if (!m_steady.load()) return Outcome::NotNeeded;
    return write(m_view);
}

}  // namespace krx::app
