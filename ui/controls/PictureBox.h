#pragma once

#include "ui/controls/MouseClick.h"

#include <QPixmap>
#include <QWidget>

// A picture in a flat one-pixel border that takes the size of its picture,
// keeping its top-left corner. It reports clicks, so it can serve as a
// button. When it takes the focus from the keyboard it shows a mark around
// its edge, light on a dark background and dark on a light one.
class PictureBox final : public QWidget
{
    Q_OBJECT

public:
    // Whether the box draws its one-pixel border around the picture.
    enum class Border { Flat, None };

    explicit PictureBox(QWidget *parent = nullptr);
    explicit PictureBox(Border border, QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

    // A picture that serves as a button is a button to assistive technology.
    void setButton(bool button) { m_button = button; }
    bool isButton() const { return m_button; }

    // What a mouse click does; assistive technology's press comes here.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    int m_border;
    bool m_button = false;
    MouseClick m_click;
};
