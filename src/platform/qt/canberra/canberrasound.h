#pragma once

#include <QString>

namespace qtport {

// Plays the desktop's bell sound ("bell-window-system" in the sound theme)
// through the sound server with libcanberra, on a thread of its own, and
// returns at once; where no sound can be played, the display's bell rings.
// meaning says what the sound tells the user, for the server's list.
void playBeep(const QString &meaning);

// The name sound mixers list the sounds under, as desktops name the program;
// the application's display name unless set. The sound server learns it with
// the first sound.
void setSoundApplicationName(const QString &name);

} // namespace qtport
