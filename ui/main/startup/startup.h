// The program's life: one instance per user (a later start hands its file to the running one and ends),
// the wiring the lower levels leave to the program, the windows in their fixed order, the message loop.
#pragma once

#include <string>

namespace vuvo {

// The file the command line names, made absolute against the working folder; empty when none.
std::u16string StartupPathArgument(int argc, char** argv);

// Returns the process's exit code: 0, or 1 when the configuration folder cannot be made.
int RunPimola(int argc, char** argv);

// What start-up installs for the lower levels: the vector objects' services, the PSD reader of
// LoadImageAuto and the native documents' thumbnail renderer. Tests call it too.
void InstallProgramServices();

}  // namespace vuvo
