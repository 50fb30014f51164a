#pragma once

#include <functional>

// The system's default beep, by the names programs ask for it with:
// MessageBeep(MB_OK). They are the Windows API's names, so they live in a
// namespace of their own, which the Windows backend, seeing <windows.h>, never
// meets: a program finds MessageBeep by its argument, and MB_OK below.
namespace Winapi {

enum BeepType : unsigned { MB_OK = 0 };

// Plays the system's default beep and returns at once.
bool MessageBeep(BeepType type);

} // namespace Winapi

// Where <windows.h> is seen, MB_OK is its own, of the same value.
#ifndef MB_OK
using Winapi::MB_OK;
#endif

// Tests count beeps through this seam; an empty sink restores the real beep.
using BeepSink = std::function<void(unsigned type)>;
void SetBeepSink(BeepSink sink);
