// The window for a screen reader in a browser (Qt 6.8 for WebAssembly). There the window is a
// canvas that a browser cannot read, so its accessible tree (the names, values, descriptions, roles
// and states that a screen reader gets on the desktop) is mirrored into visually hidden ARIA
// elements over the canvas and kept current from Qt's accessibility events. The keyboard focus
// stays where Qt puts it, so the keys still reach the window; the focused element's
// aria-activedescendant names the mirror of what has focus in the window.
#pragma once

class QWidget;

// Once the window is shown; the mirror lasts as long as the window.
void InstallWebAccessibility(QWidget *window);
