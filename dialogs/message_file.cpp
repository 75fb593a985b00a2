#include "dialogs/message_file.h"

#include "dialogs/read_text.h"
#include "services/dos/error_number.h"
#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"

namespace krx::dialogs {

namespace {

constexpr std::size_t kBlock = 128;
// A code page 437 character is at most three bytes of UTF-8, so a longer file cannot
// fit the box whatever it holds.
constexpr std::size_t kMostConvertible = 3 * forms::kTextLimit;

}  // namespace

MessageFile::MessageFile(dos::FileSystem& files, dos::LineEnds lineEnds, dos::Charset charset)
    : m_files(files), m_lineEnds(lineEnds), m_charset(charset), m_form(dos::boxText("", lineEnds, charset).form) {}

void MessageFile::load(std::string_view name, forms::Control& box) {
    const int handle = m_files.openReadWrite(name);
    if (keepsBytes()) {
        readText(m_files, handle, box);
        m_files.closeAll();
        takeForm(dos::boxText(box.textView(), m_lineEnds, m_charset).form, box);
        return;
    }
    const std::string bytes = readConvertible(handle);
    m_files.closeAll();
    show(dos::boxText(bytes, m_lineEnds, m_charset), box);
}

void MessageFile::startEmpty(forms::Control& box) { takeForm(dos::boxText("", m_lineEnds, m_charset).form, box); }

void MessageFile::open(std::string_view name, forms::Control& box) {
    std::string bytes;
    try {
        const int handle = m_files.openRead(name);
        if (keepsBytes()) {
            for (;;) {
                const std::string block = m_files.read(handle, kBlock);
                bytes += block;
                // One block past the limit is enough for the box to refuse it.
                if (block.size() < kBlock || bytes.size() > forms::kTextLimit) break;
            }
        } else {
            bytes = readConvertible(handle);
        }
    } catch (...) {
        m_files.closeAll();
        throw;
    }
    m_files.closeAll();
    show(dos::boxText(bytes, m_lineEnds, m_charset), box);
}

void MessageFile::save(std::string_view name, std::string_view text) {
    m_files.replaceFile(name, dos::fileBytes(text, m_form));
}

std::string MessageFile::readConvertible(int handle) {
    std::string bytes;
    for (;;) {
        const std::string block = m_files.read(handle, kBlock);
        bytes += block;
        if (block.size() < kBlock) return bytes;
        if (bytes.size() > kMostConvertible) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    }
}

void MessageFile::show(dos::BoxText box, forms::Control& control) {
    // The box refuses a text past its limit (error 5) and keeps what it held.
    control.setText(box.text);
    takeForm(box.form, control);
}

void MessageFile::takeForm(const dos::TextForm& form, forms::Control& control) {
    m_form = form;
    forms::TypingForm typing{std::string(m_form.lineEnd), {}};
    if (m_charset != dos::Charset::Cp437) {
        typing.characters = [form = m_form](std::string_view cp437) { return dos::typedBytes(cp437, form); };
    }
    control.setTypingForm(std::move(typing));
}

}  // namespace krx::dialogs
