// Shows modal dialogs. Every modal dialog of the program is run through here,
// so that tests can answer a dialog without a person, and so that the receipt
// timer knows when one is open.
#pragma once

#include <functional>

class QDialog;

namespace orvo {

using DialogRunnerFunction = std::function<int(QDialog&)>;

// Runs the dialog modally and returns its result (QDialog::Accepted/Rejected).
int RunDialog(QDialog& dialog);
// True while a dialog runs through RunDialog.
bool DialogIsOpen();

// Replaces how dialogs are run (tests); an empty function restores exec().
void SetDialogRunner(DialogRunnerFunction runner);

class ScopedDialogRunner {
public:
    explicit ScopedDialogRunner(DialogRunnerFunction runner) { SetDialogRunner(std::move(runner)); }
    ~ScopedDialogRunner() { SetDialogRunner({}); }
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;
};

}  // namespace orvo
