/*
 * Binds a table of ALSA functions at run time through dlopen and dlsym, so that a missing
 * libasound shows up as a null table. load fills the whole table or gives nothing, and get hands
 * out that one result.
 */
#include "services/sound/alsa_library.h"

#include <dlfcn.h>

#include <optional>

namespace krx::sound {

namespace {

// The pointer type comes from the field passed in, so a name must be paired with its own field.
template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<AlsaLibrary> load() {
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    AlsaLibrary f{};
    const bool found =
        find(library, "snd_lib_error_set_handler", f.setErrorHandler) && find(library, "snd_pcm_open", f.open) &&
        find(library, "snd_pcm_close", f.close) && find(library, "snd_pcm_set_params", f.setParams) &&
        find(library, "snd_pcm_get_params", f.getParams) &&
        find(library, "snd_pcm_sw_params_malloc", f.swParamsMalloc) &&
        find(library, "snd_pcm_sw_params_free", f.swParamsFree) &&
        find(library, "snd_pcm_sw_params_current", f.swParamsCurrent) &&
        find(library, "snd_pcm_sw_params_set_start_threshold", f.swParamsSetStartThreshold) &&
        find(library, "snd_pcm_sw_params", f.swParams) && find(library, "snd_pcm_drop", f.drop) &&
        find(library, "snd_pcm_prepare", f.prepare) && find(library, "snd_pcm_start", f.start) &&
        find(library, "snd_pcm_writei", f.writei) && find(library, "snd_pcm_wait", f.wait) &&
        find(library, "snd_pcm_recover", f.recover) && find(library, "snd_pcm_state", f.state) &&
        find(library, "snd_pcm_delay", f.delay);
    if (!found) {
        ::dlclose(library);
        return std::nullopt;
    }
    // The library stays open from here on, since closing it could unmap the code these pointers
    // lead to.
    return f;
}

}  // namespace

const AlsaLibrary* AlsaLibrary::get() {
    // Initialised once even when threads race here; a failed load is kept too, and not tried
    // again.
    static const std::optional<AlsaLibrary> library = load();
    return library ? &*library : nullptr;
}

}  // namespace krx::sound
