/*
 * Reads and edits INI text while keeping everything it does not change: comments, blank lines, key
 * spelling, a UTF-8 BOM and CRLF or LF endings. The text is held as blocks of raw lines. Block 0
 * holds the lines before the first section, and each further block is a section header with its
 * lines. An index maps the case-folded section name to its block, and the section and key, joined
 * by "\n", to the key's line within that block. Lookups go through the index, while edits rewrite
 * single lines and either update the index directly or rebuild it with reindex. Saving writes the
 * lines back through WritePrivateFile.
 */
#include "platform/IniFile.h"

#include "platform/TextCodec.h"

#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace orvo {

namespace {

enum class LineKind { Other, Section, Key };

struct Line {
    LineKind kind = LineKind::Other;
    QString name;   // section name or key, trimmed
    QString value;  // raw value after '=', trimmed
};

// Classifies one line; anything else is Other. A section header needs a "]" after the "[", and
// text after it is ignored. A key needs a non-empty name before the first "=": "  Port = 21 "
// gives name "Port" and value "21", while "=21" is Other.
Line ParseLine(const QString& text)
{
    Line line;
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return line;
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = t.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return line;
    line.name = t.left(eq).trimmed();
    if (line.name.isEmpty())
        return line;
    line.kind = LineKind::Key;
    line.value = t.mid(eq + 1).trimmed();
    return line;
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool Quoted(const QString& v)
{
    // Needs at least two characters and the same quote mark at both ends, so a lone `"` or `"x'`
    // is not quoted.
    return v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front();
}

QString Unquote(const QString& v)
{
    return Quoted(v) ? v.mid(1, v.size() - 2) : v;
}

QString Encode(const QString& v)
{
    // Quotes a value that ParseLine's trimming or Unquote would otherwise change: " a" is written
    // as `" a"`, and `'x'` as `"'x'"`, so value() returns each exactly as it was set.
    if (v != v.trimmed() || Quoted(v))
        return u'"' + v + u'"';
    return v;
}

}  // namespace

IniError::IniError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

IniFile::IniFile(const QString& path)
    : m_path(path)
{
    QFile file(path);
    // A missing file is an empty INI, not an error; its path is kept so the first save creates it.
    if (!file.exists())
        return;
    // The directory check covers platforms where a folder can be opened for reading.
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(path).isDir())
        throw IniError(QStringLiteral("Unable to read ") + path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IniError(QStringLiteral("Unable to read ") + path);
    parse(bytes);
}

IniFile IniFile::fromText(const QString& text)
{
    IniFile ini;
    ini.parse(text.toUtf8());
    return ini;
}

void IniFile::parse(const QByteArray& raw)
{
    QByteArray bytes = raw;
    m_bom = bytes.startsWith("\xEF\xBB\xBF");
    if (m_bom)
        bytes.remove(0, 3);
    const qsizetype firstBreak = bytes.indexOf('\n');
    // The line ending is judged from the first line break alone and then used for every line that
    // toText writes.
    m_crlf = firstBreak > 0 && bytes.at(firstBreak - 1) == '\r';

    QStringList lines = DecodeText(bytes).split(u'\n');
    // "a\n" splits into "a" and "", and the empty last part is dropped; an empty input leaves no
    // lines, only the empty block 0.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();  // the break that ends the last line
    m_blocks.assign(1, QStringList());
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (ParseLine(line).kind == LineKind::Section)
            m_blocks.emplace_back();
        m_blocks.back().append(std::move(line));
    }
    reindex();
}

void IniFile::reindex()
{
    m_index = Index();
    // Starts at block 1, so keys before the first section are kept in the text but never indexed
    // or readable.
    for (int b = 1; b < int(m_blocks.size()); ++b) {
        const QStringList& lines = m_blocks[size_t(b)];
        const QString section = ParseLine(lines.front()).name.toCaseFolded();
        // Only the first section of a name is read and written.
        if (m_index.sections.contains(section))
            continue;
        m_index.sections.insert(section, b);
        for (int i = 1; i < lines.size(); ++i) {
            const Line line = ParseLine(lines[i]);
            if (line.kind != LineKind::Key)
                continue;
            // Line numbers count within the block, 0 being the header. Only the first occurrence
            // of a key is indexed, so a duplicate key further down is never read.
            const QString key = section + u'\n' + line.name.toCaseFolded();
            if (!m_index.keys.contains(key))
                m_index.keys.insert(key, i);
        }
    }
}

int IniFile::keyLine(const QString& section, const QString& key) const
{
    return m_index.keys.value(section.toCaseFolded() + u'\n' + key.toCaseFolded(), -1);
}

QStringList IniFile::sections() const
{
    QStringList names;
    QSet<QString> seen;
    for (size_t b = 1; b < m_blocks.size(); ++b) {
        // Each name is listed once, in its first spelling, though every block of that name stays
        // in the text.
        const QString name = ParseLine(m_blocks[b].front()).name;
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names << name;
        }
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    // Lists the keys of the first section of that name only, matching what value() reads.
    const int block = m_index.sections.value(section.toCaseFolded(), -1);
    if (block < 0)
        return names;
    QSet<QString> seen;
    const QStringList& lines = m_blocks[size_t(block)];
    for (int i = 1; i < lines.size(); ++i) {
        const Line line = ParseLine(lines[i]);
        if (line.kind == LineKind::Key && !seen.contains(line.name.toCaseFolded())) {
            seen.insert(line.name.toCaseFolded());
            names << line.name;
        }
    }
    return names;
}

bool IniFile::hasSection(const QString& section) const
{
    return m_index.sections.contains(section.toCaseFolded());
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return keyLine(section, key) >= 0;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const QString folded = section.toCaseFolded();
    const int block = m_index.sections.value(folded, -1);
    const int i = m_index.keys.value(folded + u'\n' + key.toCaseFolded(), -1);
    if (block < 0 || i < 0)
        return std::nullopt;
    return Unquote(ParseLine(m_blocks[size_t(block)][i]).value);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // Names and values are refused when they could not be parsed back the same way. A "]" would
    // end the section name early, an "=" in a key would move the split, and a key starting with
    // "[", ";" or "#" would read as a section or a comment. A line break would split the line in
    // two.
    if (section.isEmpty() || section != section.trimmed() || HasLineBreak(section) || section.contains(u']'))
        throw IniError(QStringLiteral("Invalid section name \"%1\"").arg(section));
    if (key.isEmpty() || key != key.trimmed() || HasLineBreak(key) || key.contains(u'=') || key.startsWith(u'[')
        || key.startsWith(u';') || key.startsWith(u'#'))
        throw IniError(QStringLiteral("Invalid key name \"%1\"").arg(key));
    if (HasLineBreak(value))
        throw IniError(QStringLiteral("The value of %1 in section %2 must be a single line").arg(key, section));

    const QString folded = section.toCaseFolded();
    const QString foldedKey = folded + u'\n' + key.toCaseFolded();
    const int block = m_index.sections.value(folded, -1);
    if (block < 0) {
        QStringList& last = m_blocks.back();
        // A blank line separates the new section from the one before, unless the last block is
        // empty or already ends blank.
        if (!last.isEmpty() && !last.back().trimmed().isEmpty())
            last << QString();
        m_blocks.push_back({u'[' + section + u']', key + u'=' + Encode(value)});
        m_index.sections.insert(folded, int(m_blocks.size()) - 1);
        m_index.keys.insert(foldedKey, 1);
        return;
    }
    QStringList& lines = m_blocks[size_t(block)];
    const int at = m_index.keys.value(foldedKey, -1);
    if (at >= 0) {
        // Keep the key as spelled in the file; only the value changes.
        lines[at] = ParseLine(lines[at]).name + u'=' + Encode(value);
        return;
    }
    // After the section's last non-blank line, so the blank line that
    // separates it from the next section stays where it is. Only blank
    // lines move down, so no key's place changes.
    int insert = int(lines.size());
    while (insert > 1 && lines[insert - 1].trimmed().isEmpty())
        --insert;
    lines.insert(insert, key + u'=' + Encode(value));
    m_index.keys.insert(foldedKey, insert);
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    const int block = m_index.sections.value(section.toCaseFolded(), -1);
    if (block < 0)
        return false;
    QStringList& lines = m_blocks[size_t(block)];
    // Removes every line of that key in the section's first block, duplicates included. The header
    // is a Section line and never matches. Line positions shift, so the index is rebuilt.
    const qsizetype removed = lines.removeIf([&key](const QString& text) {
        const Line line = ParseLine(text);
        return line.kind == LineKind::Key && Same(line.name, key);
    });
    if (removed > 0)
        reindex();
    return removed > 0;
}

bool IniFile::removeSection(const QString& section)
{
    const auto before = m_blocks.size();
    // Removes every section of that name, case-insensitively, not only the indexed first one;
    // block 0 is never touched.
    m_blocks.erase(std::remove_if(m_blocks.begin() + 1, m_blocks.end(),
                                  [&section](const QStringList& lines) {
                                      return Same(ParseLine(lines.front()).name, section);
                                  }),
                   m_blocks.end());
    if (m_blocks.size() == before)
        return false;
    reindex();
    return true;
}

QString IniFile::toText() const
{
    // Every line, the last included, is followed by the file's line ending, so the saved text
    // always ends with a break.
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    qsizetype size = 0;
    for (const QStringList& lines : m_blocks)
        for (const QString& line : lines)
            size += line.size() + eol.size();
    QString text;
    text.reserve(size);
    for (const QStringList& lines : m_blocks) {
        for (const QString& line : lines) {
            text += line;
            text += eol;
        }
    }
    return text;
}

QByteArray IniFile::toBytes() const
{
    // The BOM is written back only when the read file had one.
    QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return bytes + toText().toUtf8();
}

void IniFile::save() const
{
    saveAs(m_path);
}

void IniFile::saveAs(const QString& path) const
{
    // An INI built by fromText has an empty path, so save() on it fails here instead of writing
    // anywhere.
    if (path.isEmpty() || !WritePrivateFile(path, toBytes(), ExistingFile::Replace))
        throw IniError(QStringLiteral("Unable to write to ") + path);
}

}  // namespace orvo
