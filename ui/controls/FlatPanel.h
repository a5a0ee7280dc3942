#pragma once

#include <QColor>
#include <QWidget>

// A black panel, optionally outlined by a flat one-pixel line.
class FlatPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit FlatPanel(const QString &objectName, const QRect &geometry, QWidget *parent = nullptr);
    FlatPanel(const QString &objectName, const QRect &geometry, const QColor &outline, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_outline;
};
