#pragma once

#include <string>
#include <string_view>

namespace krx::dialogs {

// The file dialog's name check: a name without a dot passes whenever it is not empty;
// a name with one passes when it fits an 8.3 name (at most 12 characters, the first dot
// at position 9 or before, at most 3 characters after it). Nothing else is looked at.
bool acceptedFileName(std::string_view name);

// A directory list's path and a name joined by the separator ("\", or "/" for host
// paths); a root ("C:\", "/") loses its own separator first. The name is taken exactly
// as given.
std::string targetPath(std::string_view directory, std::string_view name, char separator);

// The characters after the last separator of a full file name, or the whole name
// without one.
std::string namePart(std::string_view fullName, char separator);

}  // namespace krx::dialogs
