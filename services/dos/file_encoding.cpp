#include "services/dos/file_encoding.h"

#include "services/text/charset.h"

namespace krx::dos {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";

std::string_view lineEndFor(std::string_view fileBytes, LineEnds lineEnds) {
    switch (lineEnds) {
    case LineEnds::CrLf: return kCrLf;
    case LineEnds::Lf: return kLf;
    case LineEnds::FollowFile: return fileBytes.find(kCrLf) != std::string_view::npos ? kCrLf : kLf;
    }
    return kCrLf;
}

}  // namespace

BoxText boxText(std::string fileBytes, LineEnds lineEnds, Charset charset,
                const std::optional<text::ByteCharset>& typedIn) {
    BoxText box;
    box.encoding.charset = charset;
    box.encoding.typedIn = typedIn;
    box.encoding.lineEnd = lineEndFor(fileBytes, lineEnds);
    box.encoding.lineEndAlwaysAdded = lineEnds == LineEnds::CrLf;
    box.text = std::move(fileBytes);
    return box;
}

std::string fileBytes(text::TextPieces text, const FileEncoding& encoding) {
    std::string bytes = text.joined();
    const bool endsWithLineEnd = !bytes.empty() && bytes.back() == '\n';
    if (encoding.lineEndAlwaysAdded || (!bytes.empty() && !endsWithLineEnd)) bytes += encoding.lineEnd;
    return bytes;
}

std::optional<std::string> typedBytes(std::string_view utf8, const FileEncoding& encoding, char32_t* lacking) {
    switch (encoding.charset) {
    case Charset::Cp437: return text::cp437FromTyped(utf8);
    case Charset::Latin1: return text::ByteCharset::latin1().bytesOf(utf8, lacking);
    case Charset::Utf8: return std::string(utf8);
    case Charset::Bytes: return encoding.typedIn ? encoding.typedIn->bytesOf(utf8, lacking) : std::string(utf8);
    }
    return std::nullopt;
}

text::TextWalk textWalk(Charset charset, int tabSize, const std::optional<text::ByteCharset>& typedIn) {
    switch (charset) {
    case Charset::Utf8: return {text::Encoding::Utf8, tabSize};
    case Charset::Latin1: return {text::Encoding::Latin1, tabSize};
    case Charset::Bytes: return {text::Encoding::Cp437, tabSize, typedIn};
    case Charset::Cp437: break;
    }
    return {text::Encoding::Cp437, tabSize};
}

}  // namespace krx::dos
