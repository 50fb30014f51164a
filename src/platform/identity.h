#pragma once

// How the program shows itself to the desktop: the windows' icon, the desktop
// entry its windows belong to, the name sound mixers list its beeps under and
// what its beep means. They are the build's (PELLORY_APP_ID, PELLORY_APP_NAME,
// PELLORY_BEEP_MEANING); the id and the name are its desktop entry's.
void PresentToDesktop();
