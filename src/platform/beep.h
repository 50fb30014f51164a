#pragma once

#include <QString>

#include <functional>

constexpr unsigned MB_OK = 0;

// Plays the desktop's default beep and returns at once.
bool MessageBeep(unsigned type);

// Tests count beeps through this seam; an empty sink restores the real beep.
using BeepSink = std::function<void(unsigned type)>;
void SetBeepSink(BeepSink sink);

// The name sound mixers list the beeps under, as desktops name the program;
// the application's display name unless set. The sound server learns it with
// the first beep.
void SetBeepApplicationName(const QString &name);

// What a beep tells the user, in words: screen readers announce it, and sound
// servers show it beside the sound. Nothing is announced while it is empty.
void SetBeepMeaning(const QString &meaning);
