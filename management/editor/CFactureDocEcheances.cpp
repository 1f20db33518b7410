// Due dates and payments of the document being edited: the three totals
// of the working copy (amount paid, amount still due, due-date total)
// kept consistent, the due dates made for the amount not covered, the
// schedule chosen in the new-due-dates dialog, and the figures the due-date
// and payment pages show.
#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DRubricTable.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/FactureDocOutils.h"

using facture::EstFacture;
using namespace totaux;

namespace {


// The positions of the working copy's due dates.
std::vector<long> Echeances(CPiece& copie) {
  copie.SetKeyRangeEcheances();
  CGEcheance& echeances = *copie.GetEcheances();
  std::vector<long> positions;
  for (long pos = echeances.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = echeances.GetNext())
    positions.push_back(pos);
  return positions;
}

void SupprimerEcheances(CPiece& copie) {
  CGEcheance& echeances = *copie.GetEcheances();
  for (const long pos : Echeances(copie))
    if (echeances.RePos(pos) >= 0) echeances.DeleteOne(pos);
}

double SommeEcheances(CPiece& copie) {
  double somme = 0;
  CGEcheance& echeances = *copie.GetEcheances();
  for (const long pos : Echeances(copie))
    if (echeances.RePos(pos) >= 0)
      somme += RecordGet<double>(static_cast<const uint8_t*>(echeances.GetBuffer()), CGEcheance::kMontant);
  return ArrondiMontant(somme);
}

// A blank due date of the document in the due-date table's buffer,
// numbered after the others of the working copy (its own table: another
// temporary table would not hold them).
uint8_t* NouvelleEcheance(CPiece& copie) {
  CGEcheance& echeances = *copie.GetEcheances();
  int32_t numero = 0;
  for (const long pos : Echeances(copie))
    if (echeances.RePos(pos) >= 0)
      numero = std::max(numero, RecordGet<int32_t>(static_cast<const uint8_t*>(echeances.GetBuffer()), CGEcheance::kNumEcheance));
  echeances.InitBuffer();
  auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
  std::memcpy(e, copie.GetBuffer(), CGEcheance::kTailleIdentite);
  RecordPut<int32_t>(e, CGEcheance::kNumEcheance, numero + 1);
  return e;
}

}  // namespace

double CFactureDoc::CreerEcheancesTermes(double montant, bool unique) {
  uint8_t* c = Copie();
  const bool negatif = unique || montant < 0;
  double reste = montant;
  // At most one due date per term line, ten in all.
  for (int i = 0; i < CPiece::kNbTermes && reste != 0; ++i) {
    uint8_t* e = NouvelleEcheance(*m_copie);
    if (!m_copie->CalcEcheanceTerme(e, i, montant, reste, negatif)) break;
    // A single due date keeps the terms' payment mode.
    if (unique && montant > 0) std::memcpy(e + CGEcheance::kCodeModeRegl, c + CPiece::kCodeReglementDefaut, CPiece::kTailleCodeReglement);
    if (m_copie->InsererEcheance(e, nullptr, nullptr) < 0) {
      reste = ArrondiMontant(reste + RecordGet<double>(e, CGEcheance::kMontant));
      break;
    }
    if (negatif) break;
  }
  return ArrondiMontant(montant - reste);
}

bool CFactureDoc::CheckEcheances() {
  uint8_t* c = Copie();
  if (!EstFacture(c[CPiece::kTypePiece])) return true;
  Ecrire(c, CPiece::kTotalEcheances, SommeEcheances(*m_copie));
  m_copie->CalcTotalReglements(nullptr, false);
  m_copie->CalcResteAPayer();
  if (ArrondiMontant(Lire(c, CPiece::kTotalEcheances) - Lire(c, CPiece::kTotalRegle) - Lire(c, CPiece::kResteAPayer)) == 0)
    return true;
  SupprimerEcheances(*m_copie);
  Ecrire(c, CPiece::kTotalEcheances, 0);
  return false;
}

void CFactureDoc::GenererEcheancesReste(bool unique) {
  uint8_t* c = Copie();
  m_copie->SetKeyRangeEcheances();
  const auto nonCouvert = [&] {
    return ArrondiMontant(Lire(c, CPiece::kResteAPayer) + Lire(c, CPiece::kTotalRegle) - Lire(c, CPiece::kTotalEcheances));
  };
  double montant = nonCouvert();
  if (montant != 0) {
    CheckEcheances();
    montant = nonCouvert();
  }
  const double regle = Lire(c, CPiece::kTotalRegle);
  const bool couvert =
      montant == 0 && (regle <= 0 || SommeEcheances(*m_copie) == ArrondiMontant(regle + Lire(c, CPiece::kResteAPayer)));
  if (!couvert) {
    RecalcReglements(false);
    montant = nonCouvert();
    if (montant != 0) {
      m_copie->InitConditionsReglement(false);
      // Only what was made counts: terms that stop early leave the rest
      // uncovered, as the footers then show.
      Ajouter(c, CPiece::kTotalEcheances, CreerEcheancesTermes(montant, unique));
      Ecrire(c, CPiece::kTotalEcheances, ArrondiMontant(Lire(c, CPiece::kTotalEcheances)));
    }
  }
  UpdateAllViews(nullptr, 0);
}

void CFactureDoc::CalcEcheances(bool reinitialiser) {
  uint8_t* c = Copie();
  RecalcReglements(true);
  const double montant =
      ArrondiMontant(Lire(c, CPiece::kTotalRegle) + Lire(c, CPiece::kResteAPayer) - Lire(c, CPiece::kTotalEcheances));
  m_copie->InitConditionsReglement(reinitialiser);
  if (montant != 0) {
    Ajouter(c, CPiece::kTotalEcheances, CreerEcheancesTermes(montant, montant < 0));
    Ecrire(c, CPiece::kTotalEcheances, ArrondiMontant(Lire(c, CPiece::kTotalEcheances)));
  }
  SetModifiedFlag(true);
  PostToPages({CFactureTabbedView::pgEcheances}, WM_REFRESH_DUE_DATES);
}

void CFactureDoc::RecalcEcheances(bool reinitialiser) {
  SupprimerEcheances(*m_copie);
  Ecrire(Copie(), CPiece::kTotalEcheances, 0);
  CalcEcheances(reinitialiser);
}

CFactureDoc::TotauxEcheances CFactureDoc::RefreshEcheances() {
  if (!CheckEcheances()) {
    GenererEcheancesReste(false);
    RecalcEcheances(false);
  }
  uint8_t* c = Copie();
  TotauxEcheances totaux;
  totaux.net = ArrondiMontant(Lire(c, CPiece::kTotalRegle) + Lire(c, CPiece::kResteAPayer));
  Ecrire(c, CPiece::kTotalEcheances, ArrondiMontant(Lire(c, CPiece::kTotalEcheances)));
  totaux.echeances = Lire(c, CPiece::kTotalEcheances);
  totaux.reste = ArrondiMontant(totaux.net - totaux.echeances);
  return totaux;
}

bool CFactureDoc::NouvellesEcheances(int nombre, int jours, const Chaine& mode) {
  if (nombre <= 0 || jours < 0) return false;
  uint8_t* c = Copie();
  RecalcReglements(false);
  const double part = ArrondiMontant(Lire(c, CPiece::kResteAPayer) / nombre);
  const EDate date = RecordGet<EDate>(c, CPiece::kDatePiece);
  // Every due date converted at the document's rate, the last one's
  // remainder too.
  CDevises devises;
  const Chaine devise = Reglements::Texte(c, CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
  const double taux = devises.GetTauxConversion(devise.GetString(), Reglements::DeviseSociete().GetString(), date, false);
  const auto convertir = [&](uint8_t* e) {
    double converti = 0;
    MultiplyRounded(RecordGet<double>(e, CGEcheance::kMontant), converti, taux, DecimalesMontant());
    RecordPut<double>(e, CGEcheance::kMontantDevise, converti);
  };
  CGEcheance& echeances = *m_copie->GetEcheances();
  long derniere = -1;
  for (int i = 0; i < nombre; ++i) {
    uint8_t* e = NouvelleEcheance(*m_copie);
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, date + (i + 1) * jours);
    std::memcpy(e + CGEcheance::kCodeTiers, c + CPiece::kCodeTiers, CGEcheance::kTailleCodeTiers);
    mode.CopyToBuffer(reinterpret_cast<char*>(e + CGEcheance::kCodeModeRegl), CPiece::kTailleCodeReglement, 0);
    std::memcpy(e + CGEcheance::kCodeDeviseEcheance, c + CPiece::kCodeDevise, CGEcheance::kTailleCodeDevise);
    std::memcpy(e + CGEcheance::kCodeDevisePiece, c + CPiece::kCodeDevise, CGEcheance::kTailleCodeDevise);
    RecordPut<double>(e, CGEcheance::kMontant, part);
    convertir(e);
    const long pos = m_copie->InsererEcheance(e, nullptr, nullptr);
    if (pos < 0) break;
    derniere = pos;
    Ajouter(c, CPiece::kTotalEcheances, part);
  }
  Ecrire(c, CPiece::kTotalEcheances, ArrondiMontant(Lire(c, CPiece::kTotalEcheances)));
  const double reste =
      ArrondiMontant(Lire(c, CPiece::kTotalRegle) + Lire(c, CPiece::kResteAPayer) - Lire(c, CPiece::kTotalEcheances));
  if (reste != 0 && derniere >= 0 && echeances.RePos(derniere) >= 0) {
    auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
    RecordPut<double>(e, CGEcheance::kMontant, ArrondiMontant(RecordGet<double>(e, CGEcheance::kMontant) + reste));
    convertir(e);
    if (echeances.Update(derniere) >= 0)
      Ecrire(c, CPiece::kTotalEcheances, ArrondiMontant(Lire(c, CPiece::kTotalEcheances) + reste));
  }
  SetModifiedFlag(true);
  PostToPages({CFactureTabbedView::pgEcheances}, WM_REFRESH_DUE_DATES);
  return derniere >= 0;
}

void CFactureDoc::RecalcReglements(bool garder) {
  m_copie->SetKeyRangePaiements();
  m_copie->SupprimerEcheances(false, garder);
}

void CFactureDoc::AjouterTotalEcheances(double montant, bool ajout) {
  uint8_t* c = Copie();
  Ecrire(c, CPiece::kTotalEcheances, ArrondiMontant(Lire(c, CPiece::kTotalEcheances) + (ajout ? montant : -montant)));
}

void CFactureDoc::MajTotauxReglement(const uint8_t* p, bool ajout) {
  uint8_t* c = Copie();
  const double signe = ajout ? 1 : -1;
  Ecrire(c, CPiece::kTotalRegle, ArrondiMontant(Lire(c, CPiece::kTotalRegle) + signe * Lire(p, CPaiement::kMontant)));
  if (!p[CPaiement::kAvecFactureAcompte]) return;
  const double ht = Lire(p, CPaiement::kHTAcompte), tva = Lire(p, CPaiement::kTVAAcompte);
  Ajouter(c, CPiece::kTotalHTAcomptes, signe * ht);
  Ajouter(c, CPiece::kTotalTVAAcomptes, signe * tva);
  Ajouter(c, CPiece::kTotalHTNetPortHorsAcomptes, -signe * ht);
  Ajouter(c, CPiece::kTotalTVAHorsAcomptes, -signe * tva);
}

CFactureDoc::TotauxReglements CFactureDoc::RefreshTotauxReglements() {
  uint8_t* c = Copie();
  m_copie->CalcResteAPayer();
  TotauxReglements totaux;
  totaux.net = ArrondiMontant(Lire(c, CPiece::kTotalRegle) + Lire(c, CPiece::kResteAPayer));
  Ecrire(c, CPiece::kTotalRegle, ArrondiMontant(Lire(c, CPiece::kTotalRegle)));
  totaux.regle = Lire(c, CPiece::kTotalRegle);
  totaux.reste = ArrondiMontant(totaux.net - totaux.regle);
  return totaux;
}

int CFactureDoc::OuvrirListeCombo(GEditCombo* combo) {
  if (!combo) return -1;
  CBrowseDlgTralon choix(combo, GetParentWindow());
  choix.exec();
  return -1;
}

int CFactureDoc::OuvrirListeFiche(EEditCombo* combo) {
  CFichiersDocTemplate* fiches = CPieceEditorApp::Get().m_fiches;
  const EDataTable* table = combo ? combo->GetData() : nullptr;
  if (fiches && table && table->GetRubric()) fiches->OpenListeForCombo(table->GetRubric()->GetDDFName(), combo);
  return -1;
}
