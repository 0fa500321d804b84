// The QA/QC grid beside the results grid: the methods, EQL and MDL of one
// result and its result descriptors, with the editor each row opens.
#pragma once

#include "data/LabData.h"
#include "data/ListRecords.h"
#include "lab/CellEditor.h"
#include "lab/ResultCells.h"

#include <QString>
#include <QStringList>

namespace orvo {

// The four fixed rows before the descriptors.
inline constexpr int kQAQCFixedRows = 4;
QStringList QAQCFixedCaptions();

// The items of a method drop-down: the code, a blank, and the method in
// double quotes.
QStringList MethodItems(const TAnalysisMethods& methods);

// One empty descriptor per definition, named after it, its position as ID.
TDescriptors DefinitionDescriptors(const TLabResultDescriptors& definitions);

// A result's QA/QC values with its descriptors, or with the definitions'
// empty ones when it has none; empty values and the definitions without a
// result.
QAQCValues QAQCOf(const SParameterResult* result, const TLabResultDescriptors& definitions);
void ApplyQAQC(const QAQCValues& values, SParameterResult& result);

// The editor of a descriptor row, by the Type of the definition it names;
// when no definition has its name, of the definition at position
// DescriptorID. An ID outside the definitions, or a type outside the known
// ones, edits plain text.
CellEditor DescriptorEditor(const SDescriptors& descriptor, const TLabResultDescriptors& definitions);
// The editor of the definition's values, by its Type.
CellEditor DefinitionEditor(const SLabResultDescriptors& definition);

}  // namespace orvo
