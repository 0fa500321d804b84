/*
 * Converts between the stored lab result descriptor list and the editor's rows, and checks rows
 * before they are stored. The editor keeps two parallel vectors: rows of (name, type name) and a
 * vector of lookup values, one entry per row index. DescriptorRows and DescriptorRowValues build
 * both with one entry per descriptor. FindDescriptorProblem and DescriptorsFromRows read them back
 * with the same skipping rule, so the rows that are checked are exactly the rows that get stored.
 */
#include "lists/DescriptorRows.h"

#include <QSet>

namespace orvo {

// This is the drop-down order, which differs from the code order; DescriptorTypeName and
// DescriptorTypeCode do not index into this list.
QStringList DescriptorTypeNames()
{
    return {QStringLiteral("Normal"), QStringLiteral("Lookup"), QStringLiteral("Integer"), QStringLiteral("Float"),
            QStringLiteral("Date"),   QStringLiteral("Time"),   QStringLiteral("Yes/No")};
}

// Any code outside the cases falls to "Normal", so passing it through DescriptorTypeCode
// afterwards yields DescriptorNormal rather than the original code.
QString DescriptorTypeName(int type)
{
    switch (type) {
    case DescriptorLookup:
        return QStringLiteral("Lookup");
    case DescriptorYesNo:
        return QStringLiteral("Yes/No");
    case DescriptorFloat:
        return QStringLiteral("Float");
    case DescriptorInteger:
        return QStringLiteral("Integer");
    case DescriptorDate:
        return QStringLiteral("Date");
    case DescriptorTime:
        return QStringLiteral("Time");
    default:
        return QStringLiteral("Normal");
    }
}

// The match is exact and case-sensitive, so "lookup" gives DescriptorNormal; "Normal" is not in
// the table and reaches the default the same way.
int DescriptorTypeCode(const QString& name)
{
    static const struct {
        const char* name;
        int code;
    } kCodes[] = {{"Lookup", DescriptorLookup},   {"Yes/No", DescriptorYesNo}, {"Float", DescriptorFloat},
                  {"Integer", DescriptorInteger}, {"Date", DescriptorDate},    {"Time", DescriptorTime}};
    for (const auto& entry : kCodes) {
        if (name == QLatin1String(entry.name))
            return entry.code;
    }
    return DescriptorNormal;
}

QStringList NewDescriptorRow()
{
    return {QString(), QStringLiteral("Normal")};
}

std::vector<QStringList> DescriptorRows(const TLabResultDescriptors& descriptors)
{
    std::vector<QStringList> rows;
    rows.reserve(descriptors.size());
    for (const SLabResultDescriptors& d : descriptors)
        rows.push_back({d.Descriptor, DescriptorTypeName(d.Type)});
    return rows;
}

std::vector<SValues> DescriptorRowValues(const TLabResultDescriptors& descriptors)
{
    std::vector<SValues> values(descriptors.size());
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        // A non-"Lookup" row keeps an empty entry, so the vector stays index-aligned with the
        // rows.
        if (DescriptorTypeName(descriptors[i].Type) == QLatin1String("Lookup"))
            values[i].Values = descriptors[i].LookupValues;
    }
    return values;
}

namespace {

// A row as Add or an empty list gives it, with nothing typed or chosen since:
// it holds nothing to store.
bool IsUntouchedRow(const std::vector<QStringList>& rows, const std::vector<SValues>& values, std::size_t r)
{
    // values may be shorter than rows; a row past its end counts as having no values. For example,
    // with two rows and one values entry, a blank "Normal" row 1 is untouched.
    return rows[r].value(kDescriptorNameColumn).trimmed().isEmpty()
           && rows[r].value(kDescriptorTypeColumn) == QLatin1String("Normal")
           && (r >= values.size() || values[r].Values.isEmpty());
}

}  // namespace

std::optional<DescriptorProblem> FindDescriptorProblem(const std::vector<QStringList>& rows,
                                                       const std::vector<SValues>& values)
{
    QSet<QString> names;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Skipping untouched rows keeps a blank row left by Add from raising the empty-name
        // message.
        if (rows[r].value(kDescriptorTypeColumn).isEmpty() || IsUntouchedRow(rows, values, r))
            continue;
        const QString name = rows[r].value(kDescriptorNameColumn).trimmed();
        const int row = static_cast<int>(r);
        // Example: a "Float" row with a blank name at index 2 gives "Enter a name for the
        // descriptor in row 3."
        if (name.isEmpty())
            return DescriptorProblem{row, QStringLiteral("Enter a name for the descriptor in row %1.").arg(row + 1)};
        // Names are compared trimmed and case-sensitively, so "pH" and "pH " clash but "pH" and
        // "PH" do not.
        if (names.contains(name))
            return DescriptorProblem{row, QStringLiteral("The descriptor %1 is listed twice.").arg(name)};
        names.insert(name);
    }
    return std::nullopt;
}

TLabResultDescriptors DescriptorsFromRows(const std::vector<QStringList>& rows, const std::vector<SValues>& values)
{
    TLabResultDescriptors descriptors;
    descriptors.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString typeName = rows[r].value(kDescriptorTypeColumn);
        if (typeName.isEmpty() || IsUntouchedRow(rows, values, r))
            continue;
        SLabResultDescriptors d;
        // The name is stored as typed, untrimmed, although the check compared trimmed names.
        d.Descriptor = rows[r].value(kDescriptorNameColumn);
        d.Type = DescriptorTypeCode(typeName);
        // The r < values.size() guard leaves a "Lookup" row with no values entry with no lookup
        // values.
        if (typeName == QLatin1String("Lookup") && r < values.size())
            d.LookupValues = values[r].Values;
        descriptors.push_back(d);
    }
    return descriptors;
}

}  // namespace orvo
