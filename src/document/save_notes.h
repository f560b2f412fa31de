// The notes of the saves in progress: each save names its temporary file in
// the user folder before it makes the file, so that the next start can
// remove what a killed save left behind, and nothing else.
#pragma once

#include <string>

namespace save_notes {

// One save's note: a file in the user folder's "saving/" that holds the
// temporary file's absolute path, then its device and inode once made, and
// the note's lock for as long as the save runs. Without a user folder (or
// when it cannot be written) the save goes on without a note.
class SaveNote {
public:
    SaveNote();
    ~SaveNote();
    SaveNote(const SaveNote&) = delete;
    SaveNote& operator=(const SaveNote&) = delete;
    // Notes the name the temporary file is about to take.
    void name(const std::string& temp);
    // Notes the device and inode of the file just made under that name.
    void made(int fd);

private:
    int m_fd = -1;
    std::string m_path;
    std::string m_temp;
};

// Makes a new temporary file "<prefix>" + six letters or digits (prefix
// with its folder), private to the user, noted in `note` before it exists.
// The descriptor (O_RDWR, close-on-exec) and its path, or -1 with errno set.
int makeNotedTemporary(const std::string& prefix, SaveNote& note, std::string* path);

// The marks of the temporary files: of a document save and of an export.
inline constexpr const char* kSavingMark = ".saving-";
inline constexpr const char* kExportMark = ".export-";
// Whether a folder entry is a temporary file with `mark` of a save of
// `name` (of any target when `name` is empty): "." + name + mark + six
// letters or digits.
bool isTemporaryName(const std::string& entry, const char* mark, const std::string& name);

}  // namespace save_notes
