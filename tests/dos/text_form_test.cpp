/*
 * Checks the path from a file's bytes to the text a box holds and back. boxText reads the bytes
 * and returns the text with a form, which records the charset, whether the text was converted, and
 * the line end with its rule; fileBytes takes text and form and produces the bytes to write.
 * byteForms is held against fileBytes, since both must map a byte alike, and typedBytes is checked
 * for turning typed characters into what the box holds. Most tests are tables of cases run through
 * one of these calls.
 */
#include <string>

#include <gtest/gtest.h>

#include "services/dos/text_form.h"

namespace krx::dos {
namespace {

struct LineEndCase {
    std::string file;
    LineEnds lineEnds;
    // A view is enough because the cases fill it from literals, which last as long as the program.
    std::string_view lineEnd;
    bool alwaysAdded;
};

TEST(TextForm, TheLineEndFollowsTheFileUnlessOneIsSet) {
    // Only the explicit CrLf setting turns alwaysAdded on. A file that merely uses CR LF gets the
    // same line end with the flag off, and so does the explicit Lf setting.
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
        // Working out the line end leaves the text itself alone, mixed line ends included.
        EXPECT_EQ(box.text, c.file);
        EXPECT_EQ(box.form.lineEnd, c.lineEnd) << c.file;
        EXPECT_EQ(box.form.lineEndAlwaysAdded, c.alwaysAdded) << c.file;
    }
}

struct WriteCase {
    std::string text;
    std::string_view lineEnd;
    bool alwaysAdded;
    std::string written;
};

TEST(TextForm, AWriteAddsTheLineEndOnlyWhereTheRuleSays) {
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
        // The fields left out keep their defaults, so the cases differ only in text and line end
        // rule.
        const TextForm form{.lineEnd = c.lineEnd, .lineEndAlwaysAdded = c.alwaysAdded};
        EXPECT_EQ(fileBytes(c.text, form), c.written) << c.text;
    }
}

// Every file that ends with a line end, or is empty; one without gets one (above).
TEST(TextForm, AFileWrittenBackUnchangedKeepsItsBytes) {
    // Literals are broken after some hex escapes because a following "e" would be read as another
    // hex digit. The NUL case needs its length, 3 + 1 + 4 + 1 = 9, or it would stop after "nul".
    const std::string files[] = {
        "", "line\n", "two\nlines\n", "dos\r\nlines\r\n", "mixed\r\nends\n", "Gr\xc3\xbc\xc3\x9f" "e\n",
        "Gr\xfc\xdf" "e\n",             // Latin-1, not UTF-8: kept as bytes
        "\xe2\x82\xac 5\n",              // the euro sign: UTF-8 that code page 437 lacks
        std::string("nul\0byte\n", 9),
    };
    for (const std::string& file : files) {
        // Each file is tried under each charset, also those it does not fit: when the conversion
        // fails, the bytes are kept and must come back the same.
        for (Charset charset : {Charset::Cp437, Charset::Utf8, Charset::Latin1}) {
            const BoxText box = boxText(file, LineEnds::FollowFile, charset);
            EXPECT_EQ(fileBytes(box.text, box.form), file) << file << " " << static_cast<int>(charset);
        }
    }
}

struct CharsetCase {
    std::string file;
    Charset charset;
    std::string text;
    bool converted;
};

TEST(TextForm, TheBoxHoldsCodePage437WhenTheWholeFileConverts) {
    // Conversion is all or nothing. In the first case C3 BC becomes 81 and C3 9F becomes E1, so 7
    // bytes shrink to 5. In the case with the euro sign the C3 A9 would convert, but E2 82 AC has
    // no counterpart, so the whole text stays as it was. Under Cp437 there is nothing to convert
    // and the flag stays false.
    const CharsetCase cases[] = {
        {"Gr\xc3\xbc\xc3\x9f" "e", Charset::Utf8, "Gr\x81\xe1" "e", true},
        {"plain", Charset::Utf8, "plain", true},
        {"", Charset::Utf8, "", true},
        {"Gr\xfc\xdf" "e", Charset::Utf8, "Gr\xfc\xdf" "e", false},
        {"caf\xc3\xa9 \xe2\x82\xac", Charset::Utf8, "caf\xc3\xa9 \xe2\x82\xac", false},
        {"Gr\xfc\xdf" "e", Charset::Latin1, "Gr\x81\xe1" "e", true},
        {"\x80 C1", Charset::Latin1, "\x80 C1", false},
        {"Gr\xc3\xbc", Charset::Cp437, "Gr\xc3\xbc", false},
    };
    for (const CharsetCase& c : cases) {
        const BoxText box = boxText(c.file, LineEnds::FollowFile, c.charset);
        EXPECT_EQ(box.text, c.text) << c.file;
        EXPECT_EQ(box.form.converted, c.converted) << c.file;
    }
    // 0x84 is the code page 437 byte for a umlaut. Appended to the box text, it is written as C3
    // A4 in the UTF-8 file and as E4 in the Latin-1 one, and a line end follows because neither
    // text ends with one.
    const BoxText utf8 = boxText("Gr\xc3\xbc\xc3\x9f" "e\n", LineEnds::FollowFile, Charset::Utf8);
    EXPECT_EQ(fileBytes(utf8.text + "\x84", utf8.form), "Gr\xc3\xbc\xc3\x9f" "e\n\xc3\xa4\n");
    const BoxText latin1 = boxText("Gr\xfc\xdf" "e", LineEnds::Lf, Charset::Latin1);
    EXPECT_EQ(fileBytes(latin1.text + "\x84", latin1.form), "Gr\xfc\xdf" "e\xe4\n");
}

TEST(TextForm, EachByteAloneHasTheFormTheWholeTextGets) {
    // Without a conversion there is no table, even when the charset is UTF-8.
    EXPECT_FALSE(byteForms(TextForm{}));
    EXPECT_FALSE(byteForms(TextForm{.charset = Charset::Utf8, .converted = false}));
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // UTF-8 has a form for all 256 bytes, but Latin-1 lacks some, such as the box drawing byte
    // 0xC4, so its case uses only bytes that convert.
    const std::pair<Charset, std::string> cases[] = {{Charset::Utf8, everyByte}, {Charset::Latin1, "Gr\x81\xe1" "e\x84\n"}};
    for (const auto& [charset, text] : cases) {
        const TextForm form{.charset = charset, .converted = true, .lineEnd = "\n", .lineEndAlwaysAdded = false};
        const auto forms = byteForms(form);
        ASSERT_TRUE(forms);
        std::string joined;
        // char may be signed, and 0x81 would then give a negative index without the cast.
        for (char c : text) joined += (*forms)[static_cast<unsigned char>(c)];
        std::string whole = fileBytes(text, form);
        // fileBytes ends the text with a line end where it lacks one, which single bytes know
        // nothing of. everyByte ends with 0xFF, so the added LF is dropped; the Latin-1 text
        // brings its own and keeps it.
        if (text.back() != '\n') whole.pop_back();
        EXPECT_EQ(joined, whole) << static_cast<int>(charset);
    }
}

struct TypedCase {
    Charset charset;
    bool converted;
    std::string typed;
    std::optional<std::string> held;
};

TEST(TextForm, TypedCharactersGoInInTheFilesOwnForm) {
    // Typed characters arrive in code page 437. A converted box holds that code page, so they go
    // in unchanged; a UTF-8 or Latin-1 file kept as bytes gets them in its own charset, 0x84 as C3
    // A4 or E4. One character without a form refuses the whole input, as "ok\xc4" shows, and a
    // converted Latin-1 box refuses it too, since it could not be written back.
    const TypedCase cases[] = {
        {Charset::Cp437, false, "\x84\xc4", "\x84\xc4"},
        {Charset::Utf8, true, "\x84\xc4", "\x84\xc4"},
        // A UTF-8 file kept as bytes gets the UTF-8 of what is typed.
        {Charset::Utf8, false, "a\x84", "a\xc3\xa4"},
        {Charset::Utf8, false, "\xc4", "\xe2\x94\x80"},
        {Charset::Latin1, true, "a\x84", "a\x84"},
        {Charset::Latin1, false, "a\x84", "a\xe4"},
        // Box drawing has no Latin-1 form.
        {Charset::Latin1, true, "\xc4", std::nullopt},
        {Charset::Latin1, false, "ok\xc4", std::nullopt},
        {Charset::Utf8, false, "line\r\nend", "line\r\nend"},
    };
    for (const TypedCase& c : cases) {
        const TextForm form{.charset = c.charset, .converted = c.converted};
        EXPECT_EQ(typedBytes(c.typed, form), c.held) << c.typed;
    }
}

}  // namespace
}  // namespace krx::dos
