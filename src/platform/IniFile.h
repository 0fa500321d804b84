// A small INI document: sections in square brackets and key=value lines.
// Look-ups ignore letter case; edits change only the lines they touch, so
// comments, blank lines and unknown keys survive a rewrite. Used for
// Settings.ini and the import scripts.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace orvo {

class IniError : public std::runtime_error {
public:
    explicit IniError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

class IniFile {
public:
    // An empty document with no file behind it.
    IniFile() = default;
    // Reads the file at path. A missing file gives an empty document (saved to
    // path later); a file that exists but cannot be read throws IniError
    // "Unable to read <path>".
    explicit IniFile(const QString& path);
    // A document from text, e.g. for tests; saving needs setPath().
    static IniFile fromText(const QString& text);

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Section names in file order, each once, as first spelled in the file.
    QStringList sections() const;
    // Key names of a section in file order, each once.
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;

    // The value with surrounding blanks removed, and one pair of enclosing
    // quotes too; nothing when the section or key is missing. With duplicate
    // sections or keys the first one counts.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback = QString()) const;

    // Replaces the key's line in place, or adds the key at the end of its
    // section, or adds the section at the end of the document. Values that
    // would not read back as given (blanks at either end, enclosing quotes)
    // are written in quotes. Throws IniError for a line break in the value or
    // a name that cannot be written as a section or key.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Remove a key (every copy of it in the section) or every section of that
    // name with all its lines; false when there was nothing to remove.
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    QString toText() const;
    QByteArray toBytes() const;

    // Writes the document atomically with owner-only permissions; throws
    // IniError "Unable to write to <path>" when that fails.
    void save() const;
    void saveAs(const QString& path) const;

private:
    // Where each section and key is: every edit keeps it up to date, so that
    // reading or writing n keys costs O(n) in all.
    struct Index {
        QHash<QString, int> sections;  // folded name -> its first block
        QHash<QString, int> keys;      // folded section + '\n' + folded key -> its line in that block
    };

    void parse(const QByteArray& bytes);
    void reindex();
    int keyLine(const QString& section, const QString& key) const;

    // The document's lines in blocks: the first holds the lines before any
    // section, every other one a section's header and the lines up to the
    // next header. Adding a key to a section then moves no other section.
    std::vector<QStringList> m_blocks = std::vector<QStringList>(1);
    Index m_index;
    QString m_path;
    bool m_crlf = false;
    bool m_bom = false;
};

}  // namespace orvo
