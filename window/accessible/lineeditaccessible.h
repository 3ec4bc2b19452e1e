// Works around Qt 6.4 (still so in 6.8). A line edit tells a screen reader that the text
// attributes at each offset run from that offset to itself, a run of no characters; Orca 43 joins
// such runs into one that stops short of the last character, and so reads a box holding RODINA as
// "RODIN". Here a line edit's characters, which carry no attributes of their own, make one run.
#pragma once

class QLineEdit;

// Once is enough; the boxes made after it are told right.
void InstallLineEditAccessible();

// A box whose text is letters to be written down, not a word: a screen reader is told it with a
// space after each letter ("NNRKDI" as "N N R K D I"), so that a voice spells it, and every offset
// it asks about is turned into the box's own and back. Qt has no way to ask a reader to spell.
void TellLetterByLetter(QLineEdit *box);
