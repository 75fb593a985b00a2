/*
 * Opens libhunspell at run time and looks its C functions up by name, so nothing here links
 * against it. A failed load is remembered too: get() does not try again in the same process.
 */
#include "services/spelling/hunspell_library.h"

#include <dlfcn.h>

#include <optional>

namespace krx::spelling {

namespace {

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<HunspellLibrary> load() {
    void* library = ::dlopen("libhunspell-1.7.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    HunspellLibrary f{};
    // The chain stops at the first missing name and leaves the later members null; such a
    // half-filled table is never returned.
    const bool found = find(library, "Hunspell_create", f.create) && find(library, "Hunspell_destroy", f.destroy) &&
                       find(library, "Hunspell_spell", f.spell) && find(library, "Hunspell_suggest", f.suggest) &&
                       find(library, "Hunspell_free_list", f.freeList) &&
                       find(library, "Hunspell_get_dic_encoding", f.encoding);
    if (!found) {
        ::dlclose(library);
        return std::nullopt;
    }
    // The handle is not closed here: the copied pointers stay valid only while the library is
    // mapped.
    return f;
}

}  // namespace

const HunspellLibrary* HunspellLibrary::get() {
    static const std::optional<HunspellLibrary> library = load();
    return library ? &*library : nullptr;
}

}  // namespace krx::spelling
