#pragma once

#include <QWidget>

// A filled circle (outline and fill in one colour).
class DotShape final : public QWidget
{
    Q_OBJECT

public:
    explicit DotShape(const QString &objectName, const QRect &geometry, const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
