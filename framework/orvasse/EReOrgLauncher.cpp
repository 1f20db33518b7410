#include "framework/orvasse/EReOrgLauncher.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/NativePath.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ERubricReOrg.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"

namespace {

std::atomic<EReOrgFieldConverter> g_converter{nullptr};

// Suffix of a table moved aside while its new table is filled.
constexpr const char* kOldSuffix = "$old";

bool IsStoredVariable(const DDicoBase* item) {
  return item->GetKind() >= 12 && item->GetKind() <= 21 && !static_cast<const DVariable*>(item)->IsDicoCalc();
}

bool IsText(int16_t type) { return type == 0 || type == 9; }

}  // namespace

// A table of the dossier as the reorganisation sees it.
struct EReOrgLauncher::Table {
  Table(DRubricTable* newRubric, DRubricTable* oldRubric, ESchema* schema)
      : newSide(newRubric, schema, false), oldSide(oldRubric, schema, true) {}
  ERubricReOrg newSide;
  ERubricReOrg oldSide;
  bool convert = false;  // filled again from the old table
  bool ready = false;    // the new table may be read
};

EReOrgLauncher::EReOrgLauncher(DDicoHandler* handler, bool allTables, EReOrg* reorg, unsigned long options)
    : m_handler(handler), m_allTables(allTables), m_options(options) {
  if (reorg) static_cast<EReOrg&>(*this) = *reorg;
}

EReOrgLauncher::~EReOrgLauncher() = default;

void EReOrgLauncher::SetFolderName(const Chaine& folder, const Chaine& exercice) {
  m_folder = folder;
  m_exercice = exercice;
}

void EReOrgLauncher::SetFieldConverter(EReOrgFieldConverter converter) { g_converter.store(converter); }

int EReOrgLauncher::GetStatus(tagReOrgInfos* infos) const {
  if (infos) *infos = m_infos;
  return m_infos.status;
}

bool EReOrgLauncher::Start(eReOrgType type) {
  m_infos = tagReOrgInfos();
  if (!m_handler) return false;
  if (m_folder.IsEmpty())
    m_folder = std::filesystem::path(m_handler->GetPathName().GetString()).parent_path().c_str();
  if (!ShowAndModifyNewDico(type, m_folder.GetString(), static_cast<int>(m_options)) || !CloseAll()) return false;
  m_infos.status = reorgRunning;
  OnStart();
  const bool ok = DoReOrg(type);
  m_infos.status = ok ? reorgDone : reorgFailed;
  OnEnd();
  return true;
}

bool EReOrgLauncher::ShowAndModifyNewDico(eReOrgType, const char*, int) { return true; }
bool EReOrgLauncher::CloseAll() { return true; }
void EReOrgLauncher::OnStart() {}
void EReOrgLauncher::OnEnd() {}
void EReOrgLauncher::AfterCastOnReorg(ERubricReOrg*, ERubricReOrg*, unsigned long, SVersion*) {}
int EReOrgLauncher::BeforeInsertOnReorg(ERubricReOrg*, ERubricReOrg*, SVersion*) { return 0; }
bool EReOrgLauncher::OnReorgDB(bool, SVersion*) { return true; }

bool EReOrgLauncher::Fail(const Chaine& why) {
  if (m_infos.error.IsEmpty()) m_infos.error = why;
  return false;
}

ERubricReOrg* EReOrgLauncher::GetOtherTable(const Chaine& name, bool old) {
  for (auto& table : m_tables) {
    DRubricTable* newRubric = table->newSide.GetRubric();
    DRubricTable* oldRubric = table->oldSide.GetRubric();
    const bool named = (newRubric && newRubric->GetName().EqualsNoCase(name)) ||
                       (!newRubric && oldRubric && oldRubric->GetName().EqualsNoCase(name));
    if (!named) continue;
    if (old) return oldRubric ? &table->oldSide : nullptr;
    return newRubric && table->ready ? &table->newSide : nullptr;
  }
  return nullptr;
}

bool EReOrgLauncher::IsSameLayout(const DRubricTable& a, const DRubricTable& b) {
  if (a.GetRecordSize() != b.GetRecordSize() || !a.GetFileName().EqualsNoCase(b.GetFileName())) return false;
  int stored = 0;
  for (int i = 0; i < a.GetChildCount(); ++i) {
    const DDicoBase* item = a.GetChild(i);
    if (!IsStoredVariable(item)) continue;
    ++stored;
    auto* va = static_cast<const DVariable*>(item);
    const DVariable* vb = b.FindVariable(va->GetName());
    if (!vb || vb->IsDicoCalc() || va->GetType() != vb->GetType() || va->GetOffset() != vb->GetOffset() ||
        va->GetSize() != vb->GetSize() || va->GetDecimals() != vb->GetDecimals() ||
        va->GetRepetitions() != vb->GetRepetitions())
      return false;
  }
  for (int i = 0; i < b.GetChildCount(); ++i)
    if (IsStoredVariable(b.GetChild(i))) --stored;
  if (stored != 0 || a.GetNbKeys() != b.GetNbKeys()) return false;
  for (int i = 0; i < a.GetChildCount(); ++i) {
    if (a.GetChild(i)->GetKind() != DDicoBase::kindKey) continue;
    auto* ka = static_cast<const DKey*>(a.GetChild(i));
    const DKey* kb = b.GetKey(ka->GetNumber());
    if (!kb || ka->GetKeyFlags() != kb->GetKeyFlags() || ka->GetNbSegments() != kb->GetNbSegments()) return false;
    for (int s = 0; s < ka->GetNbSegments(); ++s) {
      const DKeySegment& sa = ka->GetSegment(s);
      const DKeySegment& sb = kb->GetSegment(s);
      if (sa.offset != sb.offset || sa.length != sb.length || sa.type != sb.type ||
          sa.descending != sb.descending || sa.noCase != sb.noCase)
        return false;
    }
  }
  return true;
}

namespace {

// Copies the bytes of `target` from the old record when they lie inside it
// and no stored field of the old layout touches them.
void KeepUndescribedBytes(const DRubricTable& from, const void* source, int sourceSize, const DVariable& target,
                          void* destination, int destinationSize) {
  if (target.IsBlob()) return;
  const int begin = target.GetOffset();
  const int end = begin + target.GetSize() * target.GetRepetitions();
  if (begin < 0 || end > sourceSize || end > destinationSize) return;
  for (int i = 0; i < from.GetChildCount(); ++i) {
    const DDicoBase* item = from.GetChild(i);
    if (item->GetKind() != DDicoBase::kindVariable) continue;
    const auto* v = static_cast<const DVariable*>(item);
    if (v->IsDicoCalc() || v->IsBlob()) continue;
    const int vBegin = v->GetOffset(), vEnd = vBegin + v->GetSize() * v->GetRepetitions();
    if (vBegin < end && begin < vEnd) return;
  }
  std::memcpy(static_cast<uint8_t*>(destination) + begin, static_cast<const uint8_t*>(source) + begin, end - begin);
}

}  // namespace

void EReOrgLauncher::CopyByName(const DRubricTable& from, const void* source, int sourceSize, const DRubricTable& to,
                                void* destination, int destinationSize) {
  CopyFields(from, source, sourceSize, to, destination, destinationSize, false);
}

void EReOrgLauncher::CopyById(const DRubricTable& from, const void* source, int sourceSize, const DRubricTable& to,
                              void* destination, int destinationSize) {
  CopyFields(from, source, sourceSize, to, destination, destinationSize, true);
}

void EReOrgLauncher::CopyFields(const DRubricTable& from, const void* source, int sourceSize, const DRubricTable& to,
                                void* destination, int destinationSize, bool byId) {
  const EReOrgFieldConverter converter = g_converter.load();
  for (int i = 0; i < to.GetChildCount(); ++i) {
    if (!IsStoredVariable(to.GetChild(i))) continue;
    auto* target = static_cast<const DVariable*>(to.GetChild(i));
    const DVariable* origin = byId ? from.FindVariable(target->GetAccelerator()) : from.FindVariable(target->GetName());
    if (!origin) {
      // A field newly described over bytes the older layout left
      // undescribed keeps them: code may have kept its value there before
      // the dictionary named it. Another dossier's record has no such
      // history: the field keeps what the target buffer holds.
      if (!byId) KeepUndescribedBytes(from, source, sourceSize, *target, destination, destinationSize);
      continue;
    }
    if (origin->IsDicoCalc()) continue;
    const int count = std::min(origin->GetRepetitions(), target->GetRepetitions());
    for (int r = 0; r < count; ++r) {
      auto* s = static_cast<const uint8_t*>(origin->GetFieldAdrInMappedRecord(const_cast<void*>(source), r));
      auto* d = static_cast<uint8_t*>(target->GetFieldAdrInMappedRecord(destination, r));
      if (!s || !d || s + origin->GetSize() > static_cast<const uint8_t*>(source) + sourceSize ||
          d + target->GetSize() > static_cast<uint8_t*>(destination) + destinationSize)
        continue;
      const bool sameType = origin->GetType() == target->GetType();
      if (sameType && origin->GetSize() == target->GetSize()) {
        std::memcpy(d, s, target->GetSize());
      } else if (!sameType && converter && !origin->IsBlob() && !target->IsBlob()) {
        converter(*origin, s, *target, d);
      } else if (sameType) {
        // Same kind, another width: the bytes that fit, a text keeping its
        // terminating zero.
        const int n = std::min(origin->GetSize(), target->GetSize());
        std::memset(d, 0, target->GetSize());
        std::memcpy(d, s, n);
        if (IsText(target->GetType()) && n == target->GetSize() && n > 0) d[n - 1] = 0;
      }
    }
  }
}

bool EReOrgLauncher::Plan(eReOrgType type) {
  m_tables.clear();
  EDbDatabase* database = m_work->GetDatabase();
  DDico* fresh = m_handler->GetDico();
  DDico* stored = m_old->GetDico();
  std::vector<DRubricTable*> matched;
  for (int i = 0; i < fresh->GetNbRubrics(); ++i) {
    DRubricTable* rubric = fresh->GetRubric(i);
    if (rubric->IsTemporary()) continue;
    DDicoBase* byId = m_old->GetItem(rubric->GetAccelerator());
    DRubricTable* old = byId && byId->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(byId)
                                                                         : stored->FindRubric(rubric->GetName());
    if (old) matched.push_back(old);
    auto table = std::make_unique<Table>(rubric, old, m_work.get());
    const bool present = old && database->TableExists(old->GetFileName());
    if (type == reorgRebuild)
      table->convert = present && IsSelected(rubric->GetAccelerator());
    else
      table->convert = present && (m_allTables || !IsSameLayout(*old, *rubric) ||
                                   (!GetSelectedTables().empty() && IsSelected(rubric->GetAccelerator())));
    table->ready = !table->convert;
    m_tables.push_back(std::move(table));
  }
  // Tables the new dictionary dropped stay readable as they were.
  for (int i = 0; i < stored->GetNbRubrics(); ++i) {
    DRubricTable* old = stored->GetRubric(i);
    if (std::find(matched.begin(), matched.end(), old) == matched.end())
      m_tables.push_back(std::make_unique<Table>(nullptr, old, m_work.get()));
  }
  return true;
}

bool EReOrgLauncher::DoReOrg(eReOrgType type) {
  const Chaine dictionary = m_folder + "/" + ESchema::kDictionaryFile;
  if (!Recover(m_folder)) return Fail("dictionary of the dossier unreadable");
  m_old = std::make_unique<DDicoHandler>();
  if (!m_old->Load(dictionary)) return Fail("dictionary of the dossier unreadable");
  m_work = std::make_unique<ESchema>();
  if (!m_work->OpenAsStored(m_handler, m_folder)) return Fail("database of the dossier unreadable");
  if (!m_work->SetExclusive(true)) {
    m_work.reset();
    return Fail("dossier in use");
  }
  EDbDatabase* database = m_work->GetDatabase();
  // A marker left by a run that stopped after renaming its dictionary
  // must not vouch for this one.
  if (database->TableExists(kMarkerTable) && !database->DropTable(kMarkerTable)) {
    m_work.reset();
    return Fail("database not written");
  }
  SVersion version;
  version.version = m_old->GetUserVersion();
  version.newVersion = m_handler->GetUserVersion();
  m_infos.version = version.version;
  m_infos.newVersion = version.newVersion;
  EFieldSet oldView;
  version.oldRecord = &oldView;

  bool ok = Plan(type);
  // The backup beside the database is the run's own: it holds the data
  // until the converted data and its dictionary are in place, then goes.
  // One a caller asked for elsewhere is the caller's.
  const bool ownBackup = m_backup.IsEmpty();
  const Chaine backup = ownBackup ? m_folder + "/" + kBackupFile : m_backup;
  bool backedUp = false;
  if (ok && (m_options & optionBackup)) {
    backedUp = database->Backup(backup);
    if (!backedUp) ok = Fail("backup failed");
  }
  const int depth = database->Depth();
  if (ok && !database->Begin()) ok = Fail("database busy");
  const bool began = ok;
  if (ok && !OnReorgDB(true, &version)) ok = Fail("refused before the conversion");
  if (ok) {
    std::stable_sort(m_tables.begin(), m_tables.end(), [this](const auto& a, const auto& b) {
      const DRubricTable* ra = a->newSide.GetRubric() ? a->newSide.GetRubric() : a->oldSide.GetRubric();
      const DRubricTable* rb = b->newSide.GetRubric() ? b->newSide.GetRubric() : b->oldSide.GetRubric();
      return GetTableLevel(ra->GetName()) < GetTableLevel(rb->GetName());
    });
  }
  // Every table to convert is moved aside first, so that a hook reading an
  // old table reads it as it was, whatever was converted before.
  for (auto& table : m_tables) {
    if (!ok || !table->convert) continue;
    m_infos.tableCount++;
    DRubricTable* old = table->oldSide.GetRubric();
    const Chaine aside = old->GetFileName() + kOldSuffix;
    if (!database->RenameTable(old->GetFileName(), aside, EDataTable::StoredKeys(*old)))
      ok = Fail("table " + old->GetFileName() + " not renamed");
    old->SetFileName(aside);
  }
  // Tables new to the dossier, empty.
  for (auto& table : m_tables) {
    DRubricTable* rubric = table->newSide.GetRubric();
    if (ok && rubric && !table->convert && !EDataTable::OpenStored(*database, *rubric))
      ok = Fail("table " + rubric->GetFileName() + " not created");
  }
  for (auto& table : m_tables)
    if (ok && table->convert) ok = Convert(*table, version, oldView);
  if (ok && !OnReorgDB(false, &version)) ok = Fail("refused after the conversion");
  for (auto& table : m_tables)
    if (ok && table->convert && !database->DropTable(table->oldSide.GetRubric()->GetFileName()))
      ok = Fail("old table not dropped");
  // The new dictionary is written beside the old one before the commit and
  // takes its place after it; the marker table, committed with the data,
  // tells an opening after a crash between the two which one holds.
  const Chaine pending = dictionary + kPendingSuffix;
  if (ok && !m_handler->Save(0, pending.GetString(), 0)) ok = Fail("dictionary not written");
  if (ok && !database->OpenTable(kMarkerTable, {}, true)) ok = Fail("database not written");
  // A transaction a hook left open would keep the work's own from ending.
  if (ok && database->Depth() != depth + 1) ok = Fail("transaction left open by a hook");
  if (ok && !database->Commit()) ok = Fail("database not written");
  const bool committed = ok;
  // Undone at once, with whatever a hook began inside it, so that no other
  // program waits for the launcher to go.
  if (!ok && began)
    while (database->Depth() > depth) database->Rollback();
  oldView.Detach();
  if (ok) {
    // Should the renaming fail, the marker stays for Recover to finish it.
    ok = std::rename(ToNativePath(pending).c_str(), ToNativePath(dictionary).c_str()) == 0;
    if (ok) database->DropTable(kMarkerTable);
  } else {
    std::remove(ToNativePath(pending).c_str());
  }
  // Kept only while the data committed waits for its dictionary.
  if (ownBackup && backedUp && (ok || !committed)) RemoveBackup(backup);
  // The dossier is given back; the connection stays open while the tables
  // that hooks took with AllocEData may still be in use, until the
  // launcher goes.
  m_work->SetExclusive(false);
  return ok;
}

bool EReOrgLauncher::Convert(Table& table, SVersion& version, EFieldSet& oldView) {
  DRubricTable* oldRubric = table.oldSide.GetRubric();
  DRubricTable* newRubric = table.newSide.GetRubric();
  m_infos.table = newRubric->GetName();
  m_infos.records = 0;
  EDbDatabase* database = m_work->GetDatabase();
  std::unique_ptr<EDbTable> source = database->OpenTable(oldRubric->GetFileName(), {}, false);
  EDataTable target(m_work.get());
  if (!source || !EDataTable::OpenStored(*database, *newRubric) ||
      !target.Open(newRubric, Chaine(), 0, false, nullptr))
    return Fail("table " + newRubric->GetFileName() + " not opened");
  table.ready = true;
  target.AttachBuffer(table.newSide.GetBuffer(), table.newSide.GetSize());
  oldView.Attach(oldRubric, table.oldSide.GetBuffer(), table.oldSide.GetSize(), EFieldSet::attachView);
  // Variable-length values follow their field by name.
  std::vector<std::pair<uint32_t, uint32_t>> values;
  for (int i = 0; i < newRubric->GetChildCount(); ++i) {
    if (!IsStoredVariable(newRubric->GetChild(i))) continue;
    auto* target = static_cast<const DVariable*>(newRubric->GetChild(i));
    const DVariable* origin = oldRubric->FindVariable(target->GetName());
    if (target->IsBlob() && origin && origin->IsBlob())
      values.emplace_back(origin->GetAccelerator(), target->GetAccelerator());
  }
  std::string bytes;
  int status = dbOk;
  int64_t pos = -1;
  while ((pos = source->ReadAfter(pos, table.oldSide.GetBuffer(), table.oldSide.GetSize(), status)) >= 0) {
    target.InitBuffer();
    CopyByName(*oldRubric, table.oldSide.GetBuffer(), table.oldSide.GetSize(), *newRubric,
               table.newSide.GetBuffer(), table.newSide.GetSize());
    AfterCastOnReorg(&table.newSide, &table.oldSide, m_options, &version);
    if (BeforeInsertOnReorg(&table.newSide, &table.oldSide, &version) != 0)
      return Fail("record of " + newRubric->GetName() + " refused");
    for (const auto& [from, to] : values)
      if (source->ReadValue(pos, from, bytes) == dbOk) target.SetBlobValue(to, bytes.data(), bytes.size());
    if (target.Insert() < 0) return Fail("record of " + newRubric->GetName() + " not written");
    m_infos.records++;
  }
  if (status != dbEndOfFile) return Fail("table " + oldRubric->GetFileName() + " unreadable");
  target.DetachBuffer();
  m_infos.tableIndex++;
  return true;
}

void EReOrgLauncher::RemoveBackup(const Chaine& path) {
  std::error_code error;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    std::filesystem::remove(ToNativePath(path + suffix), error);
}

bool EReOrgLauncher::Recover(const Chaine& folder) {
  const Chaine dictionary = folder + "/" + ESchema::kDictionaryFile;
  const Chaine pending = dictionary + kPendingSuffix;
  std::error_code error;
  if (!std::filesystem::exists(ToNativePath(pending), error)) return true;
  Chaine why;
  std::unique_ptr<EDbDatabase> database = ESchema::OpenDatabase(folder, false, why);
  if (!database) return false;
  if (!database->TableExists(kMarkerTable)) return std::remove(ToNativePath(pending).c_str()) == 0;
  return std::rename(ToNativePath(pending).c_str(), ToNativePath(dictionary).c_str()) == 0 &&
         database->DropTable(kMarkerTable);
}
