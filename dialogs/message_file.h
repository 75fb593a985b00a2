#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/dos/file_stamp.h"
#include "services/dos/file_system.h"
#include "services/dos/host_conventions.h"
#include "services/dos/file_encoding.h"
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
    // typedIn: the set of one byte a character the terminal sends keys in, if any.
    MessageFile(dos::FileSystem& files, dos::LineEnds lineEnds, dos::Charset charset, int tabSize = 0,
                const std::optional<text::ByteCharset>& typedIn = std::nullopt);
    MessageFile(const MessageFile&) = delete;
    MessageFile& operator=(const MessageFile&) = delete;

    // The start-up load into the empty box: the named file opened for reading and
    // writing (created when missing, read only when it may only be read). Its bytes go
    // in as appending block by block would, so a file past the box's limit leaves the
    // box holding the blocks that fit.
    void load(std::string_view name, forms::TextBox& box);
    // A start without a file: the box takes typing as a new, empty file would, and the
    // file of the name given is as it is now.
    void startEmpty(std::string_view name, forms::TextBox& box);
    // Open: the named file replaces the box's text once all of it is in; a failure
    // leaves the box as it was.
    void open(std::string_view name, forms::TextBox& box);
    // Insert: the named file's bytes for a place in the text with `room` bytes to
    // spare: under the platform's conventions as they are, else with the text's line end
    // for every CR LF and LF. A read that fails raises its error; a file past the room
    // raises 5.
    std::string insertion(std::string_view name, std::size_t room);
    // Exit, Save As and saving in place: the text with the file's line end, replacing the whole file safely. When the name reaches the file last loaded
    // or written and that file has changed since (dos::FileStamp: another program's
    // write, another editor's save), the question of onChangedOutside decides first:
    // false, with nothing written, when it says no.
    [[nodiscard]] bool save(std::string_view name, text::TextPieces text);
    // The question before a change made outside is overwritten: true to overwrite it.
    // Until one is set, the change is overwritten.
    void onChangedOutside(std::function<bool(std::string_view name)> overwrite);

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
    // The file of this name is as krx has it now: just loaded or written.
    void remember(std::string_view name);
    bool changedOutside(std::string_view name) const;

    dos::FileSystem& m_files;
    const dos::LineEnds m_lineEnds;
    const dos::Charset m_charset;
    const int m_tabSize;
    const std::optional<text::ByteCharset> m_typedIn;
    dos::FileEncoding m_encoding;
    std::function<void(char32_t)> m_refused;
    // The file last loaded or written, and its stamp then (none: there was no file).
    struct Known {
        std::filesystem::path host;
        std::optional<dos::FileStamp> stamp;
    };
    std::optional<Known> m_known;
    std::function<bool(std::string_view name)> m_overwriteChange;
};

}  // namespace krx::dialogs
