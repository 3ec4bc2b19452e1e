// Qt's own texts (the boxes' context menus, the scroll bar's) in Bulgarian, as is every other
// word of the window, whatever the system's language.
#pragma once

// Call once the application object exists and before the window is built; false when Qt's
// Bulgarian texts are not installed (they are a package of their own).
bool InstallQtTranslation();
