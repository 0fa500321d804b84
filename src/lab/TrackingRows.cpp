/*
 * Builds and stores the sample-tracking grid: one row per tracking field, indexed by the row
 * constants, with captions, editors and values in the same row order. TrackingEditors gives the
 * date rows a date editor and the list rows a choice list drawn from the lookup lists.
 * TrackingValues reads the stored tracking into one QVariant per row. StoreTrackingValues writes
 * back only the rows flagged as edited. Companies and storage periods are shown as text and mapped
 * back to IDs by matching that text against the lists. STrackingChanges records whether the
 * received, analysed or stored date actually changed.
 */
#include "lab/TrackingRows.h"

#include "lists/CompanyRecords.h"

namespace orvo {

namespace {

QStringList Texts(const std::vector<QString>& list)
{
    return QStringList(list.begin(), list.end());
}

bool IsDateRow(int row)
{
    // The nine rows listed here get a date editor in TrackingEditors and are stored through the
    // date helper.
    switch (row) {
    case kDateCollectedRow:
    case kDateShippedRow:
    case kDateReceivedRow:
    case kExtractionDateRow:
    case kDateAnalysedRow:
    case kDateSentRow:
    case kDateAnalysisReceivedRow:
    case kDateStoredRow:
    case kDateDisposedRow:
        return true;
    default:
        return false;
    }
}

QVariant DateValue(TDateTime day)
{
    // A day of 0 or less counts as no date, so a stored 0 shows as an empty cell.
    return day > 0 ? QVariant(day) : QVariant();
}

}  // namespace

QStringList TrackingCaptions()
{
    // Position in this list is the only link between a caption and its row.
    return {QStringLiteral("Date Collected:"),       QStringLiteral("Date Shipped to Lab:"),
            QStringLiteral("Date Received by Lab:"), QStringLiteral("Shipping Company:"),
            QStringLiteral("Shipping Method:"),      QStringLiteral("Tracking ID:"),
            QStringLiteral("Extraction Date:"),      QStringLiteral("Date Analysed:"),
            QStringLiteral("Date Analysis Sent:"),   QStringLiteral("Date Analysis Received:"),
            QStringLiteral("Date Sample Stored:"),   QStringLiteral("Storage Location:"),
            QStringLiteral("Storage Period:"),       QStringLiteral("Sample Disposed:"),
            QStringLiteral("Date Disposed:"),        QStringLiteral("Disposal Method:")};
}

QString YesNoText(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

std::vector<CellEditor> TrackingEditors(const ORVOLists& lists)
{
    // Each row starts with a default CellEditor. Date rows are then set to Date, and the six list
    // rows below are overwritten with choice editors.
    std::vector<CellEditor> editors(kTrackingRowCount);
    for (int row = 0; row < kTrackingRowCount; ++row) {
        if (IsDateRow(row))
            editors[static_cast<size_t>(row)].Kind = CellKind::Date;
    }
    QStringList companies;
    for (const SCompanies& company : lists.ShippingCompanies)
        companies.append(company.CompanyName);
    QStringList periods;
    for (const SStoragePeriods& period : lists.StoragePeriods)
        periods.append(StoragePeriodCellText(period));
    editors[kShippingCompanyRow] = ChoiceEditor(companies);
    editors[kShippingMethodRow] = ChoiceEditor(Texts(lists.ShippingMethods));
    editors[kStorageLocationRow] = ChoiceEditor(Texts(lists.StorageLocations));
    editors[kStoragePeriodRow] = ChoiceEditor(periods);
    // These texts must stay "No" and "Yes": YesNoText gives the shown value, and storing compares
    // the text with "Yes".
    editors[kDisposedRow] = ChoiceEditor({QStringLiteral("No"), QStringLiteral("Yes")});
    editors[kDisposalMethodRow] = ChoiceEditor(Texts(lists.DisposalMethods));
    return editors;
}

std::vector<QVariant> TrackingValues(const TLabData& data, TDateTime dateAnalysed, const ORVOLists& lists)
{
    const STracking& t = data.Tracking;
    std::vector<QVariant> values(kTrackingRowCount);
    values[kDateCollectedRow] = DateValue(t.DateCollected);
    values[kDateShippedRow] = DateValue(t.DateShippedToLab);
    values[kDateReceivedRow] = DateValue(t.DateReceivedByLab);
    values[kExtractionDateRow] = DateValue(t.ExtractionDate);
    // The analysed date is passed in rather than read from the tracking, and it is stored back
    // into data.DateAnalysed.
    values[kDateAnalysedRow] = DateValue(dateAnalysed);
    values[kDateSentRow] = DateValue(t.DateAnalysisSent);
    values[kDateAnalysisReceivedRow] = DateValue(t.DateAnalysisReceived);
    values[kDateStoredRow] = DateValue(t.DateSampleStored);
    values[kDateDisposedRow] = DateValue(t.DateSampleDisposed);
    values[kShippingMethodRow] = t.MethodSent;
    values[kTrackingIDRow] = t.ShippingTrackingID;
    values[kStorageLocationRow] = t.StorageLocation;
    values[kDisposalMethodRow] = t.DisposalMethod;
    values[kDisposedRow] = YesNoText(t.Disposed);
    // The company is found by its ID; when none is found, the cell is empty.
    const int company = FindLastCompany(lists.ShippingCompanies, t.ShippingCompanyID);
    values[kShippingCompanyRow] = company >= 0 ? lists.ShippingCompanies[static_cast<size_t>(company)].CompanyName
                                               : QString();
    values[kStoragePeriodRow] = StoragePeriodText(lists.StoragePeriods, t.StoragePeriodID);
    return values;
}

void StoreTrackingValues(const std::vector<QVariant>& values, const std::vector<bool>& edited, const ORVOLists& lists,
                         TLabData& data, STrackingChanges& changes)
{
    STracking& t = data.Tracking;
    auto changed = [&](int row) {
        // A row counts as changed only when both vectors reach it and its edited flag is set, so
        // short vectors leave the later fields untouched.
        return static_cast<size_t>(row) < values.size() && static_cast<size_t>(row) < edited.size()
               && edited[static_cast<size_t>(row)];
    };
    auto text = [&](int row) { return values[static_cast<size_t>(row)].toString(); };
    auto date = [&](int row, TDateTime& member, bool* flag) {
        if (!changed(row))
            return;
        const QVariant& value = values[static_cast<size_t>(row)];
        if (!value.isValid())
            return;  // an emptied date keeps the stored one
        // Dates travel as a day number in a double. The flag is only ever raised, for a different
        // day, and never cleared, so one set by an earlier call survives.
        const TDateTime day = value.toDouble();
        if (flag && day != member)
            *flag = true;
        member = day;
    };
    date(kDateCollectedRow, t.DateCollected, nullptr);
    date(kDateShippedRow, t.DateShippedToLab, nullptr);
    // Only these three dates report to changes; the others are written without a flag.
    date(kDateReceivedRow, t.DateReceivedByLab, &changes.ReceivedChanged);
    date(kExtractionDateRow, t.ExtractionDate, nullptr);
    date(kDateAnalysedRow, data.DateAnalysed, &changes.AnalysedChanged);
    date(kDateSentRow, t.DateAnalysisSent, nullptr);
    date(kDateAnalysisReceivedRow, t.DateAnalysisReceived, nullptr);
    date(kDateStoredRow, t.DateSampleStored, &changes.StoredChanged);
    date(kDateDisposedRow, t.DateSampleDisposed, nullptr);

    if (changed(kShippingMethodRow))
        t.MethodSent = text(kShippingMethodRow);
    if (changed(kTrackingIDRow))
        t.ShippingTrackingID = text(kTrackingIDRow);
    if (changed(kStorageLocationRow))
        t.StorageLocation = text(kStorageLocationRow);
    if (changed(kDisposalMethodRow))
        t.DisposalMethod = text(kDisposalMethodRow);
    // Any text other than exactly "Yes" stores false.
    if (changed(kDisposedRow))
        t.Disposed = text(kDisposedRow) == QLatin1String("Yes");
    if (changed(kShippingCompanyRow)) {
        // The ID is reset first, so a name that matches no company stores 0; with duplicate names
        // the last match wins.
        t.ShippingCompanyID = 0;
        for (const SCompanies& entry : lists.ShippingCompanies) {
            if (entry.CompanyName == text(kShippingCompanyRow))
                t.ShippingCompanyID = entry.CompanyID;
        }
    }
    if (changed(kStoragePeriodRow)) {
        // Periods follow the same rule: no match gives 0, and the last matching entry wins.
        t.StoragePeriodID = 0;
        for (const SStoragePeriods& entry : lists.StoragePeriods) {
            if (StoragePeriodCellText(entry) == text(kStoragePeriodRow))
                t.StoragePeriodID = entry.PeriodID;
        }
    }
}

}  // namespace orvo
