#include "business/company/CRaccourcis.h"
#include "data/GTableClasses.h"

#include <cstring>

namespace {

// Labels of the kinds 0 to 32.
constexpr unsigned kLibelles = 64470;

const struct {
  int code;
  const char* name;
} kTouches[] = {
    {0x08, "Retour arrière"}, {0x09, "Tab"},     {0x0D, "Entrée"},   {0x13, "Pause"},   {0x1B, "Échap"},
    {0x20, "Espace"},         {0x21, "Pg. préc."}, {0x22, "Pg. suiv."}, {0x23, "Fin"},   {0x24, "Origine"},
    {0x25, "Gauche"},         {0x26, "Haut"},    {0x27, "Droite"},   {0x28, "Bas"},     {0x2D, "Inser"},
    {0x2E, "Suppr"},          {0x6A, "* (pavé num.)"}, {0x6B, "+ (pavé num.)"}, {0x6D, "- (pavé num.)"},
    {0x6E, ". (pavé num.)"},  {0x6F, "/ (pavé num.)"}, {0x90, "Verr.num"}, {0x91, "Arrêt défil"},
};

Chaine NomTouche(int code) {
  Chaine name;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    name += static_cast<char>(code);
  else if (code >= 0x60 && code <= 0x69)
    name.Format("%d (pavé num.)", code - 0x60);
  else if (code >= 0x70 && code <= 0x87)
    name.Format("F%d", code - 0x70 + 1);
  else
    for (const auto& t : kTouches)
      if (t.code == code) name = t.name;
  return name;
}

}  // namespace

CRaccourcis::CRaccourcis() : GDataTable(kTableId) {}

Chaine CRaccourcis::GetNomTouche(int code) { return NomTouche(code); }

Chaine CRaccourcis::GetNomCle(int32_t key) {
  if (key == 0) return Chaine();
  const int flags = (key >> 8) & 0xFF;
  Chaine name;
  if (flags & kCtrl) name += "Ctrl+";
  if (flags & kAlt) name += "Alt+";
  if (flags & kShift) name += "Maj+";
  name += NomTouche(key & 0xFF);
  return name;
}

void CRaccourcis::CalcExtensions() {
  auto* record = static_cast<char*>(GetBuffer());
  if (!record || GetSizeBuffer() < kNomCle + kTailleNomCle) return;
  const uint8_t kind = static_cast<uint8_t>(record[kType]);
  Chaine label;
  if (kind <= kNbActions) {
    Chaine format;
    format.LoadString(kLibelles + kind);
    if (kind == 0)
      label.Format(format.GetString(), Chaine(record + kCodeArt, kTailleCodeArt, true).GetString());
    else
      label = format;
  }
  label.CopyToBuffer(record + kLibelle, kTailleLibelle, 0);
  int32_t key = 0;
  std::memcpy(&key, record + kCodeCle, sizeof key);
  GetNomCle(key).CopyToBuffer(record + kNomCle, kTailleNomCle, 0);
}

bool CRaccourcis::CreerRaccourcisParDefaut() {
  StartTransaction();
  bool ok = true;
  for (uint8_t kind = 1; ok && kind <= kNbActions; ++kind) {
    if (GetEqual(2, &kind, 1) >= 0) continue;
    InitBuffer();
    static_cast<uint8_t*>(GetBuffer())[kType] = kind;
    ok = Insert() >= 0;
  }
  if (ok)
    CloseTransaction();
  else
    AbortTransaction();
  return ok;
}

bool CRaccourcis::SetCle(long position, uint8_t kind, const char* code, int32_t key) {
  if (position < 0) {
    InitBuffer();
    auto* record = static_cast<char*>(GetBuffer());
    record[kType] = static_cast<char>(kind);
    if (code) Chaine(code).CopyToBuffer(record + kCodeArt, kTailleCodeArt, 0);
  }
  std::memcpy(static_cast<char*>(GetBuffer()) + kCodeCle, &key, sizeof key);
  const bool ok = (position < 0 ? Insert() : Update(position)) >= 0;
  if (ok) CalcExtensions();
  return ok;
}

bool CRaccourcis::SetRaccourciAction(uint8_t kind, int32_t key) {
  if (kind < 1 || kind > kNbActions) return false;
  return SetCle(GetEqual(2, &kind, 1), kind, nullptr, key);
}

long CRaccourcis::FindArticle(const char* code) {
  char key[kTailleCodeArt + 1] = {};
  Chaine(code).CopyToBuffer(key, kTailleCodeArt, 0);
  return GetEqual(1, key, sizeof key);
}

bool CRaccourcis::SetRaccourciArticle(int32_t key, const char* code) {
  if (!code || !*code) return false;
  return SetCle(FindArticle(code), 0, code, key);
}

TRALON_TABLE_CLASS(CRaccourcis);
