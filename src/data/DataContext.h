// What the data layer needs of the running program: the open database and the
// laboratory's number. The shell owns one and hands it to the catalogue and the
// lookup lists.
#pragma once

namespace orvo {

class Database;

struct DataContext {
    Database* db = nullptr;  // no database: the data layer reads and writes nothing
    int LabID = 0;           // written into every stored analysis header
};

}  // namespace orvo
