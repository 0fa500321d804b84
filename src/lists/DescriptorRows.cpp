#include "lists/DescriptorRows.h"

namespace orvo {

QStringList DescriptorTypeNames()
{
    return {QStringLiteral("Normal"), QStringLiteral("Lookup"), QStringLiteral("Integer"), QStringLiteral("Float"),
            QStringLiteral("Date"),   QStringLiteral("Time"),   QStringLiteral("Yes/No")};
}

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

int DescriptorTypeCode(const QString& name)
{
    static const struct {
        const char* name;
        int code;
    } kCodes[] = {{"Lookup", DescriptorLookup}, {"Yes/No", DescriptorYesNo}, {"Float", DescriptorFloat},
                  {"Integer", DescriptorInteger}, {"Date", DescriptorDate},   {"Time", DescriptorTime}};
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
        if (DescriptorTypeName(descriptors[i].Type) == QLatin1String("Lookup"))
            values[i].Values = descriptors[i].LookupValues;
    }
    return values;
}

TLabResultDescriptors DescriptorsFromRows(const std::vector<QStringList>& rows, const std::vector<SValues>& values)
{
    TLabResultDescriptors descriptors;
    descriptors.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString typeName = rows[r].value(kDescriptorTypeColumn);
        if (typeName.isEmpty())
            continue;
        SLabResultDescriptors d;
        d.Descriptor = rows[r].value(kDescriptorNameColumn);
        d.Type = DescriptorTypeCode(typeName);
        if (typeName == QLatin1String("Lookup") && r < values.size())
            d.LookupValues = values[r].Values;
        descriptors.push_back(d);
    }
    return descriptors;
}

}  // namespace orvo
