// The browser build's one font: a browser gives a page no font files, so the window's face is
// carried inside the program.
#pragma once

// Call once the application object exists and before the window is built; false when the face
// could not be registered (the window then falls back to Qt's own built-in face).
bool InstallBundledFont();
