#pragma once

class QString;

// The program's message boxes, all application-modal and without an owner.
// Kept abstract so the core can show messages and tests can answer them.
class MessageBoxes
{
public:
    enum class Icon { Information, Critical };

    virtual ~MessageBoxes() = default;

    // One OK button.
    virtual void show(Icon icon, const QString &caption, const QString &text) = 0;

    // Yes and No, Yes the default, information icon. True for Yes.
    virtual bool askYesNo(const QString &caption, const QString &text) = 0;
};
