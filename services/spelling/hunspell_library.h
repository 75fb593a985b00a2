#pragma once

#include <hunspell/hunspell.h>

namespace krx::spelling {

// The part of libhunspell's C interface the speller uses, loaded at the first check: a
// program that never checks spelling never maps the library.
struct HunspellLibrary {
    decltype(&Hunspell_create) create;
    decltype(&Hunspell_destroy) destroy;
    decltype(&Hunspell_spell) spell;
    decltype(&Hunspell_suggest) suggest;
    decltype(&Hunspell_free_list) freeList;
    decltype(&Hunspell_get_dic_encoding) encoding;

    // The library, loaded once and kept; null when it or one of its functions is missing.
    static const HunspellLibrary* get();
};

}  // namespace krx::spelling
