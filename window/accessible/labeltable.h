// A grid of labels in a container, told to a screen reader as the table it is drawn as: the
// container is a table, each label a cell with its row, its column and the labels that head them.
// Qt tells a group of labels as a group of loose texts, and a screen reader then reads them by
// where they lie, one screen line at a time, together with whatever stands beside them.
#pragma once

#include <QList>

class QLabel;
class QWidget;

struct LabelTable
{
    QWidget *container = nullptr;
    QList<QLabel *> columnHeaders; // one per column, left to right
    QList<QLabel *> rowHeaders; // one per row, top to bottom
    QList<QLabel *> cells; // row by row
};

// Once the labels exist; the table lasts as long as its container.
void TellAsTable(const LabelTable &table);
