#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace krx::spelling {

// One hunspell dictionary, LANGUAGE.aff and LANGUAGE.dic. Words come and go in UTF-8 and
// are converted to the dictionary's own encoding (its SET) and back on the way.
class Speller {
public:
    enum class Failure { None, NoLibrary, NoDictionary };

    // The dictionary of `language` from the first folder that holds both its files as
    // regular files; null, with the reason, when the library or the dictionary is missing.
    static std::unique_ptr<Speller> open(const std::vector<std::filesystem::path>& folders,
                                         std::string_view language, Failure& failure);
    ~Speller();
    Speller(const Speller&) = delete;
    Speller& operator=(const Speller&) = delete;

    // A word the dictionary's encoding cannot hold is not known.
    bool known(std::string_view word) const;
    // Hunspell's suggestions, best first, but those that do not convert back.
    std::vector<std::string> suggestions(std::string_view word) const;

private:
    class Impl;
    explicit Speller(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The Debian package that brings the library.
inline constexpr std::string_view kHunspellPackage = "libhunspell-1.7-0";

// The Debian package that brings a language's dictionary: en_US is hunspell-en-us.
std::string dictionaryPackage(std::string_view language);

}  // namespace krx::spelling
