#pragma once

namespace webport {

// The system's default beep: a short tone through Web Audio. The browser lets
// a page make sound only once the user has clicked or pressed a key in it, and
// not every event counts (Escape does not): the audio is made at the first
// click or key, and woken by every later one while it sleeps, and again when a
// beep is due, by which time the user has clicked Start.
// Has the page make its audio at the first click or key.
void prepareSound();
// A short tone; silent until the user has clicked or pressed a key in the page.
void playTone();

} // namespace webport
