// The model's changes as Qt signals, and its texts as QStrings: what the widgets connect to.
#pragma once

#include "ciphermodel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

inline QString ToQString(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

inline QStringList ToQStringList(const std::vector<std::u16string> &texts)
{
    QStringList list;
    list.reserve(qsizetype(texts.size()));
    for (const std::u16string &text : texts)
        list << ToQString(text);
    return list;
}

// Listens to one model for as long as it lives.
class ModelSignals final : public QObject, private CipherModelListener
{
    Q_OBJECT

public:
    explicit ModelSignals(CipherModel &model, QObject *parent = nullptr);
    ~ModelSignals() override;

signals:
    void squareChanged();
    void text2Changed(int index);
    // The entries of List1(index) were replaced; its selection is then empty.
    void list1Changed(int index);
    void selectedStepChanged();

private:
    void SquareChanged() override { emit squareChanged(); }
    void Text2Changed(int index) override { emit text2Changed(index); }
    void List1Changed(int index) override { emit list1Changed(index); }
    void SelectedStepChanged() override { emit selectedStepChanged(); }

    CipherModel &m_model;
};
