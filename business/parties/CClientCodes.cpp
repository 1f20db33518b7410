// Customer codes made from names, account numbers and the copy of a
// customer family's settings.
#include <cstring>

#include "business/catalogue/CopierPlage.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"
#include "data/TimeHelpers.h"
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

long CClient::Dupliquer(const Chaine& source, const Chaine& code, const Chaine& nom, QWidget* parent) {
  const Chaine cle = nom.IsEmpty() ? code : source;  // a code the copy gets below
  Chaine nouveau = cle;
  int periodiques = 0;
  auto reinit = [&](uint8_t* r) {
    RazCumuls();
    std::memset(r + kNoCompte, 0, kNoCompteSize);
    StampNow(r, dict::Client::DateModification.offset, dict::Client::HeureModification.offset);
    if (!nom.IsEmpty()) {
      parties::CopierCode(reinterpret_cast<char*>(r + kNom), nom.GetString(), kNomSize);
      if (!GenererCode(parent)) return false;
      nouveau = parties::Texte(r, kCode, kCodeSize);
      CFamCli familles;
      char famille[CFamCli::kCodeSize] = {};
      std::memcpy(famille, r + kCodeFamille, CFamCli::kCodeSize - 1);
      const bool avecFamille = famille[0] && familles.GetEqual(0, famille, CFamCli::kCodeSize) >= 0;
      CalcNoCompte(avecFamille ? familles.GetBuffer() : nullptr);
    } else {
      CalcNoCompte(nullptr);
    }
    std::memset(r + dict::Client::CodeCarteFid.offset, 0, dict::Client::CodeCarteFid.width);
    for (const auto& champ : {dict::Client::EffaceBit, dict::Client::Statut, dict::Client::StatutInitial,
                              dict::Client::ReportPoints, dict::Client::Points, dict::Client::ReportMontant,
                              dict::Client::MontantFidelite, dict::Client::ReportPassages, dict::Client::Passages,
                              dict::Client::ReportBasePoints, dict::Client::BasePoints,
                              dict::Client::ReportBasePassages, dict::Client::BasePassages, dict::Client::CATickets,
                              dict::Client::NbTickets, dict::Client::JourAnniversaire,
                              dict::Client::MoisAnniversaire, dict::Client::AnneeAnniversaire})
      std::memset(r + champ.offset, 0, static_cast<size_t>(champ.width));
    // The addresses live in the address records.
    const int bloc = dict::Client::AdresseLivraison.offset - dict::Client::AdresseFacturation.offset;
    std::memset(r + dict::Client::AdresseFacturation.offset, 0, static_cast<size_t>(2 * bloc));
    CFactPeriode reglages;
    reglages.SetRangeTiers(CFactPeriode::genreClient, source.GetString());
    r[kAvecFactPeriodique] = reglages.GetFirst(1) >= 0 ? 1 : 0;
    return true;
  };
  auto dependants = [&] {
    CFactPeriode reglages;
    CContacts contacts;
    CAdresses adresses;
    return CopierMemo(CMemos::memoClient, source, nouveau) && CopierImage(CImages::imageClient, source, nouveau) &&
           reglages.CopierTiers(CFactPeriode::genreClient, source, nouveau, &periodiques) &&
           contacts.CopierTiers(CContacts::tiersClient, source, nouveau) &&
           adresses.CopierTiers(CAdresses::tiersClient, source, nouveau);
  };
  return DupliquerFiche(*this, kCode, kCodeSize, source, cle, reinit, dependants);
}
