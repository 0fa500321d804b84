#include "platform/IniFile.h"

#include "platform/TextCodec.h"

#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace orvo {

namespace {

enum class LineKind { Other, Section, Key };

struct Line {
    LineKind kind = LineKind::Other;
    QString name;   // section name or key, trimmed
    QString value;  // raw value after '=', trimmed
};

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
    return v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front();
}

QString Unquote(const QString& v)
{
    return Quoted(v) ? v.mid(1, v.size() - 2) : v;
}

QString Encode(const QString& v)
{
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
    if (!file.exists())
        return;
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
    m_index.reset();
    QByteArray bytes = raw;
    m_bom = bytes.startsWith("\xEF\xBB\xBF");
    if (m_bom)
        bytes.remove(0, 3);
    const qsizetype firstBreak = bytes.indexOf('\n');
    m_crlf = firstBreak > 0 && bytes.at(firstBreak - 1) == '\r';

    m_lines = DecodeText(bytes).split(u'\n');
    if (!m_lines.isEmpty() && m_lines.back().isEmpty())
        m_lines.removeLast();  // the break that ends the last line
    for (QString& line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
}

const IniFile::Index& IniFile::index() const
{
    if (m_index)
        return *m_index;
    Index index;
    QString current;  // folded name of the section the lines are in
    bool first = false;  // that section is the first of its name
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line line = ParseLine(m_lines[i]);
        if (line.kind == LineKind::Section) {
            current = line.name.toCaseFolded();
            first = !index.sections.contains(current);
            if (first)
                index.sections.insert(current);
        } else if (line.kind == LineKind::Key && first) {
            const QString key = current + u'\n' + line.name.toCaseFolded();
            if (!index.keys.contains(key))
                index.keys.insert(key, i);
        }
    }
    m_index = std::move(index);
    return *m_index;
}

int IniFile::keyLine(const QString& section, const QString& key) const
{
    return index().keys.value(section.toCaseFolded() + u'\n' + key.toCaseFolded(), -1);
}

IniFile::Range IniFile::findSection(const QString& section) const
{
    Range range;
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line line = ParseLine(m_lines[i]);
        if (line.kind != LineKind::Section)
            continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (Same(line.name, section))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = int(m_lines.size());
    return range;
}

int IniFile::findKey(const Range& range, const QString& key) const
{
    if (range.header < 0)
        return -1;
    for (int i = range.header + 1; i < range.end; ++i) {
        const Line line = ParseLine(m_lines[i]);
        if (line.kind == LineKind::Key && Same(line.name, key))
            return i;
    }
    return -1;
}

QStringList IniFile::sections() const
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& text : m_lines) {
        const Line line = ParseLine(text);
        if (line.kind == LineKind::Section && !seen.contains(line.name.toCaseFolded())) {
            seen.insert(line.name.toCaseFolded());
            names << line.name;
        }
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    QSet<QString> seen;
    const Range range = findSection(section);
    if (range.header < 0)
        return names;
    for (int i = range.header + 1; i < range.end; ++i) {
        const Line line = ParseLine(m_lines[i]);
        if (line.kind == LineKind::Key && !seen.contains(line.name.toCaseFolded())) {
            seen.insert(line.name.toCaseFolded());
            names << line.name;
        }
    }
    return names;
}

bool IniFile::hasSection(const QString& section) const
{
    return index().sections.contains(section.toCaseFolded());
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return keyLine(section, key) >= 0;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const int i = keyLine(section, key);
    if (i < 0)
        return std::nullopt;
    return Unquote(ParseLine(m_lines[i]).value);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (section.isEmpty() || section != section.trimmed() || HasLineBreak(section) || section.contains(u']'))
        throw IniError(QStringLiteral("Invalid section name \"%1\"").arg(section));
    if (key.isEmpty() || key != key.trimmed() || HasLineBreak(key) || key.contains(u'=')
        || key.startsWith(u'[') || key.startsWith(u';') || key.startsWith(u'#'))
        throw IniError(QStringLiteral("Invalid key name \"%1\"").arg(key));
    if (HasLineBreak(value))
        throw IniError(QStringLiteral("The value of %1 in section %2 must be a single line").arg(key, section));
    m_index.reset();

    const Range range = findSection(section);
    if (range.header < 0) {
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + section + u']' << key + u'=' + Encode(value);
        return;
    }
    const int at = findKey(range, key);
    if (at >= 0) {
        // Keep the key as spelled in the file; only the value changes.
        m_lines[at] = ParseLine(m_lines[at]).name + u'=' + Encode(value);
        return;
    }
    // After the section's last non-blank line, so the blank line that
    // separates it from the next section stays where it is.
    int insert = range.end;
    while (insert > range.header + 1 && m_lines[insert - 1].trimmed().isEmpty())
        --insert;
    m_lines.insert(insert, key + u'=' + Encode(value));
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    m_index.reset();
    Range range = findSection(section);
    bool removed = false;
    for (int i = findKey(range, key); i >= 0; i = findKey(range, key)) {
        m_lines.removeAt(i);
        --range.end;
        removed = true;
    }
    return removed;
}

bool IniFile::removeSection(const QString& section)
{
    m_index.reset();
    bool removed = false;
    for (Range range = findSection(section); range.header >= 0; range = findSection(section)) {
        m_lines.erase(m_lines.begin() + range.header, m_lines.begin() + range.end);
        removed = true;
    }
    return removed;
}

QString IniFile::toText() const
{
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : m_lines)
        text += line + eol;
    return text;
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return bytes + toText().toUtf8();
}

void IniFile::save() const
{
    saveAs(m_path);
}

void IniFile::saveAs(const QString& path) const
{
    if (path.isEmpty() || !WritePrivateFile(path, toBytes(), ExistingFile::Replace))
        throw IniError(QStringLiteral("Unable to write to ") + path);
}

}  // namespace orvo
