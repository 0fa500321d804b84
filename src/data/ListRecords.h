// The records of the laboratory's reference lists, one per lookup table, and
// their sequence types. Plain values; copies are deep and independent.
#pragma once

#include "data/PrivilegeLevel.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {

// A client or a shipping company; Server to LabEmail belong to clients only.
struct SCompanies {
    int CompanyID = 0;
    QString CompanyName;
    QString PhoneNumber1;
    QString PhoneNumber2;
    QString Email;
    QString ContactName;
    QString AccountNumber;
    QString Street1;
    QString Street2;
    QString City;
    QString State;
    QString Country;
    int CountryCode = 0;
    QString PostalCode;
    QString Server;
    int Port = 0;
    QString Username;
    QString Password;
    QString LabEmail;

    bool operator==(const SCompanies&) const = default;
};

// Ordered by name, code unit by code unit.
inline bool operator<(const SCompanies& a, const SCompanies& b)
{
    return a.CompanyName < b.CompanyName;
}

struct SPersonnel {
    int PersonnelID = 0;
    QString FirstName;
    QString LastName;
    QString Department;
    QString Title;
    QString Email;
    QString PhoneNumber;
    QString CellNumber;
    QString CountryCode;
    QString Office;
    QString Notes;
    QString Accreditation;
    QString Username;
    QString Password;  // a salted password hash, never the password
    PrivilegeLevel Type = PrivilegeLevel::Administrator;

    bool operator==(const SPersonnel&) const = default;
};

struct SContainers {
    QString Parameter;
    double Volume = 0;
    QString VolumeUnits;
    QString Container;
    QString Preservative;
    QString HoldingTime;

    bool operator==(const SContainers&) const = default;
};

struct SCountryCode {
    QString Country;
    int Code = 0;

    bool operator==(const SCountryCode&) const = default;
};

struct SRegulations {
    int RegID = 0;
    QString Organization;
    QString State;
    QString Country;
    QString DateIssued;
    QString Type;
    QString Description;

    bool operator==(const SRegulations&) const = default;
};

struct SRegLimits {
    int RegID = 0;
    int LimitID = 0;
    QString Matrix;
    QString Description;
    QString SoilTexture;
    QString Depths;
    QString Zoning;

    bool operator==(const SRegLimits&) const = default;
};

struct SParameterCriteriaLimits {
    int RegID = 0;
    int LimitID = 0;
    int ParameterID = 0;
    QString CASRegistryNumber;
    QString Parameter;
    double CriteriaLimit = 0;
    QString LimitUnits;

    bool operator==(const SParameterCriteriaLimits&) const = default;
};

struct SParameters {
    int ParameterID = 0;
    QString CASRegistryNumber;
    QString Parameter;
    QString AliasName;
    QString AliasCode;
    QString Group;
    int GroupIndex = 0;
    int Dissolved = 0;  // 1 dissolved, 2 non-dissolved, otherwise both

    bool operator==(const SParameters&) const = default;
};

// Ordered by name, code unit by code unit (a proper prefix first).
inline bool operator<(const SParameters& a, const SParameters& b)
{
    return a.Parameter < b.Parameter;
}

struct SStoragePeriods {
    int PeriodID = 0;
    double StoragePeriod = 0;
    QString Units;

    bool operator==(const SStoragePeriods&) const = default;
};

// Type codes of a result-descriptor definition.
enum DescriptorType {
    DescriptorNormal = 0,
    DescriptorLookup = 1,
    DescriptorYesNo = 2,
    DescriptorFloat = 3,
    DescriptorInteger = 4,
    DescriptorDate = 5,
    DescriptorTime = 6,
};

struct SLabResultDescriptors {
    int Type = 0;
    QString Descriptor;
    QStringList LookupValues;  // used when Type is DescriptorLookup

    bool operator==(const SLabResultDescriptors&) const = default;
};

struct SMethod {
    QString Code;
    QString Method;

    bool operator==(const SMethod&) const = default;
};

using TCompanies = std::vector<SCompanies>;
using TPersonnel = std::vector<SPersonnel>;
using TCountryCodes = std::vector<SCountryCode>;
using TRegulations = std::vector<SRegulations>;
using TRegLimits = std::vector<SRegLimits>;
using TParameterCriteriaLimits = std::vector<SParameterCriteriaLimits>;
using TParameters = std::vector<SParameters>;
using TParameterGroups = std::vector<QString>;
using TStoragePeriods = std::vector<SStoragePeriods>;
using TLabResultDescriptors = std::vector<SLabResultDescriptors>;
using TAnalysisMethods = std::vector<SMethod>;
using TContainers = std::vector<SContainers>;

// A parameter group that an edit of the group list gave a new name. The
// parameters and the stored analyses that name the group follow it.
struct GroupRename {
    QString From;
    QString To;

    bool operator==(const GroupRename&) const = default;
};
using GroupRenames = std::vector<GroupRename>;

// The new name of a group, or nullptr when it was not renamed. Each old name
// is renamed once, so that two groups may swap their names.
inline const QString* RenamedGroup(const GroupRenames& renames, const QString& group)
{
    for (const GroupRename& rename : renames) {
        if (rename.From == group)
            return &rename.To;
    }
    return nullptr;
}

}  // namespace orvo
