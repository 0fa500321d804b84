#include "platform/ui/FileChooser.h"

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
