/*
 * Sends every box and question to one Prompter chosen at call time: the installed one, else the
 * default one, else a prompter that writes to standard error. The public helpers only build a
 * PromptRequest and reduce its answer, so a test's RecordingPrompter sees exactly what a window
 * would be asked.
 */
#include "platform/Prompt.h"

#include <cstdio>

namespace orvo {

namespace {

// Neither pointer is owned; whoever installs a prompter must reset the pointer before that
// prompter is destroyed.
Prompter* g_prompter = nullptr;
Prompter* g_default = nullptr;

// Without a display: the box goes to standard error, and a question gets the
// answer that changes nothing.
class StandardErrorPrompter : public Prompter {
public:
    PromptAnswer ask(const PromptRequest& request) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.caption), qUtf8Printable(request.text));
        switch (request.buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
            return PromptAnswer::No;
        case PromptButtons::YesNoCancel:
        case PromptButtons::OkCancel:
            return PromptAnswer::Cancel;
        }
        return PromptAnswer::Cancel;
    }
};

}  // namespace

Prompter& CurrentPrompter()
{
    // Built on first use and never replaced, so this fallback needs no set-up call.
    static StandardErrorPrompter standardError;
    if (g_prompter)
        return *g_prompter;
    return g_default ? *g_default : standardError;
}

void SetPrompter(Prompter* prompter)
{
    g_prompter = prompter;
}

void SetDefaultPrompter(Prompter* prompter)
{
    g_default = prompter;
}

void ShowMessage(const QString& text, const QString& caption, PromptIcon icon)
{
    CurrentPrompter().ask({text, caption, icon, PromptButtons::Ok, std::nullopt});
}

bool AskYesNo(const QString& text, const QString& caption, PromptIcon icon)
{
    // Only Yes gives true, so both the standard-error fallback's No and a RecordingPrompter's
    // initial default Ok read as No.
    return CurrentPrompter().ask({text, caption, icon, PromptButtons::YesNo, std::nullopt}) == PromptAnswer::Yes;
}

bool AskYesNo(const QString& text, const QString& caption, PromptIcon icon, PromptAnswer defaultAnswer)
{
    return CurrentPrompter().ask({text, caption, icon, PromptButtons::YesNo, defaultAnswer}) == PromptAnswer::Yes;
}

PromptAnswer Ask(const QString& text, const QString& caption, PromptButtons buttons, PromptIcon icon)
{
    return CurrentPrompter().ask({text, caption, icon, buttons, std::nullopt});
}

PromptAnswer RecordingPrompter::ask(const PromptRequest& request)
{
    m_requests.push_back(request);
    // Queued answers are given first in, first out; once the queue is empty, every request gets
    // m_default.
    if (m_answers.empty())
        return m_default;
    const PromptAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

}  // namespace orvo
