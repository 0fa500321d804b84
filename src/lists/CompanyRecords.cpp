/*
 * Works on the company lists held in ORVOLists as plain vectors. It picks the list for a company
 * type, derives new IDs from both the list and the stored analyses, and finds, overwrites, removes
 * and sorts entries by CompanyID. Lookups go through FindLastCompany, so when IDs are duplicated
 * every change touches the last one. The text helpers turn the edits' texts into integers and
 * throw a ConversionError whose message starts with the field label.
 */
#include "lists/CompanyRecords.h"

#include "data/NewIds.h"
#include "data/ORVOLists.h"
#include "data/Schema.h"
#include "lists/ListConversions.h"

#include <algorithm>

namespace orvo {

namespace {

int FieldInteger(const QString& label, const QString& text)
{
    try {
        return StrictInteger(text);
    } catch (const ConversionError& e) {
        // The label goes in front of the message, so a bad port reads "Port: " followed by
        // StrictInteger's own text.
        throw ConversionError((label + QLatin1Char(' ')).toStdString() + e.what());
    }
}

}  // namespace

TCompanies& CompanyList(ORVOLists& Lists, int CompanyType)
{
    return CompanyType == kShippingCompanies ? Lists.ShippingCompanies : Lists.Clients;
}

int NextCompanyID(Database* Db, const TCompanies& List, int CompanyType)
{
    // Starting at 1 keeps the floor of 1 for an empty list; a list with IDs 3 and 7 gives 7 here.
    int largest = 1;
    for (const SCompanies& company : List)
        largest = std::max(largest, company.CompanyID);
    if (CompanyType == kShippingCompanies)
        return NextFreeID(Db, largest, {{Tables::LabTracking, "ShippingCompanyID"}});
    return NextFreeID(Db, largest, {{Tables::Lab, "ClientID"}});
}

int FindLastCompany(const TCompanies& List, int CompanyID)
{
    // Searching from the end makes the last duplicate win.
    for (int i = static_cast<int>(List.size()) - 1; i >= 0; --i)
        if (List[static_cast<std::size_t>(i)].CompanyID == CompanyID)
            return i;
    return -1;
}

bool StoreCompanyEntry(TCompanies& List, int CompanyID, const SCompanies& Entry, bool WithFtp)
{
    if (Entry.CompanyName.isEmpty())
        return false;
    int index = FindLastCompany(List, CompanyID);
    if (index < 0) {
        List.emplace_back();
        index = static_cast<int>(List.size()) - 1;
    }
    SCompanies& company = List[static_cast<std::size_t>(index)];
    // The copy is taken before the overwrite because the old FTP fields are still needed after
    // Entry replaces them; a freshly appended company keeps default-constructed ones.
    const SCompanies kept = company;
    company = Entry;
    company.CompanyID = CompanyID;
    if (!WithFtp) {
        company.Server = kept.Server;
        company.Port = kept.Port;
        company.Username = kept.Username;
        company.Password = kept.Password;
        company.LabEmail = kept.LabEmail;
    }
    return true;
}

void RemoveCompany(TCompanies& List, int CompanyID)
{
    const int index = FindLastCompany(List, CompanyID);
    if (index < 0)
        return;
    // The order is not kept: removing A from A, B, C leaves C, B.
    List[static_cast<std::size_t>(index)] = List.back();
    List.pop_back();
}

void SortCompaniesByName(TCompanies& List)
{
    std::stable_sort(List.begin(), List.end(),
                     [](const SCompanies& a, const SCompanies& b) { return a.CompanyName < b.CompanyName; });
}

QString CountryCodeText(int CountryCode)
{
    return CountryCode == 0 ? QString() : IntegerText(CountryCode);
}

int CountryCodeFromText(const QString& Text)
{
    if (Text.trimmed().isEmpty())
        return 0;
    return FieldInteger(QStringLiteral("Country Code:"), Text);
}

int PortFromText(const QString& Text)
{
    return FieldInteger(QStringLiteral("Port:"), Text);
}

}  // namespace orvo
