// One lab analysis as the program passes it around: the sample's header, its
// results with their descriptors, its tracking and its access restriction.
// Plain values; copies are deep and independent.
#pragma once

#include "data/ListRecords.h"

#include <QString>

#include <vector>

namespace orvo {

// Dates are day numbers: day 0 is 30 December 1899, the fraction the time.
using TDateTime = double;

struct SDescriptors {
    QString Descriptor;
    QString Description;
    int DescriptorID = 0;

    bool operator==(const SDescriptors&) const = default;
};

using TDescriptors = std::vector<SDescriptors>;

struct SParameterResult {
    QString Parameter;
    double Concentration = 0;
    double Limit = 0;
    QString Units;
    int ParameterID = 0;
    bool Detectable = false;
    QString AnalyticMethod;
    QString PrepMethod;
    double EQL = 0;
    double MDL = 0;
    TDescriptors Descriptors;

    bool operator==(const SParameterResult&) const = default;
};

using TParameterResults = std::vector<SParameterResult>;

struct STracking {
    TDateTime DateCollected = 0;
    TDateTime DateShippedToLab = 0;
    TDateTime DateReceivedByLab = 0;
    int ShippingCompanyID = 0;
    QString MethodSent;
    QString ShippingTrackingID;
    TDateTime DateAnalysisSent = 0;
    TDateTime DateAnalysisReceived = 0;
    QString ReceivedBy;  // held in memory only; no column stores it
    TDateTime DateSampleStored = 0;
    QString StorageLocation;
    int StoragePeriodID = 0;
    bool Disposed = false;
    TDateTime DateSampleDisposed = 0;
    QString DisposalMethod;
    TDateTime ExtractionDate = 0;

    bool operator==(const STracking&) const = default;
};

struct SLabAccessRights {
    bool Restricted = false;
    QString RestrictionType;   // "Level" or "Personnel"
    QString RestrictionLevel;  // the level's text
    TPersonnel Personnel;      // only PersonnelID, FirstName and LastName are used

    bool operator==(const SLabAccessRights&) const = default;
};

struct TLabData {
    QString LabSampleID;
    int RegID = 0;
    int LimitID = 0;
    int ClientID = 0;
    QString ProjectID;
    QString SampleNumber;
    QString USID;
    QString LabReferenceID;
    TDateTime DateAnalysed = 0;
    QString Parameters;
    QString Sequence;
    QString Container;
    double ContainerVolume = 0;
    QString ContainerVolumeUnits;
    QString Preservative;
    QString COC;
    QString Matrix;
    double ArrivalTemperature = 0;
    QString ArrivalTemperatureUnits;
    TParameterResults Results;
    STracking Tracking;
    SLabAccessRights AccessRights;

    bool operator==(const TLabData&) const = default;
};

}  // namespace orvo
