// Customer codes made from names, account numbers and the copy of a
// customer family's settings.
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"

bool CClient::IsCompteurNumerique(const char* code, int length) { return parties::IsCompteurNumerique(code, length); }

bool CClient::GenererCode(QWidget* parent) {
  char code[kCodeSize];
  if (!parties::GenererCode(*this, parties::Texte(Record(), kNom, kNomSize),
                            parties::LongueurCode(CSociete::kLgCodeClient), false, kCodesEpuises, code, parent))
    return false;
  parties::CopierCode(reinterpret_cast<char*>(Record() + kCode), code, kCodeSize);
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
  parties::EcrireNoCompte(text, reinterpret_cast<char*>(Record() + kNoCompte));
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
