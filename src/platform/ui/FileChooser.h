// The open- and save-file dialogs. Every file dialog of the program goes
// through here, so that tests can answer it.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace orvo {

enum class FileChoice { Open, Save };

// The chosen file's path, empty when cancelled. The filter is in Qt's form,
// e.g. "XML files (*.xml)".
QString ChooseFile(FileChoice choice, QWidget* parent, const QString& title, const QString& filter);

using FileChooserFunction = std::function<QString(FileChoice, const QString& title, const QString& filter)>;
// Replaces the file dialogs (tests); an empty function restores them.
void SetFileChooser(FileChooserFunction chooser);

class ScopedFileChooser {
public:
    explicit ScopedFileChooser(FileChooserFunction chooser) { SetFileChooser(std::move(chooser)); }
    ~ScopedFileChooser() { SetFileChooser({}); }
    ScopedFileChooser(const ScopedFileChooser&) = delete;
    ScopedFileChooser& operator=(const ScopedFileChooser&) = delete;
};

}  // namespace orvo
