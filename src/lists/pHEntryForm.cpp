#include "lists/pHEntryForm.h"

#include "lists/pHLimit.h"
#include "platform/NumberText.h"
#include "platform/Prompt.h"
#include "platform/ui/CellEntry.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GuardedConnect.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvo {

TORVOpHEntryForm* ORVOpHEntryForm = nullptr;

TORVOpHEntryForm::TORVOpHEntryForm(QWidget* parent)
    : TORVOListDialog(parent)
    , m_previous(ORVOpHEntryForm)
{
    // The program keeps one instance from start-up; a dialog made for one
    // limit takes the pointer while it exists and then hands it back.
    ORVOpHEntryForm = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("pH Limit Entry"));

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);

    TypeGroup = new QGroupBox(QStringLiteral("Type"), body);
    TypeGroup->setObjectName(QStringLiteral("TypeGroup"));
    TypeButtons = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(TypeGroup);
    const QStringList types = PHLimitTypeTexts();
    for (int i = 0; i < types.size(); ++i) {
        auto* button = new QRadioButton(types.at(i), TypeGroup);
        TypeButtons->addButton(button, i);
        typeLayout->addWidget(button);
    }
    TypeButtons->button(PHEqual)->setChecked(true);
    ConnectGuarded(TypeButtons, &QButtonGroup::idClicked, this, &TORVOpHEntryForm::TypeGroupClick);
    layout->addWidget(TypeGroup);

    // Values are typed as numbers in the user's locale, every keystroke
    // shown; OK refuses a value that does not read.
    auto* values = new QGridLayout;
    Value1Label = new QLabel(body);
    Value1Edit = new QLineEdit(QStringLiteral("0.00"), body);
    Value1Edit->setObjectName(QStringLiteral("Value1Edit"));
    Value1Edit->setValidator(new NumberValidator(false, Value1Edit));
    Value1Label->setBuddy(Value1Edit);
    Value2Label = new QLabel(QStringLiteral("Upper Value:"), body);
    Value2Edit = new QLineEdit(QStringLiteral("0.00"), body);
    Value2Edit->setObjectName(QStringLiteral("Value2Edit"));
    Value2Edit->setValidator(new NumberValidator(false, Value2Edit));
    Value2Label->setBuddy(Value2Edit);
    values->addWidget(Value1Label, 0, 0);
    values->addWidget(Value1Edit, 0, 1);
    values->addWidget(Value2Label, 1, 0);
    values->addWidget(Value2Edit, 1, 1);
    layout->addLayout(values);
    layout->addStretch(1);

    layOut({}, body);
    TypeGroupClick();
}

TORVOpHEntryForm::~TORVOpHEntryForm()
{
    if (ORVOpHEntryForm == this)
        ORVOpHEntryForm = m_previous;
}

int TORVOpHEntryForm::typeIndex() const
{
    return TypeButtons->checkedId();
}

void TORVOpHEntryForm::setTypeIndex(int index)
{
    if (QAbstractButton* button = TypeButtons->button(index))
        button->setChecked(true);
    TypeGroupClick();
}

void TORVOpHEntryForm::TypeGroupClick()
{
    const int type = typeIndex();
    Value1Label->setText(PHValue1Label(type));
    const bool range = type == PHBetween;
    Value2Edit->setVisible(range);
    Value2Label->setVisible(range);
}

namespace {

// A value of a stored limit as the edit shows it: in the user's locale when
// it reads, else as it stands.
QString ShownValue(const QString& stored)
{
    bool ok = false;
    const double value = ReadPHLimitValue(stored, &ok);
    return ok ? ScreenNumberText(value) : stored;
}

// A typed value as the limit text keeps it: with "." when it reads, so that
// the limit reads under every locale.
QString StoredValue(const QString& typed)
{
    bool ok = false;
    const double value = ReadEnteredNumber(typed, &ok);
    return ok ? FileNumberText(value) : typed;
}

}  // namespace

void TORVOpHEntryForm::setLimitText(const QString& text)
{
    PHLimit limit{typeIndex(), Value1Edit->text(), Value2Edit->text()};
    ReadPHLimit(text, limit);
    Value1Edit->setText(ShownValue(limit.Value1));
    if (limit.Type == PHBetween)
        Value2Edit->setText(ShownValue(limit.Value2));
    setTypeIndex(limit.Type);
}

QString TORVOpHEntryForm::limitText() const
{
    return ComposePHLimit({typeIndex(), StoredValue(Value1Edit->text()), StoredValue(Value2Edit->text())});
}

void TORVOpHEntryForm::OkBtnClick()
{
    // An "Equal" limit may be emptied (no limit); a range or a bound needs
    // its numbers.
    const bool range = typeIndex() == PHBetween;
    for (const auto& [edit, label] : {std::pair{Value1Edit, Value1Label}, std::pair{Value2Edit, Value2Label}}) {
        if (edit == Value2Edit && !range)
            continue;
        if (edit->text().trimmed().isEmpty() && typeIndex() != PHEqual) {
            ShowMessage(QStringLiteral("%1 needs a number, like %2.").arg(label->text().chopped(1), NumberExample()),
                        QStringLiteral("Invalid Number"), PromptIcon::Warning);
            edit->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!EntryReads(edit))
            return;
    }
    accept();
}

std::optional<QString> EditPHLimit(const QString& text, QWidget* parent)
{
    TORVOpHEntryForm dialog(parent);
    dialog.setLimitText(text);
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.limitText();
}

}  // namespace orvo
