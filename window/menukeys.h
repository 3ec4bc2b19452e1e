// The keys that open a control's context menu. Shift+F10 opens it on every platform, as the Menu
// key does: of Qt's platforms only Windows' opens it on Shift+F10. A menu opened from the keyboard
// starts on its first item, so that a screen reader speaks the menu as it opens, not only once Down
// is pressed.
#pragma once

class QWidget;

void UseContextMenuKeys(QWidget *window);
