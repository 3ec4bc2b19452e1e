// The read-only text that explains the method to the learner, with a worked example.
#pragma once

#include <QString>

QString ExplanationText();
