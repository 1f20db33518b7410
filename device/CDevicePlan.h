#pragma once
// CDevicePlan: the plan of the ticket templates, the file "Caisse.msv"
// shipped with the system templates. For each template family (a block of
// the file) it lists the sections of its templates in order and, for the
// family asked for, the records (tables and structures) whose fields each
// section may use. Meant for the user-interface thread.
//
// The file, single-byte text with lines ending in "\r\n":
//   # comment            outside a block, up to the end of the line
//   $                    outside a block: the end of the plan
//   { 12Ticket : ...     a block: its name from the first letter up to ":"
//   >Entete              a section of the block
//     Ticket             a record the last section may use
//     * comment          ignored, as is what follows a "[" on a line
//   }                    the end of the block
#include <map>

#include "base/Chaine.h"
#include "base/PTableau.h"

class CDevicePlan {
 public:
  // The plan file's name, in its folder.
  static constexpr const char* kFileName = "Caisse.msv";
  // The largest plan read: a longer one is refused, not cut.
  static constexpr int kMaxSize = 32766;
  // The longest block name and block line kept; the rest is skipped.
  static constexpr int kMaxLine = 255;

  // Empty lists; the folder of the system templates.
  CDevicePlan();
  virtual ~CDevicePlan();
  CDevicePlan(const CDevicePlan&) = default;
  CDevicePlan& operator=(const CDevicePlan&) = default;

  void SetPath(const Chaine& folder) { m_folder = folder; }
  // The plan file of a template folder: the one file every reader of the
  // plan looks for.
  static Chaine GetPlanPath(const Chaine& folder);

  // Reads the plan for `family` (its block found without case): 1 when the
  // file was read, 0 when it could not be, the lists then as they were. A
  // file longer than kMaxSize is not read: the message function says so,
  // naming the file.
  int ReadPlan(Chaine family);

  // The names of every block, in file order (a repeated name twice).
  PTableau<Chaine> familyNames;
  // Section name (exact) to the records it may use, from the block of the
  // family of the last ReadPlan only.
  std::map<Chaine, PTableau<Chaine>> sectionCollecs;
  // Block name (exact) to its sections in order, from every block (a
  // repeated block name keeps the sections of its last block).
  std::map<Chaine, PTableau<Chaine>> familySections;

  const Chaine& GetFolder() const { return m_folder; }

 protected:
  void Clean();

 private:
  // Parses the plan's text; `family` selects the block whose records are
  // kept.
  void Parse(const char* data, int size, const Chaine& family);

  Chaine m_folder;
};
