// The yardstick of the start-up measurement: a bare Qt program that shows one main window with the
// title of the client's login dialog.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("HalvexPelora - Desktop"));
    window.resize(800, 460);
    window.show();
    return QApplication::exec();
}
