/*
 * Saves and loads import scripts as INI files. Each file holds a Name section plus HeaderInfo and
 * ResultInfo sections, and each of those two keeps a row count under Number and, for rows 1 to
 * Number, the keys "Header n" and "Cell Range n". WriteScript and ReadScript both find the file
 * through scriptPath. ReadScript caps and defaults the counts before it reads any row.
 */
#include "sheetimport/ImportScripts.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orvo {

namespace {

// Both reading and writing go through here, so an empty path fails with the missing-name message
// before any file is opened.
QString scriptPath(const QString& datastore, const QString& name)
{
    const QString path = ImportScriptFilePath(datastore, name);
    if (path.isEmpty())
        throw IniError(QStringLiteral("No script name has been entered."));
    return path;
}

void writeRows(IniFile& ini, const QString& section, const std::vector<SScriptRow>& rows)
{
    // The keys are numbered from 1, matching readRows. Keys left from a longer earlier script stay
    // in the file, but they lie past Number and are never read.
    ini.setValue(section, QStringLiteral("Number"), QString::number(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString n = QString::number(i + 1);
        ini.setValue(section, QStringLiteral("Header ") + n, rows[i].Header);
        ini.setValue(section, QStringLiteral("Cell Range ") + n, rows[i].CellRange);
    }
}

int readCount(const IniFile& ini, const QString& section, int fallback)
{
    const auto text = ini.value(section, QStringLiteral("Number"));
    if (!text)
        return fallback;
    bool ok = false;
    const int count = text->trimmed().toInt(&ok);
    // Example: "5000" gives 1000 and "-3" gives 0. Text that is no integer counts as missing and
    // takes the fallback.
    return ok ? std::clamp(count, 0, kMaxScriptRows) : fallback;
}

std::vector<SScriptRow> readRows(const IniFile& ini, const QString& section, int count)
{
    std::vector<SScriptRow> rows;
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        rows.push_back({ini.readString(section, QStringLiteral("Header ") + n),
                        ini.readString(section, QStringLiteral("Cell Range ") + n)});
    }
    return rows;
}

}  // namespace

void WriteScript(const QString& datastore, const QString& name, const SImportScript& script)
{
    const QString path = scriptPath(datastore, name);
    QString problem;
    if (!EnsureFolder(QFileInfo(path).absolutePath(), &problem))
        throw IniError(QStringLiteral("Unable to write to %1").arg(path));
    IniFile ini(path);
    ini.setValue(QStringLiteral("Name"), QStringLiteral("Script Name"), name);
    writeRows(ini, QStringLiteral("HeaderInfo"), script.HeaderRows);
    writeRows(ini, QStringLiteral("ResultInfo"), script.ResultRows);
    ini.save();
}

SImportScript ReadScript(const QString& datastore, const QString& name)
{
    const IniFile ini(scriptPath(datastore, name));
    SImportScript script;
    const int headers = readCount(ini, QStringLiteral("HeaderInfo"), 0);
    const int results = readCount(ini, QStringLiteral("ResultInfo"), headers);
    script.HeaderRows = readRows(ini, QStringLiteral("HeaderInfo"), headers);
    script.ResultRows = readRows(ini, QStringLiteral("ResultInfo"), results);
    return script;
}

QString CellRangeOfRow(const std::vector<SScriptRow>& rows, int row)
{
    return row >= 1 && size_t(row) <= rows.size() ? rows[size_t(row) - 1].CellRange : QString();
}

QStringList ListScripts(const QString& folder)
{
    QStringList names;
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden, QDir::Name))
        names << file.fileName().chopped(4);
    return names;
}

}  // namespace orvo
