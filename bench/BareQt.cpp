#include <QApplication>
#include <QMainWindow>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// The least a Qt Widgets program with a text field does before its window shows; start-up is measured against it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    // Its own title, so that the start-up probe cannot mistake it for the program being measured.
    window.setWindowTitle(u"Bare Qt"_s);
    window.setCentralWidget(new QTextEdit(&window));
    window.show();
    return QApplication::exec();
}
