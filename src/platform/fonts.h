#pragma once

// Gives the fonts that descriptions name and Linux lacks a stand-in: Tahoma
// becomes a font with the same line height at every size a window uses.
void SubstituteFonts();
