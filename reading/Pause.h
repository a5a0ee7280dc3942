#pragma once

// Waits the given number of seconds while the program's events keep being
// delivered (menus, painting, other windows). Sleeps on the event loop, so the
// program idles meanwhile. Never returns early; 0 or less returns at once
// without delivering any event.
void Pause(int seconds);
