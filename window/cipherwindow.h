// The program's one window. Its controls mirror the cipher model one to one; the three handlers
// pass what the learner does on to the model and hold no state of their own.
#pragma once

#include "ciphermodel.h"
#include "modelsignals.h"
#include "qttextplatform.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RandomSource;
class StepListView;

class CipherWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CipherWindow(RandomSource &random, QWidget *parent = nullptr);

    // Times New Roman, 12 pt: the one font of every text in the window.
    static QFont WindowFont();

    const CipherModel &Model() const { return m_model; }
    const ModelSignals &ModelChanges() const { return m_modelSignals; }

private:
    // The three handlers: everything the program does starts in one of them.
    void OnWindowLoad();
    void OnCommandClick(int index);
    void OnStepListClick(int index);

    void BuildControls();
    void SetTabOrder();
    void ConnectModel();
    void ConnectControls();

    StepListView *StepList1(int index) const { return m_list1.at(CipherModel::StepSlot(index)); }

    void MirrorSquare();
    void MirrorText2(int index);
    void MirrorList1(int index);
    void MirrorSelection(int index);
    void MirrorStep();
    void RestoreExplanation();

    QtTextPlatform m_textPlatform;
    CipherModel m_model;
    ModelSignals m_modelSignals;
    std::array<QLabel *, PolybiusSquare::CellCount> m_label3 {};
    std::array<QLineEdit *, 2> m_text2 {};
    std::array<StepListView *, CipherModel::StepListCount> m_list1 {}; // at CipherModel::StepSlot
    std::array<QPushButton *, 2> m_command1 {};
    QPlainTextEdit *m_text1 = nullptr;
};
