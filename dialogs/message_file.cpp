/*
 * Moves the message between disk and the editing box while keeping one current encoding. Loading,
 * opening or starting empty sets that encoding, and inserting and saving then use it. Those three
 * and a completed save also record the resolved path and stamp of the file, which the next save
 * compares with the disk before it overwrites anything. The box's typing rules are replaced
 * together with the encoding, so typed characters are turned into the bytes of the current file's
 * set.
 */
#include "dialogs/message_file.h"

#include "dialogs/append_blocks.h"
#include "services/dos/error_number.h"
#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"

namespace krx::dialogs {

namespace {

// Every line break (CR LF or a lone LF, as the editing box breaks lines) as `lineEnd`.
std::string withLineEnd(std::string_view bytes, std::string_view lineEnd) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A CR is dropped only when an LF follows, since that LF then brings the line end. A lone
        // CR stays: with a lineEnd of LF, "a\r\nb\rc" becomes "a\nb\rc".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (bytes[i] == '\n') {
            out += lineEnd;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

}  // namespace

// The encoding of an empty text stands in until a file is read, so encoding() and save work from
// the start. m_encoding is built from m_typedIn and so must stay declared after it.
MessageFile::MessageFile(dos::FileSystem& files, dos::LineEnds lineEnds, dos::Charset charset, int tabSize,
                         const std::optional<text::ByteCharset>& typedIn)
    : m_files(files),
      m_lineEnds(lineEnds),
      m_charset(charset),
      m_tabSize(tabSize),
      m_typedIn(typedIn),
      m_encoding(dos::boxText("", lineEnds, charset, m_typedIn).encoding) {}

void MessageFile::load(std::string_view name, forms::TextBox& box) {
    dos::BoxText text =
        dos::boxText(m_files.readBlocks(name, dos::ReadAccess::ReadWriteCreating, box.limit()), m_lineEnds, m_charset, m_typedIn);
    appendBlocks(box, text.text);
    takeEncoding(text.encoding, box);
    remember(name);
}

void MessageFile::startEmpty(std::string_view name, forms::TextBox& box) {
    takeEncoding(dos::boxText("", m_lineEnds, m_charset, m_typedIn).encoding, box);
    remember(name);
}

void MessageFile::open(std::string_view name, forms::TextBox& box) {
    // If the read or setText raises, neither the encoding nor the remembered file has changed yet,
    // so both still belong to the text in the box.
    show(dos::boxText(m_files.readBlocks(name, dos::ReadAccess::Read, box.limit()), m_lineEnds, m_charset, m_typedIn), box);
    remember(name);
}

std::string MessageFile::insertion(std::string_view name, std::size_t room) {
    std::string bytes = m_files.readBlocks(name, dos::ReadAccess::Read, room);
    if (bytes.size() > room) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    if (!m_encoding.lineEndAlwaysAdded) bytes = withLineEnd(bytes, m_encoding.lineEnd);
    // Checked again because a line end can be longer than the break it replaces: with room for 3
    // bytes and a two-byte line end, "a\nb" passes the first check but grows to 4.
    if (bytes.size() > room) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    return bytes;
}

bool MessageFile::save(std::string_view name, text::TextPieces text) {
    // A refusal leaves the remembered stamp alone, so the next save of this file asks again.
    if (changedOutside(name) && m_overwriteChange && !m_overwriteChange(name)) return false;
    m_files.replaceFile(name, dos::fileBytes(text, m_encoding));
    // The stamp is taken anew after the write, or the next save could mistake this one for a
    // change made outside.
    remember(name);
    return true;
}

void MessageFile::onChangedOutside(std::function<bool(std::string_view name)> overwrite) {
    m_overwriteChange = std::move(overwrite);
}

void MessageFile::remember(std::string_view name) {
    // Cleared first, so that a name that fails to resolve does not leave the previous file being
    // watched.
    m_known.reset();
    try {
        m_known = Known{m_files.resolve(name), m_files.stampOf(name)};
    } catch (const dos::RuntimeError&) {
        // A name that resolves to nothing names no file to watch.
    }
}

bool MessageFile::changedOutside(std::string_view name) const {
    if (!m_known) return false;
    try {
        if (m_files.resolve(name) != m_known->host) return false;
    } catch (const dos::RuntimeError&) {
        return false;
    }
    // An empty stamp differs from a set one, so a file that has appeared where there was none also
    // counts as changed.
    return m_files.stampOf(name) != m_known->stamp;
}

std::string MessageFile::saveTarget(std::string_view target, std::string_view current) const {
    return std::string(m_files.reachesAnotherSpellingOf(target, current) ? current : target);
}

void MessageFile::show(dos::BoxText box, forms::TextBox& control) {
    // The box refuses a text past its limit (error 5) and keeps what it held.
    control.setText(box.text);
    takeEncoding(box.encoding, control);
}

void MessageFile::takeEncoding(const dos::FileEncoding& encoding, forms::TextBox& control) {
    m_encoding = encoding;
    forms::TypingForm typing{std::string(m_encoding.lineEnd), {}};
    // Unset, typing is the platform's: code page 437.
    if (m_charset != dos::Charset::Cp437) {
        // The function holds its own copy of the encoding but reads m_refused through this at each
        // call, so a handler set later still takes effect. This object must therefore outlive the
        // box's use of the form.
        typing.characters = [this, encoding = m_encoding](std::string_view utf8) {
            char32_t lacking = 0;
            std::optional<std::string> bytes = dos::typedBytes(utf8, encoding, &lacking);
            if (!bytes && m_refused) m_refused(lacking);
            return bytes;
        };
    }
    control.setTypingForm(std::move(typing));
    control.setTextWalk(dos::textWalk(m_charset, m_tabSize, m_typedIn));
}

}  // namespace krx::dialogs
