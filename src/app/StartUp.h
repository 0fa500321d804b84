// The program's start-up: settings, database (created on request when there is
// none), lookup lists and catalogue, then the first administrator, the
// automatic login or the login dialog. The main window shows only once a
// person is logged in.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

namespace orvo {

class TMainForm;

// Exit code for "go on running"; anything else ends the program with that code.
constexpr int kKeepRunning = -1;

// How the program was asked to start.
struct StartOptions {
    // The login dialog even when a login is remembered, so that another
    // person, an administrator above all, can log in and clear it.
    bool AskForLogin = false;
    // An argument the program does not know; the start ends naming it.
    QString Unknown;
};

// The options of the command line (the program's name left out) and of the
// keys held as the program starts: --login, or Shift held, asks for a login.
StartOptions ReadStartOptions(const QStringList& arguments, Qt::KeyboardModifiers held);

int RunStartUp(TMainForm& form, const StartOptions& options = {});

}  // namespace orvo
