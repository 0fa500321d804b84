// The prompts as real modal message boxes, for the running program. Tests
// leave them out and answer through a recording prompter instead.
#pragma once

#include "platform/Prompt.h"

namespace orvo {

class QtPrompter : public Prompter {
public:
    PromptAnswer ask(const PromptRequest& request) override;
};

// Makes message boxes the default prompter of the run.
void UseMessageBoxes();

}  // namespace orvo
