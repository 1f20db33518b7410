#pragma once
// Paths between a Chaine (Windows-1252) and the system, whose file names are
// bytes taken as UTF-8 by every other program. Every path handed to the
// system goes through ToNativePath, every path read from it (folder
// listings, the current folder, resolved links, folders named by the
// environment) through FromNativePath.
#include <string>

class Chaine;

// The UTF-8 bytes of a path.
std::string ToNativePath(const Chaine& path);

// A path read from the system. Bytes that are not UTF-8 are taken as
// Windows-1252 as they are, so that names made before paths were converted
// read as they were written; a character that Windows-1252 lacks is converted
// as the code page conversion does (its letter without accent, else '?').
Chaine FromNativePath(const char* path);
Chaine FromNativePath(const std::string& path);
