#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

// Runs a piece of work once, right after a window's first frame: work that
// changes nothing the user sees first need not make that frame wait. Should
// no frame come (a window covered by another is never asked to paint), the
// work runs when the time limit is up, or earlier through runNow().
class AfterFirstFrame final : public QObject
{
    Q_OBJECT

public:
    AfterFirstFrame(QWidget *window, std::function<void()> work, std::chrono::milliseconds latest,
                    QObject *parent = nullptr);

    // Runs the work now, unless it has run already.
    void runNow();

    bool hasRun() const { return !m_work; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_work;
    QTimer m_latest;
};
