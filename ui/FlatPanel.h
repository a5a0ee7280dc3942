#pragma once

#include <QColor>
#include <QWidget>

// A black panel, optionally outlined by a flat one-pixel line.
class FlatPanel final : public QWidget
{
    Q_OBJECT

public:
    FlatPanel(QWidget *parent, const QString &objectName, const QRect &geometry,
              const QColor &outline = Qt::transparent, const QColor &background = Qt::black);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_outline;
};
