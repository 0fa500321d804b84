/*
 * Holds the fixed captions, cell editors and drop-down items of the lab editor's information and
 * client grids, and converts between a TLabData header and the sample grid's values. InfoCaptions,
 * InfoEditors, InfoValues and StoreInfoValues all follow the InfoRow order, so a row's caption,
 * editor and value line up by index. The unit, restriction-type and level lists feed the form's
 * combos in the order given.
 */
#include "lab/InfoRows.h"

namespace orvo {

QStringList InfoCaptions()
{
    return {
        QStringLiteral("Project ID:"),     QStringLiteral("Sample Number:"), QStringLiteral("Matrix:"),
        QStringLiteral("Sequence #:"),     QStringLiteral("COC #:"),         QStringLiteral("Container:"),
        QStringLiteral("Container Size:"), QStringLiteral("Preservative:"),  QStringLiteral("Arrival Temperature:")};
}

QStringList MatrixItems()
{
    return {QStringLiteral("Water"), QStringLiteral("Soil"), QStringLiteral("Rock"), QStringLiteral("Fluid"),
            QStringLiteral("Solid")};
}

std::vector<CellEditor> InfoEditors()
{
    // Every row starts with a default CellEditor. Only the matrix row gets a choice list, and only
    // the container size and arrival temperature rows get the decimal kind.
    std::vector<CellEditor> editors(kInfoRowCount);
    editors[kMatrixRow] = ChoiceEditor(MatrixItems());
    editors[kContainerSizeRow].Kind = CellKind::Decimal;
    editors[kArrivalTemperatureRow].Kind = CellKind::Decimal;
    return editors;
}

std::vector<QVariant> InfoValues(const TLabData& data)
{
    // The order must match InfoRow: ContainerVolume sits at index 6 and ArrivalTemperature at
    // index 8, the two decimal rows.
    return {data.ProjectID, data.SampleNumber,    data.Matrix,       data.Sequence,          data.COC,
            data.Container, data.ContainerVolume, data.Preservative, data.ArrivalTemperature};
}

void StoreInfoValues(const std::vector<QVariant>& values, TLabData& data)
{
    auto text = [&](int row) {
        // Guards against a values vector shorter than kInfoRowCount: a missing row reads as empty
        // text.
        return static_cast<size_t>(row) < values.size() ? values[static_cast<size_t>(row)].toString() : QString();
    };
    auto number = [&](int row) {
        if (static_cast<size_t>(row) >= values.size())
            return 0.0;
        bool ok = false;
        const double value = values[static_cast<size_t>(row)].toDouble(&ok);
        // A cell that does not read as a number, such as an empty one, stores 0.0 and not a
        // failure.
        return ok ? value : 0.0;
    };
    data.ProjectID = text(kProjectIDRow);
    data.SampleNumber = text(kSampleNumberRow);
    data.Matrix = text(kMatrixRow);
    data.Sequence = text(kSequenceRow);
    data.COC = text(kCOCRow);
    data.Container = text(kContainerRow);
    data.ContainerVolume = number(kContainerSizeRow);
    data.Preservative = text(kPreservativeRow);
    data.ArrivalTemperature = number(kArrivalTemperatureRow);
}

QStringList ClientInfoCaptions()
{
    // Same order as ClientInfoValues, so kClientPhoneRow (1) and kClientEmailRow (4) point at the
    // phone and e-mail values.
    return {QStringLiteral("Account Number:"), QStringLiteral("Phone Number:"), QStringLiteral("Fax Number:"),
            QStringLiteral("Contact Name:"),   QStringLiteral("Email:"),        QStringLiteral("Street 1:"),
            QStringLiteral("Street 2:"),       QStringLiteral("City:"),         QStringLiteral("State:")};
}

QStringList SizeUnitsItems()
{
    return {QStringLiteral("cc"), QStringLiteral("L"), QStringLiteral("mL"), QStringLiteral("oz"),
            QStringLiteral("pint")};
}

QStringList TempUnitsItems()
{
    return {QStringLiteral("Celsius"), QStringLiteral("Fahrenheit")};
}

QStringList RestrictTypeItems()
{
    return {QStringLiteral("Level"), QStringLiteral("Personnel")};
}

QStringList RestrictLevelItems()
{
    return {QStringLiteral("Administrator"), QStringLiteral("Power User"), QStringLiteral("Normal User"),
            QStringLiteral("Restricted User")};
}

}  // namespace orvo
