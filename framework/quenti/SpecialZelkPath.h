#pragma once
// SpecialZelkPath: the program's special folders by number, and the named
// folder rules (a special folder and a sub-folder) that the program
// declares at start-up. Folders, in the user's XDG folders:
//   0 the program's data, 12 its themes: "<data home>/<app folder>"
//   1 the program's reference files: the program's own folder
//   3 the older version's data (the import of its peripherals): none
//     unless set
//   6 the dossiers: "<data home>/<app folder>"
//   7 the shared documents: "<data home>/<app folder>"
//   8 the user's documents: "<documents>/<app folder>"
//   21 the dossiers' backups: "<documents>/<app folder>/Sauvegardes"
//   34 the dossiers' archives: "<documents>/<app folder>/Archives"
//   9 the shipped list formats: "<data home>/<app folder>/Formats"
//   13 the user's list formats: "<config home>/<app folder>/Formats"
//   14 the system ticket templates, shipped with the program and read-only
//      to its users: "<program folder>/Modeles"
//   15 the shared ticket templates, made by users: "<data home>/<app
//      folder>/Modeles"
//   16 the ticket templates of earlier versions: "<data home>/<app
//      folder>/Anciens modeles"
// where <app folder> is the legacy default folder. A folder set by Set
// replaces its default. Meant for the user-interface thread.
//
// The peripheral library first numbered its template folders 9, 10 and
// (in the legacy numbering) 2; 9 is the list formats here, so the template
// folders have numbers of their own, named below, and templates and list
// formats never share a folder.
#include "base/Chaine.h"

class SpecialZelkPath {
 public:
  // The dossiers' backups and archives (numbers 21 and 34 above).
  static constexpr int kBackups = 21;
  static constexpr int kArchives = 34;
  static constexpr int kSystemTemplates = 14;
  static constexpr int kSharedTemplates = 15;
  static constexpr int kLegacyTemplates = 16;

  // The folder under which the defaults lie ("Fenk").
  static void SetLegacyDefaultAppFolder(const Chaine& folder);
  // Folder `id`; empty for an unknown number.
  static Chaine Get(int id);
  static void Set(int id, const Chaine& path);
  // True when folder `id` was set.
  static bool IsSet(int id);
  // Declares rule `name`: sub-folder `subFolder` of folder `id`. A later
  // declaration of the same name replaces it.
  static void AddRule(const Chaine& name, int id, const Chaine& subFolder);
  // The folder of rule `name`; empty when no such rule was declared.
  static Chaine GetRulePath(const Chaine& name);
  // Forgets the folders set, the rules and the legacy folder.
  static void Reset();
};
