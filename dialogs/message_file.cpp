#include "dialogs/message_file.h"

#include "dialogs/append_blocks.h"
#include "services/dos/file_system.h"

namespace krx::dialogs {

MessageFile::MessageFile(dos::FileSystem& files, dos::LineEnds lineEnds, dos::Charset charset, int tabSize)
    : m_files(files),
      m_lineEnds(lineEnds),
      m_charset(charset),
      m_tabSize(tabSize),
      m_encoding(dos::boxText("", lineEnds, charset).encoding) {}

void MessageFile::load(std::string_view name, forms::TextBox& box) {
    dos::BoxText text =
        dos::boxText(m_files.readBlocks(name, dos::ReadAccess::ReadWriteCreating, box.limit()), m_lineEnds, m_charset);
    appendBlocks(box, text.text);
    takeEncoding(text.encoding, box);
}

void MessageFile::startEmpty(forms::TextBox& box) { takeEncoding(dos::boxText("", m_lineEnds, m_charset).encoding, box); }

void MessageFile::open(std::string_view name, forms::TextBox& box) {
    show(dos::boxText(m_files.readBlocks(name, dos::ReadAccess::Read, box.limit()), m_lineEnds, m_charset), box);
}

void MessageFile::save(std::string_view name, text::TextPieces text) {
    m_files.replaceFile(name, dos::fileBytes(text, m_encoding));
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
        typing.characters = [this, encoding = m_encoding](std::string_view utf8) {
            char32_t lacking = 0;
            std::optional<std::string> bytes = dos::typedBytes(utf8, encoding, &lacking);
            if (!bytes && m_refused) m_refused(lacking);
            return bytes;
        };
    }
    control.setTypingForm(std::move(typing));
    control.setTextWalk(dos::textWalk(m_charset, m_tabSize));
}

}  // namespace krx::dialogs
