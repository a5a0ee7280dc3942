#pragma once

// What the windows take from the application rather than from each window:
// the program's style, its icon, its accessibility factory, its layout left
// to right in every language, and an end only through the exit screen, never
// by a last window closing. main() and the tests' windows call it alike, once
// the application object exists and before any window is made; calling again
// changes nothing.
void setUpApplication();
