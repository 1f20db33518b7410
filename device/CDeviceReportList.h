#pragma once
// CDeviceReportList: the ticket templates of the template folders (the
// system templates shipped with the program, the shared templates that
// users make, and those of an earlier version), listed by family and name.
// It resolves a family and a name to a template file, makes a free file
// name for a new template and moves a template to another file. Folders
// are listed without descending into sub-folders, in name order;
// extensions, families and names are matched without case. Meant for the
// user-interface thread.
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableauClefs.h"

class CDeviceReportList {
 public:
  enum DirType { DirSystem = 0, DirShared = 1, DirLegacy = 2 };
  using Folders = std::map<DirType, Chaine>;
  // The names of one family: sorted and without repeats, without case.
  using NameList = PTableauClefs<PTableauClefsRootS<Chaine, StandardNCComp>>;
  // Family (exact) to its names, in family order.
  using ModeleList = std::map<Chaine, NameList>;

  static constexpr const char* kSystemExtension = "krd";
  static constexpr const char* kUserExtension = "krv";
  // The most template files taken from one folder.
  static constexpr int kMaxFiles = 10000;

  // The default folders (special folders of Quenti); `withSystem` lists
  // the system templates too; `update` runs Update.
  explicit CDeviceReportList(bool update = true, bool withSystem = true);
  // The given folders instead; a folder empty or absent is not searched.
  CDeviceReportList(Folders folders, bool update = true, bool withSystem = true);

  // The default folders of the three kinds.
  static Folders DefaultFolders();

  // Rebuilds the list from the template files that open.
  void Update();
  const ModeleList* GetListeModele() const { return &m_templates; }
  // The names of `family` in list order (nothing when it is not listed).
  void GetListeModele(std::vector<Chaine>& names, const Chaine& family) const;
  // 1 when the list of the last Update has no template `name` in
  // `family`, else 0.
  int IsModelNameAvailable(const Chaine& name, const Chaine& family) const;
  // The first template file (system, then shared, then earlier folder)
  // whose family and name are these; empty when none.
  Chaine GetModelePathName(const Chaine& family, const Chaine& name) const;
  // A path for a new template, in the system folder with "krd" when
  // `system`, else in the shared folder with "krv", that no file has;
  // empty when that folder is not known or no such name can be made (a
  // name too long for the file system).
  Chaine GenerateModelePath(const Chaine& name, const Chaine& family, bool system) const;
  // Moves the file of template `family` / `name` to `newPath` (given the
  // template's extension when it has another one), never over an existing
  // file: 1 when it was moved, else 0. The header is not changed.
  int ChangeModelePath(const char* newPath, const Chaine& name, const Chaine& family, bool system) const;

  const Folders& GetFolders() const { return m_folders; }

 protected:
  // The template files of one folder, appended to `paths`.
  void FindFiles(DirType kind, std::vector<Chaine>& paths) const;
  // Those of the system, shared and earlier folders, in that order.
  std::vector<Chaine> FindFiles() const;

 private:
  bool Matches(const Chaine& path) const;

  ModeleList m_templates;
  std::vector<Chaine> m_extensions;
  Folders m_folders;
};
