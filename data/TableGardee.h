#pragma once
// TableGardee<T>: a table (or a set of tables) kept from one use to the
// next by an object that opens it often, where building it costs more
// than the work done through it. It is built at the first use, and again
// once this process opened, closed or changed its dossier since, so that
// it always works on the dossier its owner would have opened it on. Used
// by the thread that owns it.
#include <cstdint>
#include <memory>

#include "framework/orvasse/ESchema.h"

template <class T>
class TableGardee {
 public:
  // The kept table, built (on the current dossier) when there is none or
  // the dossiers changed since it was built.
  T& Get() {
    const uint64_t changes = ESchema::GetDossierChanges();
    if (!m_table || changes != m_changes) {
      m_table.reset();
      m_table = std::make_unique<T>();
      m_changes = changes;
    }
    return *m_table;
  }
  // Gives the table up: the next Get builds it anew. After a failure
  // through it, so that nothing it was left in carries over.
  void Oublier() { m_table.reset(); }

 private:
  std::unique_ptr<T> m_table;
  uint64_t m_changes = 0;
};
