// The sample grid of the lab editor's "Information" tab, the client grid
// beside it, and the items of the editor's fixed drop-down lists.
#pragma once

#include "data/LabData.h"
#include "lab/CellEditor.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace orvo {

enum InfoRow {
    kProjectIDRow = 0,
    kSampleNumberRow = 1,
    kMatrixRow = 2,
    kSequenceRow = 3,
    kCOCRow = 4,
    kContainerRow = 5,
    kContainerSizeRow = 6,
    kPreservativeRow = 7,
    kArrivalTemperatureRow = 8,
    kInfoRowCount = 9,
};

QStringList InfoCaptions();
QStringList MatrixItems();
std::vector<CellEditor> InfoEditors();

// The cells' values: texts, and the two numbers as doubles (0 shows "0").
std::vector<QVariant> InfoValues(const TLabData& data);
// Copies the cells into the header; an empty number cell stores 0.
void StoreInfoValues(const std::vector<QVariant>& values, TLabData& data);

// The client grid: account number, both phones, contact, e-mail, both
// streets, city and state of the chosen client.
QStringList ClientInfoCaptions();
inline constexpr int kClientEmailRow = 4;
inline constexpr int kClientPhoneRow = 1;

QStringList SizeUnitsItems();
QStringList TempUnitsItems();
QStringList RestrictTypeItems();
QStringList RestrictLevelItems();

}  // namespace orvo
