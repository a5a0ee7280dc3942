#include "ui/ArtResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void registerArt()
{
    Q_INIT_RESOURCE(kelvaro);
}

void ArtResources::ensureLoaded()
{
    static const bool loaded = (registerArt(), true);
    Q_UNUSED(loaded);
}
