#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/StartUp.h"
#include "app/UpdateCheck.h"
#include "lists/pHEntryForm.h"
#include "platform/Folders.h"
#include "platform/Guarded.h"
#include "platform/Prompt.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ProgressForm.h"

#include <QApplication>

#include <exception>

namespace {

// Whatever an event handler lets out is reported and the program goes on.
class OrvoApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            orvo::ShowGeneralError(QString::fromUtf8(e.what()));
        } catch (...) {
            orvo::ShowGeneralError(QStringLiteral("An unexpected error occurred."));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    OrvoApplication app(argc, argv);
    // Shift is read at once: a key held while the program starts up may be
    // let go before the first window shows. Qt's own options are gone by now.
    const orvo::StartOptions options = orvo::ReadStartOptions(QCoreApplication::arguments().mid(1),
                                                              QGuiApplication::queryKeyboardModifiers());
    // No display name: the desktop would append it to every caption. Only the
    // main window's caption names the program.
    QApplication::setApplicationName(QStringLiteral("ORVO Lab"));
    QApplication::setApplicationVersion(QString::fromLatin1(orvo::kProgramVersion));
    QApplication::setQuitOnLastWindowClosed(true);
    orvo::UseMessageBoxes();
    // A data folder whose name the program cannot hold would be read as
    // another one, and a second, empty laboratory made there.
    const QString rootProblem = orvo::DataRootProblem();
    if (!rootProblem.isEmpty()) {
        orvo::ShowMessage(rootProblem, QStringLiteral("ORVO Lab"), orvo::PromptIcon::Error);
        return 1;
    }

    orvo::TMainForm form;
    orvo::MainForm = &form;
    // Kept for the whole run, as the main window's commands expect.
    orvo::TAboutBox about(&form);
    orvo::AboutBox = &about;
    orvo::TORVOProgressForm progress;
    orvo::ORVOProgressForm = &progress;
    orvo::TORVOpHEntryForm phEntry(&form);

    const int code = orvo::RunStartUp(form, options);
    if (code != orvo::kKeepRunning)
        return code;
    return app.exec();
}
