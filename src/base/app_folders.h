// The program's folders: the installation, the user's folder and its
// temporary folder, and the paths of files inside them.
#pragma once

#include <string>

// The user folder ($XDG_DATA_HOME/kestro/, else ~/.local/share/kestro/),
// ending in "/".
std::string _GetUserDirectory();
// The user folder followed by "temp/".
std::string _GetTempDirectory();
// The temporary folder (created when missing) followed by the name.
std::string FILE_BuildTempFile(const std::string& name);
