#include "services/text/text_walk.h"

#include "services/text/char_width.h"
#include "services/text/cp437.h"
#include "services/text/utf8.h"

namespace krx::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

TextStep control(unsigned char byte) {
    return TextStep{TextStep::Kind::Control, 1, cp437CellGlyph(byte), {}, 1};
}

TextStep invalid(std::size_t length) { return TextStep{TextStep::Kind::Invalid, length, kReplacement, {}, 1}; }

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// A character that shows on the cell before it.
bool isMark(const Utf8Step& step) { return step.valid && step.value >= 0x300 && charWidth(step.value) == 0; }

TextStep utf8Step(std::string_view text, std::size_t at) {
    const Utf8Step first = utf8StepAt(text, at);
    if (!first.valid) return invalid(1);
    // C1 controls are no text either.
    if (first.value >= 0x80 && first.value < 0xA0) return invalid(first.length);
    TextStep step{TextStep::Kind::Character, first.length, first.value, {}, charWidth(first.value)};
    // A mark with nothing before it to show on gets a blank of its own.
    if (step.width == 0) {
        step.glyph = ' ';
        step.marks[0] = first.value;
        step.width = 1;
        return step;
    }
    for (std::size_t shown = 0; step.length < text.size() - at;) {
        const Utf8Step next = utf8StepAt(text, at + step.length);
        if (!isMark(next)) break;
        if (shown < kMarksShown) step.marks[shown++] = next.value;
        step.length += next.length;
    }
    return step;
}

// A byte of a set of one byte a character: one cell. What the set lacks, and its C1
// controls, show as invalid; a mark (what is not one cell wide) shows on a blank, as
// UTF-8 shows a mark alone.
TextStep setStep(char32_t character) {
    if (character == 0 || (character >= 0x80 && character < 0xA0)) return invalid(1);
    TextStep step{TextStep::Kind::Character, 1, character, {}, 1};
    if (charWidth(character) != 1) {
        step.glyph = ' ';
        step.marks[0] = character;
    }
    return step;
}

}  // namespace

TextStep stepAt(std::string_view text, std::size_t at, int column, const TextWalk& walk) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\t' && walk.tabSize > 0) {
        return TextStep{TextStep::Kind::Tab, 1, ' ', {}, walk.tabSize - column % walk.tabSize};
    }
    if (isControl(byte)) return control(byte);
    switch (walk.encoding) {
    case Encoding::Cp437:
        if (byte >= 0x80 && walk.highBytes) return setStep(walk.highBytes->character(byte));
        return TextStep{TextStep::Kind::Character, 1, cp437CellGlyph(byte), {}, 1};
    case Encoding::Latin1:
        if (byte >= 0x80 && byte < 0xA0) return invalid(1);
        return TextStep{TextStep::Kind::Character, 1, byte, {}, 1};
    case Encoding::Utf8:
        // Most text is ASCII that no mark follows.
        if (byte < 0x80 && (at + 1 == text.size() || startsStepAlways(text[at + 1]))) break;
        return utf8Step(text, at);
    }
    return TextStep{TextStep::Kind::Character, 1, byte, {}, 1};
}

std::size_t stepStartBefore(std::string_view text, std::size_t at, const TextWalk& walk) {
    if (at == 0) return 0;
    if (walk.encoding != Encoding::Utf8) return at - 1;
    std::size_t from = at - 1;
    while (from > 0 && !startsStepAlways(text[from])) --from;
    for (;;) {
        const std::size_t next = from + stepAt(text, from, 0, walk).length;
        if (next >= at) return from;
        from = next;
    }
}

}  // namespace krx::text
