#pragma once

class QString;

// Hands a web address to whatever shows it to the user. Fire and forget:
// no owner window, no waiting, and the outcome is never looked at.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QString &address) = 0;
};
