#include "framework/orvasse/EDicoLoader.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "base/NativePath.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EReOrgLauncher.h"
#include "framework/orvasse/ERecordLocks.h"
#include "framework/orvasse/ESchema.h"

namespace {

bool IsVariable(const DDicoBase* item) { return item->GetKind() >= 12 && item->GetKind() <= 21; }

// The id an item of the dossier keeps in `target`: its own unless the
// program gave it to another item.
uint32_t FreeId(DDicoHandler& target, uint32_t id) { return target.GetItem(id) ? target.NewId() : id; }

void CopyTexts(const DDicoBase& from, DDicoBase& to) {
  to.SetHeader(from.GetHeader());
  to.SetNativeHeader(from.GetNativeHeader());
  to.SetNativeDescription(from.GetNativeDescription());
  to.SetCountry(from.GetCountry());
  to.SetMacros(from.GetMacros());
  to.SetFlags(from.GetFlags());
}

// A copy of a variable of the dossier, to be placed by the target table
// (offset -1) unless `keepOffset`.
std::unique_ptr<DVariable> CloneVariable(DDicoHandler& target, const DVariable& from, bool keepOffset) {
  auto copy = std::make_unique<DVariable>(FreeId(target, from.GetAccelerator()), from.GetName());
  CopyTexts(from, *copy);
  copy->SetInternalFlag(DDicoBase::internalCreated, true);
  copy->SetType(from.GetType());
  copy->SetOffset(keepOffset ? from.GetOffset() : -1);
  copy->SetSize(from.GetSize());
  copy->SetDecimals(from.GetDecimals());
  copy->SetCategory(from.GetCategory());
  copy->SetRepetitions(from.GetRepetitions());
  copy->SetStorageKind(from.GetStorageKind());
  copy->SetDefault(from.GetDefault());
  if (from.HasMinMax()) copy->SetMinMax(from.GetMin(), from.GetMax());
  return copy;
}

// A whole table of the dossier that the program does not know.
void CloneTable(DDicoHandler& target, const DRubricTable& from) {
  auto copy = std::make_unique<DRubricTable>(FreeId(target, from.GetAccelerator()), from.GetName());
  CopyTexts(from, *copy);
  copy->SetInternalFlag(DDicoBase::internalCreated, true);
  copy->SetFileName(from.GetFileName());
  copy->SetRecordSize(from.GetRecordSize());
  auto* table = static_cast<DRubricTable*>(target.GetDico()->AddChild(std::move(copy)));
  for (int i = 0; i < from.GetChildCount(); ++i)
    if (IsVariable(from.GetChild(i)))
      table->AddChild(CloneVariable(target, *static_cast<const DVariable*>(from.GetChild(i)), true));
  for (int i = 0; i < from.GetChildCount(); ++i) {
    const DDicoBase* item = from.GetChild(i);
    if (item->GetKind() == DDicoBase::kindKey) {
      auto* key = static_cast<const DKey*>(item);
      auto copyKey = std::make_unique<DKey>(FreeId(target, key->GetAccelerator()), key->GetName());
      CopyTexts(*key, *copyKey);
      copyKey->SetInternalFlag(DDicoBase::internalCreated, true);
      copyKey->SetNumber(key->GetNumber());
      copyKey->SetKeyFlags(key->GetKeyFlags());
      for (int s = 0; s < key->GetNbSegments(); ++s) {
        DKeySegment segment = key->GetSegment(s);
        if (segment.variable) segment.variable = table->FindVariable(segment.variable->GetName());
        copyKey->AddSegment(segment);
      }
      table->AddChild(std::move(copyKey));
    } else if (item->GetKind() == DDicoBase::kindLink) {
      auto* link = static_cast<const DLink*>(item);
      auto copyLink = std::make_unique<DLink>(FreeId(target, link->GetAccelerator()), link->GetName());
      CopyTexts(*link, *copyLink);
      copyLink->SetInternalFlag(DDicoBase::internalCreated, true);
      copyLink->SetLinkedTable(link->GetLinkedTableId(), link->GetLinkedKeyNumber());
      if (link->GetVariable()) copyLink->SetVariable(table->FindVariable(link->GetVariable()->GetName()));
      table->AddChild(std::move(copyLink));
    }
  }
}

// The tables of `a` and `b` match one for one, laid out alike.
bool SameTables(DDicoHandler& a, DDicoHandler& b) {
  int count = 0;
  for (int i = 0; i < a.GetDico()->GetNbRubrics(); ++i) {
    DRubricTable* table = a.GetDico()->GetRubric(i);
    if (table->IsTemporary()) continue;
    ++count;
    DDicoBase* other = b.GetItem(table->GetAccelerator());
    if (!other || other->GetKind() != DDicoBase::kindTable ||
        !EReOrgLauncher::IsSameLayout(*table, *static_cast<DRubricTable*>(other)))
      return false;
  }
  for (int i = 0; i < b.GetDico()->GetNbRubrics(); ++i)
    if (!b.GetDico()->GetRubric(i)->IsTemporary()) --count;
  return count == 0;
}

// The fields of the program keep the categories the program gives them: a
// dictionary written before fields named their category takes them so, and
// a category the program moved a field to holds at once. Fields the dossier
// created keep their own.
void TakeCategories(DDicoHandler& dossier, const DDicoHandler& program) {
  for (int i = 0; i < dossier.GetDico()->GetNbRubrics(); ++i) {
    DRubricTable* table = dossier.GetDico()->GetRubric(i);
    const DDicoBase* item = program.GetItem(table->GetAccelerator());
    if (!item || item->GetKind() != DDicoBase::kindTable) continue;
    const auto* known = static_cast<const DRubricTable*>(item);
    for (int v = 0; v < table->GetChildCount(); ++v) {
      DDicoBase* child = table->GetChild(v);
      if (!IsVariable(child) || child->GetInternalFlag(DDicoBase::internalCreated)) continue;
      if (const DVariable* own = known->FindVariable(child->GetName()))
        static_cast<DVariable*>(child)->SetCategory(own->GetCategory());
    }
  }
}

}  // namespace

EDicoLoader::EDicoLoader(const Chaine& dossierDictionary, const Chaine& programDictionary,
                         const Chaine& backupInfos, const Chaine& exercice)
    : m_dossierDictionary(dossierDictionary), m_programDictionary(programDictionary), m_backupInfos(backupInfos),
      m_exercice(exercice),
      m_folder(std::filesystem::path(dossierDictionary.GetString()).parent_path().c_str()) {}

EDicoLoader::~EDicoLoader() = default;

int EDicoLoader::MergeOldDicoTo(DDicoHandler* target) {
  if (!target) return dlReferenceNotFound;
  DDico* dossier = GetDico();
  for (int i = 0; i < dossier->GetNbRubrics(); ++i) {
    DRubricTable* table = dossier->GetRubric(i);
    if (table->IsTemporary()) continue;
    DDicoBase* item = target->GetItem(table->GetAccelerator());
    DRubricTable* known = item && item->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(item) : nullptr;
    if (!known) {
      if (table->GetInternalFlag(DDicoBase::internalCreated) && !target->GetDico()->FindRubric(table->GetName()))
        CloneTable(*target, *table);
      continue;
    }
    // Fields the dossier added to a table of the program go after the
    // program's fields; the reorganisation moves their values there.
    bool added = false;
    for (int v = 0; v < table->GetChildCount(); ++v) {
      DDicoBase* child = table->GetChild(v);
      if (!IsVariable(child)) continue;
      // Only fields created at run time: a field of the program that the
      // new dictionary dropped stays dropped.
      if (!child->GetInternalFlag(DDicoBase::internalCreated) || known->FindVariable(child->GetName())) continue;
      known->AddChild(CloneVariable(*target, *static_cast<DVariable*>(child), false));
      added = true;
    }
    if (added) known->Complete();
  }
  // The decimals are the dossier's own: its precisions go over the
  // program's, and a category only the dossier knows stays.
  for (const DDico::Category& category : dossier->GetCategories()) {
    if (DDico::Category* known = target->GetDico()->FindCategory(category.id))
      known->precision = category.precision;
    else
      target->GetDico()->GetCategories().push_back(category);
  }
  return dlOk;
}

int EDicoLoader::OpenSchema(ESchema* schema, unsigned long options) {
  m_schema = schema;
  if (!schema) return dlDatabaseError;
  schema->Close();
  std::error_code error;
  DDicoHandler program;
  if (!std::filesystem::exists(ToNativePath(m_programDictionary), error)) return dlReferenceNotFound;
  if (!program.Load(m_programDictionary)) {
    SetLoadError(program.GetLoadError());
    return dlReferenceInvalid;
  }
  if (!EReOrgLauncher::Recover(m_folder)) return dlDatabaseError;
  if (!std::filesystem::exists(ToNativePath(m_dossierDictionary), error)) return dlDicoNotFound;
  if (!Load(m_dossierDictionary)) return dlDicoInvalid;
  if (GetUserVersion() > program.GetUserVersion()) return dlDossierNewer;
  // A dossier made before a category existed takes the program's
  // decimals for it; they are written with its dictionary's next save.
  AddMissingCategories(program);
  TakeCategories(*this, program);
  const bool older = GetUserVersion() < program.GetUserVersion();
  bool changed = older;
  if (!changed) {
    // The program's dictionary with the dossier's own items: the dossier's
    // dictionary as it should be.
    DDicoHandler merged;
    merged.Load(m_programDictionary);
    EDicoLoader::MergeOldDicoTo(&merged);
    changed = !SameTables(*this, merged);
  }
  if (changed) {
    // Whether another program has the dossier open, before anything is
    // touched.
    const int fd = ERecordLocks::OpenLockFile(m_folder + "/" + ESchema::kLockFile);
    bool alone = fd >= 0 && ERecordLocks::LockWhole(fd, true);
    if (fd >= 0) close(fd);
    alone = alone && ESchema::IsAloneOnServer(m_folder);
    if (!alone) return dlDossierInUse;
    const int merged = MergeOldDicoTo(&program);
    if (merged != dlOk) return merged;
    Adopt(program);
    const int reorganised = RunReorganisation(older, options);
    if (reorganised != 0) {
      Load(m_dossierDictionary);
      return reorganised;
    }
  }
  if (!schema->Open(this, m_folder, false)) return dlDatabaseError;
  return dlOk;
}

int EDicoLoader::RunReorganisation(bool allTables, unsigned long options) {
  EReOrgLauncher launcher(this, allTables, nullptr, options);
  launcher.SetBackupInfos(GetBackupInfos());
  launcher.SetFolderName(GetFolderName(), GetExerciceName());
  if (!launcher.Start(reorgNewDico)) return dlReorgNotStarted;
  // Start returns once the work is over.
  const int status = launcher.GetStatus(nullptr);
  return status == reorgDone ? 0 : status == reorgFailed ? -1 : dlReorgNotStarted;
}

// The dossier's lock taken alone while either use asks for it.
bool EDicoLoader::ApplyExclusive() {
  const bool wanted = m_exclusive || m_dbExclusive;
  if (!m_schema || !m_schema->IsOpen()) return !wanted;
  return m_schema->SetExclusive(wanted);
}

bool EDicoLoader::SetExclusive(bool exclusive) {
  const bool before = m_exclusive;
  m_exclusive = exclusive;
  if (ApplyExclusive()) return true;
  m_exclusive = before;
  return false;
}

bool EDicoLoader::SetDBExclusive(bool exclusive, bool) {
  const bool before = m_dbExclusive;
  m_dbExclusive = exclusive;
  if (ApplyExclusive()) return true;
  m_dbExclusive = before;
  return false;
}

bool EDicoLoader::CloseFile() {
  m_exclusive = m_dbExclusive = false;
  if (m_schema && m_schema->IsOpen()) m_schema->SetExclusive(false);
  return true;
}
