// The help pages: each dialog's help context is a page <id>.html in the "help"
// folder beside the program, opened in the desktop's browser.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace orvo {

// The table of contents, and the first administrator's dialog (which has no
// number of its own).
inline constexpr const char* kHelpContentsPage = "index";
inline constexpr const char* kCreateAdministratorHelpPage = "create-administrator";

// Shown once when there is no page for the topic.
inline constexpr const char* kHelpNotAvailableText = "Help is not available for this topic.";
inline constexpr const char* kHelpNotAvailableCaption = "ORVO Lab";
// Shown once when the page exists but the desktop has nothing to show it with.
inline constexpr const char* kHelpNoViewerText = "No program was found to show the help page.";

// Opens the page of a numeric help context, e.g. 87 -> 87.html.
bool ShowHelp(int contextId);
// Opens the page named `page` (without ".html"). Returns false after one box:
// "not available" when there is no such page, "no program" when the desktop
// could not open the page.
bool ShowHelpPage(const QString& page);
// Help > Contents: index.html.
bool ShowHelpContents();

// The folder the pages are read from: <program folder>/help unless replaced.
QString HelpFolder();
// Replaces the help folder (tests); an empty path restores the default.
void SetHelpFolder(const QString& folder);

// What hands a page to the browser; returns false when it could not.
using HelpOpener = std::function<bool(const QUrl&)>;
// Replaces the opener (tests); an empty function restores the desktop's.
void SetHelpOpener(HelpOpener opener);

class ScopedHelpFolder {
public:
    explicit ScopedHelpFolder(const QString& folder) { SetHelpFolder(folder); }
    ~ScopedHelpFolder() { SetHelpFolder(QString()); }
    ScopedHelpFolder(const ScopedHelpFolder&) = delete;
    ScopedHelpFolder& operator=(const ScopedHelpFolder&) = delete;
};

class ScopedHelpOpener {
public:
    explicit ScopedHelpOpener(HelpOpener opener) { SetHelpOpener(std::move(opener)); }
    ~ScopedHelpOpener() { SetHelpOpener({}); }
    ScopedHelpOpener(const ScopedHelpOpener&) = delete;
    ScopedHelpOpener& operator=(const ScopedHelpOpener&) = delete;
};

}  // namespace orvo
