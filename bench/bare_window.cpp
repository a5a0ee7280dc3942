// The floor for any Qt Widgets program on this machine: an empty window of the
// main window's size, nothing else. bench/run.sh compares the program's
// start-up and memory against this one.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.setFixedSize(438, 316);
    window.show();
    return QApplication::exec();
}
