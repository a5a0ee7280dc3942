#pragma once

class QMouseEvent;
class QWidget;

// A click as a button takes it: the left button pressed on the control and
// released while the pointer is still over it. The controls the program
// draws itself (link labels, picture boxes) hand it their press and release.
class MouseClick
{
public:
    void press(const QMouseEvent *event);
    // Whether this release ends a click on widget.
    bool release(const QMouseEvent *event, const QWidget *widget);

private:
    bool m_pressed = false;
};
