#include <string>

#include <gtest/gtest.h>

#include "services/dos/file_encoding.h"

namespace krx::dos {
namespace {

struct LineEndCase {
    std::string file;
    LineEnds lineEnds;
    std::string_view lineEnd;
    bool alwaysAdded;
};

TEST(FileEncoding, TheLineEndFollowsTheFileUnlessOneIsSet) {
    const LineEndCase cases[] = {
        {"a\r\nb\r\n", LineEnds::FollowFile, "\r\n", false},
        {"a\nb\n", LineEnds::FollowFile, "\n", false},
        // One CR LF is enough, even among LFs.
        {"a\nb\r\nc\n", LineEnds::FollowFile, "\r\n", false},
        {"no line end", LineEnds::FollowFile, "\n", false},
        {"", LineEnds::FollowFile, "\n", false},
        {"lone\rcr", LineEnds::FollowFile, "\n", false},
        {"a\nb\n", LineEnds::CrLf, "\r\n", true},
        {"", LineEnds::CrLf, "\r\n", true},
        {"a\r\nb\r\n", LineEnds::Lf, "\n", false},
    };
    for (const LineEndCase& c : cases) {
        const BoxText box = boxText(c.file, c.lineEnds, Charset::Cp437);
        EXPECT_EQ(box.text, c.file);
        EXPECT_EQ(box.encoding.lineEnd, c.lineEnd) << c.file;
        EXPECT_EQ(box.encoding.lineEndAlwaysAdded, c.alwaysAdded) << c.file;
    }
}

struct WriteCase {
    std::string text;
    std::string_view lineEnd;
    bool alwaysAdded;
    std::string written;
};

TEST(FileEncoding, AWriteAddsTheLineEndOnlyWhereTheRuleSays) {
    const WriteCase cases[] = {
        // The platform's rule: always one more.
        {"abc", "\r\n", true, "abc\r\n"},
        {"", "\r\n", true, "\r\n"},
        {"abc\r\n", "\r\n", true, "abc\r\n\r\n"},
        // Otherwise only when the text is not empty and does not end with one.
        {"abc", "\n", false, "abc\n"},
        {"abc\n", "\n", false, "abc\n"},
        {"", "\n", false, ""},
        {"abc", "\r\n", false, "abc\r\n"},
        {"abc\r\n", "\r\n", false, "abc\r\n"},
        // A CR LF file whose last line ends with a lone LF already ends with a line end.
        {"a\r\nb\n", "\r\n", false, "a\r\nb\n"},
        // A lone CR ends no line.
        {"abc\r", "\r\n", false, "abc\r\r\n"},
        {"\n", "\n", false, "\n"},
    };
    for (const WriteCase& c : cases) {
        const FileEncoding encoding{.lineEnd = c.lineEnd, .lineEndAlwaysAdded = c.alwaysAdded};
        EXPECT_EQ(fileBytes(c.text, encoding), c.written) << c.text;
    }
}

// Every file that ends with a line end, or is empty; one without gets one (above).
TEST(FileEncoding, AFileWrittenBackUnchangedKeepsItsBytes) {
    const std::string files[] = {
        "", "line\n", "two\nlines\n", "dos\r\nlines\r\n", "mixed\r\nends\n", "Gr\xc3\xbc\xc3\x9f" "e\n",
        "Gr\xfc\xdf" "e\n",             // Latin-1, not UTF-8: kept as bytes
        "\xe2\x82\xac 5\n",              // the euro sign: UTF-8 that code page 437 lacks
        std::string("nul\0byte\n", 9),
    };
    for (const std::string& file : files) {
        for (Charset charset : {Charset::Cp437, Charset::Utf8, Charset::Latin1, Charset::Bytes}) {
            const BoxText box = boxText(file, LineEnds::FollowFile, charset);
            EXPECT_EQ(box.text, file) << static_cast<int>(charset);
            EXPECT_EQ(fileBytes(box.text, box.encoding), file) << file << " " << static_cast<int>(charset);
        }
    }
}

struct TypedCase {
    Charset charset;
    std::string typed;  // UTF-8, as the terminal sends it
    std::optional<std::string> held;
    char32_t lacking = 0;
};

TEST(FileEncoding, TypedCharactersGoInInTheFilesOwnBytes) {
    const TypedCase cases[] = {
        // The platform's: code page 437 bytes, and what it lacks left out.
        {Charset::Cp437, "a\xc3\xa4\xe2\x94\x80", "a\x84\xc4"},
        {Charset::Cp437, "5 \xe2\x82\xac!", "5 !"},
        {Charset::Utf8, "a\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80", "a\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {Charset::Bytes, "\xc3\xbc", "\xc3\xbc"},
        {Charset::Latin1, "a\xc3\xa4\xc3\xbf", "a\xe4\xff"},
        // Latin-1 lacks the euro sign and box drawing: refused whole, and named.
        {Charset::Latin1, "5 \xe2\x82\xac", std::nullopt, 0x20AC},
        {Charset::Latin1, "ok\xe2\x94\x80", std::nullopt, 0x2500},
        {Charset::Utf8, "line\r\nend", "line\r\nend"},
    };
    for (const TypedCase& c : cases) {
        const FileEncoding encoding{.charset = c.charset};
        char32_t lacking = 0;
        EXPECT_EQ(typedBytes(c.typed, encoding, &lacking), c.held) << c.typed;
        EXPECT_EQ(lacking, c.lacking) << c.typed;
    }
}

// A file of bytes on a terminal whose locale is Latin-1 gets what that terminal sent.
TEST(FileEncoding, TypingIntoAFileOfBytesInsertsTheTerminalsOwnBytes) {
    const FileEncoding latin1{.charset = Charset::Bytes, .typedIn = text::ByteCharset::named("ISO-8859-1")};
    ASSERT_TRUE(latin1.typedIn);
    EXPECT_EQ(typedBytes("Grüße", latin1), "Gr\xfc\xdf" "e");
    // Nothing such a terminal sends, but a word the spelling check puts in may be.
    char32_t lacking = 0;
    EXPECT_EQ(typedBytes("5 €", latin1, &lacking), std::nullopt);
    EXPECT_EQ(lacking, U'€');
    // Latin-1 files take their own set's bytes whatever the terminal's.
    const FileEncoding latin9Terminal{.charset = Charset::Latin1, .typedIn = text::ByteCharset::named("ISO-8859-15")};
    EXPECT_EQ(typedBytes("ü", latin9Terminal), "\xfc");
}

TEST(FileEncoding, EachCharacterSetHasItsWalk) {
    EXPECT_EQ(textWalk(Charset::Cp437, 0), (text::TextWalk{text::Encoding::Cp437, 0}));
    EXPECT_EQ(textWalk(Charset::Bytes, 8), (text::TextWalk{text::Encoding::Cp437, 8}));
    EXPECT_EQ(textWalk(Charset::Utf8, 8), (text::TextWalk{text::Encoding::Utf8, 8}));
    EXPECT_EQ(textWalk(Charset::Latin1, 4), (text::TextWalk{text::Encoding::Latin1, 4}));
    // A file of bytes reads its high bytes in the terminal's set; the files of a set of
    // their own do not.
    const auto latin9 = text::ByteCharset::named("ISO-8859-15");
    EXPECT_EQ(textWalk(Charset::Bytes, 8, latin9), (text::TextWalk{text::Encoding::Cp437, 8, latin9}));
    EXPECT_EQ(textWalk(Charset::Latin1, 8, latin9), (text::TextWalk{text::Encoding::Latin1, 8}));
    EXPECT_EQ(textWalk(Charset::Utf8, 8, latin9), (text::TextWalk{text::Encoding::Utf8, 8}));
}

}  // namespace
}  // namespace krx::dos
