#pragma once

#include <QAccessibleWidget>

#include <functional>

// What a screen reader finds of a control that the program draws itself and
// that reports clicks (a link label, a picture acting as a button): its role,
// and a press action that clicks it as the mouse would. The press reaches
// the control from the event loop, as a click does, and only when a click
// could: the control is shown, enabled and not blocked by a modal window.
// Without a click (a picture that is no button) it has no press action.
class ClickableAccessible : public QAccessibleWidget
{
public:
    ClickableAccessible(QWidget *widget, QAccessible::Role role, std::function<void()> click = {});

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Whether a mouse click could reach the control now.
    static bool clickable(const QWidget *widget);

private:
    // Called from the event loop: the screen reader's request is answered at
    // once, and a long handler (the reading pauses for seconds) keeps nobody
    // waiting for the answer.
    std::function<void()> m_click;
};
