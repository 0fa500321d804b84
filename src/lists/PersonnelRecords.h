// The rules of the personnel editor that need no window: new IDs, finding,
// storing and removing a person, the characters a telephone edit takes, and
// the check that every stored person can log in (a user name and a level).
#pragma once

#include "data/ListRecords.h"

#include <QStringList>

#include <optional>

namespace orvo {

// The user types of the editor, in level order (0 to 3).
QStringList PersonnelTypeTexts();

// What the panel of the editor holds for one person. `NewPassword` is what was
// typed into the (always empty at first) password edit: empty keeps the
// stored hash.
struct PersonEntry {
    QString FirstName;
    QString LastName;
    QString Title;
    QString Department;
    QString Office;
    QString PhoneNumber;
    QString CellNumber;
    QString CountryCode;
    QString Email;
    QString Accreditation;
    QString Notes;
    QString Username;
    QString NewPassword;
    int Type = -1;
};

// The ID of a new person: the largest PersonnelID, but at least 1, plus 1.
int NextPersonnelID(const TPersonnel& personnel);

// Index of the last person with that ID, or -1.
int FindLastPerson(const TPersonnel& personnel, int personnelID);

// Writes the entry into the last person with that ID, appending a new one
// when there is none. Without a first and a last name nothing is stored
// (false). A typed password is stored as a new hash; none keeps the old one.
bool StorePersonEntry(TPersonnel& personnel, int personnelID, const PersonEntry& entry);

// Removes the last person with that ID; the list's last person takes its
// place. An ID that is not in the list changes nothing.
void RemovePerson(TPersonnel& personnel, int personnelID);

// The drop-down text of a person: first name, a blank, last name.
QString PersonDisplayText(const SPersonnel& person);

// A telephone edit takes digits, "-" and blanks only.
bool IsPhoneCharacter(QChar c);

// The first person that could not log in: an empty user name, or a level
// outside 0 to 3. Its index and the message to show.
struct PersonnelProblem {
    int index = -1;
    QString message;
};
std::optional<PersonnelProblem> FindPersonnelProblem(const TPersonnel& personnel);

}  // namespace orvo
