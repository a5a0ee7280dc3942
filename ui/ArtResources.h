#pragma once

// The pictures are compiled into the windows library. A static library's
// resources register only when asked to, so every reader of them calls this.
namespace ArtResources {
void ensureLoaded();
}
