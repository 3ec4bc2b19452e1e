// What a screen reader says after a press that changes what is shown elsewhere: the result of
// encrypting and the cleared window. Qt 6.4 has no announcement, and tells a screen reader of a
// changed name or description without the new text, which Orca 43 then cannot speak; Orca does
// speak a notification as it is shown. Each message is such a notification, outside the window's
// tree and drawn nowhere: it is not met again when the learner moves about the window.
#pragma once

#include <QString>

class PolybiusSquare;
class QAccessibleInterface;

void AnnounceCipherText(const QString &cipherText);
void AnnounceCleared(const PolybiusSquare &square);
// A key, a paste or an input method refused for want of room.
void AnnounceInputFull(int maxCharacters);

// The message last announced, as a screen reader was told of it; nullptr before the first.
QAccessibleInterface *LastAnnouncement();
