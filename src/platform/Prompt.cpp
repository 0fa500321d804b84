#include "platform/Prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace orvo {

namespace {

Prompter* g_prompter = nullptr;

QtPrompter& qtPrompter()
{
    static QtPrompter prompter;
    return prompter;
}

QMessageBox::Icon toQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

Prompter& CurrentPrompter()
{
    return g_prompter ? *g_prompter : qtPrompter();
}

void SetPrompter(Prompter* prompter)
{
    g_prompter = prompter;
}

void ShowMessage(const QString& text, const QString& caption, PromptIcon icon)
{
    CurrentPrompter().ask({text, caption, icon, PromptButtons::Ok});
}

bool AskYesNo(const QString& text, const QString& caption, PromptIcon icon)
{
    return CurrentPrompter().ask({text, caption, icon, PromptButtons::YesNo}) == PromptAnswer::Yes;
}

PromptAnswer Ask(const QString& text, const QString& caption, PromptButtons buttons, PromptIcon icon)
{
    return CurrentPrompter().ask({text, caption, icon, buttons});
}

PromptAnswer QtPrompter::ask(const PromptRequest& request)
{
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
    switch (box.exec()) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    default: break;
    }
    // Closing a question box with Escape counts as its "no" answer.
    if (request.buttons == PromptButtons::YesNo)
        return PromptAnswer::No;
    if (request.buttons == PromptButtons::YesNoCancel || request.buttons == PromptButtons::OkCancel)
        return PromptAnswer::Cancel;
    return PromptAnswer::Ok;
}

PromptAnswer RecordingPrompter::ask(const PromptRequest& request)
{
    m_requests.push_back(request);
    if (m_answers.empty())
        return m_default;
    const PromptAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

}  // namespace orvo
