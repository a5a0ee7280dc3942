/*
 * Builds the page launcher and tile draw on the given opener and random source.
 */
#include "app/Services.h"

#include "reading/Pause.h"

Services::Services(RandomSource &random_, UrlOpener &opener_, MessageBoxes &messages_)
    : random(random_)
    , opener(opener_)
    , messages(messages_)
    , pages(opener_)
    , draw(random_)
    , pause(&Pause)
{
}
