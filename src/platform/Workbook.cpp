#include "platform/Workbook.h"

#include "platform/TextCodec.h"

#include <freexl.h>
#include <zip.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace orvo {

namespace {

// Larger parts are refused rather than inflated into memory.
constexpr zip_uint64_t kMaxPartBytes = 256ull * 1024 * 1024;
constexpr qint64 kMaxCsvBytes = 256ll * 1024 * 1024;
// Cells beyond these are not read: no sheet the program imports comes near.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw WorkbookError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason));
}

// ---------------------------------------------------------------- .xlsx

class ZipArchive {
public:
    ZipArchive(const QString& path)
        : m_path(path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip)
            fail(path, QStringLiteral("it is not a readable workbook."));
    }
    ~ZipArchive() { zip_discard(m_zip); }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    QByteArray read(const QString& name) const
    {
        const QByteArray entry = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(m_zip, entry.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            fail(m_path, QStringLiteral("the part %1 is missing.").arg(name));
        if (stat.size > kMaxPartBytes)
            fail(m_path, QStringLiteral("the part %1 is too large.").arg(name));
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(m_zip, entry.constData(), 0), zip_fclose);
        if (!file)
            fail(m_path, QStringLiteral("the part %1 cannot be opened.").arg(name));
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file.get(), data.data(), stat.size);
        if (got < 0 || zip_uint64_t(got) != stat.size)
            fail(m_path, QStringLiteral("the part %1 is damaged.").arg(name));
        return data;
    }

private:
    QString m_path;
    zip_t* m_zip = nullptr;
};

// "AA7" -> column 26, row 6 (from 0); false for anything else.
bool parseCellName(QStringView name, int* column, int* row)
{
    int i = 0;
    int col = 0;
    while (i < name.size() && name[i] >= u'A' && name[i] <= u'Z') {
        col = col * 26 + (name[i].unicode() - 'A' + 1);
        if (col > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == name.size())
        return false;
    bool ok = false;
    const int r = name.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > kMaxRows)
        return false;
    *column = col - 1;
    *row = r - 1;
    return true;
}

// The text of an element holding <t> runs (shared strings and inline strings),
// phonetic runs left out. The reader stands on the element's start.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t" && !phonetic) {
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);  // up to its end tag
        } else if (xml.isStartElement()) {
            ++depth;
            phonetic = phonetic || xml.name() == u"rPh";
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == u"rPh")
                phonetic = false;
        }
    }
    return text;
}

void checkXml(const QXmlStreamReader& xml, const QString& path, const QString& part)
{
    if (xml.hasError())
        fail(path, QStringLiteral("the part %1 is not well-formed (%2).").arg(part, xml.errorString()));
}

QStringList sharedStrings(const ZipArchive& zip, const QString& path)
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    QStringList strings;
    if (!zip.has(part))
        return strings;
    QXmlStreamReader xml(zip.read(part));
    while (xml.readNextStartElement()) {
        if (xml.name() == u"sst")
            continue;
        if (xml.name() == u"si")
            strings << readRichText(xml);
        else
            xml.skipCurrentElement();
    }
    checkXml(xml, path, part);
    return strings;
}

// The worksheet parts in the workbook's sheet order.
QStringList sheetParts(const ZipArchive& zip, const QString& path)
{
    QHash<QString, QString> targets;
    {
        const QString part = QStringLiteral("xl/_rels/workbook.xml.rels");
        QXmlStreamReader xml(zip.read(part));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship") {
                const auto a = xml.attributes();
                QString target = a.value(QLatin1String("Target")).toString();
                // Targets are relative to xl/ unless they start at the root.
                target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(a.value(QLatin1String("Id")).toString(), QDir::cleanPath(target));
            }
        }
        checkXml(xml, path, part);
    }
    QStringList parts;
    const QString part = QStringLiteral("xl/workbook.xml");
    QXmlStreamReader xml(zip.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"sheet") {
            const QString id = xml.attributes().value(kRelNs, QLatin1String("id")).toString();
            const QString target = targets.value(id);
            if (target.isEmpty() || target.startsWith(QLatin1String("..")))
                fail(path, QStringLiteral("a sheet of the workbook has no part."));
            parts << target;
        }
    }
    checkXml(xml, path, part);
    return parts;
}

void readSheet(const QByteArray& data, int sheet, const QStringList& strings, const QString& path,
               const QString& part, const CellReader& reader)
{
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"c")
            continue;
        SheetCell cell;
        cell.Sheet = sheet;
        const auto attributes = xml.attributes();
        if (!parseCellName(attributes.value(QLatin1String("r")), &cell.Column, &cell.Row))
            fail(path, QStringLiteral("a cell of %1 has no valid reference.").arg(part));
        const QString t = attributes.value(QLatin1String("t")).toString();
        bool formula = false;
        bool hasValue = false;
        QString value;
        QString inlineText;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"f") {
                formula = true;
                xml.skipCurrentElement();
            } else if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                inlineText = readRichText(xml);
                hasValue = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        if (formula) {
            cell.Type = t == u"str" ? CellType::StringFormula
                        : t == u"b" ? CellType::BooleanFormula
                        : t == u"e" ? CellType::ErrorFormula
                                    : CellType::FloatFormula;
        } else if (!hasValue) {
            cell.Type = CellType::Blank;
        } else if (t == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= strings.size())
                fail(path, QStringLiteral("a cell of %1 names a text that is not there.").arg(part));
            cell.Type = CellType::String;
            cell.Text = strings[index];
        } else if (t == u"inlineStr") {
            cell.Type = CellType::String;
            cell.Text = inlineText;
        } else if (t == u"str") {
            cell.Type = CellType::String;
            cell.Text = value;
        } else if (t == u"b") {
            cell.Type = CellType::Boolean;
            cell.Boolean = value.trimmed() == u"1";
        } else if (t == u"e") {
            cell.Type = CellType::Error;
            cell.Text = value;
        } else if (value.isEmpty()) {
            cell.Type = CellType::Blank;
        } else {
            bool ok = false;
            cell.Number = value.toDouble(&ok);
            if (!ok)
                fail(path, QStringLiteral("a number of %1 cannot be read.").arg(part));
            cell.Type = CellType::Float;
        }
        reader(cell);
    }
    checkXml(xml, path, part);
}

void readXlsx(const QString& path, const CellReader& reader)
{
    ZipArchive zip(path);
    const QStringList strings = sharedStrings(zip, path);
    const QStringList parts = sheetParts(zip, path);
    for (int sheet = 0; sheet < parts.size(); ++sheet)
        readSheet(zip.read(parts[sheet]), sheet, strings, path, parts[sheet], reader);
}

// ----------------------------------------------------------------- .xls

double dayNumber(const QDate& date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

// FreeXL hands dates over as texts: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or
// "HH:MM:SS"; they go back to day numbers.
bool isoToDayNumber(const char* text, double* day)
{
    const QString iso = QString::fromLatin1(text);
    const bool timeOnly = iso.size() == 8 && iso[2] == u':';
    const QString datePart = timeOnly ? QString() : iso.left(10);
    const QString timePart = timeOnly ? iso : iso.mid(11);
    double value = 0;
    if (!timeOnly) {
        const QDate date = QDate::fromString(datePart, Qt::ISODate);
        if (!date.isValid())
            return false;
        value = dayNumber(date);
    }
    if (!timePart.isEmpty()) {
        const QTime time = QTime::fromString(timePart.left(8), QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            return false;
        value += time.msecsSinceStartOfDay() / 86400000.0;
    }
    *day = value;
    return true;
}

void readXls(const QString& path, const CellReader& reader)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK)
        fail(path, QStringLiteral("it is not a readable workbook."));
    std::unique_ptr<const void, void (*)(const void*)> guard(handle, [](const void* h) { freexl_close(h); });
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        fail(path, QStringLiteral("its sheets cannot be read."));
    for (unsigned int sheet = 0; sheet < sheets; ++sheet) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(sheet)) != FREEXL_OK
            || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            fail(path, QStringLiteral("sheet %1 cannot be read.").arg(sheet + 1));
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                    fail(path, QStringLiteral("a cell of sheet %1 cannot be read.").arg(sheet + 1));
                SheetCell cell;
                cell.Sheet = int(sheet);
                cell.Column = column;
                cell.Row = int(row);
                switch (value.type) {
                case FREEXL_CELL_NULL:
                    continue;
                case FREEXL_CELL_INT:
                    cell.Type = CellType::Float;
                    cell.Number = value.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.Type = CellType::Float;
                    cell.Number = value.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cell.Type = CellType::String;
                    cell.Text = QString::fromUtf8(value.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell.Type = CellType::Float;
                    if (!isoToDayNumber(value.value.text_value, &cell.Number))
                        fail(path, QStringLiteral("a date of sheet %1 cannot be read.").arg(sheet + 1));
                    break;
                default:
                    continue;
                }
                reader(cell);
            }
        }
    }
}

// ------------------------------------------------------------------ CSV

bool isPlainNumber(const QString& field, double* number)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!pattern.match(field).hasMatch())
        return false;
    bool ok = false;
    *number = field.toDouble(&ok);
    return ok;
}

}  // namespace

WorkbookError::WorkbookError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

void ReadWorkbookFile(const QString& path, const CellReader& reader)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    const QByteArray magic = file.read(8);
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        readXlsx(path, reader);
    else if (magic.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        readXls(path, reader);
    else
        fail(path, QStringLiteral("it is not an Excel workbook."));
}

void ReadCsvFile(const QString& path, const CellReader& reader)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    if (file.size() > kMaxCsvBytes)
        fail(path, QStringLiteral("it is too large."));
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = DecodeText(bytes);

    const QStringView firstLine = QStringView(text).left(text.indexOf(u'\n') < 0 ? text.size() : text.indexOf(u'\n'));
    const QChar separator = firstLine.count(u';') > firstLine.count(u',') ? u';' : u',';

    int row = 0;
    int column = 0;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    auto endField = [&] {
        if (!field.isEmpty() && column < kMaxColumns && row < kMaxRows) {
            SheetCell cell;
            cell.Column = column;
            cell.Row = row;
            if (!wasQuoted && isPlainNumber(field.trimmed(), &cell.Number)) {
                cell.Type = CellType::Float;
            } else {
                cell.Type = CellType::String;
                cell.Text = field;
            }
            reader(cell);
        }
        field.clear();
        wasQuoted = false;
        ++column;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endField();
            ++row;
            column = 0;
        } else {
            field += c;
        }
    }
    if (quoted)
        fail(path, QStringLiteral("a quoted field is not closed."));
    if (!field.isEmpty() || column > 0)
        endField();
}

}  // namespace orvo
