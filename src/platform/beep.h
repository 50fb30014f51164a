#pragma once

#include <functional>

constexpr unsigned MB_OK = 0;

// Plays the system's default beep and returns at once.
bool MessageBeep(unsigned type);

// Tests count beeps through this seam; an empty sink restores the real beep.
using BeepSink = std::function<void(unsigned type)>;
void SetBeepSink(BeepSink sink);
