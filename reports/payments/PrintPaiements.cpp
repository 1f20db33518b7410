#include "reports/payments/PrintPaiements.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "base/LocaleCollator.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "data/EAppServices.h"
#include "framework/tervil/CCondition.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/payments/PaymentsText.h"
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
  const SCriteresPaiements& c = Criteres();
  const EDate date(RecordGet<sDate>(p, CPaiement::kDatePaiement));
  if (!c.debut.IsEmpty() && date < c.debut) return false;
  if (!c.fin.IsEmpty() && c.fin < date) return false;
  if (!Entre(p + CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, c.clientDe, c.clientA)) return false;
  return Entre(p + CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, c.modeDe, c.modeA);
}

SPrintPaiement::SPrintPaiement(uint8_t origine, bool billets) : m_origine(origine), m_billets(billets) {
  m_tableId = CPaiement::kTableId;
  const bool fournisseurs = origine == kOrigineFournisseurs;
  SetModelFamily(billets ? TextePaiements(kStringFamilleBillets)
                         : Chaine(fournisseurs ? kFamilleFournisseurs : kFamille));
  const Chaine title = TextePaiements(billets ? kStringBillets : fournisseurs ? kStringFournisseurs : kStringClients);
  SetTitle(title);
  SetDocumentTitle(title);
  m_printEuro = 1;
}

// --- the dialog ------------------------------------------------------------------------------

CPrintPaiements::CPrintPaiements(SPrintPaiement* provider, QWidget* parent)
    : CPrintDlg(CPaiement::kTableId, provider, 0, parent), m_provider(provider) {
  const bool caisse = !provider || provider->m_origine == SPrintPaiement::kOrigineCaisse;
  const bool billets = provider && provider->m_billets;
  m_paiement = new COptionPaiement(provider && !provider->Selection().empty());
  AddOptionPage(m_paiement);
  if (!billets) {
    m_modes = new COptionModeRegl;
    AddOptionPage(m_modes);
  }
  // The register's payments have no currency page: their totals are in
  // the dossier's currency.
  if (!caisse && !billets) {
    m_devises = new COptionPrintDevises;
    AddOptionPage(m_devises);
  }
  if (provider && provider->m_origine == SPrintPaiement::kOrigineFournisseurs) {
    m_fournisseurs = new COptionFournisseur;
    AddOptionPage(m_fournisseurs);
  } else {
    m_clients = new COptionClient;
    AddOptionPage(m_clients);
  }
  const Chaine title = caisse ? Chaine(SPrintPaiement::kTitre) : provider->GetDocumentTitle();
  setWindowTitle(ToQString(title));
  SetReportName(title);
}

bool CPrintPaiements::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  if (m_provider) {
    for (SCriteresPaiements* c : {&m_provider->m_criteres, &m_provider->m_criteresFournisseurs}) {
      *c = SCriteresPaiements{};
      c->debut.Today();
      c->fin.Today();
    }
    SCriteresPaiements& c = m_provider->Criteres();
    m_paiement->SetPeriode(&c.debut, &c.fin, GetWindowKey());
  }
  return true;
}

bool CPrintPaiements::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions() || !m_provider) return false;
  SCriteresPaiements& c = m_provider->Criteres();
  Borne(c.clientDe, sizeof c.clientDe, Chaine());
  Borne(c.clientA, sizeof c.clientA, Chaine());
  Borne(c.modeDe, sizeof c.modeDe, Chaine());
  Borne(c.modeA, sizeof c.modeA, Chaine());
  const bool caisse = m_provider->m_origine == SPrintPaiement::kOrigineCaisse;
  // A selection names its customers: the customer page bounds nothing then.
  if (m_clients && m_clients->IsShown() && m_provider->Selection().empty()) {
    Borne(c.clientDe, sizeof c.clientDe, m_clients->GetBound(COptionClient::rangeCode, false));
    Borne(c.clientA, sizeof c.clientA, m_clients->GetBound(COptionClient::rangeCode, true));
  }
  if (m_fournisseurs && m_fournisseurs->IsShown() && m_provider->Selection().empty()) {
    Borne(c.clientDe, sizeof c.clientDe, m_fournisseurs->GetBound(COptionFournisseur::rangeCode, false));
    Borne(c.clientA, sizeof c.clientA, m_fournisseurs->GetBound(COptionFournisseur::rangeCode, true));
  }
  if (m_modes && m_modes->IsShown()) {
    Borne(c.modeDe, sizeof c.modeDe, COptionRanges::GetBound(m_modes->GetCodeFrom()));
    Borne(c.modeA, sizeof c.modeA, COptionRanges::GetBound(m_modes->GetCodeTo()));
  }
  if (!caisse) {
    // The back office: the party page's filter and condition, the mode
    // page's labels and type, the currencies.
    SPrintPaiement& p = *m_provider;
    p.m_conditionTiers.reset();
    p.m_pageTiers = false;
    if (m_clients && m_clients->IsShown()) {
      p.m_filtreClients = m_clients->GetFilter();
      p.m_conditionTiers = m_clients->GetCondition();
      p.m_pageTiers = true;
    }
    if (m_fournisseurs && m_fournisseurs->IsShown()) {
      p.m_filtreFournisseurs = m_fournisseurs->GetFilter();
      p.m_conditionTiers = m_fournisseurs->GetCondition();
      p.m_pageTiers = true;
    }
    p.m_pageModes = m_modes && m_modes->IsShown();
    if (p.m_pageModes) c.modes = CriteresDeLaPage(*m_modes);
    p.m_deviseDe = p.m_deviseA = Chaine();
    bool local = true;
    if (m_devises && m_devises->IsShown()) {
      local = m_devises->IsLocalCurrency();
      if (!local) {
        p.m_deviseDe = m_devises->GetFirstLabel();
        p.m_deviseA = m_devises->GetLastLabel();
      }
    } else if (!p.m_billets) {
      local = ReportKey(GetWindowKey())["DeviseLocale"].Get(1u) != 0;
    }
    p.m_printEuro = local ? 1 : 0;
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

namespace {

namespace ED = dict::GEcheance;

// The back office's payment lists.
class ListePaiements {
 public:
  explicit ListePaiements(SReport* handle)
      : m_p(*static_cast<SPrintPaiement*>(handle->pProvider)),
        m_report(handle),
        m_fourn(m_p.m_origine == SPrintPaiement::kOrigineFournisseurs),
        m_paiement(static_cast<size_t>(m_paiements.GetSizeBuffer()), 0),
        m_echeance(static_cast<size_t>(m_echeances.GetSizeBuffer()), 0),
        m_groupeTotal(m_paiement.size()),
        m_deviseTotal(m_paiement.size()) {}

  int Run() {
    SPrintPaiement& p = m_p;
    if (p.m_billets)
      p.AddOptionsRubric(nullptr, 0);
    else
      p.AddOptionsRubric(&p.Criteres(), sizeof(SCriteresPaiements));
    p.AddInfosRubrics();
    m_clients.SetChargerContacts(true);
    m_fournisseurs.SetChargerContacts(true);
    if (m_fourn)
      m_fournisseurs.SetFiltre(p.m_pageTiers ? &p.m_filtreFournisseurs : nullptr);
    else
      m_clients.SetFiltre(p.m_pageTiers ? &p.m_filtreClients : nullptr);
    EDataTable& tiers = Tiers();
    AddRubricToReport(tiers.GetRubric()->GetName(), tiers.GetBuffer(), p.GetEngineParams());
    AddRubricToReport("Paiement", m_paiement.data(), p.GetEngineParams());
    AddRubricToReport(m_echeances.GetRubric()->GetName(), m_echeance.data(), p.GetEngineParams());
    AddRubricToReport(m_devises.GetRubric()->GetName(), m_devises.GetBuffer(), p.GetEngineParams());
    char company[CHistDev::kTailleCode] = {};
    CHistDev::GetDeviseDossier(company);
    m_company = company;
    m_local = p.m_printEuro != 0;

    const uint8_t origine = p.m_origine;
    if (p.Selection().empty()) {
      Lire(&origine, 1);
    } else {
      for (int32_t position : p.Selection()) {
        if (!m_suite) break;
        if (tiers.RePos(position) < 0) continue;
        uint8_t cle[1 + CPaiement::kTailleCodeTiers] = {origine};
        const auto* t = static_cast<const uint8_t*>(tiers.GetBuffer());
        std::memcpy(cle + 1, t + (m_fourn ? CFourn::kCode : CClient::kCode), CPaiement::kTailleCodeTiers);
        Lire(cle, sizeof cle);
      }
    }
    if (!m_suite) return 1;
    if (!p.m_billets) {
      if (!FinGroupe()) return 1;
      if (m_imprime && !Jouer(2, m_deviseTotal)) return 1;
    }
    if (!m_report.EnsureStarted()) return 1;
    return m_report.End() ? 0 : 1;
  }

 private:
  EDataTable& Tiers() { return m_fourn ? static_cast<EDataTable&>(m_fournisseurs) : m_clients; }

  bool Jouer(int section, const STotal& total) {
    const std::vector<uint8_t> garde = m_paiement;
    m_paiement = total.record;
    const bool joue = m_report.StartAndPlay(section) != 0;
    m_paiement = garde;
    if (!joue) m_suite = false;
    return joue;
  }
  bool FinGroupe() {
    bool joue = true;
    if (m_groupeOuvert && !m_groupeTotal.Nul()) joue = Jouer(1, m_groupeTotal);
    m_groupeTotal.Vider();
    return joue;
  }
  Chaine DeviseDuPaiement(const uint8_t* p) const {
    if (m_local) return m_company;
    const Chaine own(reinterpret_cast<const char*>(p + CPaiement::kCodeDevise), CPaiement::kTailleCodeDevise, true);
    return own.IsEmpty() ? m_company : own;
  }
  void Devise(const Chaine& code) {
    m_courante = code;
    char key[CDevises::kTailleCode] = {};
    code.CopyToBuffer(key, sizeof key - 1, 0);
    if (m_devises.GetEqual(0, key, sizeof key) < 0) m_devises.InitBuffer();
  }
  // The back office's own bounds: the currency labels, the promissory notes.
  bool AccepteBureau(const uint8_t* p) {
    const SPrintPaiement& s = m_p;
    const Chaine devise(reinterpret_cast<const char*>(p + CPaiement::kCodeDevise), CPaiement::kTailleCodeDevise, true);
    if (!s.m_deviseDe.IsEmpty() || !s.m_deviseA.IsEmpty()) {
      char key[CDevises::kTailleCode] = {};
      devise.CopyToBuffer(key, sizeof key - 1, 0);
      // A currency the table does not know passes.
      if (m_lecture.GetEqual(0, key, sizeof key) >= 0) {
        const Chaine label(static_cast<const char*>(m_lecture.GetBuffer()) + CDevises::kLibelle, CDevises::kTailleLibelle, true);
        if (!s.m_deviseDe.IsEmpty() && label.CompareLocale(s.m_deviseDe, 0, 0x400) < 0) return false;
        if (!s.m_deviseA.IsEmpty() && label.CompareLocale(s.m_deviseA, 0, 0x400) > 0) return false;
      }
    }
    if (!s.m_billets) return true;
    char mode[CModeRegl::kTailleCode] = {};
    std::memcpy(mode, p + CPaiement::kCodeModeRegl, std::min<size_t>(sizeof mode - 1, CPaiement::kTailleCodeModeRegl));
    if (m_modes.GetEqual(0, mode, sizeof mode) < 0) return false;
    if (static_cast<const uint8_t*>(m_modes.GetBuffer())[CModeRegl::kNature] != SPrintPaiement::kNatureBillet) return false;
    return p[CPaiement::kRemisEnBanque] != 0 && devise == "EUR";
  }

  // The payments of the key range `cle`, in the order of the groups (by
  // currency first unless totals are in the company currency).
  void Lire(const uint8_t* cle, int taille) {
    SPrintPaiement& s = m_p;
    std::vector<std::pair<std::string, long>> lus;
    m_paiements.SetKeyRange(CPaiement::kCleNumero, cle, taille, cle, taille);
    for (long pos = m_paiements.GetFirst(CPaiement::kCleNumero); pos >= 0; pos = m_paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(m_paiements.GetBuffer());
      if (!s.Accepte(p) || !AccepteBureau(p)) continue;
      std::string ordre = m_local ? std::string() : std::string(DeviseDuPaiement(p).GetString());
      ordre.resize(CPaiement::kTailleCodeDevise, '\0');
      lus.emplace_back(ordre + ValeurGroupe(p, s.m_groupe), pos);
    }
    m_paiements.SetKeyRange(static_cast<const sKeyRange*>(nullptr));
    std::stable_sort(lus.begin(), lus.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CCondition* condition = s.m_conditionTiers.get();
    EDataTable& tiers = Tiers();
    for (const auto& [ordre, pos] : lus) {
      if (!m_suite) return;
      if (m_paiements.RePos(pos) < 0) continue;
      std::memcpy(m_paiement.data(), m_paiements.GetBuffer(), m_paiement.size());
      const uint8_t* p = m_paiement.data();
      const Chaine devise = DeviseDuPaiement(p);
      if (!m_imprime && m_courante.IsEmpty()) Devise(devise);
      // The group ends with its key, and with the currency.
      const std::string groupe = ValeurGroupe(p, s.m_groupe);
      if (!s.m_billets && m_groupeOuvert && (groupe != m_groupe || (!m_local && devise != m_courante)) && !FinGroupe())
        return;
      m_groupe = groupe;
      m_groupeOuvert = true;
      // The party, and the page's filter and condition on it.
      char code[CPaiement::kTailleCodeTiers] = {};
      std::memcpy(code, p + CPaiement::kCodeTiers, sizeof code - 1);
      const bool trouve = m_fourn ? m_fournisseurs.GetEqual(0, code, CFourn::kTailleCode) >= 0
                                  : m_clients.GetEqual(0, code, CClient::kCodeSize) >= 0;
      if (s.m_pageTiers &&
          (!trouve || !tiers.IsInFilter() || (condition && !condition->Evaluate(tiers.GetBuffer()))))
        continue;
      if (!trouve) tiers.InitBuffer();
      if (s.m_pageModes && !s.m_billets) {
        char mode[CModeRegl::kTailleCode] = {};
        std::memcpy(mode, p + CPaiement::kCodeModeRegl, std::min<size_t>(sizeof mode - 1, CPaiement::kTailleCodeModeRegl));
        if (!ModeAccepte(m_modes, mode, s.Criteres().modes)) continue;
      }
      if (!m_local && devise != m_courante) {
        if (m_imprime && !Jouer(2, m_deviseTotal)) return;
        m_deviseTotal.Vider();
        Devise(devise);
        if (m_imprime) m_report.StartPage();
      }
      // A customer payment that records no document shows that of its
      // links, the last one's.
      if (!m_fourn && RecordGet<int32_t>(p, CPaiement::kNumeroPiece) == 0 && p[CPaiement::kPrefixePiece] == 0) {
        for (long l = m_liens.GetFirstLienPaiement(p); l >= 0; l = m_liens.GetNext()) {
          const auto* lien = static_cast<const uint8_t*>(m_liens.GetBuffer());
          std::memcpy(m_paiement.data() + CPaiement::kPrefixePiece, lien + CEchLink::kPrefixePiece, CPaiement::kTaillePrefixe);
          RecordPut<int32_t>(m_paiement.data(), CPaiement::kNumeroPiece, RecordGet<int32_t>(lien, CEchLink::kNumeroPiece));
        }
        m_liens.SetKeyRange(static_cast<const sKeyRange*>(nullptr));
      }
      if (!m_report.StartAndPlay(0)) {
        m_suite = false;
        return;
      }
      if (!s.m_billets && RecordGet<int32_t>(p, CPaiement::kNumLettrage) != 0 && !Reglees()) return;
      if (!s.m_billets) {
        m_groupeTotal.Ajouter(m_paiement.data());
        m_deviseTotal.Ajouter(m_paiement.data());
        m_imprime = true;
      }
    }
  }

  // Under the payment, the due dates it settles: for each of its links,
  // the first due date of the linked invoice that the payment settles.
  bool Reglees() {
    const uint8_t* p = m_paiement.data();
    const uint8_t type = m_fourn ? TypePiece::kFactureFournisseur : TypePiece::kFacture;
    const int32_t lettrage = RecordGet<int32_t>(p, CPaiement::kNumLettrage);
    int imprimees = 0;
    std::vector<std::vector<uint8_t>> liens;
    for (long l = m_liens.GetFirstLienPaiement(p); l >= 0; l = m_liens.GetNext()) {
      const auto* lien = static_cast<const uint8_t*>(m_liens.GetBuffer());
      liens.emplace_back(lien, lien + m_liens.GetSizeBuffer());
    }
    m_liens.SetKeyRange(static_cast<const sKeyRange*>(nullptr));
    for (const std::vector<uint8_t>& lien : liens) {
      uint8_t cle[ED::NumeroPiece.End()] = {type};
      std::memcpy(cle + ED::PrefixePiece.offset, lien.data() + CEchLink::kPrefixePiece, ED::PrefixePiece.width);
      RecordPut<int32_t>(cle, ED::NumeroPiece.offset, RecordGet<int32_t>(lien.data(), CEchLink::kNumeroPiece));
      m_echeances.SetKeyRange(CGEcheance::kCleDocument, cle, sizeof cle, cle, sizeof cle);
      for (long pos = m_echeances.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = m_echeances.GetNext()) {
        const auto* e = static_cast<const uint8_t*>(m_echeances.GetBuffer());
        if (RecordGet<double>(e, ED::MontantRegle.offset) == 0 || RecordGet<int32_t>(e, ED::NumLettrage.offset) != lettrage ||
            !m_verification.IsLien(m_p.m_origine, p, e))
          continue;
        std::memcpy(m_echeance.data(), e, m_echeance.size());
        if (imprimees++ == 0 && !m_report.StartAndPlay(3)) break;
        if (!m_report.StartAndPlay(4)) {
          imprimees = -1;
          break;
        }
        break;
      }
      m_echeances.SetKeyRange(static_cast<const sKeyRange*>(nullptr));
      if (imprimees < 0) break;
    }
    if (imprimees < 0 || (imprimees > 0 && !m_report.StartAndPlay(5))) {
      m_suite = false;
      return false;
    }
    return true;
  }

  SPrintPaiement& m_p;
  TReportTralon m_report;
  const bool m_fourn;
  CPaiement m_paiements;
  CGEcheance m_echeances;
  CClient m_clients;
  CFourn m_fournisseurs;
  CModeRegl m_modes;
  CDevises m_devises, m_lecture;
  CEchLink m_liens, m_verification;
  std::vector<uint8_t> m_paiement, m_echeance;
  STotal m_groupeTotal, m_deviseTotal;
  Chaine m_company, m_courante;
  std::string m_groupe;
  bool m_local = true, m_imprime = false, m_suite = true, m_groupeOuvert = false;
};

// The back office's run of origin `origine` through the dialog.
bool Imprimer(uint8_t origine, bool billets, const std::vector<int32_t>& selection, QWidget* parent,
              const ExecuteurPaiements& executeur) {
  auto* provider = new SPrintPaiement(origine, billets);
  provider->Selection() = selection;
  const Chaine title = provider->GetDocumentTitle();
  int commande = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CPrintPaiements dialogue(provider, parent);
    if (executeur) {
      commande = executeur(dialogue);
    } else {
      dialogue.exec();
      commande = dialogue.GetOutputCommand();
    }
    if (const EIxIndex* chosen = dialogue.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  if (!PrepareTempOutput(*provider, commande, title)) {
    delete provider;
    return false;
  }
  provider->RunReport(index.get(), origine == SPrintPaiement::kOrigineFournisseurs ? PrintPaiementsFournCbk : PrintPaiementsClientsCbk,
                      TextePaiements(payments_text::kApercu) + title);
  return true;
}

}  // namespace

int PrintPaiementsClientsCbk(SReport* handle) {
  ListePaiements liste(handle);
  return liste.Run();
}

int PrintPaiementsFournCbk(SReport* handle) {
  ListePaiements liste(handle);
  return liste.Run();
}

bool PrintPaiementsClients(const std::vector<int32_t>& selection, QWidget* parent, const ExecuteurPaiements& executeur) {
  // The register prints the payments of its tickets.
  if (EAppServices::Get() && EAppServices::Get()->IsFrontOffice()) return ImprimerPaiements(selection, parent, executeur);
  return Imprimer(SPrintPaiement::kOrigineClients, false, selection, parent, executeur);
}

bool PrintPaiementsFourn(const std::vector<int32_t>& selection, bool billets, QWidget* parent,
                         const ExecuteurPaiements& executeur) {
  return Imprimer(SPrintPaiement::kOrigineFournisseurs, billets, selection, parent, executeur);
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
