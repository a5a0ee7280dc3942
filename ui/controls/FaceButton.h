#pragma once

#include <QPushButton>

// A classic raised push button on a light grey face, Verdana bold.
//
// Drawn here rather than by the style: the style caches its drawn buttons
// under the palette, and windows that are built afresh for every reading
// each bring a palette of their own, so those cached pictures would pile up.
class FaceButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit FaceButton(const QString &caption, const QString &objectName, const QRect &geometry,
                        QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
