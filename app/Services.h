#pragma once

#include "reading/TileDraw.h"
#include "web/PageLauncher.h"

#include <functional>

class MessageBoxes;
class RandomSource;
class UrlOpener;

// What the windows need from outside themselves: the random generator, the
// browser, the message boxes and the pause. Production code hands in the real
// ones; tests hand in recorders and scripted values.
class Services
{
public:
    Services(RandomSource &random, UrlOpener &opener, MessageBoxes &messages);

    RandomSource &random;
    UrlOpener &opener;
    MessageBoxes &messages;
    PageLauncher pages;
    TileDraw draw;

    // The reading's wait; tests replace it to avoid waiting for real.
    std::function<void(int seconds)> pause;
};
