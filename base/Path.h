#pragma once
// Paths and the folders the system provides.
//
// Paths are texts with "/" as separator and no drive letters; a path is
// absolute when it begins with "/", whose root is "/". The path operations
// themselves are members of Chaine (base/Chaine.h); this header holds the free
// functions and the cached folders of the program.
class Chaine;

// `folder` followed by `name`, with one "/" between them.
Chaine CombinePath(const Chaine& folder, const Chaine& name);

// The full path of the running program's file, and its folder (without a
// trailing "/"). Read once, on first use; empty when the system does not say.
const Chaine& GetModuleFilePath();
const Chaine& GetModuleDirectory();

// Shell folder ids understood by Chaine::GetSpecialFolder.
enum ESpecialFolder {
  SPECIAL_FOLDER_PROGRAMS = 2,
  SPECIAL_FOLDER_DOCUMENTS = 5,
  SPECIAL_FOLDER_STARTUP = 7,
  SPECIAL_FOLDER_START_MENU = 11,
  SPECIAL_FOLDER_DESKTOP = 16,
  SPECIAL_FOLDER_APP_DATA = 26,
  // The application data of the whole workstation, the same for every user
  // and written by its administrators: "/var/lib", or the absolute folder
  // named by the environment variable TRALON_COMMON_APPDATA.
  SPECIAL_FOLDER_COMMON_APP_DATA = 35,
};
