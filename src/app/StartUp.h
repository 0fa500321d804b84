// The program's start-up: settings, database (created on request when there is
// none), lookup lists and catalogue, then the first administrator, the
// automatic login or the login dialog. The main window shows only once a
// person is logged in.
#pragma once

namespace orvo {

class TMainForm;

// Exit code for "go on running"; anything else ends the program with that code.
constexpr int kKeepRunning = -1;

int RunStartUp(TMainForm& form);

}  // namespace orvo
