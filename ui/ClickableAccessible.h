#pragma once

#include <QAccessibleWidget>

// What a screen reader finds of a control that the program draws itself and
// that reports clicks (a link label, a picture acting as a button): its role,
// and a press action that clicks it as the mouse would. The press reaches
// the control from the event loop, as a click does, and only when a click
// could: the control is shown, enabled and not blocked by a modal window.
class ClickableAccessible : public QAccessibleWidget
{
public:
    ClickableAccessible(QWidget *widget, QAccessible::Role role, bool pressable);

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Whether a mouse click could reach the control now.
    static bool clickable(const QWidget *widget);

protected:
    // Has the control clicked from the event loop: the screen reader's
    // request is answered at once, and a long handler (the reading pauses
    // for seconds) keeps nobody waiting for the answer.
    virtual void queueClick() = 0;

private:
    bool m_pressable;
};
