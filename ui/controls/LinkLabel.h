#pragma once

#include "ui/controls/MouseClick.h"

#include <QLabel>

// A label that works as a link: pointing-hand cursor, clicked on release.
class LinkLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    // What a mouse click does; assistive technology's press comes here.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    MouseClick m_click;
};
