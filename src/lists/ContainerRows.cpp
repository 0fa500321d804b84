/*
 * Converts between container records and the grid's rows of six texts, in ContainerColumn order,
 * using the given locale for the size. ContainerRows and ContainersFromRows map the same columns
 * in both directions.
 */
#include "lists/ContainerRows.h"

#include "lists/ListConversions.h"

namespace orvo {

QStringList ContainerUnits()
{
    return {QStringLiteral("mL"), QStringLiteral("L"), QStringLiteral("cc"), QStringLiteral("oz"),
            QStringLiteral("pint")};
}

QStringList EmptyContainerRow()
{
    // "mL" is the first of ContainerUnits, so a new row starts on the first choice of the units
    // drop-down.
    return {QString(), QString(), QString(), QStringLiteral("mL"), QString(), QString()};
}

std::vector<QStringList> ContainerRows(const TContainers& containers, const QLocale& locale)
{
    std::vector<QStringList> rows;
    rows.reserve(containers.size());
    for (const SContainers& c : containers)
        rows.push_back(
            {c.Parameter, c.Container, FloatText(c.Volume, locale), c.VolumeUnits, c.Preservative, c.HoldingTime});
    return rows;
}

TContainers ContainersFromRows(const std::vector<QStringList>& rows, const QLocale& locale)
{
    TContainers containers;
    containers.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const QStringList& row = rows[index];
        SContainers c;
        // QStringList::value gives an empty text for a column the row lacks, so a short row yields
        // empty fields.
        c.Parameter = row.value(kContainerParameterColumn);
        c.Container = row.value(kContainerContainerColumn);
        // The row index goes along with the cell; a throw here ends the loop and no list is
        // returned.
        c.Volume = StrictFloatCell(row, static_cast<int>(index), kContainerSizeColumn, locale);
        c.VolumeUnits = row.value(kContainerUnitsColumn);
        c.Preservative = row.value(kContainerPreservativeColumn);
        c.HoldingTime = row.value(kContainerHoldingTimeColumn);
        containers.push_back(c);
    }
    return containers;
}

int ContainerRowForParameter(const std::vector<QStringList>& rows, const QString& parameterName, const QLocale& locale)
{
    const QString wanted = locale.toUpper(parameterName);
    int found = 0;
    // Later matches overwrite found: rows "pH", "Lead", "PH" searched for "ph" give 2.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (locale.toUpper(rows[row].value(kContainerParameterColumn)) == wanted)
            found = static_cast<int>(row);
    }
    return found;
}

ContainerChoice ContainerChoiceFromRow(const QStringList& row)
{
    return {row.value(kContainerContainerColumn), row.value(kContainerSizeColumn), row.value(kContainerUnitsColumn),
            row.value(kContainerPreservativeColumn)};
}

}  // namespace orvo
