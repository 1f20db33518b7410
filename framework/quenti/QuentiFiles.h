#pragma once
// File and folder operations of Quenti: the desktop's trash (the
// freedesktop.org Trash layout: "files/" and "info/*.trashinfo" of
// $XDG_DATA_HOME/Trash, or of "$topdir/.Trash-$uid" on another file
// system), removal by pattern, whole folder trees.
#include <string>

#include "base/Chaine.h"

// Moves a file or a folder (a symbolic link as itself) to the trash. False,
// nothing moved, when it does not exist or no trash takes it.
bool MoveToTrash(const Chaine& path);

// Removes what `pattern` names: a path whose last element may hold the
// wildcards '*' and '?' (matched without case against the files, not the
// folders, of its folder), or one file or folder. To the trash when
// `toRecycleBin`, otherwise for good. A pattern that matches no file is no
// failure; a plain path that names nothing is. The first file that cannot
// be removed ends the operation with false.
bool RecycleFiles(const Chaine& pattern, bool toRecycleBin);

// Removes for good everything inside `folder`, and the folder itself with
// `removeFolder`. Symbolic links are removed, never followed. False when
// something could not be removed.
bool DelTree(const Chaine& folder, bool removeFolder);

// True when `path` lies strictly below `folder`, both taken as written
// (made absolute, "." and ".." resolved), and no element of `path` below
// `folder` is a symbolic link, so that what is done to `path` stays inside
// `folder`.
bool IsPathInsideFolder(const Chaine& path, const Chaine& folder);

// Reads the first line of `path` into `secret` (a password kept in a file):
// only a regular file of this user that nobody else may read or write is
// taken, and never through a symbolic link. False otherwise.
bool ReadOwnSecret(const Chaine& path, std::string& secret);
