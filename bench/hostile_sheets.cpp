// Hostile sheet files and what the import dialog does with them.
//
//   hostile_sheets make <folder>   writes the hostile files into the folder:
//     strings-bomb.xlsx  a shared-string table of 60 million empty strings
//     styles-bomb.xlsx   a styles part of 60 million cell formats
//     sheets-bomb.xlsx   a workbook part that lists 8 million sheets
//     deep-shared.xlsx   a shared string of rich-text runs nested 300,000 deep
//     deep-inline.xlsx   the same runs in an inline string
//     long-spans.xlsx    a row whose spans attribute is 300 MB long
//     long-name.xlsx     a sheet whose name is 300 MB long
//     styles-past.xlsx   a styles part of 110 million cell formats (550 MB)
//     rows-past.xlsx     a sheet part of 45 million empty rows (540 MB)
//     limit.csv          a CSV just under the CSV size limit, "a,a,...,a"
//     odd-utf16.csv      a UTF-16 text sheet of 100 MB and one byte more
//   hostile_sheets load <file>     confirms the file in the import dialog, as
//     a person choosing it does, and prints the time it took, the processor
//     time of this process, the peak resident memory of this process and of
//     the .xls reader's child, and whether the file was read; the dialog's
//     messages go to standard error.
//
// Each load runs in a process of its own, so that its peak is its own.
#include "lab/LabContext.h"
#include "sheetimport/ImportExcelForm.h"
#include "sheets/Workbook.h"
#include "support/MakeOrLoad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <zip.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string repeated(const std::string& head, const std::string& item, long long count, const std::string& tail)
{
    std::string text = head;
    text.reserve(head.size() + item.size() * std::size_t(count) + tail.size());
    for (long long i = 0; i < count; ++i)
        text += item;
    return text + tail;
}

struct Parts {
    std::string sheets = std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelations
                         + "\"><sheets><sheet name=\"Results\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    std::string strings = std::string("<sst xmlns=\"") + kMain + "\"><si><t>Lead</t></si></sst>";
    std::string styles = std::string("<styleSheet xmlns=\"") + kMain
                         + "\"><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
    std::string sheet = std::string("<worksheet xmlns=\"") + kMain
                        + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                          "<c r=\"B1\" s=\"1\"><v>45000</v></c></row></sheetData></worksheet>";
};

bool writeXlsx(const QString& path, const Parts& parts)
{
    const std::string rels =
        std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">")
        + "<Relationship Id=\"rId1\" Type=\"" + kRelations + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        + "<Relationship Id=\"rId2\" Type=\"" + kRelations + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        + "<Relationship Id=\"rId3\" Type=\"" + kRelations + "/styles\" Target=\"styles.xml\"/></Relationships>";
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    const std::pair<const char*, const std::string*> files[] = {
        {"xl/_rels/workbook.xml.rels", &rels},      {"xl/workbook.xml", &parts.sheets},
        {"xl/sharedStrings.xml", &parts.strings},   {"xl/styles.xml", &parts.styles},
        {"xl/worksheets/sheet1.xml", &parts.sheet},
    };
    for (const auto& [name, data] : files) {
        const zip_int64_t index = zip_file_add(zip, name, zip_source_buffer(zip, data->data(), data->size(), 0),
                                               ZIP_FL_OVERWRITE);
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    return zip_close(zip) == 0;
}

// A workbook whose one part, the member of Parts named, is `text`.
bool writeWith(const QString& path, std::string Parts::*part, std::string text)
{
    Parts parts;
    parts.*part = std::move(text);
    return writeXlsx(path, parts);
}

int make(const QString& folder)
{
    constexpr long long kMillion = 1000000;
    const std::string sst = std::string("<sst xmlns=\"") + kMain + "\">";
    const std::string cellXfs = std::string("<styleSheet xmlns=\"") + kMain + "\"><cellXfs>";
    const std::string sheets = std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelations + "\"><sheets>";
    const std::string sheetData = std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>";
    const std::string runs = repeated("", "<r>", 300000, "<t>Lead</t>") + repeated("", "</r>", 300000, "");
    // One statement a file, so that one file's parts at a time are held.
    if (!writeWith(folder + "/strings-bomb.xlsx", &Parts::strings, repeated(sst, "<si/>", 60 * kMillion, "</sst>")))
        return 1;
    if (!writeWith(folder + "/styles-bomb.xlsx", &Parts::styles,
                   repeated(cellXfs, "<xf/>", 60 * kMillion, "</cellXfs></styleSheet>")))
        return 1;
    if (!writeWith(folder + "/sheets-bomb.xlsx", &Parts::sheets,
                   repeated(sheets, "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>", 8 * kMillion,
                            "</sheets></workbook>")))
        return 1;
    if (!writeWith(folder + "/deep-shared.xlsx", &Parts::strings, sst + "<si>" + runs + "</si></sst>"))
        return 1;
    if (!writeWith(folder + "/deep-inline.xlsx", &Parts::sheet,
                   sheetData + "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" + runs
                       + "</is></c></row></sheetData></worksheet>"))
        return 1;
    if (!writeWith(folder + "/long-spans.xlsx", &Parts::sheet,
                   repeated(sheetData + "<row r=\"1\" spans=\"", "1", 300 * kMillion,
                            "\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>")))
        return 1;
    if (!writeWith(folder + "/long-name.xlsx", &Parts::sheets,
                   repeated(sheets + "<sheet name=\"", "S", 300 * kMillion,
                            "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")))
        return 1;
    // These two unpack past the limit of the bytes a workbook may unpack.
    if (!writeWith(folder + "/styles-past.xlsx", &Parts::styles,
                   repeated(cellXfs, "<xf/>", 110 * kMillion, "</cellXfs></styleSheet>")))
        return 1;
    if (!writeWith(folder + "/rows-past.xlsx", &Parts::sheet,
                   repeated(sheetData, "<row r=\"1\"/>", 45 * kMillion, "</sheetData></worksheet>")))
        return 1;
    {
        // Rows of 1,000 fields, as many as fit under the limit.
        const std::string row = repeated("a", ",a", 999, "\n");
        QFile csv(folder + "/limit.csv");
        if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        const std::string block = repeated("", row, 1000, "");
        qint64 left = orvo::kMaxCsvBytes - 1;
        while (left >= qint64(block.size())) {
            csv.write(block.data(), qint64(block.size()));
            left -= qint64(block.size());
        }
        while (left >= qint64(row.size())) {
            csv.write(row.data(), qint64(row.size()));
            left -= qint64(row.size());
        }
    }
    {
        // UTF-16 whose last byte has no pair.
        QFile csv(folder + "/odd-utf16.csv");
        if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        const QString row = QStringLiteral("a,").repeated(499) + QStringLiteral("a\n");
        const QByteArray block =
            QByteArray("\xFF\xFE")
            + QByteArray(reinterpret_cast<const char*>(row.utf16()), row.size() * 2).repeated(50000);
        if (csv.write(block + 'a') != block.size() + 1)
            return 1;
    }
    return 0;
}

long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

int load(int argc, char** argv, const QString& file)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvo::TImportExcelForm form{orvo::LabContext()};
    form.FormActivate();
    const long before = statusKiB("VmRSS:");
    const long long cpuBefore = orvo::bench::ProcessCpuMs();
    QElapsedTimer timer;
    timer.start();
    form.FileNameEdit->setText(file);
    form.FileNameEditConfirm();
    const qint64 ms = timer.elapsed();
    const long long cpu = orvo::bench::ProcessCpuMs() - cpuBefore;
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%s: %lld ms, cpu %lld ms, peak %ld MiB (%ld MiB before the load), child peak %ld MiB, %s\n",
                QFile::encodeName(file).constData(), static_cast<long long>(ms), cpu, statusKiB("VmHWM:") / 1024,
                before / 1024, children.ru_maxrss / 1024, form.ImportBtn->isEnabled() ? "read" : "refused");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orvo::bench::MakeOrLoad(argc, argv, "hostile_sheets", make, load);
}
