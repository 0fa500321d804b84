#include "platform/ui/FileChooser.h"

#include <QFileDialog>

namespace orvo {

namespace {

FileChooserFunction g_chooser;

}  // namespace

QString ChooseFile(FileChoice choice, QWidget* parent, const QString& title, const QString& filter)
{
    if (g_chooser)
        return g_chooser(choice, title, filter);
    if (choice == FileChoice::Open)
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

void SetFileChooser(FileChooserFunction chooser)
{
    g_chooser = std::move(chooser);
}

}  // namespace orvo
