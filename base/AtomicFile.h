#pragma once
// Replacing a whole file so that no reader, and no crash, ever sees it half
// written: the content goes to a new file of the same folder, is flushed
// to the disk, and then takes the file's name.
#include <sys/types.h>

#include <cstddef>
#include <string>

// Replaces the file `path` (the system's bytes; a symbolic link is followed,
// the link stays) by the `size` bytes of `data`; a new file is created when
// none exists. The file keeps its permissions. 0, or the errno of the
// failure, the old file then as it was and no new file left behind;
// `tempMade`, when given, tells whether the new file could be created at
// all (it cannot in a folder that takes no new file). A path that names no
// regular file is refused with ENODEV.
int ReplaceFileContent(const std::string& path, const char* data, size_t size, bool* tempMade = nullptr);

// Creates the file `path` holding the `size` bytes of `data`, whole or not
// at all, and only where no file (nor link) of that name exists: the bytes
// go to a new file of the same folder, flushed, which then takes the name
// without ever replacing another. 0, or the errno of the failure (EEXIST
// when the name is taken), no new file then left behind.
int CreateFileContent(const std::string& path, const char* data, size_t size, mode_t mode = 0644);

// The file a path names, through a symbolic link.
std::string ResolveFileLink(const std::string& path);

// Writes all `length` bytes to the open file `fd`, through interrupted and
// partial writes; 0 or the errno of the failure.
int WriteAllBytes(int fd, const char* bytes, size_t length);
