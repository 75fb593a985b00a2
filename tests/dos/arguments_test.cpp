/*
 * Checks how readArguments turns one argument list into two readings held in the same Arguments
 * object: a command tail, which joins the arguments with single spaces and has at most one start
 * line, and a list of names that each carry a start line of their own. filesToEdit then chooses by
 * its second argument: true hands out the list, false hands out the tail as a single name. Each
 * table row is fed through readArguments afresh, so no state passes from row to row.
 */
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/dos/arguments.h"

namespace krx::dos {
namespace {

using Request = Arguments::Request;

// A startLine of nullopt means no line was asked for, which differs from the 0 that +0 gives. The
// views in given point at string literals, so they stay valid for the whole run.
struct ArgumentCase {
    std::vector<std::string_view> given;
    Request request;
    std::string commandTail;
    std::optional<std::size_t> startLine;
};

TEST(Arguments, UnixFormsBeforeTheNameAreTakenOutAndTheRestIsTheTail) {
    // A +N too large for std::size_t is held at this maximum; it is neither refused nor wrapped
    // round. The row with 99999999999999999999999 depends on that.
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    const ArgumentCase cases[] = {
        {{}, Request::Edit, "", std::nullopt},
        {{"msg.txt"}, Request::Edit, "msg.txt", std::nullopt},
        {{"--help"}, Request::Help, "", std::nullopt},
        {{"--version"}, Request::Version, "", std::nullopt},
        {{"--help", "msg.txt"}, Request::Help, "", std::nullopt},
        // Only a first argument is a request; elsewhere it is part of the name.
        {{"msg.txt", "--help"}, Request::Edit, "msg.txt --help", std::nullopt},
        {{"--", "/tmp/sudoers.tmp"}, Request::Edit, "/tmp/sudoers.tmp", std::nullopt},
        {{"--"}, Request::Edit, "", std::nullopt},
        {{"--", "--help"}, Request::Edit, "--help", std::nullopt},
        {{"--", "+3", "x"}, Request::Edit, "+3 x", std::nullopt},
        {{"+3", "--", "five.txt"}, Request::Edit, "five.txt", 3},
        {{"+3", "--"}, Request::Edit, "--", 3},
        {{"+3", "--", "--", "x"}, Request::Edit, "-- x", 3},
        {{"-", "x"}, Request::Edit, "- x", std::nullopt},
        {{"---", "x"}, Request::Edit, "--- x", std::nullopt},
        {{"+12", "msg.txt"}, Request::Edit, "msg.txt", 12},
        {{"+0", "msg.txt"}, Request::Edit, "msg.txt", 0},
        {{"+007", "a", "b"}, Request::Edit, "a b", 7},
        {{"+99999999999999999999999", "msg.txt"}, Request::Edit, "msg.txt", kMost},
        // Without a name after it, or not all digits, it is the name itself.
        {{"+12"}, Request::Edit, "+12", std::nullopt},
        {{"+", "msg.txt"}, Request::Edit, "+ msg.txt", std::nullopt},
        {{"+abc", "msg.txt"}, Request::Edit, "+abc msg.txt", std::nullopt},
        {{"+1a", "msg.txt"}, Request::Edit, "+1a msg.txt", std::nullopt},
        {{"+-1", "msg.txt"}, Request::Edit, "+-1 msg.txt", std::nullopt},
        {{"msg.txt", "+3"}, Request::Edit, "msg.txt +3", std::nullopt},
    };
    for (const ArgumentCase& c : cases) {
        std::string shown;
        // The brackets keep the argument borders visible in a failure message: "a b" shows as [a
        // b], but "a" and "b" show as [a][b], although both give the same tail.
        for (std::string_view a : c.given) shown += "[" + std::string(a) + "]";
        const Arguments arguments = readArguments(c.given);
        EXPECT_EQ(arguments.request, c.request) << shown;
        EXPECT_EQ(arguments.commandTail, c.commandTail) << shown;
        EXPECT_EQ(arguments.startLine, c.startLine) << shown;
    }
}

// The Unix reading: each argument a name of its own, a +N for the name after it, and
// after the first -- nothing but names.
TEST(Arguments, UnixNamesEachTakeTheStartLineBeforeThem) {
    struct NamesCase {
        std::vector<std::string_view> given;
        std::vector<NamedFile> names;
    };
    const NamesCase cases[] = {
        {{}, {}},
        {{"a"}, {{"a", std::nullopt}}},
        {{"a", "b", "c"}, {{"a", std::nullopt}, {"b", std::nullopt}, {"c", std::nullopt}}},
        {{"reply to ann.txt", "b"}, {{"reply to ann.txt", std::nullopt}, {"b", std::nullopt}}},
        {{"+3", "a", "b"}, {{"a", 3}, {"b", std::nullopt}}},
        {{"a", "+3", "b"}, {{"a", std::nullopt}, {"b", 3}}},
        {{"+1", "a", "+20", "b"}, {{"a", 1}, {"b", 20}}},
        {{"+1", "+2", "a"}, {{"a", 2}}},
        {{"+3", "--", "five.txt"}, {{"five.txt", 3}}},
        {{"--", "+3", "a"}, {{"+3", std::nullopt}, {"a", std::nullopt}}},
        {{"a", "--", "+3", "--", "-x"},
         {{"a", std::nullopt}, {"+3", std::nullopt}, {"--", std::nullopt}, {"-x", std::nullopt}}},
        {{"--", "--help"}, {{"--help", std::nullopt}}},
        {{"a", "--help"}, {{"a", std::nullopt}, {"--help", std::nullopt}}},
        {{"--"}, {}},
        // A +N with no name after it is the name itself.
        {{"+12"}, {{"+12", std::nullopt}}},
        {{"a", "+3"}, {{"a", std::nullopt}, {"+3", std::nullopt}}},
        {{"+3", "--"}, {{"+3", std::nullopt}}},
        {{"+", "a", "+x"}, {{"+", std::nullopt}, {"a", std::nullopt}, {"+x", std::nullopt}}},
        {{"-", ""}, {{"-", std::nullopt}, {"", std::nullopt}}},
    };
    for (const NamesCase& c : cases) {
        std::string shown;
        for (std::string_view a : c.given) shown += "[" + std::string(a) + "]";
        EXPECT_EQ(readArguments(c.given).names, c.names) << shown;
    }
}

TEST(Arguments, SeveralNamesAreEditedOnlyWhereTheHostTakesThem) {
    const std::vector<std::string_view> given{"+2", "a", "b"};
    const Arguments arguments = readArguments(given);
    EXPECT_EQ(filesToEdit(arguments, true), (std::vector<NamedFile>{{"a", 2}, {"b", std::nullopt}}));
    EXPECT_EQ(filesToEdit(arguments, false), (std::vector<NamedFile>{{"a b", 2}}));
    // No name: one run without a file.
    EXPECT_EQ(filesToEdit(readArguments({}), true), (std::vector<NamedFile>{{"", std::nullopt}}));
}

}  // namespace
}  // namespace krx::dos
