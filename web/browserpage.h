// The browser build's part of starting the program, and all that main needs to know of it. In a
// desktop build the two calls are the plain start-up they stand for.
#pragma once

#include <QWidget>

#ifdef Q_OS_WASM

// Once the application object exists and before the window is built: what a desktop finds on the
// system (the window's face, Qt's Bulgarian texts) is taken from inside the program.
void PrepareBrowserPage();
// Shows the window on the page, focused as on the desktop, and mirrors it for a screen reader.
void ShowOnBrowserPage(QWidget &window);

#else

inline void PrepareBrowserPage() { }
inline void ShowOnBrowserPage(QWidget &window)
{
    window.show();
}

#endif
