#include "cipherwindow.h"

#include "accessible/announcement.h"
#include "accessible/inputaccessible.h"
#include "accessible/labeltable.h"
#include "accessible/lineeditaccessible.h"
#include "accessible/plaintextaccessible.h"
#include "accessible/selectafterfocus.h"
#include "accessible/steplistaccessible.h"
#include "explanation.h"
#include "focusmark.h"
#include "framestyle.h"
#include "inputlineedit.h"
#include "layouttable.h"
#include "menukeys.h"
#include "platformlog.h"
#include "screenfit.h"
#include "selectionshown.h"
#include "stepdescription.h"
#include "steplistview.h"

#include <QFontMetricsF>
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

// Read as PNG outright: left to guess the format, the reader asks every image plugin first.
QIcon LoadIcon()
{
    QImageReader reader(QStringLiteral(":/icons/bifid.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) // a Qt built without its PNG reader
        qCWarning(lcPlatform) << "the window's icon could not be read:" << reader.errorString();
    return QIcon(QPixmap::fromImage(image));
}

QString ArrayName(const char *array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1StringView(array)).arg(index);
}

void SetBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

// A text wider than its label is drawn with its letters closer by as much as it lacks, and over a
// pixel clear at each edge: the window's font draws "Шифър" 51.3 pixels wide in its header of
// 49, which cut a pixel off each side. The font itself stays the window's.
void KeepTextWhole(QLabel *label)
{
    const QString text = label->text();
    const qsizetype gaps = text.size() - 1;
    const qreal wide = QFontMetricsF(label->font()).horizontalAdvance(text);
    const qreal room = label->width() - 2.5; // the clear edges, with the rounding at any scale
    if (gaps < 1 || wide <= room)
        return;
    const qreal spacing = (room - wide) / qreal(gaps);
    QFont closer = label->font();
    closer.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    label->setFont(closer);
    // Qt adds the spacing after the last letter too and centres that, which would leave the
    // letters right of the middle by half of it.
    label->setContentsMargins(0, 0, qRound(-spacing), 0);
}

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                  const QColor &background)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    SetBackground(label, background);
    KeepTextWhole(label);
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

StepListView *MakeStepList(QWidget *parent, int index, const QString &accessibleName)
{
    auto *list = new StepListView(parent);
    list->setObjectName(ArrayName("List1", index));
    list->setGeometry(Layout::ListRect(int(CipherModel::StepSlot(index))));
    list->setAccessibleName(accessibleName);
    // Every row is one line in the one font: laid out once, not row by row at each refill.
    list->setUniformItemSizes(true);
    ShowSelectionWithoutFocus(list);
    return list;
}

} // namespace

CipherWindow::CipherWindow(RandomSource &random, QWidget *parent)
    : QWidget(parent), m_model(random, m_textPlatform), m_modelSignals(m_model)
{
    setWindowTitle(QStringLiteral(BIFID_PUBLISHER_URL " Информатика - криптиране"));
    setWindowIcon(LoadIcon());
    setFixedSize(Layout::Client);
    setFont(WindowFont());
    SetBackground(this, Layout::Window);
    InstallPlainTextAccessible();
    InstallInputAccessible();
    InstallLineEditAccessible();
    InstallStepListAccessible();

    BuildControls();
    SetTabOrder();
    UseContextMenuKeys(this);
    TellWhenWindowDoesNotFit(this);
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
              QStringLiteral("Информатика - двуделен шифър, cipher Bifid"), Layout::Title,
              Layout::Caption);
    QLabel *inputCaption =
            MakeLabel(this, ArrayName("Label1", 1), QStringLiteral("текст за криптиране:"),
                      Layout::InputCaption, Layout::Caption);
    QLabel *outputCaption =
            MakeLabel(this, ArrayName("Label1", 2), QStringLiteral("криптиран текст:"),
                      Layout::OutputCaption, Layout::Cipher);

    m_text2[0] = new InputLineEdit(CipherModel::MaxInputLength, this);
    m_text2[0]->setGeometry(Layout::InputBox);
    m_text2[1] = new QLineEdit(this);
    TellLetterByLetter(m_text2[1]); // the ciphertext, to be written down
    m_text2[1]->setGeometry(Layout::OutputBox);
    m_text2[1]->setReadOnly(true);
    m_text2[1]->setMaxLength(CipherModel::MaxInputLength);
    for (int index = 0; index < 2; ++index)
        m_text2[index]->setObjectName(ArrayName("Text2", index));
    SelectAfterFocusIsTold(m_text2[CipherModel::InputText]);
    EnterWithoutSelecting(m_text2[CipherModel::OutputText]);
    // The captions name the boxes: a screen reader hears them through the label relation.
    inputCaption->setBuddy(m_text2[0]);
    outputCaption->setBuddy(m_text2[1]);

    auto *frame = new QGroupBox(QStringLiteral("Polybius квадрат"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Layout::Frame);
    frame->setStyle(new FrameStyle(frame));
    LabelTable square { frame, {}, {}, {} };
    for (int k = 0; k < PolybiusSquare::Side; ++k) {
        const QString number = QString::number(k + 1);
        square.columnHeaders << MakeLabel(frame, ArrayName("Label2", k), number,
                                          { Layout::CellRect(0, k).left(), Layout::ColumnNumberTop,
                                            Layout::CellSide, Layout::CellSide },
                                          Layout::Number);
        square.rowHeaders << MakeLabel(frame, ArrayName("Label2", 5 + k), number,
                                       { Layout::RowNumberLeft, Layout::CellRect(k, 0).top(),
                                         Layout::CellSide, Layout::CellSide },
                                       Layout::Number);
    }
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        const int row = PolybiusSquare::RowOf(i);
        const int column = PolybiusSquare::ColumnOf(i);
        m_label3[i] = MakeLabel(frame, ArrayName("Label3", i), QString(),
                                Layout::CellRect(row, column), Layout::Cell);
        // Where the cell stands, which never changes: a new square is told by the letters alone,
        // and fewer events reach a screen reader that may be catching up with quick presses.
        m_label3[i]->setAccessibleDescription(QStringLiteral("ред %1, колона %2, код %3")
                                                      .arg(row + 1)
                                                      .arg(column + 1)
                                                      .arg(PolybiusSquare::CodeOf(i)));
        square.cells << m_label3[i];
    }
    TellAsTable(square);

    // The headers are Label4(0), (1), (2) and (4), over the four columns in turn.
    const std::array<QLabel *, CipherModel::StepListCount> headers {
        MakeLabel(this, ArrayName("Label4", 0), QStringLiteral("Буква"), Layout::HeaderRect(0),
                  Layout::Number),
        MakeLabel(this, ArrayName("Label4", 1), QStringLiteral("Номер"), Layout::HeaderRect(1),
                  Layout::Number),
        MakeLabel(this, ArrayName("Label4", 2), QStringLiteral("Шифър"), Layout::HeaderRect(2),
                  Layout::Cipher),
        MakeLabel(this, ArrayName("Label4", 4), QStringLiteral("Буква"), Layout::HeaderRect(3),
                  Layout::Cipher),
    };
    // The lists keep names of their own, each with its header's word: two headers read the same.
    const std::array<QString, CipherModel::StepListCount> listNames {
        QStringLiteral("Буква на текста"), QStringLiteral("Номер"), QStringLiteral("Шифър"),
        QStringLiteral("Буква на шифъра")
    };
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index) {
        const std::size_t slot = CipherModel::StepSlot(index);
        m_list1[slot] = MakeStepList(this, index, listNames[slot]);
        headers[slot]->setBuddy(m_list1[slot]);
    }
    StepListView::ScrollTogether({ m_list1.begin(), m_list1.end() });

    m_command1[0] = MakeButton(this, 0, QStringLiteral("Криптирай"), Layout::EncryptButton,
                               Layout::Encrypt);
    m_command1[1] =
            MakeButton(this, 1, QStringLiteral("Чисти"), Layout::ClearButton, Layout::Clear);

    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(ArrayName("Text1", 0));
    m_text1->setGeometry(Layout::Explanation);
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
    const std::array<QWidget *, 9> order { m_text1,       m_text2[0],   m_command1[0],
                                           m_command1[1], StepList1(1), StepList1(2),
                                           m_text2[1],    StepList1(3), StepList1(4) };
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The buttons draw their own focus border.
    ShowFocusMark(this,
                  { m_text1, m_text2[0], m_text2[1], StepList1(1), StepList1(2), StepList1(3),
                    StepList1(4) });
}

void CipherWindow::ConnectModel()
{
    connect(&m_modelSignals, &ModelSignals::squareChanged, this, &CipherWindow::MirrorSquare);
    connect(&m_modelSignals, &ModelSignals::text2Changed, this, &CipherWindow::MirrorText2);
    connect(&m_modelSignals, &ModelSignals::list1Changed, this, &CipherWindow::MirrorList1);
    connect(&m_modelSignals, &ModelSignals::selectedStepChanged, this, &CipherWindow::MirrorStep);
}

void CipherWindow::ConnectControls()
{
    // textChanged, not textEdited: a screen reader's set-text must reach the model as well.
    connect(m_text2[0], &QLineEdit::textChanged, this,
            [this](const QString &text) { m_model.SetInputText(text.toStdU16String()); });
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
        connect(StepList1(index), &QListWidget::itemSelectionChanged, this,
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
        // A text that was already reduced is not set anew: show it from its first letter too.
        m_text2[CipherModel::InputText]->setCursorPosition(0);
        AnnounceCipherText(this, ToQString(m_model.Text2(CipherModel::OutputText)));
        break;
    case 1:
        m_model.ClearAll();
        AnnounceCleared(this, m_model.Square());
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
    QListWidget *list = StepList1(index);
    const int current = m_model.SelectedStep();
    int k = StepList::NoRow;
    for (QListWidgetItem *item : list->selectedItems()) {
        if (list->row(item) != current) {
            k = list->row(item);
            break;
        }
    }
    if (k == StepList::NoRow) {
        MirrorSelection(index);
        return;
    }
    m_model.SelectStep(k);
}

void CipherWindow::MirrorSquare()
{
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        m_label3[i]->setText(ToQString(m_model.Square().Cell(i)));
        m_label3[i]->setToolTip(CellDescription(m_model.Square(), i));
    }
    // The square, by rows as "Чисти" tells it, heard with the explanation, where the focus is at
    // start and where Tab comes back to: flat review cannot give it apart, as each of its rows
    // shares a line of the screen with a step row.
    m_text1->setAccessibleDescription(
            QStringLiteral("Polybius квадрат: %1").arg(SquareAsTold(m_model.Square())));
}

void CipherWindow::MirrorText2(int index)
{
    const QString text = ToQString(m_model.Text2(index));
    if (m_text2[index]->text() != text) {
        m_text2[index]->setText(text);
        // setText leaves the caret, and the view, at the end of a long text.
        m_text2[index]->setCursorPosition(0);
    }
}

void CipherWindow::MirrorList1(int index)
{
    StepListView *list = StepList1(index);
    {
        const QSignalBlocker blocker(list);
        // The rows go with the model's lists: they are replaced whenever the lists change.
        list->SetSteps(ToQStringList(m_model.List1(index).Entries()),
                       [this](int step) { return StepDescription(m_model, step); });
    }
    MirrorSelection(index);
}

void CipherWindow::MirrorStep()
{
    for (int index = CipherModel::FirstStepList; index <= CipherModel::LastStepList; ++index)
        MirrorSelection(index);
}

void CipherWindow::MirrorSelection(int index)
{
    const QSignalBlocker blocker(StepList1(index));
    StepList1(index)->ShowPickedRow(m_model.List1(index).SelectedRow());
}

void CipherWindow::RestoreExplanation()
{
    // As for the output box: nothing but the program may change this text.
    if (m_text1->toPlainText() != ExplanationAsShown()) {
        const QSignalBlocker blocker(m_text1);
        m_text1->setPlainText(ExplanationText());
    }
}
