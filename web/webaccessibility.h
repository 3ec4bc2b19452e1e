// The window for a screen reader in a browser (Qt 6.8 for WebAssembly). There the window is a
// canvas that a browser cannot read, so its accessible tree (the names, values, descriptions, roles
// and states that a screen reader gets on the desktop) is mirrored into ARIA elements, laid over
// the canvas unseen and kept current from Qt's accessibility events, inside an application region
// with a live region for what the window says after a press. The page's focus is on the mirror
// of what has focus in the window, and the keys pressed there are passed on to Qt.
#pragma once

class QWidget;

// Once the window is shown; the mirror lasts as long as the window.
void InstallWebAccessibility(QWidget *window);
