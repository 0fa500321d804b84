// The open- and save-file dialogs. Every file dialog of the program goes
// through here, so that tests can answer it.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace orvo {

enum class FileChoice { Open, Save };

// The chosen file's path, empty when cancelled, or when the path is not valid
// UTF-8 (after a box that says so). The filter is in Qt's form,
// e.g. "XML files (*.xml)". The dialog starts in `folder` when one is given
// and exists; otherwise in the folder of the file last chosen in such a
// dialog, or in the user's home on the first use. `name` is the file name it
// proposes.
QString ChooseFile(FileChoice choice, QWidget* parent, const QString& title, const QString& filter,
                   const QString& folder = QString(), const QString& name = QString());

// `start` is where the dialog opens: its folder, with the proposed name.
using FileChooserFunction =
    std::function<QString(FileChoice, const QString& title, const QString& filter, const QString& start)>;
// Replaces the file dialogs (tests); an empty function restores them. Either
// way the last folder is forgotten, as at the start of a run.
void SetFileChooser(FileChooserFunction chooser);

class ScopedFileChooser {
public:
    explicit ScopedFileChooser(FileChooserFunction chooser) { SetFileChooser(std::move(chooser)); }
    ~ScopedFileChooser() { SetFileChooser({}); }
    ScopedFileChooser(const ScopedFileChooser&) = delete;
    ScopedFileChooser& operator=(const ScopedFileChooser&) = delete;
};

}  // namespace orvo
