// A fresh database with every table, the lookup lists over it, a recording
// prompter, a fixed locale and the project's help pages with a recording
// opener, for the reference-list dialog tests.
#pragma once

#include "data/DataFixture.h"
#include "data/ORVOLists.h"
#include "platform/ui/Help.h"

#include <QDir>
#include <QLocale>
#include <QUrl>

#include <vector>

namespace orvo::test {

// The help pages of the project, which the program ships beside itself.
inline QString ProjectHelpFolder()
{
    return QDir(QStringLiteral(ORVO_TEST_FIXTURES "/../../help")).absolutePath();
}

class ListsFixture : public DataFixture {
protected:
    ListsFixture()
        : lists(&context)
        , helpFolder(ProjectHelpFolder())
        , helpOpener([this](const QUrl& url) {
            opened.push_back(url.fileName());
            return true;
        })
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~ListsFixture() override { QLocale::setDefault(QLocale::system()); }

    // The rows of a table in storage order, one column's texts joined by "|".
    std::vector<QStringList> tableRows(const char* table, const QStringList& columns)
    {
        QStringList quoted;
        for (const QString& c : columns)
            quoted << QLatin1Char('"') + c + QLatin1Char('"');
        Statement st = db->prepare(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quoted.join(QStringLiteral(", ")), Quoted(table)));
        std::vector<QStringList> out;
        while (st.step()) {
            QStringList row;
            for (int i = 0; i < columns.size(); ++i)
                row << st.text(i);
            out.push_back(row);
        }
        return out;
    }

    // Stores the regulations, their limit sets and criteria limits in their
    // tables and loads them back, as the dialogs find them.
    void storeRegulationLists(const TRegulations& regulations, const TRegLimits& limits,
                              const TParameterCriteriaLimits& criteria)
    {
        lists.Regulations = regulations;
        lists.RegLimits = limits;
        lists.ParameterCriteriaLimits = criteria;
        lists.SaveRegulations();
        lists.SaveRegLimits();
        lists.SaveParameterCriteriaLimits();
        lists.LoadRegulations();
        lists.LoadRegLimits();
        lists.LoadParameterCriteriaLimits();
    }

    ORVOLists lists;
    ScopedHelpFolder helpFolder;
    ScopedHelpOpener helpOpener;
    std::vector<QString> opened;  // file names of the help pages opened
};

}  // namespace orvo::test
