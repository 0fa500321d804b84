// Where the program keeps its files: every folder and fixed file path is
// computed here, from ORVO_LAB_HOME (or the user's data home) and the folder
// settings. Also the helpers that create folders and write private files.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvo {

// The application-data root: $ORVO_LAB_HOME when set and not empty, otherwise
// the user's generic data location (normally ~/.local/share).
QString DataRoot();

// Why the data root cannot be used, or empty when it can: a name that is not
// valid UTF-8 (ORVO_LAB_HOME, or the user's data home, holding a Latin-1
// "ü") cannot be told to the file system again as it is, and would be read
// as another folder, beside the laboratory that is there.
QString DataRootProblem();

// The bytes of a path as text, valid UTF-8 read as such and every other byte
// written as \xNN, so that a message can name a path that no text holds.
QString ShownPathBytes(const QByteArray& path);

// <root>/ZEMO/ORVO-Lab/Settings.ini
QString SettingsFilePath();

// Defaults of the Database and Datastore settings:
// <root>/ZEMO/ORVO_Lab/Database and <root>/ZEMO/ORVO_Lab/Datastore.
QString DefaultDatabaseFolder();
QString DefaultDatastoreFolder();

// The folder a setting names; an empty setting means its default, so that
// nothing ever lands in whatever the working folder happens to be.
QString DatabaseFolder(const QString& databaseSetting);
QString DatastoreFolder(const QString& datastoreSetting);

// The database file ORVO_Lab.db in the database folder.
QString DatabaseFilePath(const QString& databaseSetting);

// Subfolders of the data folder.
QString ScriptsFolder(const QString& datastoreSetting);
QString TempFolder(const QString& datastoreSetting);
QString COAsFolder(const QString& datastoreSetting);
QString RegulationsFolder(const QString& datastoreSetting);

// A folder beside the program (help pages, shipped data); empty when there is
// no application object to say where the program is.
QString FolderBesideProgram(const QString& name);

// The files that ship with the program: the "data" folder beside it, unless
// replaced (tests). Its Regulations folder holds the example regulations.
QString ShippedDataFolder();
void SetShippedDataFolder(const QString& folder);

// Makes the data folder's Regulations folder when there is none yet and puts
// the shipped regulations into it, so that a new laboratory has one to import.
// A folder that exists is the laboratory's and is left alone. False (with the
// reason in *error) when the folder cannot be made; a shipped file that cannot
// be copied is skipped.
bool ProvideRegulationsFolder(const QString& datastoreSetting, QString* error = nullptr);

// The remembered-login file AutoLogin.dat in the data folder.
QString CredentialFilePath(const QString& datastoreSetting);

// One path component that names nothing but itself, for names that come from
// data (a Lab Reference ID, a Project ID, a key, a script name): separators,
// drive colons, control characters and leading dots become "_", so that the
// name is never "." or "..", nor a hidden file. An empty name stays empty.
QString SafePathComponent(const QString& name);

// The longest name FittedFileName gives, in bytes of UTF-8: what a file
// system takes as one name (255), less what a temporary name beside it adds.
inline constexpr int kFittedNameBytes = 243;

// A safe component and its suffix as one file name that a file system takes
// together with the temporary file written beside it: at most
// kFittedNameBytes bytes of UTF-8. A longer name is cut after a whole
// character and ends in "~" and 16 hexadecimal digits of a hash of the whole
// component, so that two long names that differ make two file names, and
// one name always the same.
QString FittedFileName(const QString& component, const QString& suffix);

// <folder>/<SafePathComponent(name)><suffix>, fitted as above and checked to
// lie directly inside the folder; empty when the name is empty.
QString FileInFolder(const QString& folder, const QString& name, const QString& suffix);

// The import script of that name: <data folder>/Scripts/<name>.ini.
QString ImportScriptFilePath(const QString& datastoreSetting, const QString& scriptName);

// Creates the folder and its parents when they are missing, each readable by
// its owner alone (0700). Returns false (with the reason in *error) when it
// cannot.
bool EnsureFolder(const QString& path, QString* error = nullptr);

enum class ExistingFile { Replace, Keep };

// Writes bytes to a fresh temporary file beside path (mode 0600), flushes it
// to disk and moves it into place, so that readers see either the old file or
// the whole new one. With ExistingFile::Keep an existing file at path is never
// replaced and the call fails. On failure nothing is left behind, an earlier
// file stays as it was, and the reason goes to *error.
bool WritePrivateFile(const QString& path, const QByteArray& bytes, ExistingFile existing, QString* error = nullptr);

// The two halves of WritePrivateFile for writers that need a file of their
// own to write into: an empty temporary file beside path, mode 0600 (its
// path, or empty on failure) ...
QString CreatePrivateTempFile(const QString& path, QString* error = nullptr);
// ... and, once it is written and closed, moving it into place (flushed to
// disk first). On failure the temporary file is removed.
bool MoveFileIntoPlace(const QString& tempPath, const QString& path, ExistingFile existing, QString* error = nullptr);

// Removes what a writer killed before MoveFileIntoPlace left beside path: the
// regular files of this user named as CreatePrivateTempFile names them for
// path (".<name>.tmp-" and six letters or digits), and nothing else. Returns
// how many were removed.
int RemoveLeftoverTempFiles(const QString& path);

// Creates an empty file at path, readable and writable by its owner alone,
// for a writer that fills it in place. Fails, with the reason in *error, also
// when the file exists already.
bool CreatePrivateFile(const QString& path, QString* error = nullptr);

// Makes the creation, renaming or removal of files in the folder durable.
void SyncFolderEntries(const QString& folder);

}  // namespace orvo
