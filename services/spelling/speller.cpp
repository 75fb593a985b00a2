/*
 * Looks words up in a hunspell dictionary kept in its own encoding. open() settles on a folder
 * whose files load and whose encoding iconv can convert both ways; known() and suggestions() then
 * convert the word, call the library through its function table and, for suggestions, convert the
 * answers back. Both work on the handles of one Impl, and converting changes iconv's state even in
 * a const method, so calls on one Speller must not overlap.
 */
#include "services/spelling/speller.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "services/spelling/hunspell_library.h"

namespace krx::spelling {

namespace fs = std::filesystem;

namespace {

// With the error_code overload a missing or unreachable path counts as false instead of throwing.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The name iconv knows a dictionary's SET by.
std::string iconvName(std::string_view set) {
    // The prefix is matched in lower case only: "microsoft-cp1251" becomes "cp1251", other names
    // pass unchanged.
    constexpr std::string_view kMicrosoft = "microsoft-";
    if (set.substr(0, kMicrosoft.size()) == kMicrosoft) set.remove_prefix(kMicrosoft.size());
    return std::string(set);
}

// One direction of conversion; exact or none.
class Conversion {
public:
    Conversion(const std::string& to, const std::string& from) : m_handle(::iconv_open(to.c_str(), from.c_str())) {}
    ~Conversion() {
        if (valid()) ::iconv_close(m_handle);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // iconv_open reports failure as -1 cast to the handle type, not as null.
    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // The handle is first put back in its initial state, so a word that failed halfway cannot
    // affect the next one.
    std::optional<std::string> operator()(std::string_view text) const {
        ::iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        // A 5-byte word gets 28 bytes. Should that ever be too few, iconv stops at outLeft and the
        // result is nullopt, not an overrun.
        std::string out(text.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* at = out.data();
        std::size_t outLeft = out.size();
        if (::iconv(m_handle, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
        // A call without input writes what a stateful encoding still owes, such as the return to
        // its initial shift state.
        if (::iconv(m_handle, nullptr, nullptr, &at, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_handle;
};

}  // namespace

class Speller::Impl {
public:
    // Takes ownership of handle, which the destructor gives back to the library.
    Impl(const HunspellLibrary& library, Hunhandle* handle, const std::string& encoding)
        : library(library), handle(handle), toDictionary(encoding, "UTF-8"), fromDictionary("UTF-8", encoding) {}
    ~Impl() { library.destroy(handle); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    const HunspellLibrary& library;
    Hunhandle* const handle;
    const Conversion toDictionary;
    const Conversion fromDictionary;
};

Speller::Speller(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Speller::~Speller() = default;

std::unique_ptr<Speller> Speller::open(const std::vector<fs::path>& folders, std::string_view language,
                                       Failure& failure) {
    failure = Failure::None;
    const HunspellLibrary* library = HunspellLibrary::get();
    if (library == nullptr) {
        failure = Failure::NoLibrary;
        return nullptr;
    }
    for (const fs::path& folder : folders) {
        const fs::path affix = folder / (std::string(language) + ".aff");
        const fs::path words = folder / (std::string(language) + ".dic");
        if (!isRegularFile(affix) || !isRegularFile(words)) continue;
        Hunhandle* handle = library->create(affix.c_str(), words.c_str());
        if (handle == nullptr) continue;
        auto impl = std::make_unique<Impl>(*library, handle, iconvName(library->encoding(handle)));
        // Leaving the loop body here destroys impl and with it the hunspell handle, before the
        // next folder is tried.
        if (!impl->toDictionary.valid() || !impl->fromDictionary.valid()) continue;
        return std::unique_ptr<Speller>(new Speller(std::move(impl)));
    }
    // Also reached when the files exist but hunspell or iconv could not use them.
    failure = Failure::NoDictionary;
    return nullptr;
}

bool Speller::known(std::string_view word) const {
    const std::optional<std::string> converted = m_impl->toDictionary(word);
    return converted && m_impl->library.spell(m_impl->handle, converted->c_str()) != 0;
}

std::vector<std::string> Speller::suggestions(std::string_view word) const {
    std::vector<std::string> out;
    const std::optional<std::string> converted = m_impl->toDictionary(word);
    if (!converted) return out;
    char** list = nullptr;
    const int count = m_impl->library.suggest(m_impl->handle, &list, converted->c_str());
    for (int i = 0; i < count; ++i) {
        if (std::optional<std::string> back = m_impl->fromDictionary(list[i])) out.push_back(std::move(*back));
    }
    // The library allocated the list, so it frees it, with the full count even if some entries
    // were left out above.
    if (list != nullptr) m_impl->library.freeList(m_impl->handle, &list, count);
    return out;
}

std::string dictionaryPackage(std::string_view language) {
    std::string package = "hunspell-";
    // Letters are lowered by ASCII arithmetic, whatever the locale: pt_BR gives hunspell-pt-br.
    for (const char c : language) {
        package += c == '_' ? '-' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return package;
}

}  // namespace krx::spelling
