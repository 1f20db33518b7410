#pragma once
// EEventLog: the event log of a dossier, kept in its "EventLog" table. Each
// event is one record: when, its kind ("SUP", "ART", ...), the user and the
// computer that wrote it, whether a user's command wrote it, its text and
// its details. The log is read in the order of time, or by kind.
// Used by the thread that built it.
#include <memory>
#include <vector>

#include "base/Chaine.h"

class DRubricTable;
class EDataTable;
class EField;
struct ELgEventDesc;
class ESchema;

class EEventLog {
 public:
  // Names of the fields of the log's table.
  static constexpr const char* kTimeField = "Horodatage";
  static constexpr const char* kKindField = "TypeEvenement";
  static constexpr const char* kUserField = "CodeUtilisateur";
  static constexpr const char* kComputerField = "NomPoste";
  static constexpr const char* kInteractiveField = "Interactif";
  static constexpr const char* kTextField = "Texte";
  static constexpr const char* kDetailsField = "Details";

  // The log of `rubric`'s table in `schema` (null: the current schema).
  // IsOpen tells whether the table could be opened.
  explicit EEventLog(DRubricTable* rubric, ESchema* schema = nullptr);
  ~EEventLog();
  EEventLog(const EEventLog&) = delete;
  EEventLog& operator=(const EEventLog&) = delete;

  bool IsOpen() const;

  // Writes one event, stamped now with the current user and this computer.
  // The kind is cut to the width of its field. False when the log is not
  // open or the record could not be written.
  bool AddEvent(const Chaine& kind, const Chaine& text, const Chaine& details);
  // The same, marked as written by a user's command when `interactive`.
  bool AddEventUI(const Chaine& kind, const Chaine& text, bool interactive, const Chaine& details);

  // The table of the log, for reading it; null when not open.
  EDataTable* GetTable() const;
  // The file of the log's table; empty when not open.
  Chaine BtrPathName() const;
  // The kinds of events the log holds, in their order; none when not open.
  std::vector<ELgEventDesc> GetEventDescs() const;
  // The kind a kind field holds.
  static Chaine KindOf(const EField& field);

 private:
  bool Write(const Chaine& kind, const Chaine& text, bool interactive, const Chaine& details);

  std::unique_ptr<EDataTable> m_table;
};
