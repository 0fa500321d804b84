// What the lab-analysis editor and the sheet import need of the running
// program: the database, the lookup lists, the catalogue, the settings and the
// logged-in person. The main window fills one and hands it to them, so that
// they never reach into the main window themselves.
#pragma once

#include "data/PrivilegeLevel.h"

#include <functional>

class QWidget;

namespace orvo {

class Database;
class LabResultList;
class ORVOLists;
struct DataContext;
struct SSettings;

struct LabContext {
    DataContext* Data = nullptr;  // the database and the laboratory's number
    ORVOLists* Lists = nullptr;
    LabResultList* LabResults = nullptr;
    const SSettings* Settings = nullptr;
    int PersonnelID = kNoPerson;
    PrivilegeLevel PersonnelType = PrivilegeLevel::NotLoggedIn;
    // The window the list editors and pickers open over.
    QWidget* Owner = nullptr;
    // Tells the main window that a save or delivery is under way (its
    // receipt timer then skips its ticks); empty when nobody listens.
    std::function<void(bool)> SetBusy;

    Database* database() const;
};

}  // namespace orvo
