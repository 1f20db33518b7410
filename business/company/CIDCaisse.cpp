#include "business/company/CIDCaisse.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <cstdint>
#include <cstring>
#include <memory>

#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/PCKey.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERestrictedAccess.h"

namespace {

enum { kToutes = 4635 };

uint8_t* RecordIDCaisse(const EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

Chaine Field(const EDataTable& table, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(RecordIDCaisse(table)) + offset, size, true);
}

// Ends the transaction of a write made of several steps: kept when `ok`,
// else given up as a whole.
bool EndTransactionIDCaisse(EDataTable& table, bool ok) {
  if (ok) return table.CloseTransaction();
  table.AbortTransaction();
  return false;
}

}  // namespace

CIDCaisse::CIDCaisse() : GDataTable(kTableId) {}

void CIDCaisse::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = RecordIDCaisse(*this);
  if (!r) return;
  r[kAttribuee] = (r[kCleStation] != 0 || r[kAncienIdentifiant] != 0) ? 1 : 0;
}

long CIDCaisse::Insert() {
  uint16_t id = 0;
  std::memcpy(&id, RecordIDCaisse(*this) + kIDCaisse, sizeof id);
  if (id != 0) return GDataTable::Insert();
  // The highest id is read under the transaction's write lock: two
  // registers inserting at once never take the same one.
  if (!StartTransaction()) return -1;
  std::vector<uint8_t> record(RecordIDCaisse(*this), RecordIDCaisse(*this) + GetSizeBuffer());
  uint16_t last = 0;
  if (GetLast(0) >= 0) std::memcpy(&last, RecordIDCaisse(*this) + kIDCaisse, sizeof last);
  ReceiveBuffer(record.data());
  if (last == UINT16_MAX) {
    EndTransactionIDCaisse(*this, false);
    return -1;
  }
  const uint16_t next = static_cast<uint16_t>(last + 1);
  std::memcpy(RecordIDCaisse(*this) + kIDCaisse, &next, sizeof next);
  const long pos = GDataTable::Insert();
  if (!EndTransactionIDCaisse(*this, pos >= 0)) {
    std::memset(RecordIDCaisse(*this) + kIDCaisse, 0, sizeof next);
    return -1;
  }
  return pos;
}

Chaine CIDCaisse::GetStationKey() {
  const Chaine stored = ERegValue(ERegKey("Settings"), "PCKEY_CAISSE").Get(Chaine());
  if (!stored.IsEmpty()) return stored;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int version = societe && societe[kSocieteClesPosteV2] != 0 ? 2 : 0;
  return PCKey::IsRemoteSession() ? PCKey::LocalUser(version) : PCKey::Local(version);
}

void CIDCaisse::CleStationBytes(const Chaine& key, char (&bytes)[kCleStationSize]) {
  key.CopyToField(bytes, kCleStationSize);
}

long CIDCaisse::CreerPremiereCaisse(const Chaine& key) {
  if (!StartTransaction()) return -1;
  // Checked again inside the transaction: another register may have made
  // the first till meanwhile.
  if (GetFirst(0) >= 0) return CloseTransaction() ? 0 : -1;
  InitBuffer();
  uint8_t* r = RecordIDCaisse(*this);
  r[kActive] = 1;
  long pos = Insert();
  if (pos >= 0) {
    uint16_t id = 0;
    std::memcpy(&id, r + kIDCaisse, sizeof id);
    Chaine text;
    text.Format("Caisse %d", static_cast<int>(id));
    text.CopyToBuffer(reinterpret_cast<char*>(r) + kNom, kNomSize);
    text.Format("%03d", static_cast<int>(id));
    text.CopyToBuffer(reinterpret_cast<char*>(r) + kNumCaisse, kNumCaisseSize);
    std::memset(r + kAncienIdentifiant, 0, kAncienIdentifiantSize);
    char bytes[kCleStationSize];
    CleStationBytes(key, bytes);
    std::memcpy(r + kCleStation, bytes, sizeof bytes);
    pos = Update(pos);
  }
  return EndTransactionIDCaisse(*this, pos >= 0) ? pos : -1;
}

long CIDCaisse::GetOrCreatePoste() {
  const Chaine key = GetStationKey();
  // An empty key would match every till bound to no station.
  if (key.IsEmpty()) return -1;
  if (GetFirst(0) < 0 && CreerPremiereCaisse(key) < 0) return -1;
  char bytes[kCleStationSize];
  CleStationBytes(key, bytes);
  SetKeyRange(5, bytes, sizeof bytes, bytes, sizeof bytes);
  const long pos = GetFirst(5);
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (pos < 0) return -1;
  const Chaine depot = Field(*this, kDepot, kDepotSize);
  char code[CDepot::kCodeSize];
  depot.CopyToField(code, CDepot::kCodeSize);
  CDepot depots;
  if (depots.GetEqual(0, code, sizeof code) < 0) m_depotValide = false;
  return RePos(pos);
}

long CIDCaisse::LockCaisse(long position) { return MultipleLock(position, false); }

long CIDCaisse::AttribuerPoste(long position, QWidget* parent) {
  if (position < 0 || RePos(position) < 0) return -1;
  const Chaine key = GetStationKey();
  if (key.IsEmpty()) return -1;
  uint8_t* r = RecordIDCaisse(*this);
  if (r[kActive] == 0) return -1;
  char bytes[kCleStationSize];
  CleStationBytes(key, bytes);
  const bool ici = std::memcmp(r + kCleStation, bytes, sizeof bytes) == 0 && r[kAncienIdentifiant] == 0;
  // The key names this station; whether it may take a till from another
  // one is the user's right, asked here, where the till changes hands.
  if (r[kAttribuee] != 0 && !ici && !CanEnterRestrictedAccess(kAccesReassigner, 0, parent)) return -1;
  if (RePos(position) < 0) return -1;  // the record as stored now, after any wait for the user
  r = RecordIDCaisse(*this);
  std::memcpy(r + kCleStation, bytes, sizeof bytes);
  std::memset(r + kAncienIdentifiant, 0, kAncienIdentifiantSize);
  return Update(position);
}

Chaine CIDCaisse::GetNumCaisse() const {
  if (GetCurrent() < 0) return Chaine();
  return Field(*this, kNumCaisse, kNumCaisseSize);
}

bool CIDCaisse::RemplirComboCaisses(QComboBox* combo, bool avecTous) {
  combo->clear();
  int last = -1;
  CIDCaisse caisses;
  if (caisses.IsError() == 0)
    for (long pos = caisses.GetFirst(0); pos >= 0; pos = caisses.GetNext()) {
      combo->addItem(ToQString(Field(caisses, kNom, kNomSize)), static_cast<qlonglong>(pos));
      last = combo->count() - 1;
    }
  if (avecTous) {
    Chaine toutes;
    toutes.LoadString(kToutes);
    combo->addItem(ToQString(toutes), static_cast<qlonglong>(-1));
    last = combo->count() - 1;
    combo->setCurrentIndex(last);
  } else {
    combo->setCurrentIndex(-1);
  }
  return last >= 0;
}

std::vector<Chaine> CIDCaisse::ListeNumerosCaisses() {
  std::vector<Chaine> numeros;
  CIDCaisse caisses;
  if (caisses.IsError() != 0) return numeros;
  const uint8_t active = 1;
  caisses.SetKeyRange(3, &active, 1, &active, 1);
  for (long pos = caisses.GetFirst(3); pos >= 0; pos = caisses.GetNext())
    numeros.push_back(Field(caisses, kNumCaisse, kNumCaisseSize));
  return numeros;
}

TRALON_TABLE_CLASS(CIDCaisse);
