/*
 * Beeps through one AudioContext kept on Module, which both scripts share. prepareSound has to run
 * before playTone: it defines the wake function that the tone calls first to get its context.
 */
#include "websound.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// Captured at the document, a press or key reaches the wake function before a handler on an
// element inside can stop it.
EM_JS(void, prepareSoundInPage, (), {
    Module.pelloryWakeSound = function()
    {
        const AudioContext = window.AudioContext || window.webkitAudioContext;
        // Without Web Audio no context is stored, and playToneInPage then returns without a sound.
        if (!AudioContext)
            return;
        Module.pelloryAudio = Module.pelloryAudio || new AudioContext();
        if (Module.pelloryAudio.state != "running")
            Module.pelloryAudio.resume();
    };
    for (const type of["pointerdown", "keydown"])
        document.addEventListener(type, Module.pelloryWakeSound, {capture : true});
});

// A tone started while the audio wakes sounds once it is awake.
EM_JS(void, playToneInPage, (), {
    Module.pelloryWakeSound();
    const audio = Module.pelloryAudio;
    if (!audio)
        return;
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.frequency.value = 880;
    volume.gain.setValueAtTime(0.25, audio.currentTime);
    volume.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.2);
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.2);
});

namespace webport {

void prepareSound()
{
    prepareSoundInPage();
}

void playTone()
{
    playToneInPage();
}

} // namespace webport
