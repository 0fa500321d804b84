// The rules of the personnel editor that need no window: new IDs, finding,
// storing and removing a person, the characters a telephone edit takes, and
// the check that every stored person can log in (a user name and a level).
#pragma once

#include "data/ListRecords.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace orvo {

class Database;

// The user types of the editor, in level order: the position of each is its
// level's number (LevelNumber).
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
    PrivilegeLevel Type = PrivilegeLevel::NotLoggedIn;  // none chosen
};

// The ID of a new person: the largest PersonnelID, but at least 1, plus 1.
int NextPersonnelID(const TPersonnel& personnel);
// The same, and also past every ID stored in the personnel table and in the
// analyses' access lists, so that a removed person's ID is never given to a
// new one (who would then get into the analyses restricted to the removed
// person). Without a database, NextPersonnelID.
int NextFreePersonnelID(Database* db, const TPersonnel& personnel);

// The stored analyses that somebody of `before` can open and nobody of
// `after`: restricted to named people, one of whom is in `before` and none
// in `after`. Such an analysis is refused to everybody, administrators
// included, and for good, since IDs are not given again. How many, and the
// people of `before` not in `after` whom they name. Without a database, none.
struct LockedAnalyses {
    int count = 0;
    QSet<int> people;
};
LockedAnalyses AnalysesLockedAway(Database* db, const TPersonnel& before, const TPersonnel& after);

// Index of the last person with that ID, or -1.
int FindLastPerson(const TPersonnel& personnel, int personnelID);

// Whether anything was typed for the person: a text in any edit or the notes.
bool HasPersonText(const PersonEntry& entry);

// Writes the entry into the last person with that ID, appending a new one
// when there is none. A person already in the list is always written, also
// with empty names; a new one only when something was typed for it
// (HasPersonText); false when nothing was stored. A typed password is stored
// as a new hash; none keeps the old one.
bool StorePersonEntry(TPersonnel& personnel, int personnelID, const PersonEntry& entry);

// Removes the last person with that ID; the list's last person takes its
// place. An ID that is not in the list changes nothing.
void RemovePerson(TPersonnel& personnel, int personnelID);

// The drop-down text of a person: first name, a blank, last name.
QString PersonDisplayText(const SPersonnel& person);

// A telephone edit takes digits, "-" and blanks only.
bool IsPhoneCharacter(QChar c);

// What keeps the list from being saved, so that nobody is locked out: the
// first person that could not log in (an empty user name, or a level that is
// not a person's, IsPersonLevel), the second of two people with the same user name, or a list
// without an administrator who has a user name and a password (index -1).
// Its index and the message to show.
struct PersonnelProblem {
    int index = -1;
    QString message;
};
std::optional<PersonnelProblem> FindPersonnelProblem(const TPersonnel& personnel);

}  // namespace orvo
