// A shown window over the square of the worked example, and short ways to reach its controls.
#pragma once

#include "cipherwindow.h"
#include "scriptedrandomsource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// True when the text holds half of a surrogate pair: half a character.
inline bool HasHalfCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate()))
            return true;
        if (text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

// Types text as key events that carry it: QTest::keyClicks refuses anything beyond Latin-1.
inline void TypeText(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

struct WindowFixture
{
    enum Showing { Shown, Hidden };

    ScriptedRandomSource random { ScriptedRandomSource::ValuesForSquare(ExampleSquare) };
    CipherWindow window { random };

    // Every test starts with QVERIFY(f.Ready()): it fails there, in the test itself, when the
    // window does not appear or lacks one of the controls the accessors below reach.
    bool Ready(Showing showing = Shown)
    {
        for (const QString &name : ControlNames()) {
            if (!window.findChild<QWidget *>(name)) {
                qWarning("no control named %s", qPrintable(name));
                return false;
            }
        }
        if (showing == Hidden)
            return true;
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowExposed(&window);
    }

    static QStringList ControlNames()
    {
        QStringList names { QStringLiteral("Text2(0)"), QStringLiteral("Text2(1)"),
                            QStringLiteral("Text1(0)"), QStringLiteral("Command1(0)"),
                            QStringLiteral("Command1(1)") };
        for (int index = 1; index <= 4; ++index)
            names << QStringLiteral("List1(%1)").arg(index);
        for (int i = 0; i < PolybiusSquare::CellCount; ++i)
            names << QStringLiteral("Label3(%1)").arg(i);
        return names;
    }

    const CipherModel &Model() const { return window.Model(); }
    // A text of the model as the boxes hold it.
    QString ModelText2(int index) const { return ToQString(Model().Text2(index)); }

    template<typename T>
    T *Find(const QString &name) const
    {
        T *widget = window.findChild<T *>(name);
        if (!widget)
            qFatal("no control named %s", qPrintable(name));
        return widget;
    }

    QLineEdit *Text2(int index) const
    {
        return Find<QLineEdit>(QStringLiteral("Text2(%1)").arg(index));
    }
    QListWidget *List1(int index) const
    {
        return Find<QListWidget>(QStringLiteral("List1(%1)").arg(index));
    }
    QPushButton *Command1(int index) const
    {
        return Find<QPushButton>(QStringLiteral("Command1(%1)").arg(index));
    }
    QPlainTextEdit *Text1() const { return Find<QPlainTextEdit>(QStringLiteral("Text1(0)")); }
    QLabel *Label3(int index) const
    {
        return Find<QLabel>(QStringLiteral("Label3(%1)").arg(index));
    }

    QString SquareShown() const
    {
        QString letters;
        for (int i = 0; i < PolybiusSquare::CellCount; ++i)
            letters += Label3(i)->text();
        return letters;
    }

    QStringList Entries(int index) const
    {
        QStringList entries;
        for (int row = 0; row < List1(index)->count(); ++row)
            entries << List1(index)->item(row)->text();
        return entries;
    }

    // The selected row of each step list (-1 for none), List1(1) first.
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (int index = 1; index <= 4; ++index) {
            const QList<QListWidgetItem *> selected = List1(index)->selectedItems();
            rows << (selected.isEmpty() ? -1 : List1(index)->row(selected.first()));
        }
        return rows;
    }

    void Encrypt(const QString &text)
    {
        Text2(0)->setText(text);
        QTest::mouseClick(Command1(0), Qt::LeftButton);
    }

    void ClickRow(int index, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidget *list = List1(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }
};
