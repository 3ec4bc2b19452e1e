// What the program relies on without Qt promising it (a Qt version's internals, a file that a
// package brings) says here when it is missing: the program goes on, and the tests fail on any
// message of this category, so that an upgrade breaks loudly in the tests and not silently for a
// pupil.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
