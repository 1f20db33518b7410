#include "business/catalogue/CDescArt.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/BlobData.h"
#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "framework/orvasse/EDate.h"

namespace {

std::vector<char> Cle(int type, const Chaine& code) {
  std::vector<char> key(1 + CDescArt::kCodeSize, 0);
  key[0] = static_cast<char>(type);
  std::strncpy(key.data() + 1, code.GetString(), CDescArt::kCodeSize - 1);
  return key;
}

}  // namespace

CDescArt::CDescArt() : GDataTable(kTableId) { ReadBlobs(true); }

long CDescArt::Find(int type, const Chaine& code) {
  const std::vector<char> key = Cle(type, code);
  return GetEqual(0, key.data(), static_cast<int>(key.size()));
}

bool CDescArt::SetTexte(const Chaine& rtf) { return SetBlobValue(kVarTexte, rtf.GetString(), rtf.GetLength()); }

void CDescArt::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  std::memset(r + kTexteBrut, 0, kTexteBrutSize);
  std::string texte;
  if (reinterpret_cast<const BlobData*>(r + kTexte)->GetLength() == 0 || !GetBlobValue(kVarTexte, texte) ||
      texte.empty())
    return;
  Chaine brut(texte.c_str());
  brut.RtfToPlainText();
  std::strncpy(reinterpret_cast<char*>(r + kTexteBrut), brut.GetString(), kTexteBrutSize - 1);
}

long CDescArt::Enregistrer(int type, const Chaine& code, bool garder) {
  uint8_t* r = Record();
  if (!r) return -1;
  CDescArt stockes;
  const long pos = stockes.Find(type, code);
  if (pos < 0 && !garder) return -1;
  EDate today;
  today.Today();
  sTime now;
  now.SetCurrent(1);
  RecordPut(r, kDate, today);
  RecordPut(r, kHeure, now);
  r[kTypeTexte] = static_cast<uint8_t>(type);
  std::memset(r + kCode, 0, kCodeSize);
  std::strncpy(reinterpret_cast<char*>(r + kCode), code.GetString(), kCodeSize - 1);
  if (pos < 0) return Insert();
  if (Lock(pos, true) < 0) return -1;
  long result = -1;
  if (garder) result = Update(pos);
  else if (DeleteOne(pos)) result = pos;
  Unlock();
  return result;
}

TRALON_TABLE_CLASS(CDescArt);
