#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/dos/file_encoding.h"
#include "services/dos/file_system.h"
#include "services/dos/host_conventions.h"
#include "services/forms/forms.h"
#include "services/forms/text_box.h"

namespace krx::dialogs {

// The message text between its file and the editing box, in the host's conventions.
// The encoding of the file read last (dos::FileEncoding) is what the box's typing
// inserts and what Exit, Save As and the rescue write; one object serves the whole
// program. The box holds the file's bytes as they are and reads them in its character
// set, with the host's tab stops; under the platform's conventions that is code page
// 437 with CR LF added on every write.
class MessageFile {
public:
    MessageFile(dos::FileSystem& files, dos::LineEnds lineEnds, dos::Charset charset, int tabSize = 0);
    MessageFile(const MessageFile&) = delete;
    MessageFile& operator=(const MessageFile&) = delete;

    // The start-up load into the empty box: the named file opened for reading and
    // writing (created when missing, read only when it may only be read). Its bytes go
    // in as appending block by block would, so a file past the box's limit leaves the
    // box holding the blocks that fit.
    void load(std::string_view name, forms::TextBox& box);
    // A start without a file: the box takes typing as a new, empty file would.
    void startEmpty(forms::TextBox& box);
    // Open: the named file replaces the box's text once all of it is in; a failure
    // leaves the box as it was.
    void open(std::string_view name, forms::TextBox& box);
    // Exit and Save As: the text with the file's line end, replacing the whole file
    // safely.
    void save(std::string_view name, text::TextPieces text);

    // The name Save As writes: `target`, or `current` where target is only another
    // spelling of the current file's name that would reach a different host file (two
    // names differing only in case), so that the file the caller named stays the one
    // written, as by Exit.
    std::string saveTarget(std::string_view target, std::string_view current) const;

    const dos::FileEncoding& encoding() const { return m_encoding; }

    // Called with the code point of a typed or pasted character that the file's
    // character set lacks, which was refused.
    void onRefused(std::function<void(char32_t)> refused) { m_refused = std::move(refused); }

private:
    // The box gets the text, and the encoding and its typing are the text's.
    void show(dos::BoxText box, forms::TextBox& control);
    void takeEncoding(const dos::FileEncoding& encoding, forms::TextBox& control);

    dos::FileSystem& m_files;
    const dos::LineEnds m_lineEnds;
    const dos::Charset m_charset;
    const int m_tabSize;
    dos::FileEncoding m_encoding;
    std::function<void(char32_t)> m_refused;
};

}  // namespace krx::dialogs
