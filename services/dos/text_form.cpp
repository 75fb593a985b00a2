#include "services/dos/text_form.h"

#include "services/text/charset.h"

namespace krx::dos {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::size_t kSlice = 1 << 16;

std::string_view lineEndFor(std::string_view fileBytes, LineEnds lineEnds) {
    switch (lineEnds) {
    case LineEnds::CrLf: return kCrLf;
    case LineEnds::Lf: return kLf;
    case LineEnds::FollowFile: return fileBytes.find(kCrLf) != std::string_view::npos ? kCrLf : kLf;
    }
    return kCrLf;
}

std::optional<std::string> toCp437(std::string_view bytes, Charset charset) {
    switch (charset) {
    case Charset::Cp437: return std::nullopt;
    case Charset::Utf8: return text::cp437FromUtf8(bytes);
    case Charset::Latin1: return text::cp437FromLatin1(bytes);
    }
    return std::nullopt;
}

}  // namespace

BoxText boxText(std::string fileBytes, LineEnds lineEnds, Charset charset) {
    BoxText box;
    box.form.charset = charset;
    box.form.lineEnd = lineEndFor(fileBytes, lineEnds);
    box.form.lineEndAlwaysAdded = lineEnds == LineEnds::CrLf;
    if (std::optional<std::string> converted = toCp437(fileBytes, charset)) {
        box.text = std::move(*converted);
        box.form.converted = true;
    } else {
        box.text = std::move(fileBytes);
    }
    return box;
}

std::string fileBytes(text::TextPieces text, const TextForm& form) {
    std::string bytes;
    if (form.converted && form.charset == Charset::Utf8) {
        // Each byte converts on its own, so the text converts a slice at a time, and a
        // long one is not held a third time on its way.
        bytes.reserve(text.size() + text.size() / 8 + form.lineEnd.size());
        for (const std::string_view piece : {text.first, text.second}) {
            for (std::size_t at = 0; at < piece.size(); at += kSlice) bytes += text::utf8FromCp437(piece.substr(at, kSlice));
        }
    } else if (form.converted && form.charset == Charset::Latin1) {
        // Only another box's clipboard can bring in a glyph Latin-1 lacks; the text is
        // then written whole as the box holds it rather than lose that glyph.
        const std::string whole = text.joined();
        bytes = text::latin1FromCp437(whole).value_or(whole);
    } else {
        bytes.reserve(text.size() + form.lineEnd.size());
        bytes.append(text.first);
        bytes.append(text.second);
    }
    const bool endsWithLineEnd = !bytes.empty() && bytes.back() == '\n';
    if (form.lineEndAlwaysAdded || (!bytes.empty() && !endsWithLineEnd)) bytes += form.lineEnd;
    return bytes;
}

std::optional<std::array<std::string, 256>> byteForms(const TextForm& form) {
    if (!form.converted || form.charset == Charset::Cp437) return std::nullopt;
    std::array<std::string, 256> forms;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        forms[static_cast<std::size_t>(b)] = form.charset == Charset::Utf8 ? text::utf8FromCp437(byte)
                                                                           : text::latin1FromCp437(byte).value_or(byte);
    }
    return forms;
}

std::optional<std::string> typedBytes(std::string_view cp437, const TextForm& form) {
    if (form.charset == Charset::Cp437 || (form.converted && form.charset == Charset::Utf8)) {
        return std::string(cp437);
    }
    if (form.charset == Charset::Utf8) return text::utf8FromCp437(cp437);
    std::optional<std::string> latin1 = text::latin1FromCp437(cp437);
    if (!latin1) return std::nullopt;
    // A converted box holds the code page 437 bytes of what Latin-1 has.
    if (form.converted) return std::string(cp437);
    return latin1;
}

}  // namespace krx::dos
