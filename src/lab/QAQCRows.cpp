/*
 * Supplies the data behind the QA/QC grid: the fixed row captions, the method drop-down items and
 * the descriptor rows. QAQCOf copies a result's values into QAQCValues for editing, and ApplyQAQC
 * writes them back. DescriptorEditor chooses each descriptor row's cell editor through
 * DefinitionEditor.
 */
#include "lab/QAQCRows.h"

namespace orvo {

QStringList QAQCFixedCaptions()
{
    return {QStringLiteral("Analysis Method:"), QStringLiteral("Preparation Method:"),
            QStringLiteral("EQL (Quantitation Limit):"), QStringLiteral("MDL (Method Detection Limit):")};
}

QStringList MethodItems(const TAnalysisMethods& methods)
{
    QStringList items;
    items.reserve(static_cast<qsizetype>(methods.size()));
    for (const SMethod& method : methods)
        items.append(method.Code + QStringLiteral(" \"") + method.Method + QLatin1Char('"'));
    return items;
}

TDescriptors DefinitionDescriptors(const TLabResultDescriptors& definitions)
{
    TDescriptors descriptors;
    descriptors.reserve(definitions.size());
    for (size_t i = 0; i < definitions.size(); ++i)
        descriptors.push_back({definitions[i].Descriptor, QString(), static_cast<int>(i)});
    return descriptors;
}

QAQCValues QAQCOf(const SParameterResult* result, const TLabResultDescriptors& definitions)
{
    QAQCValues values;
    if (result) {
        values.AnalyticMethod = result->AnalyticMethod;
        values.PrepMethod = result->PrepMethod;
        values.EQL = result->EQL;
        values.MDL = result->MDL;
        values.Descriptors = result->Descriptors;
    }
    // This also covers a result whose own descriptor list is empty: it gets one fresh empty
    // descriptor per definition.
    if (values.Descriptors.empty())
        values.Descriptors = DefinitionDescriptors(definitions);
    return values;
}

void ApplyQAQC(const QAQCValues& values, SParameterResult& result)
{
    result.AnalyticMethod = values.AnalyticMethod;
    result.PrepMethod = values.PrepMethod;
    result.EQL = values.EQL;
    result.MDL = values.MDL;
    // The whole descriptor list is replaced, not merged, so any descriptor absent from values is
    // dropped from the result.
    result.Descriptors = values.Descriptors;
}

CellEditor DescriptorEditor(const SDescriptors& descriptor, const TLabResultDescriptors& definitions)
{
    // Names are unique; a stored position names whichever definition the
    // list has moved there since.
    for (const SLabResultDescriptors& definition : definitions) {
        if (definition.Descriptor == descriptor.Descriptor)
            return DefinitionEditor(definition);
    }
    const int position = descriptor.DescriptorID;
    if (position < 0 || static_cast<size_t>(position) >= definitions.size())
        return {};
    return DefinitionEditor(definitions[static_cast<size_t>(position)]);
}

CellEditor DefinitionEditor(const SLabResultDescriptors& definition)
{
    switch (definition.Type) {
    case DescriptorLookup:
        return ChoiceEditor(definition.LookupValues);
    case DescriptorYesNo:
        return ChoiceEditor({QStringLiteral("No"), QStringLiteral("Yes")});
    case DescriptorFloat:
        return {CellKind::Decimal, {}};
    case DescriptorInteger:
        return {CellKind::Integer, {}};
    case DescriptorDate:
        return {CellKind::Date, {}};
    case DescriptorTime:
        return {CellKind::Time, {}};
    default:
        return {};
    }
}

}  // namespace orvo
