#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace krx::dos {

// One file to edit: its name as a command tail of its own, and the line the cursor
// starts on there. A number too large for the type saturates, which puts the cursor at
// the end as any line past the text does.
struct NamedFile {
    std::string name;
    // Counted from 1.
    std::optional<std::size_t> startLine;
    bool operator==(const NamedFile&) const = default;
};

// What the caller asked for on the command line. Unix callers put a few forms before
// the file name: a first `--` (visudo, sudoedit) is dropped, and a first `+N` followed
// by more arguments (newsreaders, pagers) names the line the cursor starts on, with a
// `--` after it dropped too. Every other argument is part of the command tail as it
// stands: the platform's reading, one name.
struct Arguments {
    enum class Request { Edit, Help, Version };

    Request request = Request::Edit;
    std::string commandTail;
    std::optional<std::size_t> startLine;
    // The Unix reading of the same arguments: each one a name of its own, edited one
    // after another. A `+N` applies to the name after it (a `+N` with no name after it
    // is a name), and the first `--` is dropped: everything after it is a name.
    std::vector<NamedFile> names;
};

// The arguments after the program's name.
Arguments readArguments(std::span<const std::string_view> arguments);

// The files a run edits, in order: the Unix reading's names when the host takes several,
// else the command tail alone; always at least one (an empty name starts without a file).
std::vector<NamedFile> filesToEdit(const Arguments& arguments, bool severalNames);

}  // namespace krx::dos
