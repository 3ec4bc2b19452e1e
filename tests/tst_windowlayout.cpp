// The window as the learner sees it: every control where it belongs, with its text and colour.
#include "windowfixture.h"

#include "explanation.h"
#include "layouttable.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextDocument>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

QColor PixelAt(QWidget *widget, QPoint point)
{
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(int(point.x() * ratio), int(point.y() * ratio)));
}

} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void window()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QCOMPARE(f.window.size(), QSize(504, 424));
        QCOMPARE(f.window.minimumSize(), f.window.maximumSize()); // the user cannot resize it
        // The publisher's address is a build setting; the build hands the test the same value.
        QCOMPARE(f.window.windowTitle(),
                 QStringLiteral(EXPECTED_PUBLISHER_URL " Информатика - криптиране"));
        QVERIFY(f.window.windowIcon().availableSizes().contains(QSize(32, 32)));
        const qreal scale = f.window.windowHandle()->devicePixelRatio();
        QCOMPARE(f.window.grab().size(), QSize(504, 424) * scale);
        QCOMPARE(PixelAt(&f.window, { 2, 300 - 30 }), QColor(0xC0, 0xC0, 0xFF));
    }

    void font()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        const QFont font = f.window.font();
        QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
        QCOMPARE(font.pointSize(), 12);
        QCOMPARE(font.weight(), QFont::Normal);
        const QFontInfo resolved(font);
        QVERIFY2(resolved.family() == u"Times New Roman"
                         || resolved.family() == u"Liberation Serif",
                 qPrintable(resolved.family()));
        QCOMPARE(resolved.pixelSize(), 16); // 12 pt at 96 dpi
        QVERIFY(QFontMetrics(font).inFont(QChar(u'Ж')));
        // One font for the whole window: no control sets its own, but for the letters of a
        // header closed up where the text would not fit its label otherwise.
        for (QWidget *child : f.window.findChildren<QWidget *>()) {
            QFont same = child->font();
            if (same.letterSpacing() != 0) {
                auto *label = qobject_cast<QLabel *>(child);
                QVERIFY2(label && same.letterSpacing() < 0
                                 && QFontMetricsF(font).horizontalAdvance(label->text())
                                         > label->width(),
                         qPrintable(child->objectName()));
                same.setLetterSpacing(font.letterSpacingType(), font.letterSpacing());
            }
            QCOMPARE(same, font);
        }
    }

    // No caption, header or number is cut at an edge of its label: a cut letter leaves ink in
    // the label's outermost columns of pixels, which a whole text keeps clear. At each scale.
    void textsAreWhole()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        int looked = 0;
        for (QLabel *label : f.window.findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            const QImage image = label->grab().toImage();
            const QColor background = label->palette().color(QPalette::Window);
            const auto inked = [&](int x) {
                for (int y = 0; y < image.height(); ++y) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (qAbs(pixel.red() - background.red())
                                + qAbs(pixel.green() - background.green())
                                + qAbs(pixel.blue() - background.blue())
                        > 96)
                        return true;
                }
                return false;
            };
            const QString which = QStringLiteral("%1, \"%2\", at %3")
                                          .arg(label->objectName(), label->text())
                                          .arg(image.devicePixelRatio());
            QVERIFY2(!inked(0), qPrintable(which + u", left edge"_s));
            QVERIFY2(!inked(image.width() - 1), qPrintable(which + u", right edge"_s));
            ++looked;
        }
        QCOMPARE(looked, 3 + 10 + 25 + 4); // captions, numbers, cells, headers
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background"); // empty: the toolkit's own colours
        const QString orange = "#ffc080", magenta = "#ff00ff", blue = "#8080ff";
        QTest::newRow("title line") << "Label1(0)" << QRect(88, 0, 313, 25)
                                    << "Информатика - двуделен шифър, cipher Bifid" << orange;
        QTest::newRow("input caption")
                << "Label1(1)" << QRect(8, 32, 153, 25) << "текст за криптиране:" << orange;
        QTest::newRow("input box") << "Text2(0)" << QRect(160, 32, 337, 27) << ""
                                   << "";
        QTest::newRow("output caption")
                << "Label1(2)" << QRect(8, 64, 153, 25) << "криптиран текст:" << magenta;
        QTest::newRow("output box") << "Text2(1)" << QRect(160, 64, 337, 27) << ""
                                    << "";
        QTest::newRow("frame") << "Frame1" << QRect(8, 96, 161, 177) << "Polybius квадрат"
                               << "#c0c0ff";
        for (int k = 0; k < 5; ++k) {
            const QString number = QString::number(k + 1);
            QTest::addRow("column number %d", k + 1)
                    << QStringLiteral("Label2(%1)").arg(k) << QRect(32 + 24 * k, 24, 20, 20)
                    << number << blue;
            QTest::addRow("row number %d", k + 1)
                    << QStringLiteral("Label2(%1)").arg(5 + k) << QRect(8, 48 + 24 * k, 20, 20)
                    << number << blue;
        }
        QTest::newRow("first cell") << "Label3(0)" << QRect(32, 48, 20, 20) << "E"
                                    << "#ff8000";
        QTest::newRow("cell row 3 column 2") << "Label3(11)" << QRect(56, 96, 20, 20) << "N"
                                             << "#ff8000";
        QTest::newRow("last cell") << "Label3(24)" << QRect(128, 144, 20, 20) << "K"
                                   << "#ff8000";
        QTest::newRow("letter header") << "Label4(0)" << QRect(176, 104, 49, 25) << "Буква" << blue;
        QTest::newRow("code header") << "Label4(1)" << QRect(232, 104, 49, 25) << "Номер" << blue;
        QTest::newRow("pair header")
                << "Label4(2)" << QRect(288, 104, 49, 25) << "Шифър" << magenta;
        QTest::newRow("cipher letter header")
                << "Label4(4)" << QRect(344, 104, 49, 25) << "Буква" << magenta;
        for (int index = 1; index <= 4; ++index) {
            QTest::addRow("step list %d", index) << QStringLiteral("List1(%1)").arg(index)
                                                 << QRect(120 + 56 * index, 128, 49, 137) << ""
                                                 << "";
        }
        QTest::newRow("encrypt button") << "Command1(0)" << QRect(408, 120, 89, 33) << "Криптирай"
                                        << "#00ff00";
        QTest::newRow("clear button") << "Command1(1)" << QRect(408, 232, 89, 33) << "Чисти"
                                      << "#ff0000";
        QTest::newRow("explanation") << "Text1(0)" << QRect(8, 280, 489, 137) << ""
                                     << "";
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, background);
        WindowFixture f;
        QVERIFY(f.Ready());
        QWidget *widget = f.Find<QWidget>(name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY(widget->isVisible());
        QCOMPARE(widget->geometry(), geometry);
        const bool inFrame = name.startsWith(u"Label2") || name.startsWith(u"Label3");
        QCOMPARE(widget->parentWidget()->objectName(),
                 inFrame ? QStringLiteral("Frame1") : QString());

        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QCOMPARE(label->frameShape(), QFrame::NoFrame);
            // The square's numbers say to a screen reader what they head.
            QString told = text;
            if (name.startsWith(u"Label2("))
                told = (name < u"Label2(5)" ? QStringLiteral("колона ") : QStringLiteral("ред "))
                        + text;
            QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), told);
            // Nothing the label shows is cut off, at any scale.
            QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->width());
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            QCOMPARE(button->text(), text);
            QVERIFY(button->fontMetrics().horizontalAdvance(text) + 8 <= button->width());
        } else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
            QCOMPARE(frame->title(), text);
            // Inside its outline, between the cells and the right edge, the frame shows the
            // window's own colour.
            QCOMPARE(PixelAt(widget, { widget->width() - 8, widget->height() / 2 }).name(),
                     background);
            QCOMPARE(PixelAt(widget, { 4, widget->height() - 6 }).name(), background);
        }
        if (!background.isEmpty()) {
            QCOMPARE(PixelAt(widget, { 3, 3 }).name(), background);
            QCOMPARE(PixelAt(widget, { widget->width() - 4, 3 }).name(), background);
        }
    }

    // The outline shows whole on all four sides at any scale: the right and bottom edges are not
    // cut off, nor smeared, but as crisp as the left one, in the box's own last pixels.
    void frameOutlineStaysInsideTheBox()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        const QImage frame = f.Find<QWidget>(QStringLiteral("Frame1"))->grab().toImage();
        const int reach = qCeil(frame.devicePixelRatio()) + 1; // the last device pixels
        const QColor inside = Layout::Window;
        const int midY = frame.height() / 2;
        const int midX = frame.width() / 2;

        int left = 0;
        while (left < reach && frame.pixelColor(left, midY) == inside)
            ++left;
        QVERIFY2(left < reach, "no outline on the left");
        const QColor outline = frame.pixelColor(left, midY);
        int width = 0;
        while (frame.pixelColor(left + width, midY) == outline)
            ++width;

        // From the far edge inwards: past the inside colour, as many pixels of the outline.
        const auto edge = [&](QPoint at, QPoint step) {
            for (int k = 0; k < reach && frame.pixelColor(at) == inside; ++k)
                at += step;
            QString seen;
            for (int k = 0; k < width; ++k, at += step)
                seen += frame.pixelColor(at).name();
            return seen;
        };
        const QString expected = outline.name().repeated(width);
        QCOMPARE(edge({ frame.width() - 1, midY }, { -1, 0 }), expected);
        QCOMPARE(edge({ midX, frame.height() - 1 }, { 0, -1 }), expected);
    }

    // Whichever style the program runs under, the frame keeps that style's own outline on its
    // left, right and bottom sides: only the shade inside goes.
    void frameOutlineShowsUnderEveryStyle_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &style : QStyleFactory::keys())
            QTest::newRow(qPrintable(style)) << style;
    }

    void frameOutlineShowsUnderEveryStyle()
    {
        QFETCH(QString, style);
        WindowFixture f;
        QVERIFY(f.Ready());
        // The frame's look is drawn over the platform's style (or the one QT_STYLE_OVERRIDE
        // names): here, over each in turn.
        QWidget *box = f.Find<QWidget>(QStringLiteral("Frame1"));
        auto *look = qobject_cast<QProxyStyle *>(box->style());
        QVERIFY(look);
        look->setBaseStyle(QStyleFactory::create(style));
        const QImage frame = box->grab().toImage();
        const int reach = qCeil(frame.devicePixelRatio()) + 2;
        const auto lineWithin = [&](QPoint at, QPoint step) {
            for (int k = 0; k < reach; ++k, at += step) {
                const QColor c = frame.pixelColor(at);
                const QColor inside = Layout::Window;
                if (qMax(qMax(qAbs(c.red() - inside.red()), qAbs(c.green() - inside.green())),
                         qAbs(c.blue() - inside.blue()))
                    > 24)
                    return true;
            }
            return false;
        };
        const int midY = frame.height() / 2;
        QVERIFY2(lineWithin({ 0, midY }, { 1, 0 }), "no outline on the left");
        QVERIFY2(lineWithin({ frame.width() - 1, midY }, { -1, 0 }), "no outline on the right");
        QVERIFY2(lineWithin({ frame.width() / 2, frame.height() - 1 }, { 0, -1 }),
                 "no outline at the bottom");
    }

    void standardColoursElsewhere()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        // The boxes and lists keep the toolkit's base colour rather than inheriting a fill.
        const QColor base = QApplication::palette().color(QPalette::Base);
        QCOMPARE(f.Text2(0)->palette().color(QPalette::Base), base);
        QCOMPARE(f.List1(1)->palette().color(QPalette::Base), base);
        QCOMPARE(f.Text1()->palette().color(QPalette::Base), base);
    }

    void arraysKeepTheirGaps()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(!f.window.findChild<QWidget *>(QStringLiteral("Label4(3)")));
        QVERIFY(!f.window.findChild<QWidget *>(QStringLiteral("List1(0)")));
        QCOMPARE(f.window.findChildren<QLabel *>(
                                 QRegularExpression(QStringLiteral("^Label3\\(\\d+\\)$")))
                         .size(),
                 25);
    }

    void startsFresh()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QCOMPARE(f.SquareShown(), ExampleSquare);
        QVERIFY(f.Text2(0)->text().isEmpty());
        QVERIFY(f.Text2(1)->text().isEmpty());
        for (int index = 1; index <= 4; ++index)
            QCOMPARE(f.List1(index)->count(), 0);
    }

    void squareIsGeneratedBeforeTheWindowShows()
    {
        WindowFixture f;
        QVERIFY(f.Ready(WindowFixture::Hidden));
        // Seeded once, first; then the 24 draws of one square.
        std::vector<std::string> calls(25, ScriptedRandomSource::Draw);
        calls.front() = ScriptedRandomSource::Seed;
        QVERIFY(f.random.Calls() == calls);
        QCOMPARE(f.SquareShown(), ExampleSquare);
    }

    // The twelve lines as the learner must read them, written out here once, apart from the
    // program's own text.
    static QStringList ExplanationLines()
    {
        return {
            u"Квадратът на Полибий (Polybius square) е криптографски способ за кодиране семантиката на буквите от азбуката чрез промяна на последователността им."_s,
            u"Латинската азбука се състои от 26 букви. С цел създаване на квадрат Polybius една от буквите се премахва, най-често J се замества само с I."_s,
            u"Въведеният текст се обработва като: всички използвани латински букви се преобразуват в главни, махат се всички допълнителни символи - препинателни знаци, цифри и излишната буква."_s,
            u"Генерира се нов квадрат Polybius с псевдослучайна последователност на буквите."_s,
            u"Чете се въведеният текст като всяка буква се представя като двуцифрено число с цифри номер на ред и номер на колона, съобразно същата буква от квадрата Polybius. Формират се два реда цифри, като в първия ред са записани за всяка буква номер на ред, а във втория номер на колона. Образуват се нови двуцифрени числа като се вземат двойки съседни цифри."_s,
            u"Генериран е квадрат Polybius със следната последователност на букви по редове: EHZPF, QLICO, GNDWR, VSUTX, YMABK"_s,
            u"Нека е въведен текст RODINA. От квадрата Polybius съответните цифри са: R-35; O-25; D-33;;I-23;N-32;A-53. Полученият криптиран текст се състои от цифрите: ред 1:323235 и 553323, а съответния кодиран текст е: NNRKDI."_s,
            u"Да се реализира проект, представящ вътрешнопредметни връзки в Информатика."_s,
            u"Тема на проекта: Информатика - двуделен шифър, cipher Bifid."_s,
            u"В реализирания проект са означени допълнително номерата на редове и колони. При всяко ново стартиране се променя квадратът на Polybius."_s,
            u"Умишлено са въведени ограничения в проекта с цел да служи само за учебно пособие."_s,
            u"Съберете допълнително информация за Полибий и методи за криптиране като: Ceasar, Hill, Playfear, Weviner, шифър на руските нихилисти и др."_s,
        };
    }

    void explanation()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        const QStringList lines = ExplanationLines();
        QCOMPARE(lines.size(), 12);
        // Each line ends in CR LF, the last one too.
        QCOMPARE(ExplanationText(), lines.join(u"\r\n"_s) + u"\r\n"_s);

        QPlainTextEdit *box = f.Text1();
        QCOMPARE(box->toPlainText(), lines.join(u'\n') + u'\n');
        QCOMPARE(box->document()->blockCount(), 13); // the last line break opens an empty block
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(box->verticalScrollBar()->maximum() > 0);
    }

    void focusOrder()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QCOMPARE(QApplication::focusWidget(), f.Text1());
        const QStringList expected { "Text2(0)", "Command1(0)", "Command1(1)",
                                     "List1(1)", "List1(2)",    "Text2(1)",
                                     "List1(3)", "List1(4)",    "Text1(0)" };
        QStringList visited;
        for (int step = 0; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void accessibleNames()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QSet<QString> names;
        for (const char *name : { "Text2(0)", "Text2(1)", "List1(1)", "List1(2)", "List1(3)",
                                  "List1(4)", "Text1(0)", "Command1(0)", "Command1(1)" }) {
            const QString accessible =
                    QAccessible::queryAccessibleInterface(f.Find<QWidget>(QLatin1StringView(name)))
                            ->text(QAccessible::Name);
            QVERIFY2(!accessible.isEmpty(), name);
            names.insert(accessible);
        }
        QCOMPARE(names.size(), 9); // every control can be told apart
        // The boxes are named by their captions, through the label relation.
        QCOMPARE(QAccessible::queryAccessibleInterface(f.Text2(0))->text(QAccessible::Name),
                 QStringLiteral("текст за криптиране:"));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.Text2(1))->text(QAccessible::Name),
                 QStringLiteral("криптиран текст:"));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.Command1(0))->text(QAccessible::Name),
                 QStringLiteral("Криптирай"));
        QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(f.Label3(11));
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("N"));
        // The letter is the cell's name; its description says where it stands.
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("ред 3, колона 2, код 32"));
        QCOMPARE(f.Label3(11)->toolTip(), QStringLiteral("буква N, ред 3, колона 2, код 32"));
    }

    void captionsLabelTheirControls_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("boxToo"); // the control tells the relation from its end as well
        QTest::newRow("input box") << "Label1(1)"
                                   << "Text2(0)" << true;
        QTest::newRow("output box") << "Label1(2)"
                                    << "Text2(1)" << true;
        QTest::newRow("letters of the text") << "Label4(0)"
                                             << "List1(1)" << false;
        QTest::newRow("codes") << "Label4(1)"
                               << "List1(2)" << false;
        QTest::newRow("new pairs") << "Label4(2)"
                                   << "List1(3)" << false;
        QTest::newRow("cipher letters") << "Label4(4)"
                                        << "List1(4)" << false;
    }

    // A screen reader finds what a caption labels by the relation the caption tells (the lists
    // keep names of their own beside it); each caption labels its own control and no other.
    void captionsLabelTheirControls()
    {
        QFETCH(QString, caption);
        QFETCH(QString, control);
        QFETCH(bool, boxToo);
        WindowFixture f;
        QVERIFY(f.Ready());
        QAccessibleInterface *label =
                QAccessible::queryAccessibleInterface(f.Find<QLabel>(caption));
        QAccessibleInterface *labelled =
                QAccessible::queryAccessibleInterface(f.Find<QWidget>(control));
        QVERIFY(label && labelled);
        const auto others = [](QAccessibleInterface *of, QAccessible::Relation relation) {
            QList<QObject *> objects;
            for (const auto &[other, kind] : of->relations(relation)) {
                if (kind == relation)
                    objects << other->object();
            }
            return objects;
        };
        // Qt names a relation by what the other end is: the control is what the caption
        // labels, and the caption is the box's label.
        QCOMPARE(others(label, QAccessible::Labelled), QList<QObject *> { labelled->object() });
        if (boxToo)
            QCOMPARE(others(labelled, QAccessible::Label), QList<QObject *> { label->object() });
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "tst_windowlayout.moc"
