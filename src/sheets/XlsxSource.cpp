#include "sheets/XlsxSource.h"

#include "platform/DateText.h"
#include "sheets/MemoryBudget.h"
#include "sheets/NumberFormats.h"
#include "sheets/XmlBatches.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTime>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace orvo {

namespace {

inline bool is(const pugi::xml_node& node, std::string_view name)
{
    return LocalName(node.name()) == name;
}

// The zip container, with one budget of unpacked bytes for all its parts and
// the workbook's budget of memory.
class Package {
public:
    // Takes the descriptor of the opened file.
    Package(const QString& path, int fd, std::shared_ptr<MemoryBudget> budget)
        : m_path(path)
        , m_budget(std::move(budget))
    {
        int error = 0;
        m_zip = zip_fdopen(fd, ZIP_RDONLY, &error);
        if (!m_zip) {
            ::close(fd);
            FailWorkbook(path, QStringLiteral("it is not a readable workbook."));
        }
    }
    ~Package() { zip_discard(m_zip); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    const QString& path() const { return m_path; }
    const std::shared_ptr<MemoryBudget>& budget() const { return m_budget; }
    bool has(const std::string& name) const { return zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE) >= 0; }

    [[noreturn]] void fail(const std::string& part, const QString& reason) const
    {
        FailWorkbook(m_path, QStringLiteral("the part %1 %2").arg(QString::fromStdString(part), reason));
    }
    [[noreturn]] void notWellFormed(const std::string& part, std::string_view why) const
    {
        const QString reason = QString::fromUtf8(why.data(), qsizetype(why.size()));
        fail(part, QStringLiteral("is not well-formed (%1).").arg(reason));
    }

    [[noreturn]] void tooLarge() const
    {
        FailWorkbook(m_path, QStringLiteral("it unpacks to more than %1 MB.").arg(kMaxWorkbookBytes / (1024 * 1024)));
    }

    // Reads a part piece by piece, each piece counted against the budget of
    // unpacked bytes. A part whose stated size is more than the workbook may
    // still unpack is refused before anything of it is unpacked, and one
    // that unpacks to more than it states is damaged: a file past the limit
    // is refused at once, not after its parts up to the limit were parsed.
    class Reader {
    public:
        Reader(Package& package, const std::string& part)
            : m_package(package)
            , m_part(part)
            , m_file(nullptr, zip_fclose)
        {
            const zip_int64_t index = zip_name_locate(package.m_zip, part.c_str(), ZIP_FL_NOCASE);
            if (index < 0)
                package.fail(part, QStringLiteral("is missing."));
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(package.m_zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
                if (stat.size > zip_uint64_t(package.m_left))
                    package.tooLarge();
                m_stated = stat.size;
            }
            m_file.reset(zip_fopen_index(package.m_zip, zip_uint64_t(index), 0));
            if (!m_file)
                package.fail(part, QStringLiteral("cannot be opened."));
        }
        std::size_t operator()(std::string& buffer, std::size_t size)
        {
            // Through a scratch buffer, so that nothing is filled that is not read.
            if (m_chunkSize < size) {
                m_chunk.reset(new char[size]);
                m_chunkSize = size;
            }
            const zip_int64_t got = zip_fread(m_file.get(), m_chunk.get(), size);
            if (got < 0 || zip_uint64_t(got) > m_stated - m_read)
                m_package.fail(m_part, QStringLiteral("is damaged."));
            buffer.append(m_chunk.get(), std::size_t(got));
            m_read += zip_uint64_t(got);
            m_package.m_left -= got;
            if (m_package.m_left < 0)
                m_package.tooLarge();
            return std::size_t(got);
        }

    private:
        Package& m_package;
        std::string m_part;
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> m_file;
        std::unique_ptr<char[]> m_chunk;
        std::size_t m_chunkSize = 0;
        zip_uint64_t m_stated = std::numeric_limits<zip_uint64_t>::max();  // when the package states it
        zip_uint64_t m_read = 0;
    };

    // Hands the records of the part's containers to `each` in batches, with
    // the index of the container each batch came from. A part that is not
    // well-formed, or that would hold more memory than the workbook has
    // left, is refused by name.
    template <typename Each>
    void records(const std::string& part, std::vector<XmlRecords> containers, Each&& each)
    {
        try {
            auto reader = std::make_shared<Reader>(*this, part);
            XmlBatches batches([reader](std::string& buffer, std::size_t size) { return (*reader)(buffer, size); },
                               std::move(containers), m_budget.get());
            pugi::xml_document batch;
            while (batches.next(batch))
                each(batch, batches.container());
        } catch (const XmlBatchError& e) {
            if (e.damaged)
                fail(part, QStringLiteral("is damaged (%1).").arg(QString::fromStdString(e.reason)));
            notWellFormed(part, e.reason);
        } catch (const MemoryBudgetExceeded&) {
            fail(part, QStringLiteral("needs more memory than a workbook may use (%1 MB).")
                           .arg(kMaxWorkbookMemory / (1024 * 1024)));
        }
    }
    template <typename Each>
    void records(const std::string& part, const char* container, const char* record, Each&& each)
    {
        records(part, {{container, record}}, [&each](const pugi::xml_document& batch, std::size_t) { each(batch); });
    }

private:
    QString m_path;
    std::shared_ptr<MemoryBudget> m_budget;
    zip_t* m_zip = nullptr;
    qint64 m_left = kMaxWorkbookBytes;
};

// About what a text held in a list or a map costs beside its characters.
constexpr std::size_t kEntryBytes = 64;

// Where a relationship's target lies: relative to the folder of the part
// that names it, or from the root. Nothing outside the package.
std::optional<std::string> resolve(const std::string& folder, const char* target)
{
    QString path = QString::fromUtf8(target);
    path = path.startsWith(u'/') ? path.mid(1) : QString::fromStdString(folder) + path;
    path = QDir::cleanPath(path);
    if (path.isEmpty() || path == u".." || path.startsWith(QLatin1String("../")) || path.startsWith(u'/'))
        return std::nullopt;
    return path.toStdString();
}

std::string folderOf(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "AA7" -> column 26, row 6 (from 0); false for anything else.
bool parseReference(std::string_view name, int* column, int* row)
{
    std::size_t i = 0;
    int col = 0;
    while (i < name.size() && name[i] >= 'A' && name[i] <= 'Z') {
        col = col * 26 + (name[i] - 'A' + 1);
        if (col > kMaxSheetColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == name.size())
        return false;
    int r = 0;
    const auto [end, error] = std::from_chars(name.data() + i, name.data() + name.size(), r);
    if (error != std::errc() || end != name.data() + name.size() || r < 1 || r > kMaxSheetRows)
        return false;
    *column = col - 1;
    *row = r - 1;
    return true;
}

std::optional<double> parseNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An ISO 8601 date, date and time, or time (t="d" cells) as a day number.
std::optional<double> parseIsoDate(std::string_view text)
{
    const QString iso = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    const qsizetype t = iso.indexOf(u'T');
    const bool timeOnly = iso.size() >= 5 && iso[2] == u':';
    const QString datePart = timeOnly ? QString() : t < 0 ? iso : iso.left(t);
    QString timePart = timeOnly ? iso : t < 0 ? QString() : iso.mid(t + 1);
    double day = 0;
    if (!timeOnly) {
        const QDate date = QDate::fromString(datePart, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        day = DayNumberFromDate(date);
    }
    if (timePart.endsWith(u'Z'))
        timePart.chop(1);
    if (!timePart.isEmpty()) {
        const QTime time = QTime::fromString(timePart, Qt::ISODateWithMs);
        if (!time.isValid())
            return std::nullopt;
        day += time.msecsSinceStartOfDay() / 86400000.0;
    }
    return day;
}

// Appends all of an element's character data: pugixml keeps the first piece
// in the element itself and each later one, after a comment or a processing
// instruction, and each CDATA section, as a child of its own. A value or a
// text holds no element: no reading of one that does (with or without the
// element's text, or stopping at it) is the right one, so its part is
// damaged; `what` names it in the reason.
void appendCharacterData(const pugi::xml_node& element, std::string* text, const char* what)
{
    text->append(element.value());
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text->append(child.value());
        else if (child.type() == pugi::node_element)
            throw XmlBatchError{std::string(what) + " holds an element", true};
    }
}

// A cell value's character data: in place when it is one piece, as nearly
// every value is, else joined in `joined`.
const char* valueData(const pugi::xml_node& value, std::string* joined)
{
    if (!value.first_child())
        return value.value();
    joined->clear();
    appendCharacterData(value, joined, "a cell's value");
    return joined->c_str();
}

// Text of a string item (<si> or <is>): its <t>, or the <t> of its runs;
// phonetic runs left out. Runs inside runs are walked in document order
// through the tree's own links, not by a call per level: a hostile part
// nests them hundreds of thousands deep, past what the stack holds.
void appendRichText(const pugi::xml_node& item, std::string* text)
{
    pugi::xml_node part = item.first_child();
    while (part) {
        const std::string_view name = LocalName(part.name());
        if (name == "t") {
            appendCharacterData(part, text, "a text");
        } else if (name == "r" && part.first_child()) {
            part = part.first_child();
            continue;
        }
        // The next node after this one, or after the run around it.
        while (!part.next_sibling() && part.parent() != item)
            part = part.parent();
        part = part.next_sibling();
    }
}

class XlsxSource : public WorkbookSource {
public:
    XlsxSource(const QString& path, int fd, std::shared_ptr<MemoryBudget> budget)
        : m_package(path, fd, budget)
        , m_dateStyles(BudgetAllocator<bool>(budget))
    {
        MemoryBudget& held = *m_package.budget();
        std::string workbook = "xl/workbook.xml";
        if (m_package.has("_rels/.rels")) {
            m_package.records("_rels/.rels", "Relationships", "Relationship", [&](const pugi::xml_document& batch) {
                for (pugi::xml_node r : batch.children()) {
                    const std::string_view type = r.attribute("Type").value();
                    if (is(r, "Relationship") && type.ends_with("/officeDocument"))
                        if (const auto target = resolve(std::string(), r.attribute("Target").value()))
                            workbook = *target;
                }
            });
        }
        const std::string folder = folderOf(workbook);
        QHash<QString, std::string> targets;
        std::size_t targetBytes = 0;
        const std::string relsPart = folder + "_rels/" + workbook.substr(folder.size()) + ".rels";
        if (m_package.has(relsPart)) {
            m_package.records(relsPart, "Relationships", "Relationship", [&](const pugi::xml_document& batch) {
                for (pugi::xml_node r : batch.children()) {
                    if (!is(r, "Relationship"))
                        continue;
                    const auto target = resolve(folder, r.attribute("Target").value());
                    if (!target)
                        continue;
                    const std::string_view type = r.attribute("Type").value();
                    if (type.ends_with("/sharedStrings"))
                        m_stringsPart = *target;
                    else if (type.ends_with("/styles"))
                        m_stylesPart = *target;
                    const QString id = QString::fromUtf8(r.attribute("Id").value());
                    const std::size_t bytes = kEntryBytes * 2 + std::size_t(id.size()) * 2 + target->size();
                    held.take(bytes);
                    targetBytes += bytes;
                    targets.insert(id, *target);
                }
            });
        }
        if (m_stringsPart.empty() && m_package.has(folder + "sharedStrings.xml"))
            m_stringsPart = folder + "sharedStrings.xml";
        if (m_stylesPart.empty() && m_package.has(folder + "styles.xml"))
            m_stylesPart = folder + "styles.xml";

        m_package.records(workbook, "sheets", "sheet", [&](const pugi::xml_document& batch) {
            for (pugi::xml_node sheet : batch.children()) {
                if (!is(sheet, "sheet"))
                    continue;
                std::string part;
                for (pugi::xml_attribute a : sheet.attributes()) {
                    const char* name = a.name();
                    if (std::strchr(name, ':') && LocalName(name) == "id")
                        part = targets.value(QString::fromUtf8(a.value()));
                }
                if (part.empty())
                    FailWorkbook(path, QStringLiteral("a sheet of the workbook has no part."));
                const QString name = QString::fromUtf8(sheet.attribute("name").value());
                // Its name, its part, and its place in the workbook's lists.
                held.take(kEntryBytes * 3 + std::size_t(name.size()) * 2 + part.size());
                m_names << name;
                m_parts.push_back(part);
            }
        });
        held.give(targetBytes);
    }

    QStringList sheetNames() override { return m_names; }

    Sheet readSheet(int index) override
    {
        loadStylesAndStrings();
        Sheet sheet(m_names[index], m_package.budget());
        sheet.setSharedTexts(m_strings);
        readCells(m_parts[std::size_t(index)], sheet);
        sheet.finish();
        return sheet;
    }

private:
    void loadStylesAndStrings()
    {
        if (m_strings)
            return;
        if (!m_stylesPart.empty()) {
            // The number formats, then the cell formats that name them: both
            // streamed, whatever their number.
            using Format = std::pair<int, bool>;  // id, a date or time format
            std::vector<Format, BudgetAllocator<Format>> custom{BudgetAllocator<Format>(m_package.budget())};
            bool sorted = false;
            m_package.records(m_stylesPart, {{"numFmts", "numFmt"}, {"cellXfs", "xf"}},
                              [&](const pugi::xml_document& batch, std::size_t container) {
                                  for (pugi::xml_node node : batch.children()) {
                                      if (container == 0 && is(node, "numFmt")) {
                                          custom.emplace_back(node.attribute("numFmtId").as_int(-1),
                                                              IsDateFormatCode(node.attribute("formatCode").value()));
                                      } else if (container == 1 && is(node, "xf")) {
                                          if (!sorted) {
                                              // Of two formats with one id, the later one counts.
                                              std::stable_sort(custom.begin(), custom.end(),
                                                               [](const Format& a, const Format& b) {
                                                                   return a.first < b.first;
                                                               });
                                              sorted = true;
                                          }
                                          const int id = node.attribute("numFmtId").as_int(0);
                                          const auto after = std::upper_bound(custom.begin(), custom.end(), id,
                                                                              [](int i, const Format& f) {
                                                                                  return i < f.first;
                                                                              });
                                          const bool known = after != custom.begin() && (after - 1)->first == id;
                                          m_dateStyles.push_back(known ? (after - 1)->second : IsBuiltInDateFormat(id));
                                      }
                                  }
                              });
        }
        auto strings = std::make_shared<SheetTexts>(m_package.budget());
        if (!m_stringsPart.empty()) {
            std::string text;
            m_package.records(m_stringsPart, "sst", "si", [&](const pugi::xml_document& batch) {
                for (pugi::xml_node item = batch.first_child(); item; item = item.next_sibling()) {
                    if (!is(item, "si"))
                        continue;
                    text.clear();
                    appendRichText(item, &text);
                    strings->add(text);
                }
            });
        }
        m_strings = std::move(strings);
    }

    void readCells(const std::string& part, Sheet& sheet)
    {
        int row = -1;
        std::string text;
        auto outside = [&] { m_package.fail(part, QStringLiteral("has a cell outside the sheet's limits.")); };
        m_package.records(part, "sheetData", "row", [&](const pugi::xml_document& batch) {
            for (pugi::xml_node rowNode = batch.first_child(); rowNode; rowNode = rowNode.next_sibling()) {
                if (!is(rowNode, "row"))
                    continue;
                const pugi::xml_attribute r = rowNode.attribute("r");
                row = r ? r.as_int(0) - 1 : row + 1;
                if (row < 0 || row >= kMaxSheetRows)
                    outside();
                int column = -1;
                int cellRow = row;
                for (pugi::xml_node c = rowNode.first_child(); c; c = c.next_sibling()) {
                    if (!is(c, "c"))
                        continue;
                    // A cell without a reference follows the one before it.
                    if (const pugi::xml_attribute ref = c.attribute("r")) {
                        if (!parseReference(ref.value(), &column, &cellRow))
                            m_package.fail(part, QStringLiteral("has a cell reference that cannot be read."));
                    } else if (++column >= kMaxSheetColumns) {
                        outside();
                    }
                    readCell(c, column, cellRow, part, sheet, text);
                }
            }
        });
    }

    void readCell(const pugi::xml_node& c, int column, int row, const std::string& part, Sheet& sheet,
                  std::string& text)
    {
        const std::string_view t = c.attribute("t").value();
        const std::size_t style = c.attribute("s").as_uint(0);
        bool formula = false;
        pugi::xml_node value;
        pugi::xml_node inlineText;
        // A second value or text would stand in for the first without a
        // word: neither is the cell's.
        for (pugi::xml_node e = c.first_child(); e; e = e.next_sibling()) {
            const std::string_view name = LocalName(e.name());
            if (name == "v") {
                if (value)
                    throw XmlBatchError{"a cell has two values", true};
                value = e;
            } else if (name == "f") {
                formula = true;
            } else if (name == "is") {
                if (inlineText)
                    throw XmlBatchError{"a cell has two texts", true};
                inlineText = e;
            }
        }
        if (t == "inlineStr" && inlineText) {
            text.clear();
            appendRichText(inlineText, &text);
            sheet.addUtf8Text(column, row, formula ? CellType::StringFormula : CellType::String, text);
            return;
        }
        if (!value)
            return;  // a blank cell, or a formula without a cached value
        const char* v = valueData(value, &text);
        if (t == "s") {
            unsigned index = 0;
            const auto [end, error] = std::from_chars(v, v + std::strlen(v), index);
            if (error != std::errc() || index >= m_strings->size())
                m_package.fail(part, QStringLiteral("names a text that is not there."));
            sheet.addSharedText(column, row, formula ? CellType::StringFormula : CellType::String, index);
        } else if (t == "str" || t == "inlineStr") {
            sheet.addUtf8Text(column, row, formula ? CellType::StringFormula : CellType::String, v);
        } else if (t == "b") {
            sheet.addBoolean(column, row, formula ? CellType::BooleanFormula : CellType::Boolean,
                             parseNumber(v).value_or(0) != 0);
        } else if (t == "e") {
            sheet.addUtf8Text(column, row, formula ? CellType::ErrorFormula : CellType::Error, v);
        } else if (t == "d") {
            const auto day = parseIsoDate(v);
            if (!day)
                m_package.fail(part, QStringLiteral("has a date that cannot be read."));
            sheet.addNumber(column, row, formula ? CellType::FloatFormula : CellType::Float, *day, true);
        } else if (*v != 0) {
            const auto n = parseNumber(v);
            if (!n)
                m_package.fail(part, QStringLiteral("has a number that cannot be read."));
            sheet.addNumber(column, row, formula ? CellType::FloatFormula : CellType::Float, *n,
                            style < m_dateStyles.size() && m_dateStyles[style]);
        }
    }

    Package m_package;
    QStringList m_names;
    std::vector<std::string> m_parts;
    std::string m_stringsPart;
    std::string m_stylesPart;
    std::vector<bool, BudgetAllocator<bool>> m_dateStyles;
    std::shared_ptr<const SheetTexts> m_strings;
};

}  // namespace

std::unique_ptr<WorkbookSource> OpenXlsxSource(const QString& path, int fd, std::shared_ptr<MemoryBudget> budget)
{
    return std::make_unique<XlsxSource>(path, fd, std::move(budget));
}

}  // namespace orvo
