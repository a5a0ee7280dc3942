#pragma once

// Tells Qt's accessibility how the program's own controls and windows show
// themselves to assistive technology (link labels as links, picture boxes as
// images or buttons, the exit screen and the main and reading windows as
// windows). Call once the application object exists, before any window is
// shown; calling again does nothing.
void installAccessibleFactory();
