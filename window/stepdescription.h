// The words that tell a whole step, or a whole cell of the square: the same text is the tooltip a
// teacher sees and the description a screen reader speaks.
#pragma once

#include <QString>

class CipherModel;
class PolybiusSquare;

// Step `step` (from 0) of the lists last filled by the model.
QString StepDescription(const CipherModel &model, int step);
QString CellDescription(const PolybiusSquare &square, int cell);
