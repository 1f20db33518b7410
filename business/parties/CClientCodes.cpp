// Customer codes made from names, account numbers and the copy of a
// customer family's settings.
#include <cstdio>
#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDossier.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"

namespace {

constexpr int kLongueurMax = 10;
constexpr int kCompteMax = 15;

int LongueurCode() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int length = societe ? societe[CSociete::kLgCodeClient] : 0;
  return length == 0 || length > kLongueurMax ? kLongueurMax : length;
}

// 10^n - 1: the largest counter of n digits.
long CompteurMax(int digits) {
  long max = 1;
  for (int i = 0; i < digits; ++i) max *= 10;
  return max - 1;
}

}  // namespace

bool CClient::IsCompteurNumerique(const char* code, int length) {
  for (int i = length / 2; i < length; ++i)
    if (code[i] < '0' || code[i] > '9') return false;
  return true;
}

bool CClient::GenererCode(QWidget* parent) {
  const int length = LongueurCode();
  const int stemLength = length / 2;
  const int digits = length - stemLength;
  Chaine nom = parties::Texte(Record(), kNom, kNomSize);
  nom.RemoveAccents();
  nom.MakeUpper();
  std::string stem(static_cast<size_t>(stemLength), '0');
  for (int i = 0; i < stemLength && i < nom.GetLength(); ++i) {
    const char c = nom.GetString()[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) stem[static_cast<size_t>(i)] = c;
  }
  char probe[kCodeSize] = {};
  std::memcpy(probe, stem.data(), stem.size());
  std::memset(probe + stemLength, '9', static_cast<size_t>(digits));

  // The counter goes on from the greatest code of the stem.
  const long max = CompteurMax(digits);
  long counter = 1;
  SaveBuffer();
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (GetLessEqual(0, probe, kCodeSize) >= 0) {
    const char* found = reinterpret_cast<const char*>(Record() + kCode);
    if (static_cast<int>(std::strlen(found)) == length && std::memcmp(found, stem.data(), stem.size()) == 0 &&
        IsCompteurNumerique(found, length))
      counter = std::atol(found + stemLength) + 1;
  }
  // Taken codes (created meanwhile) are passed over, within the digits the
  // code has room for.
  char candidate[kCodeSize] = {};
  bool libre = false;
  for (; counter <= max; ++counter) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%s%0*ld", stem.c_str(), digits, counter);
    if (n < 0 || n >= static_cast<int>(sizeof candidate)) break;
    std::memcpy(candidate, text, static_cast<size_t>(n) + 1);
    if (GetEqual(0, candidate, kCodeSize) < 0) {
      libre = true;
      break;
    }
  }
  RestoreBuffer();
  if (!libre) {
    Chaine format, text;
    format.LoadString(kCodesEpuises);
    text.Format(format.GetString(), stem.c_str());
    EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return false;
  }
  parties::CopierCode(reinterpret_cast<char*>(Record() + kCode), candidate, kCodeSize);
  return true;
}

void CClient::CalcNoCompte(const void* famille) {
  const auto* f = static_cast<const uint8_t*>(famille);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  int rule = societe ? societe[CSociete::kModeNoCompteClient] : 0;
  Chaine root;
  if (f) root = parties::Texte(f, CFamCli::kRacineCompte, CFamCli::kRacineCompteSize);
  if (root.IsEmpty() && societe) root = parties::Texte(societe, CSociete::kRacineCompteClient, CSociete::kTailleCompte);
  if (f && f[CFamCli::kCode]) rule = f[CFamCli::kModeNoCompte];
  Chaine text = root;
  if (rule == 2) text += parties::Texte(Record(), kCode, kCodeSize);
  if (rule == 3) text += parties::Texte(Record(), kNom, kNomSize);
  int limit = kCompteMax;
  if (EAppServices::Get() && EAppServices::Get()->IsLienComptaActif()) {
    CDossier dossier;
    if (dossier.GetFirst(0) >= 0) {
      const int m = RecordGet<int32_t>(static_cast<const uint8_t*>(dossier.GetBuffer()), CDossier::kLongueurCompte2) + 6;
      if (m < limit) limit = m < 0 ? 0 : m;
    }
  }
  // Accents and everything but letters and digits go.
  text.RemoveAccents();
  text.MakeUpper();
  std::string clean;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text.GetString()[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) clean += c;
  }
  if (static_cast<int>(clean.size()) > limit) clean.resize(static_cast<size_t>(limit));
  Chaine(clean.c_str()).CopyToBuffer(reinterpret_cast<char*>(Record() + kNoCompte), kNoCompteSize);
}

void CClient::AppliquerFamille(const void* famille, const GroupesFamille& g, GDataTable* temp) {
  const auto* f = static_cast<const uint8_t*>(famille);
  uint8_t* r = Record();
  if (!f || !r) return;
  if (g.compte) CalcNoCompte(famille);
  if (g.type) r[kTypeClient] = f[CFamCli::kTypeClient];
  if (g.tarif) r[kTarif] = f[CFamCli::kTarif];
  if (g.remise) std::memcpy(r + kRemise, f + CFamCli::kRemise, sizeof(double));
  if (g.remiseSupp) std::memcpy(r + kRemiseSupp, f + CFamCli::kRemiseSupp, sizeof(double));
  if (g.codeRemise) std::memcpy(r + kCodeRemise, f + CFamCli::kCodeRemise, kCodeRemiseSize);
  if (g.relationClient) r[kRelationClient] = f[CFamCli::kRelationClient];
  if (g.grille) std::memcpy(r + kCodeGrilleTarifs, f + CFamCli::kCodeGrilleTarifs, kCodeGrilleTarifsSize);
  if (g.modeles) {
    std::memcpy(r + kModelesImpression, f + CFamCli::kModelesImpression, kModelesImpressionSize);
    std::memcpy(r + kNbExemplaires, f + CFamCli::kNbExemplaires, sizeof(int16_t));
  }
  if (g.remiseTTC) r[kRemiseTTC] = f[CFamCli::kRemiseTTC];
  if (g.fidelite) r[kFidelite] = f[CFamCli::kFidelite];
  r[kAutoLiquidation] = f[CFamCli::kAutoLiquidation];
  if (temp) CFactPeriode::CopierDeFamille(*temp, parties::Texte(f, CFamCli::kCode, CFamCli::kCodeSize),
                                          parties::Texte(r, kCode, kCodeSize));
}
