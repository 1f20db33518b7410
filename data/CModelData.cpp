#include "data/CModelData.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace fs = std::filesystem;

namespace {

bool Fail(Chaine* error, const Chaine& why) {
  if (error) *error = why;
  return false;
}

// Empties `target` and fills it with the records of `source`, with their
// variable-length values. The caller holds the transaction.
bool CopyRecords(EDataTable& source, EDataTable& target, Chaine* error) {
  DRubricTable* rubric = target.GetRubric();
  const Chaine& name = rubric->GetFileName();
  // The records are walked by key.
  if (rubric->GetNbKeys() == 0) return Fail(error, "la table " + name + " n'a pas de clé");
  if (source.GetRubric()->GetRecordSize() != rubric->GetRecordSize())
    return Fail(error, "la table " + name + " du modèle n'a pas la structure du dossier");
  while (target.GetFirst() >= 0)
    if (!target.DeleteOne()) return Fail(error, "la table " + name + " n'a pas pu être vidée");
  std::vector<DVariable*> blobs;
  for (int i = 0; i < rubric->GetChildCount(); ++i)
    if (auto* variable = dynamic_cast<DVariable*>(rubric->GetChild(i)); variable && variable->IsBlob())
      blobs.push_back(variable);
  for (long at = source.GetFirst(); at >= 0; at = source.GetNext()) {
    target.InitBuffer();
    target.ReceiveBuffer(source.GetBuffer());
    auto* record = static_cast<char*>(target.GetBuffer());
    for (DVariable* blob : blobs) {
      // The source's holders are the source's: the values go as copies.
      std::memset(record + blob->GetOffset(), 0, blob->GetSize());
      std::string value;
      if (source.GetBlobValue(blob->GetAccelerator(), value))
        target.SetBlobValue(blob->GetAccelerator(), value.data(), value.size());
    }
    if (target.Insert() < 0) return Fail(error, "la table " + name + " n'a pas pu être écrite");
  }
  return true;
}

}  // namespace

Chaine CModelData::GetFolder() { return CombinePath(SpecialZelkPath::Get(1), kFolderName); }

bool CModelData::Build(const Chaine& folder, const Chaine& dictionary) {
  std::error_code error;
  fs::remove_all(ToNativePath(folder), error);
  DDicoHandler dico;
  if (!dico.Load(dictionary)) return false;
  ESchema schema;
  return schema.Open(&dico, folder, true);
}

bool CModelData::CopyTo(const Chaine& model, const Chaine& dataFolder) {
  const fs::path from = ToNativePath(model);
  const fs::path to = ToNativePath(dataFolder);
  std::error_code error;
  if (!fs::is_regular_file(from / ESchema::kDatabaseFile, error) || fs::exists(to, error)) return false;
  fs::create_directories(to, error);
  bool ok = !error;
  // The model's lock file belongs to the programs that read the model.
  for (fs::directory_iterator it(from, error), end; ok && !error && it != end; it.increment(error)) {
    if (it->path().filename() == ESchema::kLockFile) continue;
    fs::copy(it->path(), to / it->path().filename(), fs::copy_options::recursive, error);
    ok = !error;
  }
  ok = ok && !error;
  // Files installed read-only stay read-only in a copy: the dossier's own
  // files must be writable.
  for (fs::recursive_directory_iterator it(to, error), end; ok && !error && it != end; it.increment(error)) {
    if (it->is_symlink(error)) continue;
    fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    ok = !error;
  }
  ok = ok && !error;
  if (!ok) fs::remove_all(to, error);
  return ok;
}

CModelData::Result CModelData::ReplaceTables(const Chaine& dataFolder, const Chaine& model,
                                             const std::vector<int>& ids, Chaine* error) {
  DDicoHandler dossierDico;
  DDicoHandler modelDico;
  if (!dossierDico.Load(CombinePath(dataFolder, ESchema::kDictionaryFile))) {
    Fail(error, "le dictionnaire du dossier est illisible");
    return failed;
  }
  if (!modelDico.Load(CombinePath(model, ESchema::kDictionaryFile))) {
    Fail(error, "le dictionnaire du modèle est illisible");
    return failed;
  }
  ESchema dossier;
  if (!dossier.Open(&dossierDico, dataFolder, false)) {
    Fail(error, dossier.GetError());
    return failed;
  }
  if (!dossier.SetExclusive(true)) return inUse;
  ESchema source;
  if (!source.OpenAsStored(&modelDico, model)) {
    Fail(error, "modèle : " + source.GetError());
    return failed;
  }
  std::vector<std::unique_ptr<EDataTable>> targets;
  for (int id : ids) {
    targets.push_back(std::make_unique<EDataTable>(id, &dossier));
    if (targets.back()->IsError() != 0) {
      Fail(error, "table absente du dossier");
      return failed;
    }
  }
  if (targets.empty()) return replaced;
  EDataTable& first = *targets.front();
  if (!first.StartTransaction()) {
    Fail(error, "transaction refusée");
    return failed;
  }
  // Table after table inside the one transaction: a model table that is
  // missing puts back the tables already replaced.
  bool ok = true;
  for (size_t i = 0; ok && i < targets.size(); ++i) {
    EDataTable from(static_cast<int>(ids[i]), &source);
    ok = from.IsError() == 0 ? CopyRecords(from, *targets[i], error)
                             : Fail(error, "la table " + targets[i]->GetRubric()->GetFileName() + " manque au modèle");
  }
  if (ok && first.CloseTransaction()) return replaced;
  first.AbortTransaction();
  if (ok) Fail(error, "la transaction n'a pas pu être terminée");
  return failed;
}
