/*
 * Keeps the personnel editor's rules that need no window, working on a TPersonnel list: IDs for
 * new people, finding, storing and removing a person by ID, and the checks run before a save.
 * StorePersonEntry and RemovePerson both find their person through FindLastPerson, so when an ID
 * appears twice only its last occurrence is written or removed. NextFreePersonnelID and
 * AnalysesLockedAway also read the database; the others touch only the list. FindPersonnelProblem
 * stops at the first problem it meets instead of collecting them all.
 */
#include "lists/PersonnelRecords.h"

#include "data/NewIds.h"
#include "data/PrivilegeLevel.h"
#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"

#include <QHash>

#include <algorithm>

namespace orvo {

QStringList PersonnelTypeTexts()
{
    return {QStringLiteral("Administrator"), QStringLiteral("Power User"), QStringLiteral("Limited User"),
            QStringLiteral("Guest")};
}

int NextPersonnelID(const TPersonnel& personnel)
{
    // Starting at 1 means an empty list gives ID 2, and a list whose largest ID is 7 gives 8.
    int largest = 1;
    for (const SPersonnel& person : personnel)
        largest = std::max(largest, person.PersonnelID);
    return largest + 1;
}

int NextFreePersonnelID(Database* db, const TPersonnel& personnel)
{
    // NextFreeID gets the list's largest ID as its floor (7 for the list above), together with the
    // two columns whose stored IDs the result must also pass.
    return NextFreeID(db, NextPersonnelID(personnel) - 1,
                      {{Tables::Personnel, "PersonnelID"}, {Tables::LabAccessPersonnel, "ID"}});
}

LockedAnalyses AnalysesLockedAway(Database* db, const TPersonnel& before, const TPersonnel& after)
{
    LockedAnalyses locked;
    // With no database nothing is counted, and the caller sees a count of 0 and nobody named.
    if (!db)
        return locked;
    // Sets make each access row's membership test a hash lookup; an ID that appears twice in
    // either list counts once.
    QSet<int> was;
    for (const SPersonnel& person : before)
        was.insert(person.PersonnelID);
    QSet<int> stays;
    for (const SPersonnel& person : after)
        stays.insert(person.PersonnelID);
    // An analysis's rights are its last rights row, as loading reads them;
    // only the analyses restricted to named people can be locked away.
    Statement named = db->prepare(
        QStringLiteral("SELECT r.%2, p.%3 FROM %1 r JOIN %4 l ON l.%2 = r.%2 LEFT JOIN %5 p ON p.%2 = r.%2 "
                       "WHERE r.rowid = (SELECT MAX(rowid) FROM %1 WHERE %2 = r.%2) AND r.%6 <> 0 AND r.%7 = ?")
            .arg(Quoted(Tables::LabAccessRights), Quoted("LabSampleID"), Quoted("ID"), Quoted(Tables::Lab),
                 Quoted(Tables::LabAccessPersonnel), Quoted("Restricted"), Quoted("RestrictionType")));
    // Only rights rows that restrict to named personnel are read, so analyses under other
    // restriction types are never counted.
    named.bind(1, QStringLiteral("Personnel"));
    // Gathers, for each analysis, what all of its access-list rows add up to.
    struct Access {
        bool opened = false;  // by somebody of `before`
        bool kept = false;    // by somebody of `after`
        QSet<int> leaving;
    };
    QHash<QString, Access> analyses;
    while (named.step()) {
        // The entry is created before the null test, so an analysis whose rights name nobody still
        // shows up with opened false, and the loop below never counts it.
        Access& access = analyses[named.text(0)];
        if (named.isNull(1))
            continue;
        const int id = named.integer(1);
        // Example: rows for IDs 3 and 5, before holds 3 and 5, after holds only 5. Then opened and
        // kept are both true and leaving is {3}, so the analysis is not counted.
        access.opened = access.opened || was.contains(id);
        access.kept = access.kept || stays.contains(id);
        if (was.contains(id) && !stays.contains(id))
            access.leaving.insert(id);
    }
    for (const Access& access : std::as_const(analyses)) {
        // Counted only when someone in before could open it and nobody in after can. Example: a
        // single row for ID 3, and 3 removed, gives count 1 and people {3}.
        if (!access.opened || access.kept)
            continue;
        ++locked.count;
        locked.people.unite(access.leaving);
    }
    return locked;
}

int FindLastPerson(const TPersonnel& personnel, int personnelID)
{
    // The search runs from the end, so when an ID is duplicated, the last occurrence is the one
    // found.
    for (int i = static_cast<int>(personnel.size()) - 1; i >= 0; --i)
        if (personnel[static_cast<std::size_t>(i)].PersonnelID == personnelID)
            return i;
    return -1;
}

bool HasPersonText(const PersonEntry& entry)
{
    // Type is not among the texts tested, so a new person for whom only a user type was chosen is
    // still not stored.
    for (const QString* text : {&entry.FirstName, &entry.LastName, &entry.Title, &entry.Department, &entry.Office,
                                &entry.PhoneNumber, &entry.CellNumber, &entry.CountryCode, &entry.Email,
                                &entry.Accreditation, &entry.Notes, &entry.Username, &entry.NewPassword})
        if (!text->isEmpty())
            return true;
    return false;
}

bool StorePersonEntry(TPersonnel& personnel, int personnelID, const PersonEntry& entry)
{
    int index = FindLastPerson(personnel, personnelID);
    // An unknown ID with an empty panel appends nothing, so no blank person is left in the list.
    if (index < 0 && !HasPersonText(entry))
        return false;
    if (index < 0) {
        personnel.emplace_back();
        index = static_cast<int>(personnel.size()) - 1;
    }
    SPersonnel& person = personnel[static_cast<std::size_t>(index)];
    // The ID is written for existing people too; that is what gives a freshly appended record its
    // ID.
    person.PersonnelID = personnelID;
    person.FirstName = entry.FirstName;
    person.LastName = entry.LastName;
    person.Title = entry.Title;
    person.Department = entry.Department;
    person.Office = entry.Office;
    person.PhoneNumber = entry.PhoneNumber;
    person.CellNumber = entry.CellNumber;
    person.CountryCode = entry.CountryCode;
    person.Email = entry.Email;
    person.Accreditation = entry.Accreditation;
    person.Notes = entry.Notes;
    person.Username = entry.Username;
    // An empty typed password leaves the existing Password as it was.
    if (!entry.NewPassword.isEmpty())
        person.Password = HashPassword(entry.NewPassword);
    person.Type = entry.Type;
    return true;
}

void RemovePerson(TPersonnel& personnel, int personnelID)
{
    const int index = FindLastPerson(personnel, personnelID);
    if (index < 0)
        return;
    // The gap is filled with the last person instead of shifting, so order is not kept. Removing
    // index 1 of [A, B, C] leaves [A, C]; removing the last person copies it onto itself and then
    // pops it.
    personnel[static_cast<std::size_t>(index)] = personnel.back();
    personnel.pop_back();
}

QString PersonDisplayText(const SPersonnel& person)
{
    // With both names empty this is a lone blank, which is why the messages below trim it.
    return person.FirstName + QLatin1Char(' ') + person.LastName;
}

bool IsPhoneCharacter(QChar c)
{
    // Only ASCII digits pass; '+' and parentheses are refused.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char(' ');
}

std::optional<PersonnelProblem> FindPersonnelProblem(const TPersonnel& personnel)
{
    // The per-person checks cover the whole list first, so a missing username anywhere is reported
    // before any duplicate username.
    for (std::size_t i = 0; i < personnel.size(); ++i) {
        const SPersonnel& person = personnel[i];
        const QString name = PersonDisplayText(person).trimmed();
        if (person.Username.trimmed().isEmpty())
            return PersonnelProblem{static_cast<int>(i), QStringLiteral("Enter a username for %1.").arg(name)};
        if (!IsPersonLevel(person.Type))
            return PersonnelProblem{static_cast<int>(i), QStringLiteral("Select a user type for %1.").arg(name)};
    }
    // Login takes a user name as typed, so two people whose names differ only
    // in letter case are two accounts; equal ones would share a login.
    for (std::size_t i = 1; i < personnel.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (personnel[i].Username == personnel[j].Username)
                return PersonnelProblem{static_cast<int>(i),
                                        QStringLiteral("The username %1 is already used by %2.")
                                            .arg(personnel[i].Username, PersonDisplayText(personnel[j]).trimmed())};
    // A password typed in this session counts, because StorePersonEntry has already hashed it into
    // Password.
    const bool administrator = std::any_of(personnel.begin(), personnel.end(), [](const SPersonnel& person) {
        return person.Type == PrivilegeLevel::Administrator && !person.Username.trimmed().isEmpty()
               && !person.Password.isEmpty();
    });
    // Index -1 because no single person is at fault.
    if (!administrator)
        return PersonnelProblem{-1, QStringLiteral("At least one Administrator must have a username and a password.")};
    return std::nullopt;
}

}  // namespace orvo
