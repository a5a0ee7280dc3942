#pragma once

#include "app/MessageBoxes.h"

#include <QList>
#include <QString>
#include <functional>

// Records every message box and answers questions as the test says.
class ScriptedMessageBoxes final : public MessageBoxes
{
public:
    struct Shown
    {
        Icon icon;
        QString caption;
        QString text;
        bool question;
    };

    void show(Icon icon, const QString &caption, const QString &text) override
    {
        shown.append({icon, caption, text, false});
        if (onShow)
            onShow();
    }
    bool askYesNo(const QString &caption, const QString &text) override
    {
        shown.append({Icon::Information, caption, text, true});
        if (onShow)
            onShow();
        return answerYes;
    }

    QList<Shown> shown;
    bool answerYes = true;
    std::function<void()> onShow; // runs while the box would be open
};
