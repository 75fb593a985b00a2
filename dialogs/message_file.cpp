#include "dialogs/message_file.h"

#include "dialogs/append_blocks.h"
#include "services/dos/error_number.h"
#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"

namespace krx::dialogs {

namespace {

// A code page 437 character is at most three bytes of UTF-8, so a longer file cannot
// fit the box whatever it holds.
std::size_t mostConvertible(const forms::TextBox& box) { return 3 * box.limit(); }

// Every line break (CR LF or a lone LF, as the editing box breaks lines) as `lineEnd`.
std::string withLineEnd(std::string_view bytes, std::string_view lineEnd) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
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

MessageFile::MessageFile(dos::FileSystem& files, dos::LineEnds lineEnds, dos::Charset charset)
    : m_files(files), m_lineEnds(lineEnds), m_charset(charset), m_form(dos::boxText("", lineEnds, charset).form) {}

void MessageFile::load(std::string_view name, forms::TextBox& box) {
    if (keepsBytes()) {
        dos::BoxText text = dos::boxText(m_files.readBlocks(name, dos::ReadAccess::ReadWriteCreating, box.limit()),
                                         m_lineEnds, m_charset);
        appendBlocks(box, text.text);
        takeForm(text.form, box);
    } else {
        // The file's bytes go once they are converted, before the box takes its copy.
        dos::BoxText text =
            dos::boxText(readConvertible(name, dos::ReadAccess::ReadWriteCreating, box), m_lineEnds, m_charset);
        show(std::move(text), box);
    }
    remember(name);
}

void MessageFile::startEmpty(std::string_view name, forms::TextBox& box) {
    takeForm(dos::boxText("", m_lineEnds, m_charset).form, box);
    remember(name);
}

void MessageFile::open(std::string_view name, forms::TextBox& box) {
    dos::BoxText text = dos::boxText(keepsBytes() ? m_files.readBlocks(name, dos::ReadAccess::Read, box.limit())
                                                  : readConvertible(name, dos::ReadAccess::Read, box),
                                     m_lineEnds, m_charset);
    show(std::move(text), box);
    remember(name);
}

std::optional<std::string> MessageFile::insertion(std::string_view name, std::size_t room) {
    // The platform's bytes as they are, or what could still convert into the room.
    const std::size_t most = keepsBytes() ? room : 3 * room;
    std::string bytes = m_files.readBlocks(name, dos::ReadAccess::Read, most);
    if (bytes.size() > most) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    if (!m_form.lineEndAlwaysAdded) bytes = withLineEnd(bytes, m_form.lineEnd);
    if (m_form.converted) {
        const dos::BoxText converted = dos::boxText(bytes, dos::LineEnds::Lf, m_charset);
        if (!converted.form.converted) return std::nullopt;
        bytes = converted.text;
    }
    if (bytes.size() > room) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    return bytes;
}

bool MessageFile::save(std::string_view name, text::TextPieces text) {
    if (changedOutside(name) && m_overwriteChange && !m_overwriteChange(name)) return false;
    m_files.replaceFile(name, dos::fileBytes(text, m_form));
    remember(name);
    return true;
}

void MessageFile::onChangedOutside(std::function<bool(std::string_view name)> overwrite) {
    m_overwriteChange = std::move(overwrite);
}

void MessageFile::remember(std::string_view name) {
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
    return m_files.stampOf(name) != m_known->stamp;
}

std::string MessageFile::saveTarget(std::string_view target, std::string_view current) const {
    return std::string(m_files.reachesAnotherSpellingOf(target, current) ? current : target);
}

std::string MessageFile::readConvertible(std::string_view name, dos::ReadAccess access, const forms::TextBox& box) {
    std::string bytes = m_files.readBlocks(name, access, mostConvertible(box));
    if (bytes.size() > mostConvertible(box)) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    return bytes;
}

void MessageFile::show(dos::BoxText box, forms::TextBox& control) {
    // The box refuses a text past its limit (error 5) and keeps what it held.
    control.setText(box.text);
    takeForm(box.form, control);
}

void MessageFile::takeForm(const dos::TextForm& form, forms::TextBox& control) {
    m_form = form;
    forms::TypingForm typing{std::string(m_form.lineEnd), {}};
    if (m_charset != dos::Charset::Cp437) {
        typing.characters = [form = m_form](std::string_view cp437) { return dos::typedBytes(cp437, form); };
    }
    control.setTypingForm(std::move(typing));
}

}  // namespace krx::dialogs
