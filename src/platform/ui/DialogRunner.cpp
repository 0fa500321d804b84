/*
 * Runs each modal dialog through the runner set for tests, or exec() when none is set, counting
 * the dialogs under way so that nested ones keep DialogIsOpen true.
 */
#include "platform/ui/DialogRunner.h"

#include <QDialog>

namespace orvo {

namespace {

DialogRunnerFunction g_runner;
int g_open = 0;

}  // namespace

int RunDialog(QDialog& dialog)
{
    // The count drops on every way out, a runner that throws included.
    struct OpenCount {
        OpenCount() { ++g_open; }
        ~OpenCount() { --g_open; }
    } count;
    if (g_runner)
        return g_runner(dialog);
    return dialog.exec();
}

bool DialogIsOpen()
{
    return g_open > 0;
}

void SetDialogRunner(DialogRunnerFunction runner)
{
    g_runner = std::move(runner);
}

}  // namespace orvo
