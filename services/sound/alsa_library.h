#pragma once

#include <alsa/asoundlib.h>

namespace krx::sound {

// The part of libasound the sound card output uses, loaded at its first use: a program
// that never plays through the sound card never maps the library.
struct AlsaLibrary {
    decltype(&snd_lib_error_set_handler) setErrorHandler;
    decltype(&snd_pcm_open) open;
    decltype(&snd_pcm_close) close;
    decltype(&snd_pcm_set_params) setParams;
    decltype(&snd_pcm_get_params) getParams;
    decltype(&snd_pcm_sw_params_malloc) swParamsMalloc;
    decltype(&snd_pcm_sw_params_free) swParamsFree;
    decltype(&snd_pcm_sw_params_current) swParamsCurrent;
    decltype(&snd_pcm_sw_params_set_start_threshold) swParamsSetStartThreshold;
    decltype(&snd_pcm_sw_params) swParams;
    decltype(&snd_pcm_drop) drop;
    decltype(&snd_pcm_prepare) prepare;
    decltype(&snd_pcm_start) start;
    decltype(&snd_pcm_writei) writei;
    decltype(&snd_pcm_wait) wait;
    decltype(&snd_pcm_recover) recover;
    decltype(&snd_pcm_state) state;
    decltype(&snd_pcm_delay) delay;

    // The library, loaded once and kept; null when it or one of its functions is missing.
    static const AlsaLibrary* get();
};

}  // namespace krx::sound
