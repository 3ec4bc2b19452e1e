// The floor the program's start-up is measured against: an empty Qt window of the same size,
// font and title, and nothing else. With --text-box it holds one empty line edit as well, which
// shows what the first text alone costs (the font database is loaded for it).
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool textBox = argc > 1 && std::strcmp(argv[1], "--text-box") == 0;
    static char name[] = "barewindow";
    static char *arguments[] = { name, nullptr };
    int count = 1;
    QApplication application(count, arguments);
    QWidget window;
    window.setWindowTitle(QStringLiteral("www.example.org Информатика - криптиране"));
    window.setFixedSize(504, 424);
    window.setFont(QFont(QStringLiteral("Times New Roman"), 12));
    if (textBox)
        (new QLineEdit(&window))->setGeometry(160, 32, 337, 27);
    window.show();
    return application.exec();
}
