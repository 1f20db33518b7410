#pragma once
// EBtrvLogSnapshot: the usage snapshot of a dossier's tables. Its table
// counters read a table's stored records in their physical order through
// a connection of their own, on the snapshot's thread, without keys or
// record locks, sharing nothing with the tables the user works with.
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "framework/crandel/EStatsLogSnapshot.h"

class DRubricTable;

class EBtrvLogSnapshot : public EStatsLogSnapshot {
 public:
  // The snapshot of the dossier whose data folder is `folder`.
  EBtrvLogSnapshot(EStatsLog& log, const Chaine& folder) : EStatsLogSnapshot(log), m_folder(folder) {}
  const Chaine& GetFolder() const { return m_folder; }

  class CTableCounter : public IStatsLogSnapCounter {
   public:
    // The counter of `rubric`'s table in the dossier of `folder`.
    CTableCounter(EStatsLogSnapshotThread* thread, const Chaine& folder, const DRubricTable& rubric);

   protected:
    // Gives `visit` each stored record (its first bytes, up to the
    // record's size); false when the thread asked to stop or `visit`
    // returned false. A missing or unreadable table gives no record.
    bool ForEachRecord(const std::function<bool(const uint8_t* record, int size)>& visit) const;
    EStatsLogSnapshotThread* GetThread() const { return m_thread; }

   private:
    EStatsLogSnapshotThread* m_thread;
    Chaine m_folder;
    Chaine m_file;
    int m_size;
  };

 private:
  Chaine m_folder;
};
