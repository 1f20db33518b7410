// The payment terms of a document and its due dates: the terms taken from
// the party or its payment mode, one due date per term line, the due dates
// rebuilt from the payments, their totals, the block printed on invoices
// and the generation of a whole schedule.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "business/company/CDevises.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "dict/Client.h"
#include "dict/Fourn.h"

using namespace totaux;
using Reglements::EnTransaction;
using Reglements::SansLiens;

namespace {

// The parties' records: their payment mode and their own terms, whose
// percentage bytes tell that the party has terms of its own.
using BlocsTiers::kTableClients, BlocsTiers::kTableFournisseurs;
constexpr int kTiersCodeModeRegl = dict::Client::CodeModeRegl.offset;
constexpr int kClientConditions = dict::Client::JoursRegleDateEch.offset,
              kFournConditions = dict::Fourn::JoursRegleDateEch.offset;
constexpr int kDrapeauConditions = dict::Fourn::RegleDateEch.offset - dict::Fourn::JoursRegleDateEch.offset;

// The order value of a new due date: the largest float, so that it sorts
// after the others of its number.
constexpr double kPosNouvelleEcheance = 3.4028234663852886e38;

uint8_t OrigineEcheance(uint8_t type) { return type < TypePiece::kFactureAcompte ? 2 : 0; }

bool EstFacturePieceEcheances(uint8_t type) { return type == TypePiece::kFacture || type == TypePiece::kFactureFournisseur; }

bool MemeCode(const uint8_t* a, const uint8_t* b) {
  return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), CPiece::kTailleCodeReglement) == 0;
}

// The payment of the link in `liens`' buffer, read by key 3.
bool LirePaiementLien(CPaiement& paiements, const CEchLink& liens) {
  return paiements.GetEqual(CPaiement::kCleNumero, liens.GetBuffer(), CPaiement::kTailleCleNumero) >= 0;
}

// The payment record names the document of header `r`.
bool PaiementDuDocument(const uint8_t* p, const uint8_t* r) {
  return p[CPaiement::kTypePiece] == r[CPiece::kTypePiece] &&
         std::memcmp(p + CPaiement::kPrefixePiece, r + CPiece::kPrefixePiece, 4) == 0 &&
         RecordGet<int32_t>(p, CPaiement::kNumeroPiece) == RecordGet<int32_t>(r, CPiece::kNumeroPiece);
}

EDate DateEcheance(const uint8_t* e, const uint8_t* r) {
  return CalcEcheance(RecordGet<EDate>(r, CPiece::kDatePiece), RecordGet<uint16_t>(e, CGEcheance::kNbJours),
                      e[CGEcheance::kRegleEcheance], e[CGEcheance::kJourEcheance], e[CGEcheance::kParamEcheance],
                      RecordGet<int32_t>(r, CPiece::kVersion));
}

}  // namespace

// --- terms -------------------------------------------------------------------------------

void CPiece::CopierConditions(const uint8_t* mode) {
  uint8_t* r = Record();
  if (!mode) {
    std::memset(r + kConditions, 0, kTailleConditions);
    r[kPourcentEcheance] = 100;
    return;
  }
  for (int i = 0; i < kNbTermes; ++i) {
    RecordPut<int16_t>(r, kJoursEcheance + 2 * i, RecordGet<int16_t>(mode, CModeRegl::kDelai + 2 * i));
    r[kTypeEcheance + i] = mode[CModeRegl::kRegleTerme + i];
    r[kJourEcheance + i] = mode[CModeRegl::kJourEcheance + i];
    r[kPourcentEcheance + i] = mode[CModeRegl::kPourcentage + i];
    r[kModeCalculEcheance + i] = mode[CModeRegl::kModeCalcul + i];
  }
  std::memcpy(r + kCodeReglementDefaut, mode + CModeRegl::kCode, kTailleCodeReglement);
  r[kCodeReglementDefaut + kTailleCodeReglement - 1] = 0;
}

bool CPiece::InitConditionsReglement(bool forcer, const uint8_t* tiersLu) {
  uint8_t* r = Record();
  if (!forcer && r[kPourcentEcheance] != 0) return true;
  TablesTiersLues& gardees = m_tablesTiers.Get();
  CModeRegl& modes = gardees.modes;
  bool modeLu = false;
  if (!forcer && r[kCodeReglementDefaut] != 0 && !MemeCode(r + kCodeReglementDefaut, r + kCodeReglementTicket))
    modeLu = modes.GetEqual(0, r + kCodeReglementDefaut, kTailleCodeReglement) >= 0;
  std::memset(r + kConditions, 0, kTailleConditions);
  if (!modeLu) {
    if (r[kCodeTiers] == 0) {
      CopierConditions(nullptr);
      return false;
    }
    const EAppServices* app = EAppServices::Get();
    const bool fournisseur = r[kTypePiece] < TypePiece::kFactureAcompte && !(app && app->IsFrontOffice());
    EDataTable& tiers = gardees.tiers.De(!fournisseur);
    if (!tiersLu && tiers.GetEqual(0, r + kCodeTiers, kTailleCodeTiers) < 0) return false;
    const auto* t = tiersLu ? tiersLu : static_cast<const uint8_t*>(tiers.GetBuffer());
    const int conditions = fournisseur ? kFournConditions : kClientConditions;
    std::memcpy(r + kCodeReglementTicket, t + kTiersCodeModeRegl, kTailleCodeReglement);
    std::memcpy(r + kCodeReglementDefaut, t + kTiersCodeModeRegl, kTailleCodeReglement);
    r[kCodeReglementTicket + kTailleCodeReglement - 1] = r[kCodeReglementDefaut + kTailleCodeReglement - 1] = 0;
    if (t[conditions + kDrapeauConditions] != 0 && t[conditions + kDrapeauConditions + 1] == 0) {
      std::memcpy(r + kConditions, t + conditions, kTailleConditions);
      r[kCodeReglementDefaut + kTailleCodeReglement - 1] = 0;
    } else if (t[kTiersCodeModeRegl] != 0) {
      modeLu = modes.GetEqual(0, t + kTiersCodeModeRegl, kTailleCodeReglement) >= 0;
      if (!modeLu) {
        std::memset(r + kCodeReglementTicket, 0, kTailleCodeReglement);
        CopierConditions(nullptr);
      }
    }
  }
  if (modeLu) CopierConditions(static_cast<const uint8_t*>(modes.GetBuffer()));
  r[kEchRegle] = r[kTypeEcheance];
  RecordPut<int16_t>(r, kEchJours, RecordGet<int16_t>(r, kJoursEcheance));
  r[kEchJourMois] = r[kJourEcheance];
  r[kEchParam] = r[kModeCalculEcheance];
  RecordPut<EDate>(r, kEchDate,
                   CalcEcheance(RecordGet<EDate>(r, kDatePiece), RecordGet<int16_t>(r, kJoursEcheance),
                                r[kTypeEcheance], r[kJourEcheance], r[kModeCalculEcheance],
                                RecordGet<int32_t>(r, kVersion)));
  return true;
}

bool CPiece::CalcEcheanceTerme(uint8_t* e, int i, double total, double& reste, bool negatif) {
  const uint8_t* r = Record();
  if (i < 0 || i >= kNbTermes || total == 0 || reste == 0 || (i > 0 && r[kPourcentEcheance + i] == 0)) return false;
  const bool toutLeReste = negatif || i == kNbTermes - 1 || r[kPourcentEcheance + i + 1] == 0 ||
                           (i == 0 && r[kPourcentEcheance] == 0);
  if (negatif) {
    RecordPut<uint16_t>(e, CGEcheance::kNbJours, 0);
    e[CGEcheance::kRegleEcheance] = 0;
  } else {
    std::memcpy(e + CGEcheance::kCodeModeRegl, r + kCodeReglementDefaut, kTailleCodeReglement);
    e[CGEcheance::kJourEcheance] = r[kJourEcheance + i];
    e[CGEcheance::kParamEcheance] = r[kModeCalculEcheance + i];
    RecordPut<uint16_t>(e, CGEcheance::kNbJours, RecordGet<uint16_t>(r, kJoursEcheance + 2 * i));
    e[CGEcheance::kRegleEcheance] = r[kTypeEcheance + i];
  }
  if (e[CGEcheance::kRegleEcheance] == 255) e[CGEcheance::kRegleEcheance] = 0;
  const double montant = toutLeReste ? reste : ArrondiMontant(r[kPourcentEcheance + i] / 100.0 * total);
  RecordPut<double>(e, CGEcheance::kMontant, montant);
  CDevises devises;
  double converti = montant;
  MultiplyRounded(montant, converti,
                  devises.GetTauxConversion(Reglements::Texte(r, kCodeDevise, kTailleCodeDevise).GetString(),
                                            Reglements::DeviseSociete().GetString(), RecordGet<EDate>(r, kDatePiece),
                                            false),
                  DecimalesMontant());
  RecordPut<double>(e, CGEcheance::kMontantDevise, converti);
  reste = ArrondiMontant(reste - montant);
  RecordPut<EDate>(e, CGEcheance::kDateEcheance, DateEcheance(e, r));
  std::memcpy(e + CGEcheance::kCodeDeviseEcheance, r + kCodeDevise, kTailleCodeDevise);
  std::memcpy(e + CGEcheance::kCodeDevisePiece, r + kCodeDevise, kTailleCodeDevise);
  std::memcpy(e + CGEcheance::kCodeTiers, r + kCodeTiers, kTailleCodeTiers);
  std::memcpy(e, r, kTailleIdentite);
  RecordPut<EDate>(e, CGEcheance::kDatePiece, RecordGet<EDate>(r, kDatePiece));
  e[CGEcheance::kOrigine] = OrigineEcheance(r[kTypePiece]);
  return true;
}

long CPiece::InsererEcheance(const uint8_t* source, const uint8_t* paiement, CPiece* autre) {
  const uint8_t* r = Record();
  auto* e = static_cast<uint8_t*>(m_echeances->GetBuffer());
  if (source != e) std::memcpy(e, source, CGEcheance::kTailleRecord);
  RecordPut<double>(e, CGEcheance::kPosEcheance, kPosNouvelleEcheance);
  std::memcpy(e + CGEcheance::kCodeTiers, r + kCodeTiers, kTailleCodeTiers);
  RecordPut<EDate>(e, CGEcheance::kDatePiece, RecordGet<EDate>(r, kDatePiece));
  for (const int devise : {CGEcheance::kCodeDeviseEcheance, CGEcheance::kCodeDevisePiece})
    if (e[devise] == 0) std::memcpy(e + devise, r + kCodeDevise, kTailleCodeDevise);
  if (!RecordGet<EDate>(e, CGEcheance::kDateEcheance).IsValid())
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, DateEcheance(e, r));
  std::memcpy(e, r, kTailleIdentite);
  e[CGEcheance::kOrigine] = OrigineEcheance(r[kTypePiece]);
  long pos;
  if (autre) {
    pos = m_echeances->InsererAvecPiece(*autre);
  } else {
    m_echeances->SetTotalPiece(this);
    pos = m_echeances->Insert();
  }
  if (pos >= 0 && paiement && RecordGet<int32_t>(e, CGEcheance::kNumLettrage) != 0) {
    CEchLink liens;
    if (liens.CreerLien(e[CGEcheance::kOrigine], paiement, e, true) < 0) return -1;
  }
  return pos;
}

// --- due dates from the payments ---------------------------------------------------------

bool CPiece::SupprimerEcheancesA(const std::vector<long>& positions) {
  for (const long pos : positions)
    if (m_echeances->RePos(pos) < 0 || !m_echeances->DeleteOne(pos)) return false;
  return true;
}

bool CPiece::SupprimerEcheances(bool lier, bool seulementReglees) {
  uint8_t* r = Record();
  const double regleAvant = Lire(r, kTotalRegle), echeancesAvant = Lire(r, kTotalEcheances);
  SansLiens sansPaiements(*m_paiements), sansEcheances(*m_echeances);
  SetKeyRangeEcheances();
  const bool ok = EnTransaction(*m_echeances, [&] {
    Ecrire(r, kTotalRegle, 0);
    if (!seulementReglees) Ecrire(r, kTotalEcheances, 0);
    std::vector<long> aSupprimer;
    // The settled due dates are numbered after those that stay, in this
    // table: a working copy's are in no other.
    int32_t numero = 0;
    for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext()) {
      const auto* e = static_cast<const uint8_t*>(m_echeances->GetBuffer());
      if (seulementReglees && RecordGet<double>(e, CGEcheance::kMontantRegle) == 0) {
        numero = std::max(numero, RecordGet<int32_t>(e, CGEcheance::kNumEcheance));
        continue;
      }
      if (seulementReglees) Ajouter(r, kTotalEcheances, -RecordGet<double>(e, CGEcheance::kMontant));
      aSupprimer.push_back(pos);
    }
    if (!SupprimerEcheancesA(aSupprimer)) return false;
    CModeRegl& modes = m_tablesTiers.Get().modes;
    std::optional<CEchLink> liens;  // opened for the first payment linked
    for (long pos = m_paiements->GetFirst(); pos >= 0; pos = m_paiements->GetNext()) {
      auto* p = static_cast<uint8_t*>(m_paiements->GetBuffer());
      const double montant = RecordGet<double>(p, CPaiement::kMontant);
      const double montantDevise = RecordGet<double>(p, CPaiement::kMontantDevise);
      if (montant == 0 && montantDevise == 0) continue;
      m_echeances->InitBuffer();
      auto* e = static_cast<uint8_t*>(m_echeances->GetBuffer());
      std::memcpy(e, r, kTailleIdentite);
      RecordPut<EDate>(e, CGEcheance::kDatePiece, RecordGet<EDate>(r, kDatePiece));
      std::memcpy(e + CGEcheance::kCodeTiers, r + kCodeTiers, kTailleCodeTiers);
      std::memcpy(e + CGEcheance::kCodeModeRegl, p + CPaiement::kCodeModeRegl, kTailleCodeReglement);
      RecordPut<int32_t>(e, CGEcheance::kNumEcheance, ++numero);
      RecordPut<double>(e, CGEcheance::kPosEcheance, DBL_MAX);
      if (RecordGet<int32_t>(p, CPaiement::kNumLettrage) == 0) RecordPut<int32_t>(p, CPaiement::kNumLettrage, 1);
      RecordPut<int32_t>(e, CGEcheance::kNumLettrage, RecordGet<int32_t>(p, CPaiement::kNumLettrage));
      // The due date a payment stands for is as much as it pays.
      RecordPut<double>(e, CGEcheance::kMontant, montant);
      RecordPut<double>(e, CGEcheance::kMontantDevise, montantDevise);
      RecordPut<double>(e, CGEcheance::kMontantRegle, montant);
      RecordPut<double>(e, CGEcheance::kMontantRegleDevise, montantDevise);
      std::memcpy(e + CGEcheance::kCodeDeviseEcheance, p + CPaiement::kCodeDevise, kTailleCodeDevise);
      std::memcpy(e + CGEcheance::kCodeDevisePiece, r + kCodeDevise, kTailleCodeDevise);
      e[CGEcheance::kOrigine] = OrigineEcheance(r[kTypePiece]);
      Ajouter(r, kTotalRegle, montant);
      Ajouter(r, kTotalEcheances, montant);
      RecordPut<EDate>(e, CGEcheance::kDateEcheance, RecordGet<EDate>(r, kDatePiece));
      if (p[CPaiement::kCodeModeRegl] != 0 &&
          modes.GetEqual(0, p + CPaiement::kCodeModeRegl, CModeRegl::kTailleCode) >= 0) {
        const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
        RecordPut<uint16_t>(e, CGEcheance::kNbJours, RecordGet<uint16_t>(m, CModeRegl::kDelai));
        e[CGEcheance::kParamEcheance] = m[CModeRegl::kModeCalcul];
        e[CGEcheance::kRegleEcheance] = m[CModeRegl::kRegleTerme];
        e[CGEcheance::kJourEcheance] = m[CModeRegl::kJourEcheance];
        RecordPut<EDate>(e, CGEcheance::kDateEcheance, DateEcheance(e, r));
      }
      m_echeances->SetTotalPiece(this);
      if (m_echeances->Insert() < 0) return false;
      if (lier && !liens) liens.emplace();
      if (lier && liens->CreerLien(e[CGEcheance::kOrigine], p, e, false) < 0) return false;
    }
    return true;
  });
  if (!ok) {
    Ecrire(r, kTotalRegle, regleAvant);
    Ecrire(r, kTotalEcheances, echeancesAvant);
    return false;
  }
  Ecrire(r, kTotalRegle, ArrondiMontant(Lire(r, kTotalRegle)));
  Ecrire(r, kTotalEcheances, ArrondiMontant(Lire(r, kTotalEcheances)));
  return true;
}

bool CPiece::MajEcheancesPiece(CPiece* copie, bool convertir, bool toutes, double* lettrees) {
  uint8_t* r = Record();
  SetKeyRangeEcheances();
  SansLiens sansEcheances(*m_echeances);
  const double echeancesAvant = Lire(r, kTotalEcheances);
  const int decimales = DecimalesMontant();
  const Chaine societe = Reglements::DeviseSociete();
  // Opened for the first rate read.
  std::optional<CDevises> devises;
  const double reste = Lire(r, kResteAPayer), regle = Lire(r, kTotalRegle);
  bool documentEntier = false;
  int ignorees = 0, n = 0;
  auto commencer = [&] {
    Ecrire(r, kTotalEcheances, 0);
    if (lettrees) *lettrees = 0;
    documentEntier = false;
    ignorees = n = 0;
  };
  // One due date `e`, in the order of the walk, into TotalEcheances, the
  // header's block and the copy; `dater` when it gets the document's date
  // for a due date it lacks (to be written). False when the copy failed.
  auto echeance = [&](uint8_t* e, bool& dater) {
    const bool lettree = RecordGet<int32_t>(e, CGEcheance::kNumLettrage) != 0;
    if (lettree && lettrees) *lettrees += RecordGet<double>(e, CGEcheance::kMontant);
    if (documentEntier && reste == 0 && !lettree) {
      ++ignorees;
      return true;
    }
    if (!lettree || toutes) {
      if (copie) {
        CGEcheance& autres = *copie->m_echeances;
        autres.InitBuffer();
        std::memcpy(autres.GetBuffer(), e, std::min(autres.GetSizeBuffer(), m_echeances->GetSizeBuffer()));
        autres.SetTotalPiece(copie);
        if (autres.Insert() < 0) return false;
      }
      double montant = RecordGet<double>(e, CGEcheance::kMontant);
      if (convertir) {
        const double taux = EAppServices::CurrentRecalculEnCours()
                                ? Lire(r, kTauxDevise)
                                : (devises ? *devises : devises.emplace())
                                      .GetTauxConversion(societe.GetString(),
                                                         Reglements::Texte(e, CGEcheance::kCodeDeviseEcheance,
                                                                           CGEcheance::kTailleCodeDevise)
                                                             .GetString(),
                                                         RecordGet<EDate>(r, kDatePiece), false);
        DivideRounded(RecordGet<double>(e, CGEcheance::kMontant), montant, taux, decimales);
      }
      Ajouter(r, kTotalEcheances, Arrondi(montant, decimales));
      if (n < kNbEch) {
        std::memcpy(r + kEchModeRegl + kTailleCodeReglement * n, e + CGEcheance::kCodeModeRegl, kTailleCodeReglement);
        RecordPut<EDate>(r, kEchDate + 4 * n, RecordGet<EDate>(e, CGEcheance::kDateEcheance));
        RecordPut<int16_t>(r, kEchJours + 2 * n, RecordGet<int16_t>(e, CGEcheance::kNbJours));
        r[kEchRegle + n] = e[CGEcheance::kRegleEcheance];
        r[kEchJourMois + n] = e[CGEcheance::kJourEcheance];
        r[kEchParam + n] = e[CGEcheance::kParamEcheance];
        ++n;
      }
    }
    if (convertir) {
      double montant = RecordGet<double>(e, CGEcheance::kMontant);
      MultiplyRounded(montant, montant, Lire(r, kTauxDevise), decimales);
      RecordPut<double>(e, CGEcheance::kMontant, montant);
    }
    if (Arrondi(RecordGet<double>(e, CGEcheance::kMontant) - reste - regle, decimales) == 0) documentEntier = true;
    dater = !RecordGet<EDate>(e, CGEcheance::kDateEcheance).IsValid();
    if (dater) RecordPut<EDate>(e, CGEcheance::kDateEcheance, RecordGet<EDate>(r, kDatePiece));
    return true;
  };
  // During a recalculation, the due dates are first taken as stored, in
  // one read: when none is to be written, that is all.
  if (lettrees && !copie && !convertir && EAppServices::CurrentRecalculEnCours()) {
    std::vector<std::vector<uint8_t>> stockees;
    if (Reglements::LireStockees(*m_echeances, stockees)) {
      commencer();
      bool aEcrire = false;
      for (auto& e : stockees) {
        bool dater = false;
        echeance(e.data(), dater);
        aEcrire = aEcrire || dater;
      }
      if (!aEcrire && !(documentEntier && reste == 0 && ignorees > 0)) return true;
    }
  }
  const bool ok = EnTransaction(*m_echeances, [&] {
    commencer();
    for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext()) {
      bool dater = false;
      if (!echeance(static_cast<uint8_t*>(m_echeances->GetBuffer()), dater)) return false;
      if (dater && m_echeances->Update(pos) < 0) return false;
    }
    if (documentEntier && reste == 0 && ignorees > 0) {
      // One due date stands for the whole document: the others still open
      // are left over from earlier terms.
      std::vector<long> aSupprimer;
      bool premiereOuverte = true;
      for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext()) {
        if (RecordGet<int32_t>(static_cast<const uint8_t*>(m_echeances->GetBuffer()), CGEcheance::kNumLettrage) != 0)
          continue;
        if (!premiereOuverte) aSupprimer.push_back(pos);
        premiereOuverte = false;
      }
      if (!SupprimerEcheancesA(aSupprimer)) return false;
    }
    return true;
  });
  if (!ok) {
    Ecrire(r, kTotalEcheances, echeancesAvant);
    return false;
  }
  return true;
}

void CPiece::MajEcheancesImpression(bool enDevise) {
  uint8_t* r = Record();
  if (!EstFacturePieceEcheances(r[kTypePiece]) || r[kSansEcheances]) return;
  std::memset(r + kEchModeRegl, 0, kTailleCodeReglement * kNbEch);
  std::memset(r + kEchMontantTexte, 0, kTailleEchMontantTexte * kNbEch);
  std::memset(r + kEchDate, 0, 4 * kNbEch);
  std::memset(r + kEchJours, 0, 2 * kNbEch);
  std::memset(r + kEchRegle, 0, kNbEch);
  std::memset(r + kEchJourMois, 0, kNbEch);
  std::memset(r + kEchMontant, 0, 8 * kNbEch);
  std::memset(r + kEchLibelleRegl, 0, kTailleLibelleRegl * kNbEch);
  std::memset(r + kEchParam, 0, kNbEch);
  std::memset(r + kEchPourcent, 0, kNbEch);
  CModeRegl modes;
  modes.SetReadLinks(false);
  auto lireMode = [&modes](const uint8_t* code) {
    return code[0] != 0 && modes.GetEqual(0, code, CModeRegl::kTailleCode) >= 0;
  };
  if (lireMode(r + kCodeReglementDefaut)) {
    std::memcpy(r + kLibelleReglementDefaut, static_cast<const uint8_t*>(modes.GetBuffer()) + CModeRegl::kLibelle,
                kTailleLibelleRegl);
  } else {
    std::memset(r + kCodeReglementDefaut, 0, kTailleCodeReglement);
    std::memset(r + kLibelleReglementDefaut, 0, kTailleLibelleRegl);
  }
  const int decimales = DecimalesMontant();
  const double total = Lire(r, kTotalRegle) + Lire(r, kResteAPayer);
  SetKeyRangeEcheances();
  SansLiens sansEcheances(*m_echeances);
  int i = 0;
  for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0 && i < kNbEch;
       pos = m_echeances->GetNext()) {
    const auto* e = static_cast<const uint8_t*>(m_echeances->GetBuffer());
    if (RecordGet<int32_t>(e, CGEcheance::kNumLettrage) != 0) continue;
    std::memcpy(r + kEchModeRegl + kTailleCodeReglement * i, e + CGEcheance::kCodeModeRegl, kTailleCodeReglement);
    if (lireMode(e + CGEcheance::kCodeModeRegl))
      std::memcpy(r + kEchLibelleRegl + kTailleLibelleRegl * i,
                  static_cast<const uint8_t*>(modes.GetBuffer()) + CModeRegl::kLibelle, kTailleLibelleRegl);
    RecordPut<EDate>(r, kEchDate + 4 * i, RecordGet<EDate>(e, CGEcheance::kDateEcheance));
    RecordPut<int16_t>(r, kEchJours + 2 * i, RecordGet<int16_t>(e, CGEcheance::kNbJours));
    r[kEchParam + i] = e[CGEcheance::kParamEcheance];
    r[kEchRegle + i] = e[CGEcheance::kRegleEcheance];
    r[kEchJourMois + i] = e[CGEcheance::kJourEcheance];
    double montant = RecordGet<double>(e, CGEcheance::kMontant);
    if (enDevise) DivideRounded(RecordGet<double>(e, CGEcheance::kMontant), montant, Lire(r, kTauxDevise), decimales);
    Ecrire(r, kEchMontant, i, montant);
    Reglements::Ecrire(r, kEchMontantTexte + kTailleEchMontantTexte * i, kTailleEchMontantTexte,
                       FormatAmount(montant, decimales, false));
    // The share of the due date in the document, in percent.
    r[kEchPourcent + i] =
        total != 0 && montant > 0 && montant <= total ? static_cast<uint8_t>(montant / total * 100 + 0.5) : 0;
    ++i;
  }
}

bool CPiece::ControlerEcheancesReste() {
  const uint8_t* r = Record();
  SetKeyRangeEcheances();
  SansLiens sansEcheances(*m_echeances);
  double somme = 0;
  bool une = false;
  for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext()) {
    somme += RecordGet<double>(static_cast<const uint8_t*>(m_echeances->GetBuffer()), CGEcheance::kMontant);
    une = true;
  }
  return une && ArrondiMontant(ArrondiMontant(somme) - Lire(r, kResteAPayer)) != 0;
}

double CPiece::CalcTotalRegleLiens() {
  const uint8_t* r = Record();
  double total = Lire(r, kTotalRegle);
  SetKeyRangeEcheances();
  SansLiens sansEcheances(*m_echeances);
  CEchLink liens;
  CPaiement paiements;
  paiements.SetReadLinks(false);
  for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext()) {
    liens.SetKeyRangeEcheance(static_cast<const uint8_t*>(m_echeances->GetBuffer()));
    for (long lien = liens.GetFirst(CEchLink::kCleEcheance); lien >= 0; lien = liens.GetNext()) {
      if (!LirePaiementLien(paiements, liens)) continue;
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      // The document's own payments are in TotalRegle already.
      if (!PaiementDuDocument(p, r)) total += RecordGet<double>(p, CPaiement::kMontant);
    }
  }
  return ArrondiMontant(total);
}

bool CPiece::ControlerLienTicket() {
  uint8_t* r = Record();
  if (r[kTypePiece] != TypePiece::kTicketCaisse || RecordGet<int32_t>(r, kVersionCreation) >= kVersionLiensTicket ||
      r[kCodeTiers] == 0 || Lire(r, kResteAPayer) == 0)
    return false;
  CEchLink liens;
  if (liens.GetFirstLienTicket(r) < 0) return false;
  Ecrire(r, kResteAPayer, 0);
  return true;
}

bool CPiece::IsTicketSansLien() {
  const uint8_t* r = Record();
  if (r[kTypePiece] != TypePiece::kTicketCaisse || r[kTicketClos]) return false;
  if (r[kCodeTiers] == 0) return true;
  CEchLink liens;
  return liens.GetFirstLienTicket(r) < 0;
}

bool CPiece::ALienEcheance() {
  const uint8_t* r = Record();
  if (Lire(r, kResteAPayer) != 0) return true;
  CEchLink liens;
  return liens.GetFirstLienTicket(r) >= 0;
}

// --- schedules ---------------------------------------------------------------------------

bool CPiece::EcheancesParTermes(double montant, const uint8_t* tiers) {
  uint8_t* r = Record();
  InitConditionsReglement(false, tiers);
  double reste = montant;
  for (int i = 0; i < kNbTermes; ++i) {
    m_echeances->InitBuffer();
    auto* e = static_cast<uint8_t*>(m_echeances->GetBuffer());
    std::memcpy(e, r, kTailleIdentite);
    // Numbered once the term is known to exist: a document with nothing to
    // pay looks for no last due date.
    if (!CalcEcheanceTerme(e, i, montant, reste, montant < 0)) break;
    m_echeances->NumeroterEcheance(r[kTypePiece], m_echeances->IsTemporaryFile());
    if (InsererEcheance(e, nullptr, this) < 0) return false;
  }
  Ecrire(r, kTotalEcheances, ArrondiMontant(Lire(r, kTotalEcheances) + montant - reste));
  return true;
}

bool CPiece::GenererEcheances(int source, bool termsReady) {
  uint8_t* r = Record();
  SansLiens sansPaiements(*m_paiements), sansEcheances(*m_echeances);
  const double echeancesAvant = Lire(r, kTotalEcheances), regleAvant = Lire(r, kTotalRegle);
  const bool fournisseur = r[kTypePiece] < TypePiece::kFactureAcompte;
  TablesTiersLues& gardees = m_tablesTiers.Get();
  EDataTable& tiers = gardees.tiers.De(!fournisseur);
  uint8_t* t = nullptr;
  const bool ok = EnTransaction(*m_echeances, [&] {
    if (!termsReady) {
      SetKeyRangePaiements();
      SetKeyRangeEcheances();
      // Without its party a document gets no due dates.
      if (tiers.GetEqual(0, r + kCodeTiers, kTailleCodeTiers) < 0) return true;
      t = static_cast<uint8_t*>(tiers.GetBuffer());
      // A payment mode of the party that no longer exists is not taken
      // (the party record stays as stored).
      CModeRegl& modes = gardees.modes;
      if (t[kTiersCodeModeRegl] != 0 && modes.GetEqual(0, t + kTiersCodeModeRegl, kTailleCodeReglement) < 0)
        std::memset(t + kTiersCodeModeRegl, 0, kTailleCodeReglement);
      if (!SupprimerEcheances(source != 0, false)) return false;
    }
    return EcheancesParTermes(
        ArrondiMontant(Lire(r, kTotalRegle) + Lire(r, kResteAPayer) - Lire(r, kTotalEcheances)), t);
  });
  if (!ok) {
    Ecrire(r, kTotalEcheances, echeancesAvant);
    Ecrire(r, kTotalRegle, regleAvant);
  }
  return ok;
}

bool CPiece::MajTotalEcheances() {
  uint8_t* r = Record();
  if (!EstFacturePieceEcheances(r[kTypePiece])) return true;
  SetKeyRangeEcheances();
  SansLiens sansEcheances(*m_echeances);
  const int decimales = DecimalesMontant();
  const double echeancesAvant = Lire(r, kTotalEcheances);
  const std::vector<uint8_t> codeAvant(r + kCodeReglementTicket, r + kCodeReglementTicket + kTailleCodeReglement);
  const bool ok = EnTransaction(*m_echeances, [&] {
    Ecrire(r, kTotalRegle, Arrondi(Lire(r, kTotalRegle), decimales));
    bool recalcule = false;
    double paye = 0;
    uint8_t code[kTailleCodeReglement] = {};
    bool recommencer = true;
    while (recommencer) {
      recommencer = false;
      Ecrire(r, kTotalEcheances, 0);
      paye = 0;
      std::memset(code, 0, sizeof code);
      const double total = Lire(r, kTotalRegle) + Lire(r, kResteAPayer);
      bool premiere = true;
      for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext()) {
        auto* e = static_cast<uint8_t*>(m_echeances->GetBuffer());
        if (premiere)
          std::memcpy(code, e + CGEcheance::kCodeModeRegl, kTailleCodeReglement);
        else if (!MemeCode(code, e + CGEcheance::kCodeModeRegl))
          std::memset(code, 0, sizeof code);
        premiere = false;
        const double regleEcheance = RecordGet<double>(e, CGEcheance::kMontantRegle);
        paye = Arrondi(paye + regleEcheance, decimales);
        if (Lire(r, kTotalRegle) == 0 && regleEcheance != 0 && !recalcule) {
          recalcule = true;
          CalcTotalReglements(nullptr, false);
          if (Lire(r, kTotalRegle) != 0) {
            recommencer = true;
            break;
          }
        }
        if (RecordGet<double>(e, CGEcheance::kTotalPiece) != total) {
          RecordPut<double>(e, CGEcheance::kTotalPiece, total);
          if (m_echeances->Update(pos) < 0) return false;
        }
        Ajouter(r, kTotalEcheances, RecordGet<double>(e, CGEcheance::kMontant));
      }
    }
    std::memcpy(r + kCodeReglementTicket, code, kTailleCodeReglement);
    r[kCodeReglementTicket + kTailleCodeReglement - 1] = 0;
    Ecrire(r, kTotalEcheances, Arrondi(Lire(r, kTotalEcheances), decimales));
    if (Arrondi(paye - CalcTotalRegleLiens(), decimales) != 0) {
      if (!recalcule) CalcTotalReglements(nullptr, false);
      if (Arrondi(paye - CalcTotalRegleLiens(), decimales) != 0) {
        // Due dates that disagree with the payments are not kept.
        std::vector<long> toutes;
        for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext())
          toutes.push_back(pos);
        if (!SupprimerEcheancesA(toutes)) return false;
        Ecrire(r, kTotalEcheances, 0);
      }
    }
    return true;
  });
  if (!ok) {
    Ecrire(r, kTotalEcheances, echeancesAvant);
    std::memcpy(r + kCodeReglementTicket, codeAvant.data(), kTailleCodeReglement);
  }
  return ok;
}

bool CPiece::RegenererEcheancesFacture(bool garderEnLigne) {
  const uint8_t* r = Record();
  if (!EstFacturePieceEcheances(r[kTypePiece]) || r[kSansEcheances]) return true;
  return RegenererEcheances(garderEnLigne) &&
         (!garderEnLigne || !ResteEcheancesApresRecalcul() || AlignerResteEcheances());
}

bool CPiece::ResteEcheancesApresRecalcul() const {
  const uint8_t* r = Record();
  return EAppServices::CurrentRecalculEnCours() && EstFacturePieceEcheances(r[kTypePiece]) && !r[kSansEcheances];
}

// The header's open total on its due dates, summed in key order as their
// writes with the document add it. Only that field of the stored header
// is written, when it changes: the rest of the buffer (the due-date block
// the walk filled) stays for the caller.
bool CPiece::AlignerResteEcheances() {
  uint8_t* r = Record();
  SetKeyRangeEcheances();
  std::vector<std::vector<uint8_t>> stockees;
  if (!Reglements::LireStockees(*m_echeances, stockees)) return false;
  double ouvert = 0;
  for (const auto& e : stockees) ouvert += CGEcheance::ResteDansPiece(e.data());
  Ecrire(r, kResteEcheances, ouvert);
  char prefixe[kTaillePrefixe + 1] = {};
  int32_t numero = 0;
  GetPrefixeNumero(prefixe, numero);
  SaveBuffer();
  const long pos = GetPiece(r[kTypePiece], prefixe, numero);
  RestoreBuffer();
  r = Record();
  std::vector<uint8_t> stockee(static_cast<size_t>(GetSizeBuffer()));
  if (pos < 0 || !ReadStoredAt(pos, stockee.data())) return false;
  if (std::memcmp(stockee.data() + kResteEcheances, r + kResteEcheances, sizeof ouvert) == 0) return true;
  const std::vector<uint8_t> tampon(r, r + stockee.size());
  std::memcpy(r, stockee.data(), stockee.size());
  Ecrire(r, kResteEcheances, ouvert);
  const bool ecrit = GDataTable::Update(pos) >= 0;
  std::memcpy(r, tampon.data(), tampon.size());
  return ecrit;
}

bool CPiece::RegenererEcheances(bool garderEnLigne) {
  uint8_t* r = Record();
  SetKeyRangePaiements();
  // The matched due dates' amounts, from the same walk (it leaves them as
  // they are stored).
  double lettrees = 0;
  if (!MajEcheancesPiece(nullptr, false, false, &lettrees)) return false;
  const double d = ArrondiMontant(Lire(r, kTotalRegle) + Lire(r, kResteAPayer) - Lire(r, kTotalEcheances));
  // TotalEcheances holds the open due dates only: when the matched ones
  // hold what was paid and the open ones what remains, the due dates are
  // in line and, when asked, stay as they are (their matching numbers and
  // links with them).
  if (garderEnLigne && d != 0 && ArrondiMontant(Lire(r, kResteAPayer) - Lire(r, kTotalEcheances)) == 0 &&
      lettrees != 0 && ArrondiMontant(lettrees - Lire(r, kTotalRegle)) == 0)
    return true;
  bool lettree = false;
  if (EAppServices::CurrentMajDonneesEnCours()) {
    SetKeyRangeEcheances();
    SansLiens sansEcheances(*m_echeances);
    for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0 && !lettree;
         pos = m_echeances->GetNext())
      lettree = RecordGet<int32_t>(static_cast<const uint8_t*>(m_echeances->GetBuffer()), CGEcheance::kNumLettrage) != 0;
  }
  if (d == 0 || lettree) {
    if (Lire(r, kAjustement) == 0 && d != 0) {
      Ecrire(r, kAjustement, -d);
      Ecrire(r, kResteAPayer, Lire(r, kResteAPayer) - d);
      return EnregistrerEntete() >= 0;
    }
    return true;
  }
  SansLiens sansPaiements(*m_paiements), sansEcheances(*m_echeances);
  const std::vector<uint8_t> avant(r, r + kTailleRecord);
  const bool ok = EnTransaction(*m_echeances, [&] {
    const uint8_t origine = OrigineEcheance(r[kTypePiece]);
    CEchLink liens;
    CPaiement paiements;
    paiements.SetReadLinks(false);
    SetKeyRangeEcheances();
    std::vector<long> echeances;
    for (long pos = m_echeances->GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances->GetNext()) {
      echeances.push_back(pos);
      liens.SetKeyRangeEcheance(static_cast<const uint8_t*>(m_echeances->GetBuffer()));
      std::vector<long> aDelier;
      for (long lien = liens.GetFirst(CEchLink::kCleEcheance); lien >= 0; lien = liens.GetNext()) {
        if (!LirePaiementLien(paiements, liens)) continue;
        const auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
        if (std::memcmp(p + CPaiement::kCodeTiers, r + kCodeTiers, kTailleCodeTiers) != 0 || !PaiementDuDocument(p, r))
          continue;
        aDelier.push_back(lien);
        RecordPut<int32_t>(static_cast<uint8_t*>(paiements.GetBuffer()), CPaiement::kNumLettrage, 0);
        if (paiements.Update() < 0) return false;
      }
      for (const long lien : aDelier)
        if (!liens.DeleteOne(lien)) return false;
      m_echeances->RePos(pos);
    }
    if (!SupprimerEcheancesA(echeances)) return false;
    Ecrire(r, kTotalEcheances, 0);

    // One matched due date per payment of the document.
    SetKeyRangePaiements();
    std::vector<long> positions;
    for (long pos = m_paiements->GetFirst(CPaiement::kCleDocument); pos >= 0; pos = m_paiements->GetNext())
      if (std::memcmp(static_cast<const uint8_t*>(m_paiements->GetBuffer()) + CPaiement::kCodeTiers, r + kCodeTiers,
                      kTailleCodeTiers) == 0)
        positions.push_back(pos);
    for (const long pos : positions) {
      if (m_paiements->RePos(pos) < 0) return false;
      auto* p = static_cast<uint8_t*>(m_paiements->GetBuffer());
      const int32_t lettrage = m_echeances->LettrageSuivant(reinterpret_cast<const char*>(r + kCodeTiers), origine);
      RecordPut<int32_t>(p, CPaiement::kNumLettrage, lettrage);
      if (m_paiements->Update(pos) < 0) return false;
      m_echeances->InitBuffer();
      auto* e = static_cast<uint8_t*>(m_echeances->GetBuffer());
      std::memcpy(e, r, kTailleIdentite);
      m_echeances->NumeroterEcheance(r[kTypePiece], m_echeances->IsTemporaryFile());
      const double montant = RecordGet<double>(p, CPaiement::kMontant);
      const double montantDevise = RecordGet<double>(p, CPaiement::kMontantDevise);
      RecordPut<double>(e, CGEcheance::kMontant, montant);
      RecordPut<double>(e, CGEcheance::kMontantDevise, montantDevise);
      RecordPut<double>(e, CGEcheance::kMontantRegle, montant);
      RecordPut<double>(e, CGEcheance::kMontantRegleDevise, montantDevise);
      std::memcpy(e + CGEcheance::kCodeModeRegl, p + CPaiement::kCodeModeRegl, kTailleCodeReglement);
      std::memcpy(e + CGEcheance::kCodeDeviseEcheance, p + CPaiement::kCodeDevise, kTailleCodeDevise);
      RecordPut<EDate>(e, CGEcheance::kDateEcheance, RecordGet<EDate>(p, CPaiement::kDatePaiement));
      RecordPut<int32_t>(e, CGEcheance::kNumLettrage, lettrage);
      if (InsererEcheance(e, p, nullptr) < 0) return false;
      Ajouter(r, kTotalEcheances, montant);
    }

    // The rest by the terms.
    Ecrire(r, kTotalEcheances, ArrondiMontant(Lire(r, kTotalEcheances)));
    const double reste = ArrondiMontant(Lire(r, kTotalEcheances) + Lire(r, kResteAPayer) - Lire(r, kTotalRegle));
    return reste == 0 || EcheancesParTermes(reste);
  });
  if (!ok) std::memcpy(r, avant.data(), avant.size());
  return ok;
}
