// The personnel editor: one person at a time in a panel under a drop-down of
// everybody. The lab editor runs the same dialog read-only as a picker of one
// person for an analysis's access list. Stored passwords are never shown:
// the password edit starts empty, and what is typed there becomes a new hash.
#pragma once

#include "data/ListRecords.h"
#include "lists/ListDialog.h"

#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orvo {

class TORVOPersonnelForm : public TORVOListDialog {
    Q_OBJECT

public:
    explicit TORVOPersonnelForm(QWidget* parent = nullptr);
    ~TORVOPersonnelForm() override;

    // Set by the creator: true for the editor, false for the picker.
    bool EditMode = true;
    // The person shown, the new person after Add; -1 as the lab editor sets
    // it, and still -1 after the picker when nobody was chosen.
    int PersonnelID = -1;

    QComboBox* PersonnelComboBox = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QWidget* PersonnelPanel = nullptr;
    QLineEdit* FirstNameEdit = nullptr;
    QLineEdit* LastNameEdit = nullptr;
    QLineEdit* TitleEdit = nullptr;
    QLineEdit* DepartmentEdit = nullptr;
    QLineEdit* OfficeEdit = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* CellEdit = nullptr;
    QLineEdit* CountryCodeEdit = nullptr;
    QPushButton* SelectCodeBtn = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* AccreditationEdit = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    QLineEdit* UsernameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QComboBox* TypeCombo = nullptr;

    // The drop-down's text changed, by choosing an entry or by typing.
    void PersonnelComboBoxChange();
    void AddBtnClick();
    // Asks first when the person is the last one present who may open some
    // stored analyses; No keeps the person.
    void RemoveBtnClick();
    // Editor: stores the shown person, checks that everybody can log in, asks
    // again when the people removed leave stored analyses that nobody can
    // open (No puts them back), and saves; a failed check keeps the dialog
    // open on that person. Picker: closes as confirmed.
    void OkBtnClick() override;
    // Editor: drops what the dialog changed by reloading the list. Closes.
    void CancelBtnClick();
    void SelectCodeBtnClick();
    // True when the key press must not reach the edit.
    bool PhoneEditKeyPress(const QKeyEvent& event) const;
    bool CellEditKeyPress(const QKeyEvent& event) const;
    // Writes the panel into the list under `PersonnelID`.
    void StorePerson();
    int helpContext() const override { return 83; }
    // The controls of the other mode go before the dialog takes its size, so
    // that it neither shrinks nor moves once a person is shown.
    void setVisible(bool visible) override;

protected:
    void fill() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the people removed since the dialog opened may go.
    bool confirmRemovals();
    // Shows the controls that the mode offers and hides the others.
    void applyMode();
    void fillComboBox();
    void showPerson(int index);
    int chosenIndex() const;

    // The list as the dialog found it.
    TPersonnel m_opened;
};

// The dialog while it exists.
extern TORVOPersonnelForm* ORVOPersonnelForm;

// What the picker returns on OK: the person's ID (-1 when nobody was chosen)
// and the first- and last-name texts.
struct PickedPerson {
    int PersonnelID = -1;
    QString FirstName;
    QString LastName;
};

// Runs the dialog as a picker (through RunDialog) for an analysis's access
// list; nothing on Cancel.
std::optional<PickedPerson> PickPerson(TMainForm* mainForm, ORVOLists* lists, QWidget* parent = nullptr);

}  // namespace orvo
