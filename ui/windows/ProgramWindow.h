#pragma once

#include <QMargins>
#include <QWidget>

// What the program's main windows (main, reading, exit screen) do alike:
// centred on their screen the first time they show, at the size their
// content takes then; and a close, which is never refused, runs the
// window's unload handling and tells whoever keeps the window.
class ProgramWindow : public QWidget
{
    Q_OBJECT

Q_SIGNALS:
    // The window has closed and run its unload handling; it is about to go.
    void unloaded();

protected:
    explicit ProgramWindow(QWidget *parent = nullptr);

    virtual void Form_Unload() = 0;

    // Hides the window, its frame's margins read first: the next window is
    // placed with them, and a hidden window no longer learns them.
    void leaveScreen();

    // The window the user was looking at before this one came up, to open
    // this one on the same screen; none by default.
    virtual const QWidget *placementReference() const { return nullptr; }

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The next showing centres the window again, as its first one does.
    void placeAtNextShow() { m_placed = false; }

private:
    bool m_placed = false;
    // The frame the desktop gave this window, as last seen while it was shown.
    QMargins m_frameSeen;
};
