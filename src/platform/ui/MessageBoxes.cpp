/*
 * Turns a PromptRequest into a modal QMessageBox over the active window and maps the button
 * pressed back to a PromptAnswer. Two toQt overloads translate the icon and answer enums into
 * Qt's. UseMessageBoxes installs a single static QtPrompter as the default prompter of the run.
 */
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace orvo {

namespace {

QMessageBox::Icon toQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        // None breaks out to the NoIcon return below, as does any value outside the enum.
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Ok:
        return QMessageBox::Ok;
    case PromptAnswer::Yes:
        return QMessageBox::Yes;
    case PromptAnswer::No:
        return QMessageBox::No;
    case PromptAnswer::Cancel:
        return QMessageBox::Cancel;
    }
    // A value outside the enum gives NoButton.
    return QMessageBox::NoButton;
}

}  // namespace

PromptAnswer QtPrompter::ask(const PromptRequest& request)
{
    // The box is parented to the active window so that it opens over it, and it starts with no
    // buttons. The switch below sets the buttons for each kind of request.
    QMessageBox box(toQt(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    switch (request.buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    // Without a default answer, Qt picks the default button itself.
    if (request.defaultAnswer)
        box.setDefaultButton(toQt(*request.defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        break;
    }
    // Closing a question box with Escape counts as its "no" answer.
    if (request.buttons == PromptButtons::YesNo)
        return PromptAnswer::No;
    if (request.buttons == PromptButtons::YesNoCancel || request.buttons == PromptButtons::OkCancel)
        return PromptAnswer::Cancel;
    return PromptAnswer::Ok;
}

void UseMessageBoxes()
{
    // Because the prompter is a function-local static, the object given to SetDefaultPrompter
    // lives until the program ends, and each call installs that same object.
    static QtPrompter prompter;
    SetDefaultPrompter(&prompter);
}

}  // namespace orvo
