#include "business/company/CMemos.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <string>

CMemos::CMemos() : GDataTable(kTableId) { ReadBlobs(true); }

void CMemos::Cle(char* key, int32_t kind, const char* code) const {
  // Key 0: the owner's code whole, then the kind.
  std::memset(key, 0, kTailleCode);
  std::strncpy(key, code, kTailleCode - 1);
  std::memcpy(key + kTailleCode, &kind, sizeof kind);
}

long CMemos::Find(int32_t kind, const char* code) {
  char key[kTailleCode + sizeof(int32_t)];
  Cle(key, kind, code);
  return GetEqual(0, key, sizeof key);
}

long CMemos::Enregistrer(int32_t kind, const char* code, bool remove) {
  // The look-up reads over the buffer and its body.
  std::string body;
  const bool withBody = GetBlobValue(kVarCorps, body);
  SaveBuffer();
  const long pos = Find(kind, code);
  const bool locked = pos >= 0 && Lock(pos, true) >= 0;
  RestoreBuffer();
  SetBlobValue(kVarCorps, body.data(), withBody ? body.size() : 0);
  if (pos >= 0 && !locked) return -1;
  char* r = static_cast<char*>(GetBuffer());
  Cle(r + kCode, kind, code);
  long result;
  if (pos >= 0)
    result = remove ? (DeleteOne(pos) ? 1 : -1) : Update(pos);
  else
    result = remove ? -1 : Insert();
  if (locked) EDataTable::Unlock();
  return result;
}

bool CMemos::Ecrire(int32_t kind, const char* code, const Chaine& rtf) {
  if (rtf.IsEmpty() && Find(kind, code) < 0) return true;
  InitBuffer();
  SetBlobValue(kVarCorps, rtf.GetString(), static_cast<size_t>(rtf.GetLength()));
  return Enregistrer(kind, code, rtf.IsEmpty()) >= 0;
}

void CMemos::CalcExtensions() {
  GDataTable::CalcExtensions();
  char* r = static_cast<char*>(GetBuffer());
  std::memset(r + kExtrait, 0, kTailleExtrait);
  std::string body;
  if (!GetBlobValue(kVarCorps, body) || body.empty() || body[0] == 0) return;
  Chaine text(body.data(), static_cast<int>(body.size()));
  text.RtfToPlainText();
  text.CopyToBuffer(r + kExtrait, kTailleExtrait, 0);
}

TRALON_TABLE_CLASS(CMemos);
