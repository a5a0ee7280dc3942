// The reference for start-up and memory: the least a Qt Widgets window of the
// main window's size can do while showing text the user can read, one line of
// bold text on black. bench/run.sh compares the program's first paint and peak
// memory with this one's.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Think about the Problem that has been worrying you"));
    window.setWindowTitle(QStringLiteral("Reference Window"));
    window.setFixedSize(438, 316);
    window.setAlignment(Qt::AlignCenter);
    QFont bold = window.font();
    bold.setBold(true);
    window.setFont(bold);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(128, 255, 128));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return QApplication::exec();
}
