// The libraries make their files where the program tells them, and know nothing of what a
// folder is for: a file made in a folder that only its owner may enter is taken to be as private
// as the folder (a work folder's files stay the user's alone should the folder be opened later);
// anywhere else the umask decides, as for any file the user makes.
#pragma once

#include <sys/stat.h>

#include <string>

namespace libs {

// Narrows the new file behind Fd to 0600 when Folder is closed to group and others. False only
// when that was wanted and failed.
inline bool TakeFolderPrivacy(int Fd, const std::string& Folder) {
    struct stat folder {};
    if (::stat(Folder.c_str(), &folder) != 0 || (folder.st_mode & (S_IRWXG | S_IRWXO)) != 0) return true;
    return ::fchmod(Fd, S_IRUSR | S_IWUSR) == 0;
}

}  // namespace libs
