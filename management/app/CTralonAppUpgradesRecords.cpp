// The one-shot upgrade steps that bring the documents and reference records
// of an older dossier to their current form: kit components as component
// lines, the payment method of documents, the register tickets of old data
// versions, the delivery dates of lines, the articles' stock quantities and
// per-tariff bytes, the periodic invoicing of customers and families, the
// kind of supplier contacts, the previous-year turnover of customers and
// the reorder quantities of the default depot. The opening dispatches them
// (CTralonAppDossier.cpp), each with its marker in one transaction.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFactPeriode.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Composant.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Contacts.h"
#include "dict/FactPeriode.h"
#include "dict/Famille.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EDbEngine.h"
#include "management/app/CTralonApp.h"
#include "management/app/UpgradeWindow.h"

namespace {

Chaine TexteTralonAppUpgradesRecords(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record + offset), size, true);
}

Chaine DateTexteTralonAppUpgradesRecords(const uint8_t* record, int offset) {
  const EDate date = RecordGet<EDate>(record, offset);
  return date.IsValid() ? date.DateToString(EDate::formatFull) : Chaine();
}

uint8_t* Buffer(GDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

// The header of `pieces` updated under the recalculation flag, which the
// document rules read.
void MettreAJourEntete(CPiece& pieces, long pos) {
  EAppServices* app = EAppServices::Get();
  if (app) app->SetRecalculEnCours(true);
  pieces.Update(pos);
  if (app) app->SetRecalculEnCours(false);
}

}  // namespace

// --- Documents ---------------------------------------------------------------

void CTralonApp::MiseANiveau1401() {
  CPiece pieces;
  UpgradeWindow fenetre("Mise à niveau 14.0.1", false);
  fenetre.Etendue(pieces.GetNbDatas(false));
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    uint8_t* r = Buffer(pieces);
    fenetre.Montrer(pieces.GetTitrePiece(false), Chaine());
    if (r[dict::Piece::CodeReglement.offset] != 0) continue;
    pieces.SetKeyRangePaiements();
    CPaiement* paiements = pieces.GetPaiements();
    if (!paiements || paiements->GetFirst(0) < 0) continue;
    const auto* p = static_cast<const uint8_t*>(paiements->GetBuffer());
    char code[dict::Piece::CodeReglement.width] = {};
    std::strncpy(code, reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl),
                 std::min<size_t>(sizeof code - 1, CPaiement::kTailleCodeModeRegl));
    std::memcpy(r + dict::Piece::CodeReglement.offset, code, sizeof code);
    MettreAJourEntete(pieces, pos);
  }
}

void CTralonApp::MiseAJourTickets1404() {
  // Tickets written up to this data version were saved without what their
  // whole save now computes.
  constexpr uint32_t kDerniereVersion = 5179;
  constexpr int kGardes = dict::Piece::HeureModif.offset;
  constexpr int kTailleGardes = 4;
  CPiece pieces;
  const uint8_t type = 24;
  pieces.SetKeyRange(0, &type, 1, nullptr, 0);
  UpgradeWindow fenetre("Mise à jour Fenk 14.0.4", false);
  fenetre.Etendue(pieces.GetNbDatas(true));
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    uint8_t* r = Buffer(pieces);
    fenetre.Montrer(TexteTralonAppUpgradesRecords(r, CPiece::kCodeTiers, dict::Piece::CodeTiers.width),
                    TexteTralonAppUpgradesRecords(r, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width));
    if (r[dict::Piece::SaisieTTC.offset] == 0 || RecordGet<double>(r, CPiece::kResteAPayer) == 0 ||
        RecordGet<uint32_t>(r, dict::Piece::VersionCreation.offset) > kDerniereVersion)
      continue;
    uint8_t gardes[kTailleGardes];
    std::memcpy(gardes, r + kGardes, sizeof gardes);
    const long saved = pieces.EnregistrerPiece(false, 1, nullptr, 0);
    if (saved < 0 || pieces.RePos(saved) < 0) continue;
    std::memcpy(Buffer(pieces) + kGardes, gardes, sizeof gardes);
    MettreAJourEntete(pieces, saved);
  }
}

namespace {

// A component line of the line `l` of document `e` from the article
// positioned in `articles`, inserted; the insertion's status (0: stored).
int InsererComposant(CLigneComp& composants, CArticle& articles, const uint8_t* e, const uint8_t* l, int32_t parent,
                     int16_t index, double quantite) {
  composants.InitBuffer();
  uint8_t* c = Buffer(composants);
  std::memset(c, 0, CLigneComp::kTailleRecord);
  composants.InitComposant(articles, e);
  std::memcpy(c, l, CPiece::kTailleIdentite);
  RecordPut<int32_t>(c, CLigneComp::kGroupe, parent);
  RecordPut<double>(c, CLigneComp::kPosition, RecordGet<double>(l, CLigne::kPosition));
  RecordPut<int16_t>(c, CLigneComp::kNumComposant, index);
  std::memcpy(c + dict::LigneComp::CodeTiers.offset, e + CPiece::kCodeTiers, dict::LigneComp::CodeTiers.width);
  std::memcpy(c + CLigneComp::kCodeRepresentant, e + CPiece::kCodeRepresentant, dict::LigneComp::CodeRepresentant.width);
  RecordPut<EDate>(c, CLigneComp::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
  RecordPut<EDate>(c, CLigneComp::kDateLivraison, RecordGet<EDate>(e, CPiece::kDateLivraison));
  RecordPut<double>(c, CLigneComp::kQuantite, quantite);
  // The amounts in the document's currency.
  composants.CalcExtensions();
  return composants.Insert() >= 0 ? 0 : composants.IsError();
}

}  // namespace

bool CTralonApp::InsererComposants() {
  CPiece pieces;
  CArticle articles;
  CComposant nomenclature;
  UpgradeWindow fenetre("Insertion des composants", true);
  fenetre.Etendue(pieces.GetNbDatas(false));
  const auto article = [&](const uint8_t* ligne) {
    return articles.GetEqual(0, ligne + CLigne::kCodeArticle, dict::Article::CodeArt.width) >= 0;
  };
  const auto compose = [&] { return Buffer(articles)[CArticle::kTypeArt] == 1; };
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    const uint8_t* e = Buffer(pieces);
    pieces.SetKeyRangeLignes();
    CLigne* lignes = pieces.GetLignes();
    CLigneComp* composants = pieces.GetLignesComp();
    if (!lignes || !composants) return false;
    composants->SetEntete(e);
    std::vector<long> positions;
    for (long p = lignes->GetFirst(0); p >= 0; p = lignes->GetNext()) positions.push_back(p);
    if (e[dict::Piece::LignesCompo.offset] != 0 || e[CPiece::kTypePiece] == TypePiece::kOrdreFabrication) {
      // Kit components stored as lines become component lines of the kit
      // line above them; the line deleted alone (its own components are
      // none).
      CLigneComp* lies = lignes->GetLignesComp();
      lignes->SetLignesComp(nullptr);
      lignes->BeginDelete();
      int32_t parent = 1;
      int16_t index = 1;
      bool echec = false;
      for (long p : positions) {
        if (lignes->RePos(p) < 0) continue;
        const uint8_t* l = Buffer(*lignes);
        if (!article(l)) continue;
        if (compose()) {
          parent = RecordGet<int32_t>(l, CLigne::kGroupe);
          index = 1;
        } else if (l[CLigne::kAvecComposants] != 0) {
          const int statut =
              InsererComposant(*composants, articles, e, l, parent, index++, RecordGet<double>(l, CLigne::kQuantite));
          if (statut != 0 && statut != dbDuplicateKey) {
            echec = true;
            break;
          }
          lignes->DeleteOne(p);
        }
      }
      lignes->EndDelete();
      lignes->SetLignesComp(lies);
      if (echec) return false;
    } else {
      // A composed article's line gets one component line per component.
      for (long p : positions) {
        if (lignes->RePos(p) < 0) continue;
        const std::vector<uint8_t> l(Buffer(*lignes), Buffer(*lignes) + CPiece::kTailleIdentite + 12);
        const double quantite = RecordGet<double>(Buffer(*lignes), CLigne::kQuantite);
        if (Buffer(*lignes)[CLigne::kTypeLigne] != 1 || !article(Buffer(*lignes)) || !compose()) continue;
        nomenclature.SetRangeCompose(TexteTralonAppUpgradesRecords(Buffer(articles), dict::Article::CodeArt.offset, dict::Article::CodeArt.width));
        std::vector<std::pair<Chaine, double>> elements;
        for (long q = nomenclature.GetFirst(0); q >= 0; q = nomenclature.GetNext()) {
          const uint8_t* k = Buffer(nomenclature);
          elements.emplace_back(TexteTralonAppUpgradesRecords(k, CComposant::kCodeComposant, dict::Composant::CodeComposant.width),
                                RecordGet<double>(k, CComposant::kQuantite));
        }
        int16_t index = 1;
        for (const auto& [code, parKit] : elements) {
          char cle[dict::Article::CodeArt.width] = {};
          std::strncpy(cle, code.GetString(), sizeof cle - 1);
          if (articles.GetEqual(0, cle, sizeof cle) < 0) continue;
          const int statut = InsererComposant(*composants, articles, e, l.data(),
                                              RecordGet<int32_t>(l.data(), CLigne::kGroupe), index++, parKit * quantite);
          if (statut != 0 && statut != dbDuplicateKey) break;
        }
      }
    }
    fenetre.Montrer(pieces.GetTitrePiece(false), DateTexteTralonAppUpgradesRecords(e, CPiece::kDatePiece));
  }
  return true;
}

void CTralonApp::VerifierDatesLivraison() {
  // The update rules of lines and component lines give an invalid delivery
  // date a valid one.
  CLigne lignes;
  CLigneComp composants;
  UpgradeWindow fenetre("Vérification des dates de livraison", true);
  fenetre.Etendue(lignes.GetNbDatas(false));
  for (long pos = lignes.GetFirst(0); pos >= 0; pos = lignes.GetNext()) {
    const uint8_t* l = Buffer(lignes);
    fenetre.Montrer(TexteTralonAppUpgradesRecords(l, CLigne::kCodeArticle, dict::Ligne::CodeArticle.width),
                    DateTexteTralonAppUpgradesRecords(l, dict::Ligne::DatePiece.offset));
    const uint8_t type = l[CLigne::kTypeLigne];
    if (!RecordGet<EDate>(l, CLigne::kDateLivraison).IsValid() && type != 2 && type != 3) {
      lignes.Update(pos);
      l = Buffer(lignes);
    }
    const std::vector<uint8_t> cle(l, l + CLigneComp::kTailleCleLigne);
    for (long c = composants.GetFirstComposant(cle.data()); c >= 0; c = composants.GetNext())
      if (!RecordGet<EDate>(Buffer(composants), CLigneComp::kDateLivraison).IsValid()) composants.Update(c);
  }
}

// --- Articles and their families --------------------------------------------

void MAJQuantitesArticles(CTralonApp&) {
  CArticle articles;
  UpgradeWindow fenetre("Mise à jour des quantités articles", false);
  fenetre.Etendue(articles.GetNbDatas(false));
  for (long pos = articles.GetFirst(0); pos >= 0; pos = articles.GetNext()) {
    const uint8_t* r = Buffer(articles);
    fenetre.Montrer(TexteTralonAppUpgradesRecords(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width),
                    TexteTralonAppUpgradesRecords(r, dict::Article::Designation.offset, dict::Article::Designation.width));
    // The article's update rule recomputes its stock from its depots.
    if (articles.Lock(pos, true) < 0) continue;
    articles.Update(pos);
    articles.Unlock();
  }
}

void CTralonApp::MiseANiveauV10() {
  UpgradeWindow fenetre("Mise à niveau v10", false);
  // 1: a customer's periodic invoicing follows its family's entry.
  fenetre.Passe(" 1/3");
  {
    CFactPeriode entrees;
    CFactPeriode familles;
    CClient clients;
    const uint8_t client = 0;
    entrees.SetKeyRange(1, &client, 1, nullptr, 0);
    fenetre.Etendue(entrees.GetNbDatas(true));
    for (long pos = entrees.GetFirst(1); pos >= 0; pos = entrees.GetNext()) {
      uint8_t* e = Buffer(entrees);
      fenetre.Montrer(TexteTralonAppUpgradesRecords(e, dict::FactPeriode::CodeTiers.offset, dict::FactPeriode::CodeTiers.width),
                      TexteTralonAppUpgradesRecords(e, dict::FactPeriode::TitreCalcPieceModele.offset,
                            dict::FactPeriode::TitreCalcPieceModele.width));
      if (clients.GetEqual(0, e + dict::FactPeriode::CodeTiers.offset, dict::Client::Code.width) < 0) continue;
      const uint8_t* c = Buffer(clients);
      if (c[dict::Client::CodeFamille.offset] == 0) continue;
      // Key 0: kind, code, periodicity, document type, prefix and number.
      uint8_t cle[1 + dict::FactPeriode::CodeTiers.width + 2 + dict::FactPeriode::PrefixePiece.width +
                  dict::FactPeriode::NumeroPiece.width] = {1};
      uint8_t* k = cle + 1;
      std::strncpy(reinterpret_cast<char*>(k), reinterpret_cast<const char*>(c + dict::Client::CodeFamille.offset),
                   std::min<size_t>(dict::FactPeriode::CodeTiers.width - 1, dict::Client::CodeFamille.width));
      k += dict::FactPeriode::CodeTiers.width;
      *k++ = e[dict::FactPeriode::Periodicite.offset];
      *k++ = e[dict::FactPeriode::TypePiece.offset];
      std::memcpy(k, e + dict::FactPeriode::PrefixePiece.offset,
                  dict::FactPeriode::PrefixePiece.width + dict::FactPeriode::NumeroPiece.width);
      if (familles.GetEqual(0, cle, sizeof cle) < 0) continue;
      const uint8_t valeur = Buffer(familles)[dict::FactPeriode::PieceRecover.offset];
      if (valeur == e[dict::FactPeriode::PieceRecover.offset]) continue;
      e[dict::FactPeriode::PieceRecover.offset] = valeur;
      entrees.Update(pos);
    }
  }
  // 2 and 3: the first per-tariff byte of articles and families into the
  // four others.
  const auto tarifs = [&](GDataTable& table, const char* suffixe, int premier, int code, int tailleCode, int libelle,
                          int tailleLibelle) {
    fenetre.Passe(suffixe);
    fenetre.Etendue(table.GetNbDatas(false));
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) {
      uint8_t* r = Buffer(table);
      std::memset(r + premier + 1, r[premier], 4);
      fenetre.Montrer(TexteTralonAppUpgradesRecords(r, code, tailleCode), TexteTralonAppUpgradesRecords(r, libelle, tailleLibelle));
      table.Update(pos);
    }
  };
  CArticle articles;
  tarifs(articles, " 2/3", dict::Article::CodeTVA0.offset, dict::Article::CodeArt.offset, dict::Article::CodeArt.width,
         dict::Article::Designation.offset, dict::Article::Designation.width);
  CFamille familles;
  tarifs(familles, " 3/3", dict::Famille::CodeTVA0.offset, dict::Famille::Code.offset, dict::Famille::Code.width,
         dict::Famille::Libelle.offset, dict::Famille::Libelle.width);
}

void CTralonApp::MAJReapproMultiDepot() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return;
  const Chaine depot = TexteTralonAppUpgradesRecords(societe, dict::Societe::DepotDefaut.offset, dict::Societe::DepotDefaut.width);
  CArticle articles;
  CArtReappro reappros;
  UpgradeWindow fenetre("Mise à jour réappro multi-dépôt", false);
  fenetre.Etendue(articles.GetNbDatas(false));
  for (long pos = articles.GetFirst(0); pos >= 0; pos = articles.GetNext()) {
    const uint8_t* r = Buffer(articles);
    const Chaine code = TexteTralonAppUpgradesRecords(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width);
    fenetre.Montrer(code, TexteTralonAppUpgradesRecords(r, dict::Article::Designation.offset, dict::Article::Designation.width));
    const float mini = RecordGet<float>(r, dict::Article::StockMini.offset);
    const float seuil = RecordGet<float>(r, dict::Article::SeuilReappro.offset);
    const float multiple = RecordGet<float>(r, dict::Article::MultipleReappro.offset);
    if (mini != 0 || seuil != 0 || multiple != 0) reappros.Enregistrer(code, depot, mini, seuil, multiple, false);
  }
}

// --- Parties -------------------------------------------------------------------

void CTralonApp::MiseAJourV16() {
  CClient clients;
  CFactPeriode entrees;
  UpgradeWindow fenetre("Mise à jour v16", false);
  fenetre.Etendue(clients.GetNbDatas(false));
  for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext()) {
    uint8_t* c = Buffer(clients);
    fenetre.Montrer(TexteTralonAppUpgradesRecords(c, dict::Client::Code.offset, dict::Client::Code.width),
                    TexteTralonAppUpgradesRecords(c, dict::Client::Nom.offset, dict::Client::Nom.width));
    uint8_t cle[1 + dict::FactPeriode::CodeTiers.width] = {};
    std::memcpy(cle + 1, c + dict::Client::Code.offset, dict::FactPeriode::CodeTiers.width);
    entrees.SetKeyRange(1, cle, sizeof cle, nullptr, 0);
    if (entrees.GetFirst(1) < 0) continue;
    c[dict::Client::AvecFactPeriodique.offset] = 1;
    clients.Update(pos);
  }
}

void CTralonApp::MAJTypesTiersContacts() {
  // Older versions gave supplier contacts kind 3.
  CContacts contacts;
  const uint8_t ancien = 3;
  contacts.SetKeyRange(0, &ancien, 1, nullptr, 0);
  UpgradeWindow fenetre("Mise à jour des types tiers dans les contacts", true);
  fenetre.Etendue(contacts.GetNbDatas(true));
  for (long pos = contacts.GetFirst(0); pos >= 0; pos = contacts.GetFirst(0)) {
    uint8_t* r = Buffer(contacts);
    fenetre.Montrer(TexteTralonAppUpgradesRecords(r, CContacts::kCodeTiers, CContacts::kCodeTiersSize),
                    TexteTralonAppUpgradesRecords(r, dict::Contacts::NomContact.offset, dict::Contacts::NomContact.width));
    r[CContacts::kTypeTiers] = 2;
    if (contacts.Update(pos) < 0) break;
  }
}

void CTralonApp::MAJCAN1() {
  EDate aujourdhui;
  aujourdhui.Today();
  CClient clients;
  UpgradeWindow fenetre("MAJ CA N-1", true);
  fenetre.Etendue(clients.GetNbDatas(false));
  for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext()) {
    const uint8_t* c = Buffer(clients);
    fenetre.Montrer(TexteTralonAppUpgradesRecords(c, dict::Client::Code.offset, dict::Client::Code.width),
                    TexteTralonAppUpgradesRecords(c, dict::Client::Nom.offset, dict::Client::Nom.width));
    if (clients.Lock(pos, true) < 0) continue;
    clients.MajCAN1(aujourdhui);
    clients.Update(pos);
    clients.Unlock();
  }
}
