// The rules of the clients and shipping-companies editor that need no window:
// which list and stored column belong to a company type, new IDs, finding,
// storing, removing and sorting companies, and the texts of the number edits.
#pragma once

#include "data/ListRecords.h"

#include <QString>

namespace orvo {

class Database;
class ORVOLists;

// The two company lists.
inline constexpr int kShippingCompanies = 1;
inline constexpr int kClients = 2;

// The list of that type in the lists (clients for any type but 1).
TCompanies& CompanyList(ORVOLists& Lists, int CompanyType);

// The ID of a new company: one more than the largest CompanyID of the list
// (but at least 1), and than every ID that a stored analysis still uses
// (LX_Lab's ClientID for clients, LX_LabTracking's ShippingCompanyID for
// shipping companies), so that no analysis ever names the new company by
// mistake. Without a database, of the list alone.
int NextCompanyID(Database* Db, const TCompanies& List, int CompanyType);

// Index of the last company with that ID, or -1.
int FindLastCompany(const TCompanies& List, int CompanyID);

// Writes the entry under CompanyID into the last company with that ID,
// appending one when there is none. A company without a name is not stored
// (false). With WithFtp false (shipping companies) the stored FTP fields are
// left as they are.
bool StoreCompanyEntry(TCompanies& List, int CompanyID, const SCompanies& Entry, bool WithFtp);

// Removes the last company with that ID: the list's last company takes its
// place. An ID that is not in the list changes nothing.
void RemoveCompany(TCompanies& List, int CompanyID);

// Ascending by name, comparing UTF-16 code units (capitals before small letters).
void SortCompaniesByName(TCompanies& List);

// The country-code edit's text: the code as decimal text, empty for 0 (none).
QString CountryCodeText(int CountryCode);
// Back from the edit: empty is 0; anything but a whole number throws
// ConversionError naming the field.
int CountryCodeFromText(const QString& Text);
// The port edit's number; anything but a whole number (empty included) throws
// ConversionError naming the field.
int PortFromText(const QString& Text);

}  // namespace orvo
