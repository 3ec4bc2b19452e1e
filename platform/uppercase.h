// Upper-casing that keeps every character a single character, so positions and lengths hold.
#pragma once

#include <QString>

// Each code point is mapped on its own (simple case mapping): "ß" and "ﬁ" stay as they are,
// where QString::toUpper would lengthen them to "SS" and "FI".
QString UpperCaseEachCharacter(QStringView text);
