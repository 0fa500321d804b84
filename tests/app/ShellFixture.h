// A private data root for one test (ORVO_LAB_HOME), a recording prompter and
// a scripted dialog runner, for tests of the start-up and the main window.
#pragma once

#include "app/CreateAdministratorForm.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/PasswordHash.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogRunner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include <functional>
#include <vector>

namespace orvo::test {

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture()
        : promptScope(prompts)
        , runnerScope([this](QDialog& dialog) { return runDialog(dialog); })
    {
        qputenv("ORVO_LAB_HOME", home.path().toUtf8());
    }
    ~ShellFixture() override { qunsetenv("ORVO_LAB_HOME"); }

    // Each dialog run is answered by the next handler in the queue.
    using DialogHandler = std::function<int(QDialog&)>;
    void expectDialog(DialogHandler handler) { handlers.push_back(std::move(handler)); }

    int runDialog(QDialog& dialog)
    {
        dialogsRun.push_back(dialog.metaObject()->className());
        if (handlers.empty())
            return QDialog::Rejected;
        DialogHandler next = std::move(handlers.front());
        handlers.erase(handlers.begin());
        return next(dialog);
    }

    // A database at the default place holding the given people.
    void makeDatabase(const TPersonnel& people, const QString& password = QString())
    {
        const QString path = DatabaseFilePath(QString());
        EnsureFolder(QFileInfo(path).absolutePath());
        auto db = Database::create(path, password, SchemaStatements());
        Statement insert = db->prepare(QStringLiteral(
            "INSERT INTO \"LKP_Personnel\" (\"PersonnelID\", \"FirstName\", \"LastName\", \"Username\", \"Password\", "
            "\"Type\") VALUES (?, ?, ?, ?, ?, ?)"));
        for (const SPersonnel& p : people) {
            insert.reset();
            insert.bindAll(p.PersonnelID, p.FirstName, p.LastName, p.Username, p.Password, LevelNumber(p.Type)).run();
        }
    }

    // Fills the first administrator's dialog with Ada Lovelace, "ada", "s3cret".
    static void fillAdministrator(TCreateAdministratorForm& form)
    {
        form.FirstNameEdit->setText(QStringLiteral("Ada"));
        form.LastNameEdit->setText(QStringLiteral("Lovelace"));
        form.UsernameEdit->setText(QStringLiteral("ada"));
        form.PasswordEdit->setText(QStringLiteral("s3cret"));
        form.ConfirmPasswordEdit->setText(QStringLiteral("s3cret"));
    }

    // The next dialog is the first administrator's, filled as above and accepted.
    void expectAdministrator()
    {
        expectDialog([](QDialog& dialog) {
            auto& form = dynamic_cast<TCreateAdministratorForm&>(dialog);
            fillAdministrator(form);
            form.OkBtnClick();
            return form.result();
        });
    }

    static SPersonnel person(int id, const QString& username, const QString& password, int type)
    {
        SPersonnel p;
        p.PersonnelID = id;
        p.FirstName = QStringLiteral("First%1").arg(id);
        p.LastName = QStringLiteral("Last%1").arg(id);
        p.Username = username;
        p.Password = HashPassword(password);
        p.Type = LevelFromNumber(type);
        return p;
    }

    TempFolder home;
    RecordingPrompter prompts;
    ScopedPrompter promptScope;
    std::vector<DialogHandler> handlers;
    std::vector<QString> dialogsRun;
    ScopedDialogRunner runnerScope;
};

}  // namespace orvo::test
