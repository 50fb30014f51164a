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
