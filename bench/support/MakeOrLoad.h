// The command line and the measure of the hostile-file makers: each writes
// its files with "make <folder>" and loads one with "load <file>", in a
// process of its own so that its peak memory is its own.
#pragma once

#include <QFile>
#include <QString>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace orvo::bench {

// Processor time of this process so far, user and system, in milliseconds.
inline long long ProcessCpuMs()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return (self.ru_utime.tv_sec + self.ru_stime.tv_sec) * 1000LL
           + (self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1000;
}

// Runs `make` or `load` as the command line asks; anything else prints the
// usage of `program` and gives 2.
inline int MakeOrLoad(int argc, char** argv, const char* program, int (*make)(const QString& folder),
                      int (*load)(int argc, char** argv, const QString& file))
{
    if (argc == 3 && std::strcmp(argv[1], "make") == 0)
        return make(QFile::decodeName(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "load") == 0)
        return load(argc, argv, QFile::decodeName(argv[2]));
    std::fprintf(stderr, "usage: %s make <folder> | load <file>\n", program);
    return 2;
}

}  // namespace orvo::bench
