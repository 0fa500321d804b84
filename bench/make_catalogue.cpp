// Makes a data folder whose database holds a large catalogue (and full
// lookup lists), with one administrator to log in as, so that the program can
// be tried on it: ORVO_LAB_HOME=<folder> build/src/app/orvo-lab
// Usage: make_catalogue FOLDER [ANALYSES] [LIST_ROWS] [USERNAME] [PASSWORD]
#include "support/CatalogueDb.h"

#include "app/Login.h"
#include "data/DataContext.h"
#include "data/ORVOLists.h"
#include "platform/Folders.h"
#include "platform/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace orvo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_catalogue FOLDER [ANALYSES] [LIST_ROWS] [USERNAME] [PASSWORD]\n");
        return 2;
    }
    // Each missing argument takes its default: 100,000 analyses, 2,000 list rows, and "admin" as
    // both username and password; text that toInt cannot read gives 0.
    const int analyses = args.size() > 2 ? args[2].toInt() : 100000;
    const int listRows = args.size() > 3 ? args[3].toInt() : 2000;
    const QString username = args.size() > 4 ? args[4] : QStringLiteral("admin");
    const QString password = args.size() > 5 ? args[5] : QStringLiteral("admin");

    // The absolute folder goes into ORVO_LAB_HOME before DatabaseFilePath is asked, as the program
    // is run with that variable.
    qputenv("ORVO_LAB_HOME", QFile::encodeName(QDir(args[1]).absolutePath()));
    const QString path = DatabaseFilePath(QString());
    // An existing database is never overwritten; the run stops with status 1 instead.
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "%s exists already\n", qPrintable(path));
        return 1;
    }
    QString problem;
    if (!EnsureFolder(QFileInfo(path).absolutePath(), &problem)) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }

    // Prompts raised while the database is built and the personnel saved are recorded here while
    // the scope lives, and are checked below.
    RecordingPrompter prompts;
    ScopedPrompter scope(prompts);
    auto database = bench::MakeCatalogueDatabase(path, analyses, listRows);
    DataContext context{database.get(), 7};
    ORVOLists lists(&context);
    lists.LoadPersonnel();
    // The administrator is appended to the loaded personnel, so SavePersonnel writes the whole
    // list with it.
    lists.Personnel.push_back(
        MakeAdministrator(lists.Personnel, QStringLiteral("Ada"), QStringLiteral("Admin"), username, password));
    lists.SavePersonnel();
    // Any recorded prompt counts as failure; only the last one's text is printed.
    if (!prompts.requests().empty()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompts.requests().back().text));
        return 1;
    }
    std::printf("%s: %d analyses, %d rows in each list, log in as %s\n", qPrintable(path), analyses, listRows,
                qPrintable(username));
    return 0;
}
