#include "reports/register/PrintPaiements.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionRanges.h"

namespace {

enum {
  kSectionPaiement = 0,
  kSectionTotalClient = 1,
  kSectionTotal = 2,
  kSectionEnteteTickets = 3,
  kSectionTicket = 4,
  kSectionFinTickets = 5,
};

// The amounts a total sums, as the payment record holds them.
constexpr int kMontants[] = {
    dict::Paiement::Montant.offset,         dict::Paiement::MontantDevise.offset,
    dict::Paiement::AffecteAlready.offset,  dict::Paiement::MontantAffecteDevise.offset,
    dict::Paiement::ResteAAffecter.offset,  dict::Paiement::ResteAAffecterDevise.offset,
    dict::Paiement::MontantDevise3.offset,  dict::Paiement::MontantAffecteDevise2.offset,
    dict::Paiement::ResteAAffecterDevise2.offset,
};
// The first six tell whether a customer's total is printed.
constexpr int kMontantsSignificatifs = 6;

// A total: a payment record whose amounts hold sums.
struct STotal {
  explicit STotal(size_t taille) : record(taille, 0) {}
  void Ajouter(const uint8_t* paiement) {
    for (int offset : kMontants)
      RecordPut<double>(record.data(), offset,
                        RecordGet<double>(record.data(), offset) + RecordGet<double>(paiement, offset));
    std::memcpy(record.data() + CPaiement::kCodeDevise, paiement + CPaiement::kCodeDevise,
                CPaiement::kTailleCodeDevise);
  }
  bool Nul() const {
    for (int i = 0; i < kMontantsSignificatifs; ++i)
      if (RecordGet<double>(record.data(), kMontants[i]) != 0) return false;
    return true;
  }
  void Vider() {
    for (int offset : kMontants) RecordPut<double>(record.data(), offset, 0.0);
  }
  std::vector<uint8_t> record;
};

// A text field copied into a zero-filled bound of `taille` bytes.
void Borne(char* vers, int taille, const Chaine& texte) {
  std::memset(vers, 0, static_cast<size_t>(taille));
  texte.CopyToBuffer(vers, taille - 1, 0);
}

// A text field of `taille` bytes within the bounds (an empty bound bounds
// nothing).
bool Entre(const uint8_t* champ, int taille, const char* de, const char* a) {
  const auto* texte = reinterpret_cast<const char*>(champ);
  const auto n = static_cast<size_t>(taille);
  if (de[0] && std::strncmp(texte, de, n) < 0) return false;
  return !a[0] || std::strncmp(texte, a, n) <= 0;
}

// The value of the grouping variable `groupe` in a payment record, as
// bytes that sort as the value does.
std::string ValeurGroupe(const uint8_t* p, uint32_t groupe) {
  switch (groupe) {
    case SPrintPaiement::kGroupeDate: {
      const sDate d = RecordGet<sDate>(p, CPaiement::kDatePaiement);
      char texte[16];
      std::snprintf(texte, sizeof texte, "%04d%02d%02d", int(d.year), int(d.month), int(d.day));
      return texte;
    }
    case SPrintPaiement::kGroupeMode:
      return std::string(reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl),
                         strnlen(reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl), CPaiement::kTailleCodeModeRegl));
    default:
      return std::string(reinterpret_cast<const char*>(p + CPaiement::kCodeTiers),
                         strnlen(reinterpret_cast<const char*>(p + CPaiement::kCodeTiers), CPaiement::kTailleCodeTiers));
  }
}

}  // namespace

// --- the provider ----------------------------------------------------------------------------

SPrintPaiement::SPrintPaiement() {
  SetModelFamily(kFamille);
  SetTitle(kTitre);
  SetDocumentTitle(kTitre);
  m_tableId = CPaiement::kTableId;
  // The register's totals are in the dossier's currency.
  m_printEuro = 1;
}

bool SPrintPaiement::Accepte(const uint8_t* p) const {
  if (p[CPaiement::kOrigine] != m_origine) return false;
  const EDate date(RecordGet<sDate>(p, CPaiement::kDatePaiement));
  if (!m_criteres.debut.IsEmpty() && date < m_criteres.debut) return false;
  if (!m_criteres.fin.IsEmpty() && m_criteres.fin < date) return false;
  if (!Entre(p + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, m_criteres.clientDe, m_criteres.clientA))
    return false;
  return Entre(p + CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, m_criteres.modeDe, m_criteres.modeA);
}

// --- the dialog ------------------------------------------------------------------------------

CPrintPaiements::CPrintPaiements(SPrintPaiement* provider, QWidget* parent)
    : CPrintDlg(CPaiement::kTableId, provider, 0, parent), m_provider(provider) {
  // The register's payments have no currency page: their totals are in
  // the dossier's currency.
  m_paiement = new COptionPaiement(provider && !provider->Selection().empty());
  m_modes = new COptionModeRegl;
  m_clients = new COptionClient;
  AddOptionPage(m_paiement);
  AddOptionPage(m_modes);
  AddOptionPage(m_clients);
  setWindowTitle(ToQString(Chaine(SPrintPaiement::kTitre)));
  SetReportName(SPrintPaiement::kTitre);
}

bool CPrintPaiements::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  if (m_provider) {
    m_provider->m_criteres.debut.Today();
    m_provider->m_criteres.fin.Today();
    m_paiement->SetPeriode(&m_provider->m_criteres.debut, &m_provider->m_criteres.fin, GetWindowKey());
  }
  return true;
}

bool CPrintPaiements::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions() || !m_provider) return false;
  SCriteresPaiements& c = m_provider->m_criteres;
  Borne(c.clientDe, sizeof c.clientDe, Chaine());
  Borne(c.clientA, sizeof c.clientA, Chaine());
  Borne(c.modeDe, sizeof c.modeDe, Chaine());
  Borne(c.modeA, sizeof c.modeA, Chaine());
  // A selection names its customers: the customer page bounds nothing then.
  if (m_clients->IsShown() && m_provider->Selection().empty()) {
    Borne(c.clientDe, sizeof c.clientDe, m_clients->GetBound(COptionClient::rangeCode, false));
    Borne(c.clientA, sizeof c.clientA, m_clients->GetBound(COptionClient::rangeCode, true));
  }
  if (m_modes->IsShown()) {
    Borne(c.modeDe, sizeof c.modeDe, COptionRanges::GetBound(m_modes->GetCodeFrom()));
    Borne(c.modeA, sizeof c.modeA, COptionRanges::GetBound(m_modes->GetCodeTo()));
  }
  // The grouping: the sort's first field after the origin, and after the
  // customer when a selection fixes it, when it is the date, the mode or
  // the customer; the customer otherwise.
  m_provider->m_groupe = SPrintPaiement::kGroupeClient;
  if (const EIxIndex* index = GetSortIndex()) {
    const std::vector<uint32_t>& champs = index->Fields();
    size_t i = 0;
    if (i < champs.size() && champs[i] == SPrintPaiement::kChampOrigine) ++i;
    if (!m_provider->Selection().empty() && i < champs.size() && champs[i] == SPrintPaiement::kGroupeClient) ++i;
    if (i < champs.size() && (champs[i] == SPrintPaiement::kGroupeClient || champs[i] == SPrintPaiement::kGroupeMode ||
                              champs[i] == SPrintPaiement::kGroupeDate))
      m_provider->m_groupe = champs[i];
  }
  return true;
}

// --- the report ------------------------------------------------------------------------------

int ImprimerPaiementsCaisse(SReport* handle) {
  auto* provider = dynamic_cast<SPrintPaiement*>(handle->pProvider);
  if (!provider) return 0;
  provider->AddOptionsRubric(&provider->m_criteres, sizeof provider->m_criteres);
  provider->AddInfosRubrics();
  CPaiement paiements;
  CClient clients;
  CPiece tickets;
  CEchLink liens;
  tickets.SetReadLinks(false);
  // The sections read copies: a record read for one payment leaves nothing
  // of another behind.
  const size_t taillePaiement = static_cast<size_t>(paiements.GetSizeBuffer());
  std::vector<uint8_t> paiement(taillePaiement, 0), client(static_cast<size_t>(clients.GetSizeBuffer()), 0),
      ticket(static_cast<size_t>(tickets.GetSizeBuffer()), 0);
  AddRubricToReport("Paiement", paiement.data(), provider->GetEngineParams());
  AddRubricToReport("Client", client.data(), provider->GetEngineParams());
  AddRubricToReport("Piece", ticket.data(), provider->GetEngineParams());
  TReportTralon report(handle);
  STotal totalClient(taillePaiement), total(taillePaiement);
  Chaine clientCourant;
  bool imprime = false, suite = true;

  bool groupeOuvert = false;
  std::string groupeCourant;
  const auto finGroupe = [&] {
    if (!suite || !groupeOuvert || totalClient.Nul()) return;
    const std::vector<uint8_t> garde = paiement;
    paiement = totalClient.record;
    suite = report.StartAndPlay(kSectionTotalClient) != 0;
    paiement = garde;
  };
  const auto lire = [&](const uint8_t* cle, int taille) {
    // The payments within the bounds, in the grouping's order, then in
    // key order.
    std::vector<std::pair<std::string, long>> lus;
    paiements.SetKeyRange(CPaiement::kCleNumero, cle, taille, cle, taille);
    for (long pos = paiements.GetFirst(CPaiement::kCleNumero); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (provider->Accepte(p)) lus.emplace_back(ValeurGroupe(p, provider->m_groupe), pos);
    }
    paiements.SetKeyRange(static_cast<const sKeyRange*>(nullptr));
    std::stable_sort(lus.begin(), lus.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [valeur, pos] : lus) {
      if (!suite) break;
      if (paiements.RePos(pos) < 0) continue;
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      std::memcpy(paiement.data(), p, taillePaiement);
      if (!groupeOuvert || valeur != groupeCourant) {
        finGroupe();
        totalClient.Vider();
        groupeCourant = valeur;
        groupeOuvert = true;
      }
      const Chaine code(reinterpret_cast<const char*>(p + CPaiement::kCodeTiers), CPaiement::kTailleCodeTiers, true);
      if (code != clientCourant) {
        clientCourant = code;
        std::fill(client.begin(), client.end(), uint8_t{0});
        char cleClient[CClient::kCodeSize] = {};
        std::memcpy(cleClient, p + CPaiement::kCodeTiers, std::min<size_t>(sizeof cleClient, CPaiement::kTailleCodeTiers));
        if (clients.GetEqual(0, cleClient, sizeof cleClient) >= 0)
          std::memcpy(client.data(), clients.GetBuffer(), client.size());
        clients.Unlock();
      }
      if (!suite) break;
      // Under the payment, the tickets it pays.
      int trouves = 0;
      for (long l = liens.GetFirstLienPaiement(paiement.data()); suite && l >= 0; l = liens.GetNext()) {
        const auto* lien = static_cast<const uint8_t*>(liens.GetBuffer());
        char prefixe[CPiece::kTaillePrefixe + 1] = {};
        std::memcpy(prefixe, lien + CEchLink::kPrefixePiece, CPiece::kTaillePrefixe);
        if (tickets.GetPiece(TypePiece::kTicketCaisse, prefixe, RecordGet<int32_t>(lien, CEchLink::kNumeroPiece)) < 0)
          continue;
        std::memcpy(ticket.data(), tickets.GetBuffer(), ticket.size());
        RecordPut<double>(ticket.data(), CPiece::kResteAPayer, RecordGet<double>(lien, CEchLink::kMontant));
        if (trouves++ == 0)
          suite = report.StartAndPlay(kSectionPaiement) != 0 && report.StartAndPlay(kSectionEnteteTickets) != 0;
        if (suite) suite = report.StartAndPlay(kSectionTicket) != 0;
      }
      liens.SetKeyRange(static_cast<const sKeyRange*>(nullptr));
      if (suite && trouves > 0) {
        suite = report.StartAndPlay(kSectionFinTickets) != 0;
        imprime = true;
      }
      if (!suite) break;
      totalClient.Ajouter(paiement.data());
      total.Ajouter(paiement.data());
    }
  };

  if (provider->Selection().empty()) {
    const uint8_t origine = provider->m_origine;
    lire(&origine, 1);
  } else {
    for (int32_t position : provider->Selection()) {
      if (!suite) break;
      if (clients.RePos(position) < 0) continue;
      uint8_t cle[1 + CPaiement::kTailleCodeTiers] = {provider->m_origine};
      const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
      std::memcpy(cle + 1, c + CClient::kCode, std::min<size_t>(CPaiement::kTailleCodeTiers, CClient::kCodeSize));
      clients.Unlock();
      lire(cle, sizeof cle);
    }
  }
  finGroupe();
  if (!suite) return 0;
  if (imprime) {
    paiement = total.record;
    if (!report.StartAndPlay(kSectionTotal)) return 0;
  }
  if (!report.EnsureStarted()) return 0;
  return report.End();
}

bool ImprimerPaiements(const std::vector<int32_t>& clients, QWidget* parent, const ExecuteurPaiements& executeur) {
  auto provider = std::make_unique<SPrintPaiement>();
  provider->Selection() = clients;
  int commande = 0;
  {
    CPrintPaiements dialogue(provider.get(), parent);
    if (executeur) {
      commande = executeur(dialogue);
    } else {
      dialogue.exec();
      commande = dialogue.GetOutputCommand();
    }
  }
  const Chaine titre(SPrintPaiement::kTitre);
  if (!PrepareTempOutput(*provider, commande, titre)) return false;
  // The engine owns the provider from here on.
  return PrintReport(titre, &ImprimerPaiementsCaisse, provider.release(), nullptr, commande) != 0;
}
