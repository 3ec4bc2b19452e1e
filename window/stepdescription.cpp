/*
 * Puts a step or a cell into one Bulgarian phrase, read afresh from the model or square at each
 * call.
 */
#include "stepdescription.h"

#include "ciphermodel.h"
#include "modelsignals.h"

QString StepDescription(const CipherModel &model, int step)
{
    // Each arg() fills the lowest marker left, so the calls must keep the order of %1 to %10; the
    // two-string call fills %6 and %7.
    const CipherModel::StepOrigin origin = model.OriginOfStep(step);
    return QStringLiteral("стъпка %1 от %2: буква %3, ред %4, колона %5, код %6, "
                          "двойка %7 от цифри %8 и %9, буква на шифъра %10")
            .arg(step + 1)
            .arg(model.List1(1).Count())
            .arg(ToQString(model.List1(1).Entry(step)))
            .arg(origin.row)
            .arg(origin.column)
            .arg(ToQString(model.List1(2).Entry(step)), ToQString(model.List1(3).Entry(step)))
            .arg(origin.firstDigit)
            .arg(origin.secondDigit)
            .arg(ToQString(model.List1(4).Entry(step)));
}

QString CellDescription(const PolybiusSquare &square, int cell)
{
    // Row and column are raised by one for the reader: a RowOf of 0 reads as row 1. The code goes
    // in unchanged.
    return QStringLiteral("буква %1, ред %2, колона %3, код %4")
            .arg(ToQString(square.Cell(cell)))
            .arg(PolybiusSquare::RowOf(cell) + 1)
            .arg(PolybiusSquare::ColumnOf(cell) + 1)
            .arg(PolybiusSquare::CodeOf(cell));
}
