// Confines the .xls reading child to the one file it reads. The system-call
// filter cannot tell one file from another, as FreeXL opens its file by
// name; the kernel's Landlock can. Whatever the child would otherwise load
// from disk later, FreeXL's character-set modules, is loaded first.
#pragma once

namespace orvo::xls {

// Opens, and keeps open for the rest of the run, every character-set
// conversion FreeXL may ask for, so that their modules are loaded while
// files can still be read and code still be mapped.
void LoadCharacterSets();

// From here on the process may open no file but `path`, and that one for
// reading only. True when that holds, and also where the kernel offers no
// such confinement (the child then runs under its filter alone); false when
// the kernel offers it and it could not be set up.
bool ConfineToFile(const char* path);

}  // namespace orvo::xls
