#include "lists/PersonnelRecords.h"

#include "data/PrivilegeLevel.h"
#include "platform/PasswordHash.h"

#include <algorithm>

namespace orvo {

QStringList PersonnelTypeTexts()
{
    return {QStringLiteral("Administrator"), QStringLiteral("Power User"), QStringLiteral("Limited User"),
            QStringLiteral("Guest")};
}

int NextPersonnelID(const TPersonnel& personnel)
{
    int largest = 1;
    for (const SPersonnel& person : personnel)
        largest = std::max(largest, person.PersonnelID);
    return largest + 1;
}

int FindLastPerson(const TPersonnel& personnel, int personnelID)
{
    for (int i = static_cast<int>(personnel.size()) - 1; i >= 0; --i)
        if (personnel[static_cast<std::size_t>(i)].PersonnelID == personnelID)
            return i;
    return -1;
}

bool StorePersonEntry(TPersonnel& personnel, int personnelID, const PersonEntry& entry)
{
    if (entry.FirstName.isEmpty() && entry.LastName.isEmpty())
        return false;
    int index = FindLastPerson(personnel, personnelID);
    if (index < 0) {
        personnel.emplace_back();
        index = static_cast<int>(personnel.size()) - 1;
    }
    SPersonnel& person = personnel[static_cast<std::size_t>(index)];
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
    personnel[static_cast<std::size_t>(index)] = personnel.back();
    personnel.pop_back();
}

QString PersonDisplayText(const SPersonnel& person)
{
    return person.FirstName + QLatin1Char(' ') + person.LastName;
}

bool IsPhoneCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char(' ');
}

std::optional<PersonnelProblem> FindPersonnelProblem(const TPersonnel& personnel)
{
    for (std::size_t i = 0; i < personnel.size(); ++i) {
        const SPersonnel& person = personnel[i];
        const QString name = PersonDisplayText(person).trimmed();
        if (person.Username.trimmed().isEmpty())
            return PersonnelProblem{static_cast<int>(i), QStringLiteral("Enter a username for %1.").arg(name)};
        if (!IsPersonLevel(person.Type))
            return PersonnelProblem{static_cast<int>(i), QStringLiteral("Select a user type for %1.").arg(name)};
    }
    return std::nullopt;
}

}  // namespace orvo
