/*
 * Resolves a help topic to an .html file in the help folder and hands its URL to an opener,
 * showing one message box when the page name is not a plain stem, the file is missing, or nothing
 * could open it. Two file-level variables hold the replacements set for tests: an empty folder
 * falls back to the "help" folder beside the program, and an empty opener falls back to
 * QDesktopServices. ShowHelp and ShowHelpContents only turn a number or the contents name into a
 * page name and go through ShowHelpPage.
 */
#include "platform/ui/Help.h"

#include "platform/Folders.h"
#include "platform/Prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace orvo {

namespace {

QString g_folder;
HelpOpener g_opener;

// A page name is one plain file-name stem: never a path.
bool IsPlainPageName(const QString& page)
{
    // A leading dot is refused, so ".." and hidden files never count as pages.
    if (page.isEmpty() || page.startsWith(QLatin1Char('.')))
        return false;
    // Separators of either kind, a drive colon and control characters are refused, so the name
    // cannot point outside the help folder.
    for (const QChar c : page) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

void ShowNotAvailable()
{
    ShowMessage(QString::fromLatin1(kHelpNotAvailableText), QString::fromLatin1(kHelpNotAvailableCaption));
}

}  // namespace

QString HelpFolder()
{
    return g_folder.isEmpty() ? FolderBesideProgram(QStringLiteral("help")) : g_folder;
}

void SetHelpFolder(const QString& folder)
{
    g_folder = folder;
}

void SetHelpOpener(HelpOpener opener)
{
    g_opener = std::move(opener);
}

bool ShowHelp(int contextId)
{
    return ShowHelpPage(QString::number(contextId));
}

bool ShowHelpContents()
{
    return ShowHelpPage(QString::fromLatin1(kHelpContentsPage));
}

bool ShowHelpPage(const QString& page)
{
    const QString folder = HelpFolder();
    // An empty folder counts as a missing page, just like a name that is not a plain stem.
    if (folder.isEmpty() || !IsPlainPageName(page)) {
        ShowNotAvailable();
        return false;
    }
    // For example, context 87 reads <folder>/87.html; isFile refuses a folder of that name as well
    // as a missing file.
    const QFileInfo file(QDir(folder).filePath(page + QStringLiteral(".html")));
    if (!file.isFile()) {
        ShowNotAvailable();
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    const bool opened = g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowMessage(QString::fromLatin1(kHelpNoViewerText), QString::fromLatin1(kHelpNotAvailableCaption));
    return opened;
}

}  // namespace orvo
