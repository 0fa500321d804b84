#include "platform/ui/FileChooser.h"

#include "platform/Prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace orvo {

namespace {

FileChooserFunction g_chooser;
// The folder of the file last chosen in a dialog without a folder of its own.
QString g_lastFolder;

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

QString ChooseFile(FileChoice choice, QWidget* parent, const QString& title, const QString& filter,
                   const QString& folder, const QString& name)
{
    const bool ownFolder = IsFolder(folder);
    QString start = ownFolder ? folder : IsFolder(g_lastFolder) ? g_lastFolder : QDir::homePath();
    if (!name.isEmpty())
        start = QDir(start).filePath(name);

    QString chosen;
    if (g_chooser)
        chosen = g_chooser(choice, title, filter, start);
    else if (choice == FileChoice::Open)
        chosen = QFileDialog::getOpenFileName(parent, title, start, filter);
    else
        chosen = QFileDialog::getSaveFileName(parent, title, start, filter);
    // A name whose bytes are not valid UTF-8 reaches here with a replacement
    // character in their place: used, it would name another file.
    if (chosen.contains(QChar::ReplacementCharacter)) {
        ShowMessage(QStringLiteral("The file \"%1\" cannot be used: its name, or the name of a folder on its path, is "
                                   "not valid UTF-8. Rename it, or choose another file.")
                        .arg(QDir::toNativeSeparators(chosen)),
                    title, PromptIcon::Error);
        return QString();
    }
    if (!chosen.isEmpty() && !ownFolder)
        g_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

void SetFileChooser(FileChooserFunction chooser)
{
    g_chooser = std::move(chooser);
    g_lastFolder.clear();
}

}  // namespace orvo
