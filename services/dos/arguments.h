#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace krx::dos {

// What the caller asked for on the command line. Unix callers put a few forms before
// the file name: a first `--` (visudo, sudoedit) is dropped, and a first `+N` followed
// by more arguments (newsreaders, pagers) names the line the cursor starts on, with a
// `--` after it dropped too. Every other argument is part of the command tail as it
// stands.
struct Arguments {
    enum class Request { Edit, Help, Version };

    Request request = Request::Edit;
    std::string commandTail;
    // Counted from 1; a number too large for the type saturates, which puts the cursor
    // at the end as any line past the text does.
    std::optional<std::size_t> startLine;
};

// The arguments after the program's name.
Arguments readArguments(std::span<const std::string_view> arguments);

}  // namespace krx::dos
