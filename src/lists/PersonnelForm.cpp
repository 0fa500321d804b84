/*
 * Runs the personnel dialog, which edits the shared personnel list one person at a time or, with
 * EditMode false, lets the user pick a person read-only. Choosing an entry of the drop-down first
 * stores the shown person into the list (StorePerson), then loads the chosen one into the panel
 * (showPerson). PersonnelID ties the panel to its list entry, and the drop-down's items stand in
 * list order, so an item's index is that person's list index. The list as it stood at fill is
 * kept, so that OK can warn when removals leave analyses that nobody can open, and can put those
 * people back. OK checks, confirms and saves; Cancel reloads the list in the editor. Key filters
 * keep the phone fields to phone characters and let Ctrl+Tab type a tab in the notes.
 */
#include "lists/PersonnelForm.h"

#include "data/ORVOLists.h"
#include "lists/CountryCodeForm.h"
#include "lists/ListConversions.h"
#include "lists/PersonnelRecords.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/GuardedConnect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace orvo {

// Points to the dialog constructed last; the destructor clears it only while it still points to
// that dialog.
TORVOPersonnelForm* ORVOPersonnelForm = nullptr;

namespace {

// The drop-down's text while nobody is chosen; PersonnelComboBoxChange hides the panel whenever
// the text equals it.
const QString kSelectText = QStringLiteral("Select");
const QString kCaption = QStringLiteral("Personnel");

// For example, 1 gives "1 lab analysis" and 3 gives "3 lab analyses".
QString AnalysesText(int count)
{
    return count == 1 ? QStringLiteral("1 lab analysis") : QStringLiteral("%1 lab analyses").arg(count);
}

}  // namespace

TORVOPersonnelForm::TORVOPersonnelForm(QWidget* parent)
    : TORVOListDialog(parent)
{
    ORVOPersonnelForm = this;
    // Cancel, Escape and the close button all run CancelBtnClick.
    setCancelStep(&TORVOPersonnelForm::CancelBtnClick);
    // A fixed frame without title-bar buttons: the dialog closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Personnel"));

    PersonnelComboBox = new QComboBox(this);
    PersonnelComboBox->setObjectName(QStringLiteral("PersonnelComboBox"));
    PersonnelComboBox->setEditable(true);
    // Typing never adds an entry. editTextChanged fires on every keystroke as well as on a choice,
    // and a typed text shows a person only when it matches an entry exactly.
    PersonnelComboBox->setInsertPolicy(QComboBox::NoInsert);
    PersonnelComboBox->setToolTip(QStringLiteral("Select the person to edit"));
    PersonnelComboBox->setMinimumWidth(220);
    PersonnelComboBox->setEditText(kSelectText);
    ConnectGuarded(PersonnelComboBox, &QComboBox::editTextChanged, this, &TORVOPersonnelForm::PersonnelComboBoxChange);
    AddBtn = makeButton("AddBtn", QStringLiteral("Add"), QStringLiteral("Click to add a new person"),
                        &TORVOPersonnelForm::AddBtnClick);
    RemoveBtn = makeButton("RemoveBtn", QStringLiteral("Remove"), QStringLiteral("Click to remove a person"),
                           &TORVOPersonnelForm::RemoveBtnClick);

    PersonnelPanel = new QWidget(this);
    PersonnelPanel->setObjectName(QStringLiteral("PersonnelPanel"));
    auto* grid = new QGridLayout(PersonnelPanel);
    // Each label sits in grid column 2 * column, with its edit to the right. The label's object
    // name is the edit's name plus "Label", which is how applyMode finds the pair.
    auto addEdit = [&](const char* name, const QString& label, int row, int column) {
        auto* edit = new QLineEdit(PersonnelPanel);
        edit->setObjectName(QLatin1String(name));
        auto* caption = new QLabel(label, PersonnelPanel);
        caption->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
        caption->setBuddy(edit);
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
        return edit;
    };
    FirstNameEdit = addEdit("FirstNameEdit", QStringLiteral("First Name:"), 0, 0);
    LastNameEdit = addEdit("LastNameEdit", QStringLiteral("Last Name:"), 1, 0);
    TitleEdit = addEdit("TitleEdit", QStringLiteral("Title:"), 2, 0);
    DepartmentEdit = addEdit("DepartmentEdit", QStringLiteral("Department:"), 3, 0);
    OfficeEdit = addEdit("OfficeEdit", QStringLiteral("Office:"), 4, 0);
    AccreditationEdit = addEdit("AccreditationEdit", QStringLiteral("Accreditation:"), 5, 0);
    PhoneEdit = addEdit("PhoneEdit", QStringLiteral("Phone Number:"), 0, 1);
    CellEdit = addEdit("CellEdit", QStringLiteral("Cell Number:"), 1, 1);
    CountryCodeEdit = addEdit("CountryCodeEdit", QStringLiteral("Country Code:"), 2, 1);
    EmailEdit = addEdit("EmailEdit", QStringLiteral("Email:"), 3, 1);
    UsernameEdit = addEdit("UsernameEdit", QStringLiteral("Username:"), 4, 1);
    PasswordEdit = addEdit("PasswordEdit", QStringLiteral("Password:"), 5, 1);
    PasswordEdit->setEchoMode(QLineEdit::Password);

    // The country code changes only through the Select button's picker; a new form starts with
    // "1".
    CountryCodeEdit->setReadOnly(true);
    SetInfoBackground(*CountryCodeEdit);
    CountryCodeEdit->setText(QStringLiteral("1"));
    SelectCodeBtn = makeButton("SelectCodeBtn", QStringLiteral("Select"), QString(),
                               &TORVOPersonnelForm::SelectCodeBtnClick);
    // Column 4 of row 2 puts Select just right of the country code edit.
    grid->addWidget(SelectCodeBtn, 2, 4);

    TypeCombo = new QComboBox(PersonnelPanel);
    TypeCombo->setObjectName(QStringLiteral("TypeCombo"));
    // A fixed list: a person's level is always one of the four.
    TypeCombo->addItems(PersonnelTypeTexts());
    // The combo's index and the level map onto each other through LevelNumber and LevelFromNumber,
    // the same way StorePerson reads the combo back.
    TypeCombo->setCurrentIndex(LevelNumber(PrivilegeLevel::LimitedUser));
    auto* typeLabel = new QLabel(QStringLiteral("User Type:"), PersonnelPanel);
    typeLabel->setObjectName(QStringLiteral("TypeComboLabel"));
    typeLabel->setBuddy(TypeCombo);
    grid->addWidget(typeLabel, 6, 2);
    grid->addWidget(TypeCombo, 6, 3);

    auto* notesBox = new QGroupBox(QStringLiteral("Additional Information "), PersonnelPanel);
    auto* notesLayout = new QVBoxLayout(notesBox);
    NotesMemo = new QPlainTextEdit(notesBox);
    NotesMemo->setObjectName(QStringLiteral("NotesMemo"));
    // Tab leaves the notes like any other field; Ctrl+Tab types a tab.
    NotesMemo->setTabChangesFocus(true);
    NotesMemo->installEventFilter(this);
    notesLayout->addWidget(NotesMemo);
    // The notes span all five grid columns under both edit columns.
    grid->addWidget(notesBox, 7, 0, 1, 5);
    // Every edit shows a usual entry in full, in the font and scale in use;
    // the two edit columns share the width that is left.
    const int editWidth = fontMetrics().averageCharWidth() * 24;
    for (QLineEdit* edit : PersonnelPanel->findChildren<QLineEdit*>())
        edit->setMinimumWidth(editWidth);
    TypeCombo->setMinimumWidth(editWidth);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Key presses in both phone fields pass through eventFilter first.
    PhoneEdit->installEventFilter(this);
    CellEdit->installEventFilter(this);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* personnelLabel = new QLabel(QStringLiteral("Personnel:"), body);
    personnelLabel->setBuddy(PersonnelComboBox);
    top->addWidget(personnelLabel);
    top->addWidget(PersonnelComboBox, 1);
    top->addWidget(AddBtn);
    top->addWidget(RemoveBtn);
    bodyLayout->addLayout(top);
    bodyLayout->addWidget(PersonnelPanel, 1);
    layOut({}, body);
    // A fixed frame: one size, which a window manager offers no button to change.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Tab follows the layout: down the left column, down the right one with
    // Select beside the country code, then the user type and the notes.
    QWidget* previous = RemoveBtn;
    for (QWidget* next :
         std::initializer_list<QWidget*>{FirstNameEdit, LastNameEdit, TitleEdit, DepartmentEdit, OfficeEdit,
                                         AccreditationEdit, PhoneEdit, CellEdit, CountryCodeEdit, SelectCodeBtn,
                                         EmailEdit, UsernameEdit, PasswordEdit, TypeCombo, NotesMemo}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // The dialog keeps the panel's room while no person is shown, so that it
    // opens at the size the panel needs and does not jump when it appears.
    QSizePolicy panelPolicy = PersonnelPanel->sizePolicy();
    panelPolicy.setRetainSizeWhenHidden(true);
    PersonnelPanel->setSizePolicy(panelPolicy);
    PersonnelPanel->hide();
}

TORVOPersonnelForm::~TORVOPersonnelForm()
{
    if (ORVOPersonnelForm == this)
        ORVOPersonnelForm = nullptr;
}

void TORVOPersonnelForm::fill()
{
    // Kept for confirmRemovals, which compares the list as opened with the list at OK.
    if (const ORVOLists* source = lists())
        m_opened = source->Personnel;
    PersonnelPanel->hide();
    fillComboBox();
    applyMode();
}

void TORVOPersonnelForm::setVisible(bool visible)
{
    // applyMode runs on every show, so an EditMode set after construction, as PickPerson sets it,
    // takes effect.
    if (visible)
        applyMode();
    TORVOListDialog::setVisible(visible);
}

void TORVOPersonnelForm::applyMode()
{
    // In the editor, controls are only made editable. The picker's steps below hide controls, make
    // them read-only and give them the info background.
    AddBtn->setVisible(EditMode);
    RemoveBtn->setVisible(EditMode);
    for (QLineEdit* edit : {FirstNameEdit, LastNameEdit, TitleEdit, DepartmentEdit, OfficeEdit, PhoneEdit, CellEdit,
                            EmailEdit, AccreditationEdit, UsernameEdit, PasswordEdit}) {
        edit->setReadOnly(!EditMode);
        if (!EditMode)
            SetInfoBackground(*edit);
    }
    NotesMemo->setReadOnly(!EditMode);
    if (!EditMode)
        SetInfoBackground(*NotesMemo);
    TypeCombo->setEnabled(EditMode);
    if (!EditMode) {
        OkBtn->setText(QStringLiteral("Select"));
        // The picker chooses a person for an access list: it stores nothing, so
        // it neither shows login data nor offers to change a country code.
        for (const char* name : {"UsernameEdit", "PasswordEdit", "TypeCombo"}) {
            // These names must match the object names given in the constructor, each label's name
            // with "Label" added.
            findChild<QWidget*>(QLatin1String(name))->hide();
            findChild<QLabel*>(QLatin1String(name) + QStringLiteral("Label"))->hide();
        }
        SelectCodeBtn->hide();
    }
}

void TORVOPersonnelForm::fillComboBox()
{
    // With signals blocked, the refill does not run PersonnelComboBoxChange, which would store the
    // shown person.
    const QSignalBlocker blocker(PersonnelComboBox);
    PersonnelComboBox->clear();
    if (const ORVOLists* source = lists())
        for (const SPersonnel& person : source->Personnel)
            PersonnelComboBox->addItem(PersonDisplayText(person));
    // The drop-down ends with no entry chosen, showing the "Select" text.
    PersonnelComboBox->setCurrentIndex(-1);
    PersonnelComboBox->setEditText(kSelectText);
}

// Finds the list index of the person in the drop-down. For example, if two entries read the same
// at 2 and 5 and entry 5 is chosen, entry 5 matches the text and 5 comes back. Otherwise the
// result is the first exact, case-sensitive match of the text, or -1 when there is none.
int TORVOPersonnelForm::chosenIndex() const
{
    const QString text = PersonnelComboBox->currentText();
    const int current = PersonnelComboBox->currentIndex();
    // Two people of the same name: the entry chosen, not the first of that name.
    if (current >= 0 && PersonnelComboBox->itemText(current) == text)
        return current;
    return PersonnelComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TORVOPersonnelForm::PersonnelComboBoxChange()
{
    // The person leaving the panel is stored before the text decides what comes next; the picker
    // stores nothing.
    if (EditMode && !PersonnelPanel->isHidden())
        StorePerson();
    if (PersonnelComboBox->currentText() == kSelectText) {
        PersonnelPanel->hide();
        return;
    }
    const int index = chosenIndex();
    const ORVOLists* source = lists();
    // A typed text that matches no entry leaves the panel as it is.
    if (index >= 0 && source && index < static_cast<int>(source->Personnel.size()))
        showPerson(index);
}

void TORVOPersonnelForm::showPerson(int index)
{
    // Precondition: index is a valid index into the personnel list.
    const SPersonnel& person = lists()->Personnel[static_cast<std::size_t>(index)];
    FirstNameEdit->setText(person.FirstName);
    LastNameEdit->setText(person.LastName);
    TitleEdit->setText(person.Title);
    DepartmentEdit->setText(person.Department);
    OfficeEdit->setText(person.Office);
    PhoneEdit->setText(person.PhoneNumber);
    CellEdit->setText(person.CellNumber);
    CountryCodeEdit->setText(person.CountryCode);
    EmailEdit->setText(person.Email);
    AccreditationEdit->setText(person.Accreditation);
    NotesMemo->clear();
    NotesMemo->setPlainText(person.Notes);
    UsernameEdit->setText(person.Username);
    // The stored hash stays where it is; the edit only ever takes a new password.
    PasswordEdit->clear();
    // A stored type that is no person level leaves the combo with no entry.
    TypeCombo->setCurrentIndex(IsPersonLevel(person.Type) ? LevelNumber(person.Type) : -1);
    // From here on StorePerson and RemoveBtnClick act on this person.
    PersonnelID = person.PersonnelID;
    PersonnelPanel->show();
}

void TORVOPersonnelForm::AddBtnClick()
{
    // The person shown so far, a new one included, is kept before the panel
    // is emptied for the next.
    if (!PersonnelPanel->isHidden())
        StorePerson();
    // An empty list stands in when there are no lists.
    static const TPersonnel kNone;
    const ORVOLists* source = lists();
    // The new person enters the list only when StorePerson runs: on choosing an entry, on another
    // Add, or on OK.
    PersonnelID = NextFreePersonnelID(database(), source ? source->Personnel : kNone);
    PersonnelPanel->show();
    for (QLineEdit* edit : {UsernameEdit, PasswordEdit, FirstNameEdit, LastNameEdit, TitleEdit, PhoneEdit, CellEdit,
                            CountryCodeEdit, EmailEdit, DepartmentEdit, OfficeEdit, AccreditationEdit})
        edit->clear();
    NotesMemo->clear();
    TypeCombo->setCurrentIndex(LevelNumber(PrivilegeLevel::LimitedUser));
    {
        // The new person is nobody of the drop-down yet; choosing any entry
        // afterwards, the one shown before included, stores it and shows that one.
        const QSignalBlocker blocker(PersonnelComboBox);
        PersonnelComboBox->setCurrentIndex(-1);
        PersonnelComboBox->setEditText(QString());
    }
    FirstNameEdit->setFocus(Qt::OtherFocusReason);
}

void TORVOPersonnelForm::RemoveBtnClick()
{
    if (ORVOLists* target = lists()) {
        // The removal is tried on a copy, so the question comes before anything changes; a No
        // leaves the list as it was.
        TPersonnel after = target->Personnel;
        RemovePerson(after, PersonnelID);
        // Person IDs are never given again: analyses restricted to people
        // who are all gone stay shut to everybody, administrators included.
        const LockedAnalyses locked = AnalysesLockedAway(database(), target->Personnel, after);
        if (locked.count > 0) {
            const int index = FindLastPerson(target->Personnel, PersonnelID);
            const QString name = PersonDisplayText(target->Personnel[static_cast<std::size_t>(index)]).trimmed();
            const QString question = QStringLiteral(
                                         "%1 is the only person with access to %2: once %1 is removed, "
                                         "nobody can open %3, administrators included. Remove %1 anyway?")
                                         .arg(name, AnalysesText(locked.count),
                                              locked.count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
            if (!AskYesNo(question, kCaption, PromptIcon::Warning, PromptAnswer::No))
                return;
        }
        // Only now does the list lose the person.
        target->Personnel = std::move(after);
    }
    // The removed person leaves the drop-down and the panel.
    fillComboBox();
    PersonnelPanel->hide();
}

// Compares the list as opened with the present list. Yes keeps every removal and returns true. No
// appends, at the end of the list, only those removed people that the locked analyses depend on;
// other removals stay, the drop-down is refilled, and false stops OK.
bool TORVOPersonnelForm::confirmRemovals()
{
    ORVOLists* target = lists();
    const LockedAnalyses locked = AnalysesLockedAway(database(), m_opened, target->Personnel);
    if (locked.count == 0)
        return true;
    const QString question = QStringLiteral(
                                 "Only the people removed have access to %1: after this save nobody can "
                                 "open %2, administrators included. Save anyway?")
                                 .arg(AnalysesText(locked.count),
                                      locked.count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    if (AskYesNo(question, kCaption, PromptIcon::Warning, PromptAnswer::No))
        return true;
    for (const SPersonnel& person : m_opened)
        if (locked.people.contains(person.PersonnelID) && FindLastPerson(target->Personnel, person.PersonnelID) < 0)
            target->Personnel.push_back(person);
    fillComboBox();
    PersonnelPanel->hide();
    return false;
}

void TORVOPersonnelForm::StorePerson()
{
    ORVOLists* target = lists();
    if (!target)
        return;
    // NewPassword carries only a typed password; the stored hash is not shown in the panel.
    PersonEntry entry;
    entry.FirstName = FirstNameEdit->text();
    entry.LastName = LastNameEdit->text();
    entry.Title = TitleEdit->text();
    entry.Department = DepartmentEdit->text();
    entry.Office = OfficeEdit->text();
    entry.PhoneNumber = PhoneEdit->text();
    entry.CellNumber = CellEdit->text();
    entry.CountryCode = CountryCodeEdit->text();
    entry.Email = EmailEdit->text();
    entry.Accreditation = AccreditationEdit->text();
    entry.Notes = NotesMemo->toPlainText();
    entry.Username = UsernameEdit->text();
    entry.NewPassword = PasswordEdit->text();
    entry.Type = LevelFromNumber(TypeCombo->currentIndex());
    // When StorePersonEntry refuses, nothing is stored and the drop-down keeps its text.
    if (!StorePersonEntry(target->Personnel, PersonnelID, entry))
        return;
    // The drop-down lists the stored person under its present name, a new
    // person as its last entry.
    const int index = FindLastPerson(target->Personnel, PersonnelID);
    const QString text = PersonDisplayText(target->Personnel[static_cast<std::size_t>(index)]);
    const QSignalBlocker blocker(PersonnelComboBox);
    // Item index and list index agree because fillComboBox adds people in list order. For example,
    // with four items in the drop-down, a new person stored at list index 4 finds no item 4 and is
    // appended.
    if (index < PersonnelComboBox->count())
        PersonnelComboBox->setItemText(index, text);
    else
        PersonnelComboBox->addItem(text);
    // The typed password is now a hash in the list; storing again must not
    // hash it anew, and it must not stay on screen.
    PasswordEdit->clear();
}

void TORVOPersonnelForm::OkBtnClick()
{
    if (EditMode) {
        if (ORVOLists* target = lists()) {
            if (!PersonnelPanel->isHidden())
                StorePerson();
            // A problem found is shown, and the person it names, if any, is brought into the
            // panel; the dialog stays open with nothing saved.
            if (const auto problem = FindPersonnelProblem(target->Personnel)) {
                ShowMessage(problem->message, kCaption);
                if (problem->index >= 0) {
                    {
                        const QSignalBlocker blocker(PersonnelComboBox);
                        // With signals blocked, setting the index runs no second store; an index
                        // past the drop-down's items leaves no entry chosen.
                        PersonnelComboBox->setCurrentIndex(problem->index < PersonnelComboBox->count() ? problem->index
                                                                                                       : -1);
                    }
                    showPerson(problem->index);
                }
                return;
            }
            // Removals are confirmed only after the list has passed the checks; a failed save
            // keeps the dialog open.
            if (!confirmRemovals())
                return;
            if (!target->SavePersonnel())
                return;
        }
    }
    // The picker closes at once; PersonnelID then names the person shown, or stays -1 when none
    // was chosen.
    accept();
}

void TORVOPersonnelForm::CancelBtnClick()
{
    // Only the editor can have changed the list, so only the editor reloads it.
    if (EditMode)
        if (ORVOLists* source = lists())
            source->LoadPersonnel();
    QDialog::reject();
}

void TORVOPersonnelForm::SelectCodeBtnClick()
{
    // A cancelled country code picker leaves the code as it was.
    if (const std::optional<int> code = PickCountryCode(MainForm, lists(), this))
        CountryCodeEdit->setText(IntegerText(*code));
}

bool TORVOPersonnelForm::PhoneEditKeyPress(const QKeyEvent& event) const
{
    // Only typed characters are filtered: Tab, Enter, Escape, shortcuts and
    // the keys that type nothing (arrows, Home, End, Delete) keep their use.
    // Backspace is refused like any other character that is not a digit,
    // "-" or a blank.
    if (event.key() == Qt::Key_Backspace)
        return true;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    // Keys whose text is empty or holds a character that cannot be printed, such as Enter, keep
    // their use.
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isPrint(); }))
        return false;
    // True refuses the key. For example, "5" or "-" is a phone character and passes, while "a" is
    // refused.
    return !std::all_of(text.begin(), text.end(), IsPhoneCharacter);
}

bool TORVOPersonnelForm::CellEditKeyPress(const QKeyEvent& event) const
{
    // The cell number follows the same rules as the phone number.
    return PhoneEditKeyPress(event);
}

bool TORVOPersonnelForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // A true result consumes the key press, so a refused character never reaches the edit.
        if (watched == PhoneEdit)
            return PhoneEditKeyPress(key);
        if (watched == CellEdit)
            return CellEditKeyPress(key);
        // Ctrl+Tab is consumed even while the notes are read-only, so in the picker it types
        // nothing and leaves focus where it is.
        if (watched == NotesMemo && key.key() == Qt::Key_Tab && key.modifiers() == Qt::ControlModifier) {
            if (!NotesMemo->isReadOnly())
                NotesMemo->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    return TORVOListDialog::eventFilter(watched, event);
}

std::optional<PickedPerson> PickPerson(TMainForm* mainForm, ORVOLists* lists, QWidget* parent)
{
    TORVOPersonnelForm dialog(parent);
    dialog.MainForm = mainForm;
    dialog.Lists = lists;
    dialog.EditMode = false;
    // -1 marks that nobody was chosen, so a Select with no person shown hands back -1.
    dialog.PersonnelID = -1;
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The names are read from the edits that showPerson filled for the chosen person.
    return PickedPerson{dialog.PersonnelID, dialog.FirstNameEdit->text(), dialog.LastNameEdit->text()};
}

}  // namespace orvo
