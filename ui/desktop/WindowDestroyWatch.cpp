#include "ui/desktop/WindowDestroyWatch.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

void WindowDestroyWatch::windowDestroyed(WId id)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // internalWinId(): asking winId() would make a native window.
        if (window->internalWinId() != id)
            continue;
        m_destroyed.insert(id);
        // Not from inside the platform's event handling: the close may show
        // another window or end the program.
        QMetaObject::invokeMethod(
            window, [window] { treatAsClosed(window); }, Qt::QueuedConnection);
    }
}

void WindowDestroyWatch::treatAsClosed(QWidget *window)
{
    // A window that a modal dialog blocks could not have been closed by the
    // user either, and closing it under the dialog's own event loop would
    // pull the window out from under the code that opened the dialog.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window) {
        QObject::connect(
            modal, &QObject::destroyed, window, [window] { treatAsClosed(window); }, Qt::QueuedConnection);
        return;
    }
    if (!window->isVisible()) {
        // Nothing on the screen changes; the next show makes a new window.
        if (QWindow *handle = window->windowHandle())
            handle->destroy();
        return;
    }
    const QPointer<QWidget> alive(window);
    window->close();
    // A dialog that refuses to close (a message box without an Escape
    // answer) still must not wait for ever with nothing on the screen.
    if (alive && alive->isVisible()) {
        if (auto *dialog = qobject_cast<QDialog *>(alive.data()))
            dialog->reject();
    }
}
