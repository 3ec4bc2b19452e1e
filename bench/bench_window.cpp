// One press of "Криптирай" on a full input box, through the real window: from the click to the
// step lists and the output box updated. Run by hand: build/default/bench/bench_window
#include "cipherwindow.h"
#include "clockrandomsource.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class WindowBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void encryptFortyCharacters()
    {
        ClockRandomSource random;
        CipherWindow window(random);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *input = window.findChild<QLineEdit *>(QStringLiteral("Text2(0)"));
        auto *encrypt = window.findChild<QPushButton *>(QStringLiteral("Command1(0)"));
        const QString text = QStringLiteral("Thequickbrownfoxjumpsoverthelazydogtwice");
        QBENCHMARK {
            input->setText(text);
            QTest::mouseClick(encrypt, Qt::LeftButton);
        }
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Text2(1)"))->text().size(), 40);
    }
};

QTEST_MAIN(WindowBenchmark)
#include "bench_window.moc"
