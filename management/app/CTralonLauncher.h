#pragma once
// CTralonLauncher: the restructuring of a dossier after a change of its
// custom fields. The user changes them in the framework's editor on the new
// dictionary; when something changed, the dossier closes and the framework
// moves its records to the new layout (on a backup copy, in one
// transaction, everything as it was should it fail halfway).
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "management/app/CTralonReorgLauncher.h"

class CTralonLauncher : public CTralonReorgLauncher {
 public:
  // The tables whose users may add custom fields: articles, customers,
  // suppliers, sales representatives and document headers.
  static const std::vector<uint32_t>& GetTables();

  // `handler` holds the dossier's dictionary, changed by the editor;
  // `table` is the table the editor shows first.
  CTralonLauncher(DDicoHandler* handler, uint32_t table);

  bool IsChanged() const { return m_changed; }
  // What the user changed, one line each, for the dossier's event log.
  const Chaine& GetLogDescription() const { return m_log; }

 protected:
  // The custom-field editor; false, nothing to do, on Cancel or when
  // nothing changed.
  bool ShowAndModifyNewDico(eReOrgType type, const char* folder, int options) override;
  // Closes the dossier once something changed.
  bool CloseAll() override;
  // The wait cursor while the records move.
  void OnStart() override;
  void OnEnd() override;

 private:
  uint32_t m_table;
  bool m_changed = false;
  Chaine m_log;
};
