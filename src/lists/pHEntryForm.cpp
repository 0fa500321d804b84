#include "lists/pHEntryForm.h"

#include "lists/pHLimit.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GuardedConnect.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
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

    // Values are typed as numbers; the texts read from a limit are shown as they are.
    auto* numberValidator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 .,]*")), this);
    auto* values = new QGridLayout;
    Value1Label = new QLabel(body);
    Value1Edit = new QLineEdit(QStringLiteral("0.00"), body);
    Value1Edit->setObjectName(QStringLiteral("Value1Edit"));
    Value1Edit->setValidator(numberValidator);
    Value1Label->setBuddy(Value1Edit);
    Value2Label = new QLabel(QStringLiteral("Upper Value:"), body);
    Value2Edit = new QLineEdit(QStringLiteral("0.00"), body);
    Value2Edit->setObjectName(QStringLiteral("Value2Edit"));
    Value2Edit->setValidator(numberValidator);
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

void TORVOpHEntryForm::setLimitText(const QString& text)
{
    PHLimit limit{typeIndex(), Value1Edit->text(), Value2Edit->text()};
    ReadPHLimit(text, limit);
    Value1Edit->setText(limit.Value1);
    Value2Edit->setText(limit.Value2);
    setTypeIndex(limit.Type);
}

QString TORVOpHEntryForm::limitText() const
{
    return ComposePHLimit({typeIndex(), Value1Edit->text(), Value2Edit->text()});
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
