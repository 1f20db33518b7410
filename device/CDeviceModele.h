#pragma once
// CDeviceModele: a ticket template file. A header section [KRD] (family,
// name, format version, training banner), then one section per part of the
// ticket, named by the plan of its family, holding the template's lines,
// each stored after a "*". The extension says whether it is a system
// template (".krd", shipped) or a user's (".krv"). While no file is open
// the readers give their defaults and the writers change nothing.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "device/CDeviceInifile.h"

class CDeviceModele : public CDeviceInifile {
 public:
  // The current format version.
  static constexpr unsigned long kVersion = 2;
  // The header section and its keys.
  static constexpr const char* kHeader = "KRD";
  static constexpr const char* kFamille = "Famille";
  static constexpr const char* kModele = "Modele";
  static constexpr const char* kVersionKey = "Version";
  static constexpr const char* kPrintFormation = "PrintFormation";
  // The text that stands for an empty line.
  static constexpr const char* kEmptyLine = "\"\"";

  CDeviceModele();

  // "Famille" of [KRD]; empty when no file is open.
  Chaine GetFamilly() const;
  // The setters of the header are false, nothing changed, when no file is
  // open or when the text holds a line break.
  bool SetFamilly(const Chaine& family);
  // "Modele" of [KRD], or when that is empty the file's name without
  // folder and extension; empty when no file is open.
  Chaine GetName() const;
  bool SetName(const Chaine& name);
  // The family, " : " and the name; empty when no file is open.
  Chaine GetDisplayName() const;
  // "PrintFormation" of [KRD] as a truth word (an unknown text is false);
  // true when no file is open.
  bool GetPrintTraining() const;
  bool SetPrintTraining(bool print);
  // "Version" of [KRD] (0 when absent or not a number); 1 when no file is
  // open.
  unsigned long GetVersion() const override;
  bool SetVersion(unsigned long version);
  // Whether the path's extension is "krd", without case; open or not.
  bool IsSystem() const;

  bool SectionExist(const Chaine& name) const;
  // The lines of a section, each without its first "*": nothing when no
  // file is open, one empty-line marker when the section is missing.
  PTableau<Chaine> GetSection(const Chaine& name) const;
  // Appends the lines to the section (made at the end when missing); an
  // empty list first gets one empty-line marker. Lines already there stay:
  // callers empty the file with RemoveAllSections first. False when no
  // file is open or a line was left out for holding a line break.
  bool SetSection(const Chaine& name, PTableau<Chaine>& lines);
  // Removes every section but [KRD].
  void RemoveAllSections();
  // The names of the sections but [KRD], in file order.
  std::vector<Chaine> GetSectionNames() const;

 protected:
  // [KRD] must be the first section, named exactly so, and hold "Famille".
  bool IsValid() const override;
  // No converter of older templates yet: an older template does not open.
  std::unique_ptr<CMigrationBase> GetMigration() const override;

 private:
  bool SetHeader(const char* key, const Chaine& value);
};
