#pragma once
// `sslog export cabrillo|adif [options]`: the log of ./ss.dat in the sponsor's Cabrillo
// or as ADIF, to standard output or with -o FILE to a file that appears only once whole.
#include <cstdio>

namespace sslog {

// Exit codes: 0 written, 2 nothing written (the reason on `err`).
constexpr int kExportWritten = 0;
constexpr int kExportRefused = 2;

// True for the arguments of an export: the logger leaves them to runExportCommand
// before it takes the terminal.
bool isExportCommand(int argc, char** argv);

// Runs `sslog export ...` (argv[1] is "export") in the current directory.
int runExportCommand(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace sslog
