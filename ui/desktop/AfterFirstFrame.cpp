#include "ui/desktop/AfterFirstFrame.h"

#include <QEvent>
#include <QWidget>

AfterFirstFrame::AfterFirstFrame(QWidget *window, std::function<void()> work, std::chrono::milliseconds latest,
                                 QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_work(std::move(work))
{
    m_latest.setSingleShot(true);
    connect(&m_latest, &QTimer::timeout, this, &AfterFirstFrame::runNow);
    m_latest.start(latest);
    m_window->installEventFilter(this);
}

bool AfterFirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own paint event comes first in its frame; the frame is on
    // screen once this pass of the event loop is over, so the work waits for
    // the next one.
    if (watched == m_window && event->type() == QEvent::Paint) {
        m_window->removeEventFilter(this);
        QTimer::singleShot(0, this, &AfterFirstFrame::runNow);
    }
    return false;
}

void AfterFirstFrame::runNow()
{
    if (!m_work)
        return;
    m_latest.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    const std::function<void()> work = std::move(m_work);
    m_work = nullptr;
    work();
}
