#pragma once

// How the program shows itself to the desktop: the windows' icon, the desktop
// entry its windows belong to, and the name sound mixers list its beeps under.
// The id and the name are the build's (PELLORY_APP_ID, PELLORY_APP_NAME), the
// same as its installed desktop entry.
void PresentToDesktop();
