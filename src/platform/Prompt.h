// Message boxes and questions. Every box of the program goes through the
// current Prompter, so that tests can answer and record them.
#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace orvo {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

struct PromptRequest {
    QString text;
    QString caption;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    // The answer that Enter gives; none: the box's usual first button. A
    // question whose Yes destroys data makes No the default.
    std::optional<PromptAnswer> defaultAnswer;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer ask(const PromptRequest& request) = 0;
};

// The prompter in use: the installed one, else the default one. With neither,
// boxes go to standard error and questions are answered No or Cancel, so that
// a program without a display never waits for an answer nobody can give.
Prompter& CurrentPrompter();
// Installs a prompter (not owned); nullptr goes back to the default one.
void SetPrompter(Prompter* prompter);
// The prompter used when none is installed (not owned): the program sets real
// message boxes here at start (UseMessageBoxes in the UI layer).
void SetDefaultPrompter(Prompter* prompter);

// A box with an OK button.
void ShowMessage(const QString& text, const QString& caption, PromptIcon icon = PromptIcon::None);
// A question with Yes and No buttons; true on Yes.
bool AskYesNo(const QString& text, const QString& caption, PromptIcon icon = PromptIcon::Question);
// The same with the answer that Enter gives, e.g. No before deleting.
bool AskYesNo(const QString& text, const QString& caption, PromptIcon icon, PromptAnswer defaultAnswer);
PromptAnswer Ask(const QString& text, const QString& caption, PromptButtons buttons,
                 PromptIcon icon = PromptIcon::Question);

// Records every request and answers from a queue (then with a default), for tests.
class RecordingPrompter : public Prompter {
public:
    PromptAnswer ask(const PromptRequest& request) override;

    void queue(PromptAnswer answer) { m_answers.push_back(answer); }
    void setDefaultAnswer(PromptAnswer answer) { m_default = answer; }
    const std::vector<PromptRequest>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    std::vector<PromptRequest> m_requests;
    std::deque<PromptAnswer> m_answers;
    PromptAnswer m_default = PromptAnswer::Ok;
};

// Installs a prompter for the lifetime of the scope.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter& prompter) { SetPrompter(&prompter); }
    ~ScopedPrompter() { SetPrompter(nullptr); }
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;
};

}  // namespace orvo
