#include "management/app/CDossierAcces.h"

#include <vector>

#include "base/Path.h"
#include "business/company/CInfos.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/EPasswordHash.h"
#include "framework/wistral/EUserList.h"

namespace {

// The identity record of the dossier of data folder `dataFolder` as its
// database stores it (`record` empty when it has none); false when it
// cannot be read. The record's computed lines are not made: an older
// dictionary may lay them out otherwise.
bool ReadStoredRecord(const Chaine& dataFolder, std::vector<uint8_t>& record) {
  DDicoHandler dico;
  ESchema schema;
  if (!dico.Load(CombinePath(dataFolder, ESchema::kDictionaryFile)) || !schema.OpenAsStored(&dico, dataFolder))
    return false;
  EDataTable table(CInfos::kTableId, &schema);
  if (table.IsError() != 0 || table.GetSizeBuffer() <= CInfos::kAvecUtilisateurs) return false;
  record.clear();
  if (table.RePos(CDossierAcces::kInfosPosition) < 0) return true;
  const auto* bytes = static_cast<const uint8_t*>(table.GetBuffer());
  record.assign(bytes, bytes + table.GetSizeBuffer());
  return true;
}

}  // namespace

CDossierAcces::CDossierAcces(const Chaine& path, const Chaine& dataFolder) {
  std::vector<uint8_t> record;
  const bool read = ReadStoredRecord(dataFolder, record) && !record.empty();
  m_hash = HashOf(read ? record.data() : nullptr, path);
  m_hadUsers = read && CInfos::GetAvecUtilisateurs(record.data());
  EUserList users;
  m_hasUsers = users.Load(dataFolder) && !users.IsEmpty();
}

bool CDossierAcces::IsDamaged() const { return HasPassword() && !IsPasswordHash(m_hash); }

bool CDossierAcces::CheckPassword(const char* password) const {
  return !HasPassword() || VerifyPassword(m_hash, password);
}

bool CDossierAcces::HasLostUsers() const { return m_hadUsers && !m_hasUsers; }

void CDossierAcces::Settle() const {
  CInfos infos;
  if (infos.IsError() != 0 || !infos.StartTransaction()) return;
  long pos = infos.RePos(kInfosPosition);
  std::string kept;
  const bool keeps = pos >= 0 && CInfos::GetMotDePasse(infos.GetBuffer(), kept);
  const bool marked = pos >= 0 && CInfos::GetAvecUtilisateurs(infos.GetBuffer());
  if (pos >= 0 ? keeps && (marked || !m_hasUsers) : !HasPassword() && !m_hasUsers) {
    infos.AbortTransaction();
    return;
  }
  if (pos < 0) infos.InitBuffer();
  if (!keeps) CInfos::SetMotDePasse(infos.GetBuffer(), m_hash);
  if (m_hasUsers) CInfos::SetAvecUtilisateurs(infos.GetBuffer());
  if (pos < 0) {
    pos = infos.Insert();
  } else if (infos.Lock(pos, false) >= 0) {
    pos = infos.Update(pos);
    infos.Unlock();
  } else {
    pos = -1;
  }
  if (pos < 0 || !infos.CloseTransaction()) infos.AbortTransaction();
}

std::string CDossierAcces::HashOf(const void* record, const Chaine& path) {
  std::string hash;
  if (record && CInfos::GetMotDePasse(record, hash)) return hash;
  return EFolder(path).GetPasswordHash();
}
