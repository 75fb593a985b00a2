#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/rescue_file.h"
#include "services/dos/file_encoding.h"
#include "services/text/text_digest.h"
#include "services/text/text_pieces.h"

namespace krx::dialogs { class MessageFile; }
namespace krx::dos { class FileSystem; }
namespace krx::forms { class TextBox; }

namespace krx::app {

// The user's text on the ways out that no procedure takes: a run-time error that no
// handler takes, the terminal gone, a signal that ends the program. When the editing
// box holds text other than what was last loaded or saved, that text goes byte for
// byte into a new rescue file beside the current file (dos::writeRescueFile), at most
// once per run. Under a host's conventions the message file's line end follows when
// the text lacks one at its end.
//
// A signal handler cannot see what the program was doing when the signal came, so the
// signals that end the program are held back except while the program waits (for input,
// for a tune: Program). steady() takes the editing box's pieces (TextBox::pieces), which
// stay valid until the box's next call that is not const; nothing but reads reach the
// box while the program waits, so the handler reads the text in place: no copy is made
// per key. The crash signals cannot be held back; they rescue only when they come while
// the program waits. What was last loaded or saved is kept as its digest, not a copy, so
// a long text is held once.
class Rescue {
public:
    enum class Outcome { NotNeeded, Written, Failed };

    // otherPlaces are where the rescue file goes, in order, when it cannot go beside the
    // file (dos::rescuePlaces).
    Rescue(dos::FileSystem& files, std::vector<std::string> otherPlaces);
    Rescue(const Rescue&) = delete;
    Rescue& operator=(const Rescue&) = delete;

    // The editing box, the box holding the current file name and the message file whose
    // encoding the text is written in. They must outlive every later call.
    void watch(const forms::TextBox& text, const forms::TextBox& fileName,
               const dialogs::MessageFile& messageFile);
    // The editing box now holds what the current file holds: just loaded or saved.
    void textStored();
    // The user left the text (Exit, Quit) for another file: nothing is rescued until
    // that one is stored.
    void textLeft() { m_stored = false; }

    // The program waits from steady() to busy(); only then may a signal rescue.
    void steady();
    void busy();

    // After the event loop has ended without a procedure ending it: rescues the text
    // the editing box holds now, steady from here on. path() names the file after Written.
    Outcome rescueNow();
    std::string_view path() const { return m_chosen.data(); }

    // A signal's part: rescues the text when the program is steady (NotNeeded when it
    // is not), or tells where it went when that is done already (Failed when the signal
    // cut it short). Safe inside a signal handler.
    Outcome rescueFromSignal() noexcept;

private:
    void settleFile(std::string_view fileName);
    // The rescue's encoding follows the message file's, built where no signal can come.
    void settleEncoding();
    Outcome write(text::TextPieces text) noexcept;

    dos::FileSystem& m_files;
    const std::vector<std::string> m_otherPlaces;
    const forms::TextBox* m_text = nullptr;
    const forms::TextBox* m_fileName = nullptr;
    const dialogs::MessageFile* m_messageFile = nullptr;

    bool m_stored = false;
    text::TextDigest m_storedText;
    // The current file name as last resolved, and its host path ("" when it has none).
    std::string m_settledName;
    std::array<char, dos::kRescuePathSize> m_base{};
    // The message file's encoding as last settled, and what the rescue file is written in.
    dos::FileEncoding m_encoding;
    dos::RescueEncoding m_rescueEncoding;
    // The editing box's text where it lies, taken where the program waits, valid until it
    // next goes busy: nothing is moved or copied per key.
    text::TextPieces m_view;

    std::atomic<bool> m_steady{false};
    // Whoever takes it first writes the rescue file; any other comer does nothing.
    std::atomic<bool> m_taken{false};
    // What the one who took it made of it, once it is done.
    std::atomic<Outcome> m_made{Outcome::NotNeeded};
    std::array<char, dos::kRescuePathSize> m_chosen{};
};

}  // namespace krx::app
