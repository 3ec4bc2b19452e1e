// Works around Qt 6.4 (still so in 6.8): Qt gives a list's name as its help text and as its
// shortcut key too, so a screen reader that reads either says the list's name two times more. A
// step list has neither: no "What's This" text and no mnemonic. Everything else is Qt's own.
#pragma once

// Once is enough; the lists made after it are told right.
void InstallStepListAccessible();
