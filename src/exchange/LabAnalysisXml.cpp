/*
 * Builds the lab-analysis XML in memory and saves it only after every table has been exported, so
 * a refused table leaves any file on disk untouched. The header elements take their text in a
 * fixed order from the arguments, Settings and the passed copy of LabData, each encoded as UTF-8.
 */
#include "exchange/LabAnalysisXml.h"

#include "data/Schema.h"
#include "exchange/TableDataXml.h"
#include "platform/NumberText.h"
#include "xml/ZEMOXmlParser.h"

namespace orvo {

bool WriteLabAnalysisXML(Database& db, const SSettings& Settings, const QString& FileName, const QString& ProjectID,
                         const QString& LabSampleID, const QString& LabReferenceID, const QString& ClientName,
                         const QString& ErrorNotifyMethod, const QString& ErrorNotifyAddress,
                         const QString& SuccessNotifyMethod, const QString& SuccessNotifyAddress, TLabData LabData)
{
    ZEMOXmlParser document;
    ZEMOXmlParserBase::Element* root = document.AddElement("LabResult");

    // LabID is written as decimal digits and DateAnalysed through FileNumberText, the same
    // formatting ExportTableData uses for DOUBLE columns.
    const std::pair<const char*, QString> header[] = {
        {"ProjectID", ProjectID},
        {"LabSampleID", LabSampleID},
        {"LabReferenceID", LabReferenceID},
        {"LabName", Settings.CompanyName},
        {"LabID", QString::number(Settings.LabID)},
        {"Parameters", LabData.Parameters},
        {"Sequence", LabData.Sequence},
        {"DateAnalysed", FileNumberText(LabData.DateAnalysed)},
        {"ClientName", ClientName},
        {"ErrorNotifyMethod", ErrorNotifyMethod},
        {"ErrorNotifyAddress", ErrorNotifyAddress},
        {"SuccessNotifyMethod", SuccessNotifyMethod},
        {"SuccessNotifyAddress", SuccessNotifyAddress},
        {"LabReturnEmail", Settings.LabUsername},
    };
    for (const auto& [name, text] : header)
        root->AddElement(name)->SetValue(text.toUtf8());

    ZEMOXmlParserBase::Element* tables = root->AddElement("tables");
    // When the key has no rows in a table, ExportTableData returns true without adding a table
    // element, so that table is simply absent. A false return (a table missing from the schema,
    // lacking LabSampleID, or a refused query) exits before SaveToFile.
    for (const char* table : {Tables::Lab, Tables::LabResults, Tables::LabDescriptors, Tables::LabTracking}) {
        if (!ExportTableData(db, table, tables, LabSampleID))
            return false;
    }
    return document.SaveToFile(FileName);
}

}  // namespace orvo
