// Where the program keeps its files on this machine: the configuration folder, the data folder and the
// temporary folder.
//
// Paths here are the operating system's bytes (UTF-8 in practice) and every folder string ends with '/'.
// The engine widens them to UTF-16 itself; this layer knows nothing of the program's string types.
#pragma once

#include <string>

namespace vuvo {

// $PIMOLA_CONFIG_DIR when set (tests use it), else $XDG_CONFIG_HOME/pimola++/ (an absolute value only, as
// the XDG rules say), else $HOME/.config/pimola++/, else the home folder of the user database. Empty when
// no home folder can be found. The folder is not created.
std::string ConfigFolder();

// The program's data folder: $PIMOLA_DATA_DIR when set, else "data/" beside the executable (a build tree),
// else "../share/pimola/" from the executable's folder (an installed program). The executable is the one
// the kernel ran, symbolic links resolved. Empty when the executable cannot be found.
std::string DataFolder();

// $TMPDIR when it names an absolute path, else "/tmp/".
std::string TempFolder();

// Creates folder and any missing parents with the given permission bits (the umask still applies).
// True when the folder exists afterwards.
bool MakeFolderTree(const std::string& folder, unsigned mode = 0777);

}  // namespace vuvo
