// The main window of a laboratory, for the tests that walk a road through
// it: a database at the default place with the administrator ada (ID 1)
// logged in, the lab editor's lists, and an English locale.
#pragma once

#include "ShellFixture.h"
#include "lab/LabEditorFixture.h"

#include <QLocale>

#include <memory>

namespace orvo::test {

class LabRoadFixture : public ShellFixture {
protected:
    // Derived set-ups set the settings their road needs, then UpdateActions().
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        makeDatabase({person(1, "ada", "pw", 0)});
        form = std::make_unique<TMainForm>();
        form->ReadSettings();
        form->SetDatabase(Database::open(DatabaseFilePath(QString()), QString()));
        form->LoadListsAndCatalogue();
        FillEditorLists(*form->Lists);
        form->Settings.LabID = 7;
        form->PersonnelID = 1;
        form->PersonnelType = PrivilegeLevel::Administrator;
        form->LoggedIn = true;
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    std::unique_ptr<TMainForm> form;

private:
    QLocale m_locale;
};

}  // namespace orvo::test
