// The read-only text that explains the method to the learner, with a worked example.
#pragma once

#include <QString>

QString ExplanationText();

// The same text as a text box holds it once set: its line breaks are single line feeds.
QString ExplanationAsShown();
