// What a screen reader says after a press that changes what is shown elsewhere: the result of
// encrypting and the cleared window, told in passing: outside the window's tree, it is not met
// again when the learner moves about the window. From Qt 6.8 it is Qt's own announcement. Qt 6.4
// has none, and tells a screen reader of a changed name or description without the new text, which
// Orca 43 then cannot speak; Orca does speak a notification as it is shown. There each message is
// such a notification, drawn nowhere; the last few are kept while a screen reader catches up.
// Letters are told one by one, so that a pupil can write them down.
#pragma once

#include <QPointer>
#include <QString>

class PolybiusSquare;
class QWidget;

// Each is told in the window of `from`, the control that was pressed.
void AnnounceCipherText(QWidget *from, const QString &cipherText);
// "ред 1: M A W X Z; ред 2: …": the square row by row, as it is told wherever it is told.
QString SquareAsTold(const PolybiusSquare &square);
void AnnounceCleared(QWidget *from, const PolybiusSquare &square);
// A key, a paste or an input method refused for want of room.
void AnnounceInputFull(QWidget *from, int maxCharacters);

// The message last announced, as a screen reader was told of it, and the window it was told in;
// the number is new with each message. All empty before the first.
struct Announcement
{
    QString message;
    QPointer<QObject> window;
    unsigned number = 0;
};
Announcement LastAnnouncement();
// True while a message waits for quick presses to pause.
bool AnnouncementWaiting();
