#pragma once

#include <QWidget>

// A filled circle (outline and fill in one colour).
class DotShape final : public QWidget
{
    Q_OBJECT

public:
    DotShape(QWidget *parent, const QString &objectName, const QRect &geometry, const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
