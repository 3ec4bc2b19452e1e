#include "cipherwindow.h"

#include "explanation.h"
#include "focusmark.h"
#include "inputbox.h"
#include "stepdescription.h"
#include "steplistview.h"

#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QColor WindowColour(0xC0, 0xC0, 0xFF);

// Read as PNG outright: left to guess the format, the reader asks every image plugin first.
QIcon LoadIcon()
{
    QImageReader reader(QStringLiteral(":/icons/bifid.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

QString ArrayName(const char *array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1StringView(array)).arg(index);
}

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                  const QColor &background)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
    return label;
}

QPushButton *MakeButton(QWidget *parent, int index, const QString &text, const QRect &geometry,
                        const QColor &background)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(ArrayName("Command1", index));
    button->setGeometry(geometry);
    button->setAutoDefault(true); // Return on a focused button presses it, as Space does
    // A palette alone does not colour a button under most styles; a style sheet does.
    const QString colour = background.name();
    button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; }"
                           "QPushButton:focus { border: 2px solid #000000; }"
                           "QPushButton:pressed { background-color: %2; }")
                    .arg(colour, background.darker(130).name()));
    return button;
}

StepListView *MakeStepList(QWidget *parent, int index, const QString &accessibleName, int left)
{
    auto *list = new StepListView(parent);
    list->setObjectName(ArrayName("List1", index));
    list->setGeometry(left, 128, 49, 137);
    list->setAccessibleName(accessibleName);
    return list;
}

} // namespace

CipherWindow::CipherWindow(RandomSource &random, QWidget *parent) : QWidget(parent), m_model(random)
{
    setWindowTitle(QStringLiteral(BIFID_PUBLISHER_URL " Информатика - криптиране"));
    setWindowIcon(LoadIcon());
    setFixedSize(ClientWidth, ClientHeight);
    setFont(WindowFont());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WindowColour);
    setPalette(palette);

    BuildControls();
    SetTabOrder();
    ConnectModel();
    ConnectControls();
    OnWindowLoad();
    m_text1->setFocus();
}

QFont CipherWindow::WindowFont()
{
    return QFont(QStringLiteral("Times New Roman"), 12, QFont::Normal);
}

void CipherWindow::BuildControls()
{
    MakeLabel(this, ArrayName("Label1", 0),
              QStringLiteral("Информатика - двуделен шифър, cipher Bifid"), { 88, 0, 313, 25 },
              QColor(0xFF, 0xC0, 0x80));
    QLabel *inputCaption =
            MakeLabel(this, ArrayName("Label1", 1), QStringLiteral("текст за криптиране:"),
                      { 8, 32, 153, 25 }, QColor(0xFF, 0xC0, 0x80));
    QLabel *outputCaption =
            MakeLabel(this, ArrayName("Label1", 2), QStringLiteral("криптиран текст:"),
                      { 8, 64, 153, 25 }, QColor(0xFF, 0x00, 0xFF));

    m_text2[0] = new InputBox(CipherModel::MaxInputLength, this);
    m_text2[1] = new QLineEdit(this);
    m_text2[1]->setReadOnly(true);
    m_text2[1]->setMaxLength(CipherModel::MaxInputLength);
    for (int index = 0; index < 2; ++index) {
        m_text2[index]->setObjectName(ArrayName("Text2", index));
        m_text2[index]->setGeometry(160, 32 + 32 * index, 337, 27);
    }
    // The captions name the boxes: a screen reader hears them through the label relation.
    inputCaption->setBuddy(m_text2[0]);
    outputCaption->setBuddy(m_text2[1]);

    auto *frame = new QGroupBox(QStringLiteral("Polybius квадрат"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 96, 161, 177);
    const QColor numberColour(0x80, 0x80, 0xFF);
    for (int k = 0; k < PolybiusSquare::Side; ++k) {
        const QString number = QString::number(k + 1);
        MakeLabel(frame, ArrayName("Label2", k), number, { 32 + 24 * k, 24, 20, 20 }, numberColour);
        MakeLabel(frame, ArrayName("Label2", 5 + k), number, { 8, 48 + 24 * k, 20, 20 },
                  numberColour);
    }
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        const int row = PolybiusSquare::RowOf(i);
        const int column = PolybiusSquare::ColumnOf(i);
        m_label3[i] =
                MakeLabel(frame, ArrayName("Label3", i), QString(),
                          { 32 + 24 * column, 48 + 24 * row, 20, 20 }, QColor(0xFF, 0x80, 0x00));
    }

    const QColor plainHeader(0x80, 0x80, 0xFF);
    const QColor cipherHeader(0xFF, 0x00, 0xFF);
    QLabel *headers[] = {
        MakeLabel(this, ArrayName("Label4", 0), QStringLiteral("Буква"), { 176, 104, 49, 25 },
                  plainHeader),
        MakeLabel(this, ArrayName("Label4", 1), QStringLiteral("Номер"), { 232, 104, 49, 25 },
                  plainHeader),
        MakeLabel(this, ArrayName("Label4", 2), QStringLiteral("Шифър"), { 288, 104, 49, 25 },
                  cipherHeader),
        MakeLabel(this, ArrayName("Label4", 4), QStringLiteral("Буква"), { 344, 104, 49, 25 },
                  cipherHeader),
    };
    // The lists keep names of their own: two of the headers read the same.
    m_list1[1] = MakeStepList(this, 1, QStringLiteral("Буква на текста"), 176);
    m_list1[2] = MakeStepList(this, 2, QStringLiteral("Номер"), 232);
    m_list1[3] = MakeStepList(this, 3, QStringLiteral("Шифър"), 288);
    m_list1[4] = MakeStepList(this, 4, QStringLiteral("Буква на шифъра"), 344);
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index)
        headers[index - CipherModel::FirstStepList]->setBuddy(m_list1[index]);
    StepListView::ScrollTogether({ m_list1[1], m_list1[2], m_list1[3], m_list1[4] });

    m_command1[0] = MakeButton(this, 0, QStringLiteral("Криптирай"), { 408, 120, 89, 33 },
                               QColor(0x00, 0xFF, 0x00));
    m_command1[1] = MakeButton(this, 1, QStringLiteral("Чисти"), { 408, 232, 89, 33 },
                               QColor(0xFF, 0x00, 0x00));

    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(ArrayName("Text1", 0));
    m_text1->setGeometry(8, 280, 489, 137);
    m_text1->setPlainText(ExplanationText());
    m_text1->setReadOnly(true);
    // Read-only, yet a keyboard user can still select, scroll and move on with Tab.
    m_text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text1->setTabChangesFocus(true);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setAccessibleName(QStringLiteral("Обяснение"));
}

void CipherWindow::SetTabOrder()
{
    const std::array<QWidget *, 9> order { m_text1,       m_text2[0], m_command1[0],
                                           m_command1[1], m_list1[1], m_list1[2],
                                           m_text2[1],    m_list1[3], m_list1[4] };
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The buttons draw their own focus border.
    ShowFocusMark(
            this,
            { m_text1, m_text2[0], m_text2[1], m_list1[1], m_list1[2], m_list1[3], m_list1[4] });
}

void CipherWindow::ConnectModel()
{
    connect(&m_model, &CipherModel::squareChanged, this, &CipherWindow::MirrorSquare);
    connect(&m_model, &CipherModel::text2Changed, this, &CipherWindow::MirrorText2);
    connect(&m_model, &CipherModel::list1Changed, this, &CipherWindow::MirrorList1);
    connect(&m_model, &CipherModel::selectedRowChanged, this, &CipherWindow::MirrorSelection);
}

void CipherWindow::ConnectControls()
{
    // textChanged, not textEdited: a screen reader's set-text must reach the model as well.
    connect(m_text2[0], &QLineEdit::textChanged, &m_model, &CipherModel::SetInputText);
    connect(m_text2[0], &QLineEdit::returnPressed, this, [this] { OnCommandClick(0); });
    // Read-only stops the keyboard, not an input method or a screen reader's edit requests: a
    // change that did not come from the state is undone at once.
    connect(m_text2[1], &QLineEdit::textChanged, this,
            [this] { MirrorText2(CipherModel::OutputText); });
    connect(m_text1, &QPlainTextEdit::textChanged, this, &CipherWindow::RestoreExplanation);
    for (int index = 0; index < 2; ++index)
        connect(m_command1[index], &QPushButton::clicked, this,
                [this, index] { OnCommandClick(index); });
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index) {
        connect(m_list1[index], &QListWidget::itemSelectionChanged, this,
                [this, index] { OnStepListClick(index); });
    }
}

void CipherWindow::OnWindowLoad()
{
    m_model.SeedRandomFromClock();
    m_model.GenerateSquare();
}

void CipherWindow::OnCommandClick(int index)
{
    switch (index) {
    case 0:
        m_model.EncryptText();
        break;
    case 1:
        m_model.ClearAll();
        break;
    default:
        break;
    }
}

void CipherWindow::OnStepListClick(int index)
{
    // The picked row is the selected one that is not the common step yet. A list can hold two
    // for a moment (a screen reader's select adds to the selection) or none (Ctrl+click, a click
    // below the rows): neither of those alone is a pick, and the list gets the common step back.
    const int current = m_model.List1(index).SelectedRow();
    int k = StepList::NoRow;
    for (QListWidgetItem *item : m_list1[index]->selectedItems()) {
        if (m_list1[index]->row(item) != current) {
            k = m_list1[index]->row(item);
            break;
        }
    }
    if (k == StepList::NoRow) {
        MirrorSelection(index);
        return;
    }
    for (int i = CipherModel::FirstStepList; i <= CipherModel::LastStepList; ++i)
        m_model.SetSelectedRow(i, k);
}

void CipherWindow::MirrorSquare()
{
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        m_label3[i]->setText(m_model.Square().Cell(i));
        const QString description = CellDescription(m_model.Square(), i);
        m_label3[i]->setToolTip(description);
        m_label3[i]->setAccessibleDescription(description);
    }
}

void CipherWindow::MirrorText2(int index)
{
    if (m_text2[index]->text() != m_model.Text2(index)) {
        m_text2[index]->setText(m_model.Text2(index));
        // setText leaves the caret, and the view, at the end of a long text.
        m_text2[index]->setCursorPosition(0);
    }
}

void CipherWindow::MirrorList1(int index)
{
    StepListView *list = m_list1[index];
    {
        QStringList descriptions;
        for (int step = 0; step < m_model.List1(index).Count(); ++step)
            descriptions << StepDescription(m_model, step);
        const QSignalBlocker blocker(list);
        list->SetSteps(m_model.List1(index).Entries(), descriptions);
    }
    MirrorSelection(index);
}

void CipherWindow::MirrorSelection(int index)
{
    const QSignalBlocker blocker(m_list1[index]);
    m_list1[index]->ShowPickedRow(m_model.List1(index).SelectedRow());
}

void CipherWindow::RestoreExplanation()
{
    // As for the output box: nothing but the program may change this text.
    static const QString shown =
            QString(ExplanationText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (m_text1->toPlainText() != shown) {
        const QSignalBlocker blocker(m_text1);
        m_text1->setPlainText(ExplanationText());
    }
}
