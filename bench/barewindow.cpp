// The floor the program's start-up is measured against: a Qt window of the same size, font and
// title with one label, the least that shows a text. Without options the window is empty; with
// --text-box it holds one empty line edit instead of the label.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    const bool textBox = argc > 1 && std::strcmp(argv[1], "--text-box") == 0;
    static char name[] = "barewindow";
    static char *arguments[] = { name, nullptr };
    int count = 1;
    QApplication application(count, arguments);
    QWidget window;
    window.setWindowTitle(QStringLiteral("www.example.org Информатика - криптиране"));
    window.setFixedSize(504, 424);
    window.setFont(QFont(QStringLiteral("Times New Roman"), 12));
    if (label) {
        auto *title =
                new QLabel(QStringLiteral("Информатика - двуделен шифър, cipher Bifid"), &window);
        title->setGeometry(88, 0, 313, 25);
        title->setAlignment(Qt::AlignCenter);
    }
    if (textBox)
        (new QLineEdit(&window))->setGeometry(160, 32, 337, 27);
    window.show();
    return application.exec();
}
