// The one-shot upgrade steps of a dossier's data that the opening runs
// (CTralonAppDossier.cpp dispatches them, each with its marker in one
// transaction): the links between payments and due dates, the due date of
// payments, the amounts of due dates in the document currency, the shared
// currency files, the new VAT rates, and the customers', dashboard's and
// days' figures booked again from the invoices and tickets.
#include <QApplication>
#include <QWidget>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "base/EResources.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/parties/CCalendarEvents.h"
#include "business/parties/CFamCli.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CStatCli.h"
#include "business/parties/CTableauBord.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "dict/CalendarEvents.h"
#include "dict/Depot.h"
#include "dict/Piece.h"
#include "dict/Devises.h"
#include "dict/FamCli.h"
#include "dict/FamilleFourn.h"
#include "dict/HistDev.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/StatArt.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "dict/TableauBord.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "management/app/UpgradeWindow.h"
#include "ui/controls/CProgressDlg.h"

namespace {

// Strings of the steps.
constexpr unsigned kTitreCopieDevises = 4543;
constexpr unsigned kTauxTVAImpossibles = 64900;
constexpr unsigned kTauxTVAAjoutes = 64434;
constexpr unsigned kMajStatistiquesClients = 65270;

// The application shell's own texts: some of its numbers are used by other
// modules for other texts.
Chaine ShellText(unsigned id) {
  static const HRESMODULE module = FindResourceModule("management_app");
  Chaine text;
  if (!module || !text.LoadUIString(id, module)) text.LoadString(id);
  return text;
}

int DecimalesTralonAppUpgrades() { return EAppServices::CurrentDecimals().amounts; }

double ArrondiTralonAppUpgrades(double value) {
  RoundToDecimals(value, DecimalesTralonAppUpgrades());
  return value;
}

Chaine TexteTralonAppUpgrades(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record + offset), size, true);
}

bool MemesTextes(const uint8_t* a, int offsetA, const uint8_t* b, int offsetB, int size) {
  return std::strncmp(reinterpret_cast<const char*>(a + offsetA), reinterpret_cast<const char*>(b + offsetB),
                      static_cast<size_t>(size)) == 0;
}

Chaine DateTexte(const uint8_t* record, int offset) {
  return RecordGet<EDate>(record, offset).DateToString(EDate::formatFull);
}

const uint8_t* Societe() { return EAppServices::CurrentSocieteRecord(); }

// Due dates key 3: kind, party code, matching number.
void CleLettrage(uint8_t (&cle)[CGEcheance::kTailleCleLettrage], uint8_t origine, const uint8_t* codeTiers,
                 int32_t lettrage) {
  std::memset(cle, 0, sizeof cle);
  cle[0] = origine;
  std::memcpy(cle + 1, codeTiers, CPaiement::kTailleCodeTiers);
  RecordPut<int32_t>(cle, 1 + CPaiement::kTailleCodeTiers, lettrage);
}

// The links of the payment `p` with the due date `e`: the existing one
// deleted, a new one inserted with the payment's amounts (`montantsPaiement`)
// or the due date's amounts paid.
void RefaireLien(CEchLink& liens, const uint8_t* p, const uint8_t* e, bool montantsPaiement) {
  const uint8_t origine = p[CPaiement::kOrigine];
  if (liens.IsLien(origine, p, e)) liens.DeleteOne();
  liens.CreerLien(origine, p, e, montantsPaiement);
}

}  // namespace

// --- Payments and due dates ------------------------------------------------

void CTralonApp::RelierPaiementsEcheances() {
  CPaiement paiements;
  CGEcheance echeances;
  CEchLink liens;
  UpgradeWindow fenetre("Mise à jour des liens échancier", true);
  fenetre.Etendue(paiements.GetNbDatas(false));
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    const int32_t lettrage = RecordGet<int32_t>(p, CPaiement::kNumLettrage);
    if (lettrage != 0) {
      uint8_t cle[CGEcheance::kTailleCleLettrage];
      CleLettrage(cle, p[CPaiement::kOrigine], p + CPaiement::kCodeTiers, lettrage);
      echeances.SetKeyRange(CGEcheance::kCleLettrage, cle, sizeof cle, nullptr, 0);
      bool trouvee = false;
      for (long e = echeances.GetFirst(); e >= 0; e = echeances.GetNext()) {
        trouvee = true;
        auto* ech = static_cast<uint8_t*>(echeances.GetBuffer());
        RefaireLien(liens, p, ech, true);
        const double montant = RecordGet<double>(p, CPaiement::kMontant);
        if (RecordGet<double>(ech, CGEcheance::kMontantRegle) == 0 ||
            montant > RecordGet<double>(ech, CGEcheance::kMontant)) {
          RecordPut<double>(ech, CGEcheance::kMontantRegle, RecordGet<double>(ech, CGEcheance::kMontant));
          RecordPut<double>(ech, CGEcheance::kMontantRegleDevise, RecordGet<double>(ech, CGEcheance::kMontantDevise));
          echeances.Update(e);
        }
      }
      if (!trouvee) RecordPut<int32_t>(p, CPaiement::kNumLettrage, 0);
    }
    fenetre.Montrer(TexteTralonAppUpgrades(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers), DateTexte(p, CPaiement::kDatePaiement));
    paiements.Update(pos);
  }
}

void CTralonApp::ReconstruireLiensEcheancier() {
  CPaiement paiements;
  CGEcheance echeances;
  CEchLink liens;
  CPiece pieces;
  UpgradeWindow fenetre("Mise à jour des liens échéancier", false);

  // 1: every payment matched with a number of 2 or more is linked to the
  // due dates of its number.
  fenetre.Passe(" 1/3");
  fenetre.Etendue(paiements.GetNbDatas(false));
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    const int32_t lettrage = RecordGet<int32_t>(p, CPaiement::kNumLettrage);
    bool trouvee = false;
    if (lettrage > 1) {
      uint8_t cle[CGEcheance::kTailleCleLettrage];
      CleLettrage(cle, p[CPaiement::kOrigine], p + CPaiement::kCodeTiers, lettrage);
      echeances.SetKeyRange(CGEcheance::kCleLettrage, cle, sizeof cle, nullptr, 0);
      for (long e = echeances.GetFirst(); e >= 0; e = echeances.GetNext()) {
        trouvee = true;
        auto* ech = static_cast<uint8_t*>(echeances.GetBuffer());
        RefaireLien(liens, p, ech, true);
        if (RecordGet<double>(ech, CGEcheance::kMontantRegle) == 0) {
          RecordPut<double>(ech, CGEcheance::kMontantRegle, RecordGet<double>(ech, CGEcheance::kMontant));
          RecordPut<double>(ech, CGEcheance::kMontantRegleDevise, RecordGet<double>(ech, CGEcheance::kMontantDevise));
        } else if (RecordGet<double>(p, CPaiement::kMontant) < RecordGet<double>(ech, CGEcheance::kMontant)) {
          RecordPut<double>(ech, CGEcheance::kMontantRegle, RecordGet<double>(p, CPaiement::kMontant));
          RecordPut<double>(ech, CGEcheance::kMontantRegleDevise, RecordGet<double>(p, CPaiement::kMontantDevise));
        }
        RecordPut<int32_t>(ech, CGEcheance::kNumLettrage, lettrage);
        echeances.Update(e);
      }
    }
    fenetre.Montrer(TexteTralonAppUpgrades(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers), DateTexte(p, CPaiement::kDatePaiement));
    if (trouvee) paiements.Update(pos);
  }

  // 2: the payments of a document get the links to it they lack.
  fenetre.Passe(" 2/3");
  fenetre.Etendue(paiements.GetNbDatas(false));
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    fenetre.Montrer(TexteTralonAppUpgrades(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers), DateTexte(p, CPaiement::kDatePaiement));
    const int32_t numero = RecordGet<int32_t>(p, CPaiement::kNumeroPiece);
    if (numero == 0 && p[CPaiement::kPrefixePiece] == 0) continue;
    const uint8_t type = p[CPaiement::kTypePiece] ? p[CPaiement::kTypePiece] : 23;
    char prefixe[CPaiement::kTaillePrefixe + 1] = {};
    std::memcpy(prefixe, p + CPaiement::kPrefixePiece, CPaiement::kTaillePrefixe);
    if (pieces.GetPiece(type, prefixe, numero) < 0) continue;
    const uint8_t origine = p[CPaiement::kOrigine];
    // The matched flag of the payment (its byte at the remittance's place).
    const bool lettre = p[CPaiement::kRemisEnBanque] != 0;
    const int32_t lettrage = RecordGet<int32_t>(p, CPaiement::kNumLettrage);
    // The amount search: the first due date of the payment's amount, of its
    // document, not matched yet.
    const auto rechercher = [&](bool montantsPaiement) {
      uint8_t cle[1 + CPaiement::kTailleCodeTiers + 8] = {origine};
      std::memcpy(cle + 1, p + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
      std::memcpy(cle + 1 + CPaiement::kTailleCodeTiers, p + CPaiement::kMontant, 8);
      echeances.SetKeyRange(4, cle, sizeof cle, nullptr, 0);
      for (long e = echeances.GetFirst(); e >= 0; e = echeances.GetNext()) {
        auto* ech = static_cast<uint8_t*>(echeances.GetBuffer());
        if (RecordGet<int32_t>(ech, CGEcheance::kNumLettrage) != 0 ||
            !MemesTextes(ech, CGEcheance::kPrefixePiece, p, CPaiement::kPrefixePiece, CPaiement::kTaillePrefixe) ||
            RecordGet<int32_t>(ech, CGEcheance::kNumeroPiece) != numero)
          continue;
        paiements.InitNumeroPaiement(false);
        RecordPut<int32_t>(ech, CGEcheance::kNumLettrage, RecordGet<int32_t>(p, CPaiement::kNumLettrage));
        RecordPut<double>(ech, CGEcheance::kMontantRegle, RecordGet<double>(p, CPaiement::kMontant));
        RecordPut<double>(p, CPaiement::kMontantAffecte, RecordGet<double>(p, CPaiement::kMontant));
        RecordPut<double>(ech, CGEcheance::kMontantRegleDevise, RecordGet<double>(p, CPaiement::kMontantDevise));
        RecordPut<double>(p, CPaiement::kMontantAffecteDevise, RecordGet<double>(p, CPaiement::kMontantDevise));
        if (echeances.Update(e) < 0) continue;
        if (!liens.IsLien(origine, p, ech)) liens.CreerLien(origine, p, ech, montantsPaiement);
        return;
      }
    };
    uint8_t cle[CEchLink::kTailleClePaiement];
    cle[0] = origine;
    std::memcpy(cle + CEchLink::kCodeTiers, p + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
    std::memcpy(cle + CEchLink::kNumPaiement, p + CPaiement::kNumPaiement, 4);
    std::memcpy(cle + CEchLink::kPosPaiement, p + CPaiement::kPosPaiement, 8);
    liens.SetKeyRange(CEchLink::kCleLien, cle, sizeof cle, nullptr, 0);
    bool aDesLiens = false, reecrit = false;
    for (long l = liens.GetFirst(CEchLink::kCleLien); l >= 0; l = liens.GetNext()) {
      aDesLiens = true;
      auto* lien = static_cast<uint8_t*>(liens.GetBuffer());
      if (lien[CEchLink::kOrigine] != origine ||
          !MemesTextes(lien, CEchLink::kPrefixePiece, p, CPaiement::kPrefixePiece, CPaiement::kTaillePrefixe) ||
          RecordGet<int32_t>(lien, CEchLink::kNumeroPiece) != numero)
        continue;
      std::memcpy(lien + CEchLink::kNumPaiement, p + CPaiement::kNumPaiement, 4);
      std::memcpy(lien + CEchLink::kPosPaiement, p + CPaiement::kPosPaiement, 8);
      liens.Update(l);
      reecrit = true;
    }
    liens.SetKeyRange(CEchLink::kCleLien, nullptr, 0, nullptr, 0);
    if (!reecrit) {
      if (lettre && lettrage != 0)
        rechercher(!aDesLiens);
      else if (!lettre && lettrage != 0 && aDesLiens)
        RecordPut<int32_t>(p, CPaiement::kNumLettrage, 0);
    }
    paiements.Update(pos);
  }

  // 3: a due date matched with a number that no payment of its party
  // carries is unmatched. The payments are looked up on their kind, party
  // and matching number, whatever their date.
  fenetre.Passe(" 3/3");
  fenetre.Etendue(echeances.GetNbDatas(false));
  echeances.SetKeyRange(CGEcheance::kCleDocument, nullptr, 0, nullptr, 0);
  for (long e = echeances.GetFirst(CGEcheance::kCleDocument); e >= 0; e = echeances.GetNext()) {
    auto* ech = static_cast<uint8_t*>(echeances.GetBuffer());
    const int32_t lettrage = RecordGet<int32_t>(ech, CGEcheance::kNumLettrage);
    if (lettrage >= 1) {
      uint8_t cle[CGEcheance::kTailleCleLettrage];
      CleLettrage(cle, ech[CGEcheance::kOrigine], ech + CGEcheance::kCodeTiers, lettrage);
      if (paiements.GetEqual(2, cle, sizeof cle) < 0) {
        RecordPut<double>(ech, CGEcheance::kMontantRegle, 0);
        RecordPut<double>(ech, CGEcheance::kMontantRegleDevise, 0);
        RecordPut<int32_t>(ech, CGEcheance::kNumLettrage, 0);
        echeances.Update(e);
      }
    }
    fenetre.Montrer(TexteTralonAppUpgrades(ech, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers),
                    DateTexte(ech, CGEcheance::kDateEcheance));
  }
}

void CTralonApp::MiseANiveau1403() {
  CPaiement paiements;
  if (paiements.GetFirst(0) < 0) return;
  UpgradeWindow fenetre("Mise à niveau 14.0.3", false);
  fenetre.Etendue(paiements.GetNbDatas(false));
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    if (!RecordGet<EDate>(p, CPaiement::kDateEcheance).IsValid()) {
      paiements.RechercherEcheance(true);
      paiements.Update(pos);
    }
    fenetre.Montrer(TexteTralonAppUpgrades(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers), Chaine());
  }
}

void CTralonApp::CorrectionV9() {
  CPiece pieces;
  CGEcheance& echeances = *pieces.GetEcheances();
  const uint8_t* societe = Societe();
  UpgradeWindow fenetre("Mise à niveau v9", false);
  fenetre.Etendue(pieces.GetNbDatas(false));
  const int decimales = DecimalesTralonAppUpgrades();
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    auto* d = static_cast<uint8_t*>(pieces.GetBuffer());
    const double taux = RecordGet<double>(d, CPiece::kTauxDevise);
    double correction = 0;
    pieces.SetKeyRangeEcheances();
    for (long e = echeances.GetFirst(CGEcheance::kCleDocument); e >= 0; e = echeances.GetNext()) {
      auto* ech = static_cast<uint8_t*>(echeances.GetBuffer());
      const double montant = RecordGet<double>(ech, CGEcheance::kMontant);
      const double montantDevise = RecordGet<double>(ech, CGEcheance::kMontantDevise);
      if (!MemesTextes(ech, CGEcheance::kCodeDeviseEcheance, d, CPiece::kCodeDevise, CGEcheance::kTailleCodeDevise) ||
          montant == montantDevise)
        continue;
      const bool enSociete = societe && MemesTextes(ech, CGEcheance::kCodeDeviseEcheance, societe,
                                                    CSociete::kCodeDevise, CGEcheance::kTailleCodeDevise);
      // A rate of 0 leaves the amount as it is.
      const auto convertir = [&](double valeur) {
        double resultat = valeur;
        if (enSociete)
          DivideRounded(valeur, resultat, taux, decimales);
        else
          MultiplyRounded(valeur, resultat, taux, decimales);
        return resultat;
      };
      if (std::fabs(ArrondiTralonAppUpgrades(convertir(montant) - montantDevise)) > 0.1) continue;
      correction += montant - montantDevise;
      RecordPut<double>(ech, CGEcheance::kMontant, montantDevise);
      const double regleDevise = RecordGet<double>(ech, CGEcheance::kMontantRegleDevise);
      if (std::fabs(ArrondiTralonAppUpgrades(convertir(RecordGet<double>(ech, CGEcheance::kMontantRegle)) - regleDevise)) <= 0.1)
        RecordPut<double>(ech, CGEcheance::kMontantRegle, regleDevise);
      echeances.Update(e);
    }
    d = static_cast<uint8_t*>(pieces.GetBuffer());
    const double ecart = RecordGet<double>(d, CPiece::kAjustement);
    if (ecart != 0 && std::fabs(ArrondiTralonAppUpgrades(correction - ecart)) < 0.2) {
      RecordPut<double>(d, CPiece::kAjustement, 0);
      pieces.Update(pos);
    }
    fenetre.Montrer(pieces.GetTitrePiece(false), DateTexte(d, CPiece::kDatePiece));
  }
}

// --- Shared currency files and VAT rates -----------------------------------

bool CTralonApp::CopierFichiersDevises() {
  const Chaine dossier = SpecialZelkPath::Get(0);
  if (dossier.IsEmpty()) return false;
  const Chaine cheminHistorique = CombinePath(dossier, "HistDev.btr");
  const Chaine cheminDevises = CombinePath(dossier, "Devises.btr");
  std::error_code erreur;
  // Both files or nothing: opening a missing one would make it.
  if (!std::filesystem::is_regular_file(ToNativePath(cheminHistorique), erreur) ||
      !std::filesystem::is_regular_file(ToNativePath(cheminDevises), erreur))
    return false;
  ESchema* schema = ESchema::GetCurrent();
  if (!schema) return false;
  EDataTable ancienHistorique(schema), anciennesDevises(schema);
  if (!ancienHistorique.Open(schema->GetRubric(CHistDev::kTableId), cheminHistorique, 254, false, nullptr) ||
      !anciennesDevises.Open(schema->GetRubric(CDevises::kTableId), cheminDevises, 254, false, nullptr))
    return false;

  UpgradeWindow fenetre(ShellText(kTitreCopieDevises), true);
  fenetre.Etendue(ancienHistorique.GetNbDatas(false));
  // Read whole first, within bounds: files from outside.
  constexpr size_t kMaxEnregistrements = 1000000;
  const auto lire = [&](EDataTable& table, size_t taille, std::vector<std::vector<uint8_t>>& enregistrements) {
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) {
      if (enregistrements.size() >= kMaxEnregistrements) return false;
      const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
      enregistrements.emplace_back(r, r + taille);
    }
    return true;
  };
  std::vector<std::vector<uint8_t>> historique, devises;
  const size_t tailleHistorique = static_cast<size_t>(dict::HistDev::kSize);
  const size_t tailleDevises = static_cast<size_t>(dict::Devises::kSize);
  if (!lire(ancienHistorique, tailleHistorique, historique) || !lire(anciennesDevises, tailleDevises, devises))
    return false;

  // Copied, then each table replaced, in one transaction: a copy that fails
  // leaves the dossier's currencies and rates as they were.
  // Plain tables: the currency table's own deletion would take the rates
  // of a currency with it, the ones just copied included.
  GDataTable historiqueDossier(CHistDev::kTableId);
  GDataTable devisesDossier(CDevises::kTableId);
  if (!historiqueDossier.StartTransaction()) return false;
  const auto remplacer = [&](GDataTable& table, const std::vector<std::vector<uint8_t>>& enregistrements,
                             const std::function<void(const uint8_t*)>& montrer) {
    if (enregistrements.empty()) return true;  // an empty file leaves the table as it was
    table.SetKeyRange(0, nullptr, 0, nullptr, 0);
    if (table.GetFirst(0) >= 0 && table.DeleteLoop() < 0) return false;
    for (const auto& enregistrement : enregistrements) {
      table.InitBuffer();
      std::memcpy(table.GetBuffer(), enregistrement.data(), enregistrement.size());
      if (table.Insert() < 0) return false;
      montrer(enregistrement.data());
    }
    return true;
  };
  const bool copie =
      remplacer(historiqueDossier, historique,
                [&](const uint8_t* r) {
                  fenetre.Montrer(TexteTralonAppUpgrades(r, dict::HistDev::Devise.offset, dict::HistDev::Devise.width),
                                  DateTexte(r, dict::HistDev::Date.offset));
                }) &&
      remplacer(devisesDossier, devises, [&](const uint8_t* r) {
        fenetre.Montrer(TexteTralonAppUpgrades(r, dict::Devises::Code.offset, dict::Devises::Code.width),
                        TexteTralonAppUpgrades(r, dict::Devises::Libelle.offset, dict::Devises::Libelle.width));
      });
  if (!copie) {
    historiqueDossier.AbortTransaction();
    return false;
  }
  return historiqueDossier.CloseTransaction();
}

void CTralonApp::AjouterNouveauxTauxTVA() {
  GDataTable societe(CSociete::kTableId);
  if (societe.GetFirst(0) < 0) return;
  auto* r = static_cast<uint8_t*>(societe.GetBuffer());
  const auto taux = [&](int k) { return CSociete::GetTaux(r, 0, k); };
  std::vector<double> nouveaux = {10, 20};
  std::vector<int> libres;
  for (int k = 1; k < CSociete::kNbTaux; ++k) {
    const double t = taux(k);
    if (t == 0) libres.push_back(k);
    for (auto it = nouveaux.begin(); it != nouveaux.end();)
      it = *it == t ? nouveaux.erase(it) : it + 1;
  }
  if (nouveaux.empty()) return;
  Chaine message;
  int icone = 0;
  if (libres.size() < nouveaux.size()) {
    Chaine liste;
    for (double t : nouveaux) {
      Chaine un;
      un.Format("%2.1f%%,", t);
      liste += un;
    }
    while (!liste.IsEmpty() && liste.Right(1) == ",") liste = liste.Left(liste.GetLength() - 1);
    message.Format(ShellText(kTauxTVAImpossibles).GetString(), liste.GetString());
  } else {
    Chaine liste;
    for (size_t i = 0; i < nouveaux.size(); ++i) {
      RecordPut<double>(r, CSociete::kTableTVA + CSociete::kTailleTaux * libres[i] + CSociete::kTaux, nouveaux[i]);
      Chaine ligne;
      ligne.Format("%2.1f%% à la position %d\n", nouveaux[i], libres[i]);
      liste += ligne;
    }
    if (societe.Update() < 0) return;
    // The application's company record has the new rates too.
    if (EDataTable* application = GetSociete())
      std::memcpy(static_cast<uint8_t*>(application->GetBuffer()) + CSociete::kTableTVA, r + CSociete::kTableTVA,
                  static_cast<size_t>(CSociete::kTailleTaux) * CSociete::kNbTaux);
    message.Format(ShellText(kTauxTVAAjoutes).GetString(), liste.GetString());
    icone = kTaskIconInformation;
  }
  GCommandLineInfo ligneCommande;
  ParseCommandLine(ligneCommande);
  if (ligneCommande.m_bQuiet) return;
  // Told once the step's changes are committed.
  m_upgradeMessages.push_back([message, icone] {
    EAppServices::ShowTaskMessage(nullptr, message, kTaskButtonOk, Chaine(), icone, 0);
  });
}

// --- Statistics, parties and calendar ---------------------------------------

void CTralonApp::RecalculStatsArticles() {
  // Older versions kept a second set of 48 monthly figures: folded into the
  // first.
  constexpr int kPremier = dict::StatArt::EntreesMois.offset;
  constexpr int kSecond = dict::StatArt::FacturesFournMois.offset;
  constexpr int kNombre = (kSecond - kPremier) / static_cast<int>(sizeof(double));
  GDataTable stats(dict::StatArt::kTableId);
  UpgradeWindow fenetre("Recalcul des statistiques articles", true);
  fenetre.Etendue(stats.GetNbDatas(false));
  for (long pos = stats.GetFirst(0); pos >= 0; pos = stats.GetNext()) {
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    for (int k = 0; k < kNombre; ++k) {
      const int premier = kPremier + 8 * k;
      RecordPut<double>(r, premier, RecordGet<double>(r, premier) + RecordGet<double>(r, kSecond + 8 * k));
    }
    fenetre.Montrer(TexteTralonAppUpgrades(r, dict::StatArt::CodeArt.offset, dict::StatArt::CodeArt.width), Chaine());
    stats.Update(pos);
  }
}

namespace {

// The data framework's bracket of bulk changes around one walk, ended also
// when the walk is left by an exception.
class Vrac {
 public:
  explicit Vrac(EDataTable& table) : m_table(table) { m_table.BeginDelete(); }
  ~Vrac() { m_table.EndDelete(); }
  Vrac(const Vrac&) = delete;
  Vrac& operator=(const Vrac&) = delete;

 private:
  EDataTable& m_table;
};

uint8_t* Octets(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

void Zero(uint8_t* r, int offset, int nombre) { std::memset(r + offset, 0, sizeof(double) * static_cast<size_t>(nombre)); }

// Key 0 of a statistics table of a code, a depot and a year.
std::vector<uint8_t> CleStat(const uint8_t* code, int tailleCode, const uint8_t* depot, int annee) {
  constexpr int kDepot = dict::StatArt::CodeDepot.width;
  std::vector<uint8_t> cle(static_cast<size_t>(tailleCode + kDepot + 2));
  std::memcpy(cle.data(), code, strnlen(reinterpret_cast<const char*>(code), static_cast<size_t>(tailleCode - 1)));
  std::memcpy(cle.data() + tailleCode, depot, strnlen(reinterpret_cast<const char*>(depot), kDepot - 1));
  RecordPut<int16_t>(cle.data(), tailleCode + kDepot, static_cast<int16_t>(annee));
  return cle;
}

}  // namespace

struct CTralonApp::StatsArticles {
  GDataTable articles{dict::Article::kTableId};
  GDataTable stats{dict::StatArt::kTableId};
  GDataTable familles{dict::StatFamArt::kTableId};
  GDataTable generiques{dict::StatArtMaster::kTableId};
};

void CTralonApp::CumulerStatsClientsTTC(uint8_t type, CStatCli& stats) {
  GDataTable pieces(CPiece::kTableId);
  CClient clients;
  const Vrac vrac(pieces);
  pieces.SetKeyRange(0, &type, 1, &type, 1);
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    const uint8_t* p = Octets(pieces);
    // A ticket carried into an invoice is counted with the invoice, as
    // when it was saved.
    if (type == TypePiece::kTicketCaisse && p[CPiece::kTypeTransfert] != 0) continue;
    char code[CClient::kCodeSize] = {};
    std::memcpy(code, p + CPiece::kCodeTiers, strnlen(reinterpret_cast<const char*>(p + CPiece::kCodeTiers), sizeof code - 1));
    if (clients.GetEqual(0, code, sizeof code) < 0) continue;
    const EDate date = RecordGet<EDate>(p, CPiece::kDatePiece);
    if (stats.SeekStat(Octets(clients), date, true))
      stats.MajStatPiece(date, RecordGet<double>(p, CPiece::kTotalHTNet), RecordGet<double>(p, CPiece::kNetAPayerHorsPort),
                         RecordGet<double>(p, CPiece::kMargeNette), true);
  }
  pieces.SetKeyRange(0, nullptr, 0, nullptr, 0);
}

void CTralonApp::CumulerStatsArticleTTC(StatsArticles& tables, const uint8_t* article, const uint8_t* depot,
                                         const EDate& date, double montant) {
  constexpr int kCode = dict::Article::CodeArt.width;
  char code[kCode] = {};
  std::memcpy(code, article, strnlen(reinterpret_cast<const char*>(article), kCode - 1));
  if (tables.articles.GetEqual(0, code, kCode) < 0) return;
  const int m = date.GetMonth() - 1;
  if (m < 0 || m >= 12) return;
  const auto ajouter = [&](GDataTable& table, const uint8_t* cleCode, int tailleCode, int montants) {
    const std::vector<uint8_t> cle = CleStat(cleCode, tailleCode, depot, date.GetYear());
    const long pos = table.GetEqual(0, cle.data(), static_cast<int>(cle.size()));
    if (pos < 0) return false;
    uint8_t* r = Octets(table);
    RecordPut<double>(r, montants + 8 * m, RecordGet<double>(r, montants + 8 * m) + montant);
    table.Update(pos);
    return true;
  };
  if (!ajouter(tables.stats, reinterpret_cast<const uint8_t*>(code), kCode, dict::StatArt::MontantTTCMois.offset))
    return;
  const uint8_t* a = Octets(tables.articles);
  ajouter(tables.familles, a + dict::Article::CodeFam.offset, dict::StatFamArt::Code.width,
          dict::StatFamArt::TaxeTTCMontantVentes.offset);
  ajouter(tables.generiques, a + dict::Article::CodeArtMaster.offset, dict::StatArtMaster::CodeArtMaster.width,
          dict::StatArtMaster::TaxeTTCMontantVentes.offset);
}

void CTralonApp::MAJStatsClientsEcheances() {
  UpgradeWindow fenetre("Mise à jour stats clients et échéances (TTC TdB)", false);
  fenetre.Etendue(8);
  const Chaine texte = ShellText(kMajStatistiquesClients);
  const auto etape = [&] { fenetre.Montrer(Chaine(), texte); };

  const auto vider = [&](int id) {
    GDataTable table(id);
    {
      const Vrac vrac(table);
      if (table.GetFirst(0) >= 0) table.DeleteLoop();
    }
    etape();
  };
  vider(dict::StatFamCli::kTableId);
  {
    // The dashboard's sales; the purchases, which the suppliers' figures
    // keep, stay as they are.
    CTableauBord tableau;
    tableau.SetRangeKind(CTableauBord::kVentes);
    for (long pos = tableau.GetFirst(CTableauBord::kCle); pos >= 0; pos = tableau.GetNext()) {
      uint8_t* r = Octets(tableau);
      for (const auto& serie : {dict::TableauBord::MoisSerie, dict::TableauBord::MoisSerie2, dict::TableauBord::MoisSerie3})
        Zero(r, serie.offset, serie.repeat);
      tableau.Update(pos);
    }
    tableau.SetKeyRange(0, nullptr, 0, nullptr, 0);
  }
  etape();
  vider(dict::StatCli::kTableId);
  {
    // The days' turnover; a day left without due total goes.
    GDataTable jours(dict::StatEch::kTableId);
    const Vrac vrac(jours);
    for (long pos = jours.GetFirst(0); pos >= 0; pos = jours.GetNext()) {
      uint8_t* r = Octets(jours);
      RecordPut<double>(r, dict::StatEch::TaxeHTCA.offset, 0);
      RecordPut<double>(r, dict::StatEch::TaxeTTCCA.offset, 0);
      if (RecordGet<double>(r, dict::StatEch::TotalEch.offset) == 0)
        jours.DeleteOne(pos);
      else
        jours.Update(pos);
    }
  }
  etape();
  StatsArticles tables;
  for (auto [table, montants] : {std::pair{&tables.stats, dict::StatArt::MontantTTCMois},
                                 {&tables.familles, dict::StatFamArt::TaxeTTCMontantVentes},
                                 {&tables.generiques, dict::StatArtMaster::TaxeTTCMontantVentes}}) {
    const Vrac vrac(*table);
    for (long pos = table->GetFirst(0); pos >= 0; pos = table->GetNext()) {
      Zero(Octets(*table), montants.offset, montants.repeat);
      table->Update(pos);
    }
  }

  // Booked again from the invoices, then the register tickets.
  {
    CStatCli stats;
    for (const uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) {
      CumulerStatsClientsTTC(type, stats);
      etape();
    }
  }

  // The net amounts of their lines and component lines, in the document
  // currency.
  GDataTable entetes(CPiece::kTableId);
  uint8_t cleLue[CPiece::kTailleIdentite] = {};
  bool lue = false, trouvee = false;
  const auto entete = [&](const uint8_t* cle) -> const uint8_t* {
    if (!lue || std::memcmp(cleLue, cle, sizeof cleLue) != 0) {
      std::memcpy(cleLue, cle, sizeof cleLue);
      lue = true;
      trouvee = entetes.GetEqual(0, cle, sizeof cleLue) >= 0;
    }
    return trouvee ? Octets(entetes) : nullptr;
  };
  // Each line of an invoice or ticket that `retenir` keeps, its amounts
  // recomputed by `recalculer` (rates of VAT and of the parafiscal tax),
  // booked with its fields of `champs`.
  const auto cumuler = [&](auto& table, const auto& retenir, const auto& recalculer, const auto& champs) {
    const Vrac vrac(table);
    for (const uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) {
      table.SetKeyRange(0, &type, 1, &type, 1);
      for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) {
        uint8_t* l = Octets(table);
        const uint8_t* h = retenir(l) ? entete(l) : nullptr;
        if (!h) continue;
        table.SetEntete(h);
        // The rate slots are not aligned in the record: copied.
        double tva[10], tpf[10];
        std::memcpy(tva, h + CPiece::kTauxTVA, sizeof tva);
        std::memcpy(tpf, h + CPiece::kTauxTPF, sizeof tpf);
        recalculer(tva, tpf);
        CumulerStatsArticleTTC(tables, l + champs.CodeArticle.offset, l + champs.CodeDepot.offset,
                               RecordGet<EDate>(l, champs.DatePiece.offset), RecordGet<double>(l, champs.MontantTTCNet.offset));
      }
    }
    table.SetKeyRange(0, nullptr, 0, nullptr, 0);
    etape();
  };
  struct ChampsLigne {
    DFieldLayout CodeArticle, CodeDepot, DatePiece, MontantTTCNet;
  };
  CLigne lignes;
  cumuler(
      lignes, [](const uint8_t* l) { return l[CLigne::kTypeLigne] == CLigne::kLigneArticle; },
      [&](const double* tva, const double* tpf) { lignes.GetCalcul().CalcLigneDevise(tva, tpf, 0, false); },
      ChampsLigne{dict::Ligne::CodeArticle, dict::Ligne::CodeDepot, dict::Ligne::DatePiece, dict::Ligne::MontantTTCNet});
  CLigneComp composants;
  cumuler(
      composants, [](const uint8_t*) { return true; },
      [&](const double* tva, const double* tpf) { composants.CalcLigneCompDevise(tva, tpf, 0, false); },
      ChampsLigne{dict::LigneComp::CodeArticle, dict::LigneComp::CodeDepot, dict::LigneComp::DatePiece,
                  dict::LigneComp::MontantTTCNet});
}

void CTralonApp::MAJTempsAlertes() {
  CCalendarEvents evenements;
  if (evenements.GetFirst(0) < 0) return;
  ERegValue valeur(ERegKey("Agenda (Tobrel)"), "TempsAlertes");
  const bool existe = valeur.Exist();
  const int32_t temps = existe ? static_cast<int32_t>(valeur.Get(0u)) : 0;
  for (long pos = evenements.GetFirst(0); pos >= 0; pos = evenements.GetNext()) {
    auto* r = static_cast<uint8_t*>(evenements.GetBuffer());
    if (existe) RecordPut<int32_t>(r, dict::CalendarEvents::ReminderMinutes.offset, temps);
    RecordPut<int16_t>(r, dict::CalendarEvents::ActionType.offset, 2);
    evenements.Update(pos);
  }
}

void CTralonApp::MiseANiveauComptesClients() {
  UpgradeWindow fenetre("Mise à niveau des comptes client", true);
  const auto passe = [&](GDataTable& familles, const char* suffixe, int code, int tailleCode, int libelle,
                         int tailleLibelle, int genre) {
    fenetre.Passe(suffixe);
    fenetre.Etendue(familles.GetNbDatas(false));
    for (long pos = familles.GetFirst(0); pos >= 0; pos = familles.GetNext()) {
      auto* r = static_cast<uint8_t*>(familles.GetBuffer());
      if (r[genre] == 0) r[genre] = 2;
      fenetre.Montrer(TexteTralonAppUpgrades(r, code, tailleCode), TexteTralonAppUpgrades(r, libelle, tailleLibelle));
      familles.Update(pos);
    }
  };
  CFamCli clients;
  passe(clients, " 1/2", dict::FamCli::Code.offset, dict::FamCli::Code.width, dict::FamCli::Libelle.offset,
        dict::FamCli::Libelle.width, dict::FamCli::ModeNoCompte.offset);
  CFamilleFourn fournisseurs;
  passe(fournisseurs, " 2/2", dict::FamilleFourn::Code.offset, dict::FamilleFourn::Code.width,
        dict::FamilleFourn::Libelle.offset, dict::FamilleFourn::Libelle.width, dict::FamilleFourn::TypeCompte.offset);
}

void CTralonApp::MiseANiveauV14() {
  // The depots listed by the application (its first entry is none).
  std::vector<Chaine> codes;
  for (const DepotCacheEntry& depot : GetDepots())
    if (depot.position >= 0) codes.push_back(depot.code);
  const size_t nombre = codes.size();
  struct Inventaire {
    EDate date;
    uint8_t prefixe[4] = {};
    int32_t numero = 0;
  };
  std::map<std::string, Inventaire> valides;
  std::map<std::string, EDate> enCours;
  // The inventories from the latest, until every depot has both dates.
  GDataTable pieces(CPiece::kTableId);
  const uint8_t type = 9;
  pieces.SetKeyRange(1, &type, 1, nullptr, 0);
  for (long pos = pieces.GetLast(1); pos >= 0 && valides.size() < nombre && enCours.size() < nombre;
       pos = pieces.GetPrevious()) {
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    const Chaine depot = TexteTralonAppUpgrades(r, dict::Piece::CodeDepot.offset, dict::Piece::CodeDepot.width);
    const std::vector<Chaine> concernes = depot.IsEmpty() ? codes : std::vector<Chaine>{depot};
    const EDate date = RecordGet<EDate>(r, CPiece::kDatePiece);
    const bool valide = r[dict::Piece::Cloture.offset] != 0;
    for (const Chaine& code : concernes) {
      const std::string cle = code.GetString();
      if (valide && !valides.count(cle)) {
        Inventaire inventaire;
        inventaire.date = date;
        std::memcpy(inventaire.prefixe, r + CPiece::kPrefixePiece, 4);
        inventaire.numero = RecordGet<int32_t>(r, CPiece::kNumeroPiece);
        valides[cle] = inventaire;
      } else if (!valide && !enCours.count(cle)) {
        enCours[cle] = date;
      }
    }
  }
  CDepot depots;
  const auto ecrire = [&](const std::string& code, const std::function<void(uint8_t*)>& modifier) {
    char cle[CDepot::kCodeSize] = {};
    std::strncpy(cle, code.c_str(), sizeof cle - 1);
    const long pos = depots.GetEqual(0, cle, sizeof cle);
    if (pos < 0) return;  // no such depot
    depots.Lock(pos, true);
    modifier(static_cast<uint8_t*>(depots.GetBuffer()));
    depots.Update(pos);
    depots.Unlock();
  };
  for (const auto& [code, inventaire] : valides)
    ecrire(code, [&inventaire = inventaire](uint8_t* d) {
      RecordPut<EDate>(d, dict::Depot::DateDernierInventaireValide.offset, inventaire.date);
      RecordPut<EDate>(d, dict::Depot::DateDernierInventaireComplet.offset, inventaire.date);
      std::memcpy(d + dict::Depot::PrefixeInventaireComplet.offset, inventaire.prefixe, 4);
      RecordPut<int32_t>(d, dict::Depot::NumeroInventaireComplet.offset, inventaire.numero);
    });
  for (const auto& [code, date] : enCours)
    ecrire(code, [&date = date](uint8_t* d) { RecordPut<EDate>(d, dict::Depot::DateInventaireCompletEnCours.offset, date); });

  CPaiement paiements;
  if (paiements.GetFirst(0) < 0) return;
  UpgradeWindow fenetre("Mise à niveau v14", false);
  fenetre.Etendue(paiements.GetNbDatas(false));
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    fenetre.Montrer(TexteTralonAppUpgrades(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kCodeTiers,
                          CPaiement::kTailleCodeTiers),
                    Chaine());
    paiements.Update(pos);
  }
}
