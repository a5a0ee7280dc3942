#pragma once

#include <QPixmap>
#include <QWidget>

// A picture in a flat one-pixel border that takes the size of its picture,
// keeping its top-left corner. It reports clicks, so it can serve as a button.
class PictureBox final : public QWidget
{
    Q_OBJECT

public:
    PictureBox(QWidget *parent, bool bordered = true);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    int m_border;
    bool m_pressed = false;
};
