/*
 * Finds and replaces in the editing box by comparing bytes in the current file's encoding. The
 * needle and the replacement are kept in the dialogs' code page 437 and converted at each use, so
 * they stay valid when a file of another encoding is opened. The marked block carries the state
 * from one step to the next: find marks its match, the next find starts from that block, and
 * replaceAndFindNext changes it only if it still is a match.
 */
#include "dialogs/text_search.h"

#include <algorithm>
#include <vector>

#include "dialogs/editor_window.h"
#include "dialogs/figures.h"
#include "dialogs/message_file.h"
#include "services/text/charset.h"
#include "services/forms/text_box.h"

namespace krx::dialogs {

namespace {

constexpr std::string_view kFindTitle = " Find ";
constexpr std::string_view kReplaceTitle = " Replace ";

// Appends bytes [pos, pos + length) of the text, read across its pieces.
void appendRange(std::string& out, text::TextPieces text, std::size_t pos, std::size_t length) {
    // With a first piece of 10 bytes, pos 8 and length 5, two bytes come from the first piece.
    // That leaves pos at 10 and length at 3, read from offset 0 of the second.
    const std::size_t split = text.first.size();
    if (pos < split) {
        const std::size_t inFirst = std::min(length, split - pos);
        out.append(text.first.substr(pos, inFirst));
        pos += inFirst;
        length -= inFirst;
    }
    if (length > 0) out.append(text.second.substr(pos - split, length));
}

}  // namespace

TextSearch::TextSearch(forms::Toolkit& toolkit, const MessageFile& messageFile)
    : m_toolkit(toolkit), m_messageFile(messageFile) {}

std::optional<std::string> TextSearch::inTheBox(std::string_view shown) const {
    const dos::FileEncoding& encoding = m_messageFile.encoding();
    // A box of code page 437 holds the dialogs' own bytes.
    if (encoding.charset == dos::Charset::Cp437) return std::string(shown);
    // Empty when the file's set lacks one of the characters, which callers must test before using
    // the bytes.
    return dos::typedBytes(text::utf8FromCp437(shown), encoding);
}

forms::TextBox& TextSearch::editor() { return m_toolkit.window(kEditform).control<forms::TextBox>("Text1"); }

bool TextSearch::find(text::SearchDirection direction) {
    if (m_needle.empty()) return false;
    // A text of characters the file's set lacks is in no such file.
    const std::optional<std::string> needle = inTheBox(m_needle);
    if (!needle || needle->empty()) {
        cannotFind();
        return false;
    }
    forms::TextBox& box = editor();
    const bool forward = direction == text::SearchDirection::Forward;
    // From just after the start of a match marked, so the next one may overlap it.
    std::size_t from = box.hasBlock() ? box.blockStart() : box.selStart();
    // Without this step a forward search would find the marked match again. With "aa" marked at 0
    // in "aaaa", it starts at 1 and finds the overlapping match there.
    if (forward && box.hasBlock()) ++from;
    const std::optional<text::Found> found = text::findText(box.pieces(), *needle, from, direction, box.textWalk().encoding);
    if (!found) {
        cannotFind();
        return false;
    }
    box.markBlock(found->pos, found->pos + needle->size());
    if (found->wrapped) {
        m_toolkit.window(kEditform).showNote(forward ? "Search wrapped to the start" : "Search wrapped to the end");
    }
    return true;
}

void TextSearch::replaceAndFindNext() {
    forms::TextBox& box = editor();
    const std::optional<std::string> needle = inTheBox(m_needle);
    // The block is replaced only when it has the needle's length and matches it. Otherwise nothing
    // changes and the call just finds the next match, so a first use may only mark what a second
    // one replaces.
    if (needle && !needle->empty() && box.hasBlock() && box.blockEnd() - box.blockStart() == needle->size() &&
        text::matchesAt(box.pieces(), box.blockStart(), *needle, box.textWalk().encoding)) {
        const std::optional<std::string> replacement = inTheBox(m_replacement);
        // A refused replacement returns before the find below, so the search does not move on past
        // a match that was not changed.
        if (!replacement) return notInTheCharacterSet();
        if (!box.replace(box.blockStart(), needle->size(), *replacement)) return tooLong();
    }
    find(text::SearchDirection::Forward);
}

void TextSearch::replaceAll() {
    if (m_needle.empty()) return;
    const std::optional<std::string> needle = inTheBox(m_needle);
    if (!needle || needle->empty()) return cannotFind();
    forms::TextBox& box = editor();
    // These pieces and the offsets collected from them describe the box before the change, so the
    // new text has to be complete before box.replace is called.
    const text::TextPieces text = box.pieces();
    // The matches from the start, each after the one before: none overlaps another.
    std::vector<std::size_t> matches;
    for (std::size_t from = 0;;) {
        const std::optional<text::Found> found =
            text::findText(text, *needle, from, text::SearchDirection::Forward, box.textWalk().encoding);
        // The search wraps by itself, so a wrapped result means that the end was reached. Without
        // this test the loop would collect the same matches again without end.
        if (!found || found->wrapped) break;
        matches.push_back(found->pos);
        from = found->pos + needle->size();
    }
    if (matches.empty()) return cannotFind();
    const std::optional<std::string> replacement = inTheBox(m_replacement);
    if (!replacement) return notInTheCharacterSet();
    const std::size_t first = matches.front();
    const std::size_t end = matches.back() + needle->size();
    // Builds the span from the first match to the end of the last, with the text between matches
    // copied as it is. Replacing "ab" by "x" in "1ab2ab3" finds matches at 1 and 4, so bytes 1 to
    // 6 become "x2x" and the outer "1" and "3" are not touched.
    std::string replaced;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (i > 0) {
            const std::size_t kept = matches[i - 1] + needle->size();
            appendRange(replaced, text, kept, matches[i] - kept);
        }
        replaced += *replacement;
    }
    // One call for the whole span, so the box accepts or refuses all the replacements together and
    // its limit is tested against the final length, not a passing one.
    if (!box.replace(first, end - first, replaced)) return tooLong();
    const std::size_t count = matches.size();
    m_toolkit.msgBox("Replaced " + figure(count) + (count == 1 ? " match." : " matches."), forms::BoxStyle::Ok,
                     kReplaceTitle);
}

void TextSearch::cannotFind() {
    // Shows m_needle and not the converted bytes, since message boxes, like the dialogs, take code
    // page 437.
    m_toolkit.msgBox("Cannot find \"" + m_needle + "\"", forms::BoxStyle::Ok, kFindTitle);
}

void TextSearch::notInTheCharacterSet() {
    m_toolkit.msgBox("The file's character set lacks a character of the replacement: nothing was replaced.",
                     forms::BoxStyle::Ok, kReplaceTitle);
}

void TextSearch::tooLong() {
    m_toolkit.msgBox("The text would pass " + figure(editor().limit()) + " bytes: nothing was replaced.",
                     forms::BoxStyle::Ok, kReplaceTitle);
}

}  // namespace krx::dialogs
