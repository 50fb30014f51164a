#pragma once

namespace qtport {

// Starts reading the system's font configuration and font cache on a thread of
// its own; called before Qt starts.

void readFontConfigurationEarly();

// Gives the fonts that descriptions name and Linux lacks a stand-in: Tahoma
// becomes a font with the same line height at every size a window uses. Waits
// for the font configuration if it is still being read.
void substituteFonts();

} // namespace qtport
