#pragma once

namespace qtport {

// How the program shows itself to the desktop: the windows' icon, the desktop
// entry its windows belong to, and the name sound mixers list its sounds
// under. They are the build's (PELLORY_APP_ID, PELLORY_APP_NAME); the id and
// the name are its desktop entry's.

void presentToDesktop();

} // namespace qtport
