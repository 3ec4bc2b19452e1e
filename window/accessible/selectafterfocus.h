// Works around Qt 6.4 (still so in 6.8). A line edit entered with Tab or Shift+Tab selects its
// text at once, and the text events that go with it reach a screen reader ahead of the focus
// event: Orca 43 then reads the text on its own first and the box with it after, or, in the input
// box, takes the focus as already told and says nothing. Selecting once the focus has been told
// keeps the box heard once, with its whole text.
#pragma once

class QLineEdit;

void SelectAfterFocusIsTold(QLineEdit *box);

// A read-only box is entered with nothing selected. Selected on entering, it is deselected on
// leaving, and Orca 43 then says "Текстът не е избран." of a selection the pupil never made.
void EnterWithoutSelecting(QLineEdit *box);
