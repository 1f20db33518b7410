#include "reports/payments/PrintEcheancier.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CModeRegl.h"
#include "dict/GEcheance.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/payments/DueDates.h"
#include "reports/payments/PaymentsText.h"

namespace {

namespace E = dict::GEcheance;

// A text field copied into a zero-filled bound of `size` bytes.
void BorneEcheancier(char* to, size_t size, const Chaine& text) {
  std::memset(to, 0, size);
  text.CopyToBuffer(to, static_cast<int>(size) - 1, 0);
}

// `value` within the bounds given (locale-aware, case-sensitive); an empty
// bound leaves that side open.
bool EntreBornes(const Chaine& value, const char* from, const char* to) {
  if (from[0] && value.CompareLocale(Chaine(from), 0, 0x400) < 0) return false;
  return !to[0] || value.CompareLocale(Chaine(to), 0, 0x400) <= 0;
}

// The amounts a totals record sums.
constexpr const DFieldLayout* kMontantsEcheance[] = {&E::Montant, &E::MontantDevise, &E::MontantRegle, &E::MontantRegleDevise,
                                             &E::Reste,   &E::ResteDevise,   &E::Montant2,     &E::MontantRegle2,
                                             &E::Reste3};
// Those that tell whether a group's subtotal is printed.
constexpr const DFieldLayout* kSignificatifs[] = {&E::Reste,        &E::ResteDevise, &E::Montant,
                                                  &E::MontantDevise, &E::MontantRegle, &E::MontantRegleDevise};

// A totals record: a due date whose amounts hold sums, and the identity
// of the first due date added (its party, mode, date and currency).
struct Total {
  std::vector<uint8_t> record = std::vector<uint8_t>(E::kSize, 0);
  bool vide = true;
  void Ajouter(const uint8_t* e) {
    uint8_t* t = record.data();
    if (vide) {
      std::memcpy(t, e, E::kSize);
      for (const DFieldLayout* f : kMontantsEcheance) RecordPut<double>(t, f->offset, 0.0);
      vide = false;
    }
    for (const DFieldLayout* f : kMontantsEcheance)
      RecordPut<double>(t, f->offset, RecordGet<double>(t, f->offset) + RecordGet<double>(e, f->offset));
  }
  bool Nul() const {
    for (const DFieldLayout* f : kSignificatifs)
      if (RecordGet<double>(record.data(), f->offset) != 0) return false;
    return true;
  }
  bool MontantsNuls() const {
    for (const DFieldLayout* f : kMontantsEcheance)
      if (RecordGet<double>(record.data(), f->offset) != 0) return false;
    return true;
  }
  void Vider() {
    std::fill(record.begin(), record.end(), uint8_t{0});
    vide = true;
  }
};

// The key of a group, read from the due date without building a text: a
// text field's bytes up to its first NUL, a date's bytes.
struct CleGroupeEcheancier {
  char octets[16] = {};
  size_t taille = 0;
  void Lire(const uint8_t* e, const DFieldLayout& champ, bool texte) {
    const auto* debut = reinterpret_cast<const char*>(e + champ.offset);
    taille = texte ? strnlen(debut, champ.width) : static_cast<size_t>(champ.width);
    std::memcpy(octets, debut, taille);
  }
  bool operator!=(const CleGroupeEcheancier& autre) const {
    return taille != autre.taille || std::memcmp(octets, autre.octets, taille) != 0;
  }
};
static_assert(E::DateEcheance.width <= 16 && E::CodeTiers.width <= 16 && E::CodeModeRegl.width <= 16);

class Echeancier {
 public:
  explicit Echeancier(SReport* handle)
      : m_p(*static_cast<SPrintEcheancier*>(handle->pProvider)), m_report(handle), m_fourn(m_p.m_side == SPrintEcheancier::kFournisseurs) {}

  int Run() {
    SPrintEcheancier& p = m_p;
    p.AddOptionsRubric(&p.Criteres(), sizeof(CriteresEcheancier));
    p.ApplyRangeTo(m_dues);
    p.AddInfosRubrics();
    EDataTable& tiers = m_fourn ? static_cast<EDataTable&>(m_fournisseurs) : m_clients;
    for (EDataTable* table : std::initializer_list<EDataTable*>{&tiers, &m_dues, &m_devises})
      AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), p.GetEngineParams());
    // The parties' main contacts are read when the party page may filter
    // on them or the model prints their blocks: the model is read first.
    if (!m_report.EnsureStarted()) return 1;
    const bool pageTiers = m_fourn ? p.m_pageFournisseurs : p.m_pageClients;
    const Chaine rubric = tiers.GetRubric()->GetName();
    const auto imprime = [&](int bloc) { return m_report.IsUsingBytes(rubric, bloc, BlocsTiers::kTailleBlocContact) != 0; };
    m_clients.SetChargerContacts(pageTiers || imprime(CClient::kContactFacturation) || imprime(CClient::kContactLivraison));
    m_fournisseurs.SetChargerContacts(pageTiers || imprime(CFourn::kContact) || imprime(CFourn::kContactEnlevement));
    if (m_fourn)
      m_fournisseurs.SetFiltre(p.m_pageFournisseurs ? &p.m_filtreFournisseurs : nullptr);
    else
      m_clients.SetFiltre(p.m_pageClients ? &p.m_filtreClients : nullptr);
    m_dues.SetProvider(&p);
    m_dues.SetTauxMemorises(true);
    char company[CHistDev::kTailleCode] = {};
    CHistDev::GetDeviseDossier(company);
    m_company = company;

    // The schedule writes nothing: its reads take one view of the dossier.
    ESchema* schema = ESchema::GetCurrent();
    const EDbReadSnapshot vue(schema ? schema->GetDatabase() : nullptr);
    bool go = true;
    if (p.m_printSelection && !p.Selection().empty()) {
      m_selection = true;
      CriteresEcheancier& c = p.Criteres();
      const CriteresEcheancier saved = c;
      for (int32_t position : p.Selection()) {
        if (tiers.RePos(position) < 0) continue;
        const auto* t = static_cast<const uint8_t*>(tiers.GetBuffer());
        if (p.m_soldeNonNul && Solde(t) == 0) continue;
        const Chaine code(reinterpret_cast<const char*>(t + (m_fourn ? CFourn::kCode : CClient::kCode)),
                          m_fourn ? CFourn::kTailleCode : CClient::kCodeSize, true);
        BorneEcheancier(c.codeDe, sizeof c.codeDe, code);
        BorneEcheancier(c.codeA, sizeof c.codeA, code);
        uint8_t key[1 + E::CodeTiers.width] = {static_cast<uint8_t>(p.m_side)};
        code.CopyToBuffer(reinterpret_cast<char*>(key + 1), E::CodeTiers.width - 1, 0);
        // On the order chosen when it follows the party, else on the
        // due dates' party key.
        m_dues.SetKeyRange(p.m_cleTiers ? p.KeyRange().key : 1, key, sizeof key, key, sizeof key);
        m_dues.SetOrder(p.m_ascending != 0);
        go = Lire();
        if (!go) break;
      }
      c = saved;
    } else {
      go = Lire();
    }
    if (!go) return 1;
    // The pending subtotal, then the last currency's total.
    if (!Groupe(Actif())) return 1;
    if (m_printed) {
      if (!m_fourn || !m_totals[kDevise].MontantsNuls())
        if (!Jouer(2, m_totals[kDevise])) return 1;
    }
    if (!m_report.IsStarted() && !m_report.Start()) return 1;
    return m_report.End() ? 0 : 1;
  }

 private:
  enum { kDate, kTiers, kMode, kDevise, kTotals };

  double Solde(const uint8_t* t) const {
    return RecordGet<double>(t, m_fourn ? CFourn::kEncours : CClient::kEncours);
  }
  int Actif() const {
    switch (m_p.m_groupe) {
      case SPrintEcheancier::kGroupeTiers: return kTiers;
      case SPrintEcheancier::kGroupeMode: return kMode;
      default: return kDate;
    }
  }
  // Plays `section` with `total` in the due dates' rubric.
  bool Jouer(int section, const Total& total) {
    m_dues.SaveBuffer();
    std::memcpy(m_dues.GetBuffer(), total.record.data(), total.record.size());
    const bool played = m_report.StartAndPlay(section) != 0;
    m_dues.RestoreBuffer();
    return played;
  }
  // The subtotal of group `g` when it holds amounts; the group starts anew.
  bool Groupe(int g) {
    bool played = true;
    if (g == Actif() && !m_totals[g].Nul()) played = Jouer(1, m_totals[g]);
    m_totals[g].Vider();
    return played;
  }
  void Devise(const Chaine& code) {
    m_current = code;
    char key[CDevises::kTailleCode] = {};
    code.CopyToBuffer(key, sizeof key - 1, 0);
    if (m_devises.GetEqual(0, key, sizeof key) < 0) m_devises.InitBuffer();
  }
  // Reads the due date's party; the party of the previous due date is not
  // read again.
  bool Tiers(const uint8_t* e) {
    char code[E::CodeTiers.width] = {};
    std::memcpy(code, e + E::CodeTiers.offset, sizeof code - 1);
    if (m_tiersLu && std::memcmp(code, m_codeTiers, sizeof code) == 0) return m_tiersTrouve;
    std::memcpy(m_codeTiers, code, sizeof code);
    m_tiersLu = true;
    m_tiersTrouve = m_fourn ? m_fournisseurs.GetEqual(0, code, CFourn::kTailleCode) >= 0
                            : m_clients.GetEqual(0, code, CClient::kCodeSize) >= 0;
    return m_tiersTrouve;
  }
  // The payment mode of the due date passes the mode criteria of the side;
  // a due date without a mode is not bounded by them.
  bool ModeDeLEcheance(const uint8_t* e) {
    char code[E::CodeModeRegl.width] = {};
    std::memcpy(code, e + E::CodeModeRegl.offset, sizeof code - 1);
    return code[0] == 0 || ModeAccepte(m_modes, code, m_p.Criteres().modes);
  }

  // The due dates of the current read; false when a section was not played.
  bool Lire() {
    SPrintEcheancier& p = m_p;
    const bool local = p.Criteres().deviseLocale != 0;
    EDataTable& tiers = m_fourn ? static_cast<EDataTable&>(m_fournisseurs) : m_clients;
    CCondition* condition = p.m_conditionTiers.get();
    const bool pageTiers = m_fourn ? p.m_pageFournisseurs : p.m_pageClients;
    for (long pos = m_dues.GetFirst(); pos >= 0; pos = m_dues.GetNext()) {
      const auto* e = static_cast<const uint8_t*>(m_dues.GetBuffer());
      const bool unpaid = RecordGet<double>(e, (local && !(m_fourn && m_selection)) ? E::Reste3.offset : E::Reste.offset) == 0;
      bool found = true;
      if (!m_selection) {
        found = Tiers(e);
        // A supplier no longer recorded keeps its due dates when every due
        // date is asked for.
        if (!found && (!m_fourn || p.m_nonReglees)) continue;
        if (!found) tiers.InitBuffer();
        if (found && p.m_soldeNonNul && Solde(static_cast<const uint8_t*>(tiers.GetBuffer())) == 0) continue;
      }
      if (p.m_nonReglees && unpaid) continue;
      const Chaine devise = local ? m_company : DeviseEcheance(e);
      if (!m_printed && m_current.IsEmpty()) Devise(devise);
      // The groups the due date closes.
      CleGroupeEcheancier dateKey, tiersKey, modeKey;
      dateKey.Lire(e, E::DateEcheance, false);
      tiersKey.Lire(e, E::CodeTiers, true);
      modeKey.Lire(e, E::CodeModeRegl, true);
      if (m_printed) {
        const bool changeDevise = !local && devise != m_current;
        if (m_groupe[kDate] != dateKey || changeDevise) if (!Groupe(kDate)) return false;
        if (m_groupe[kTiers] != tiersKey || changeDevise) if (!Groupe(kTiers)) return false;
        if (m_groupe[kMode] != modeKey || changeDevise) if (!Groupe(kMode)) return false;
      }
      m_groupe[kDate] = dateKey;
      m_groupe[kTiers] = tiersKey;
      m_groupe[kMode] = modeKey;
      if (pageTiers && (!found || !tiers.IsInFilter() || (condition && !condition->Evaluate(tiers.GetBuffer()))))
        continue;
      if (p.m_pageModes && !ModeDeLEcheance(e)) continue;
      if (!local && devise != m_current) {
        if (m_printed && !Jouer(2, m_totals[kDevise])) return false;
        m_totals[kDevise].Vider();
        Devise(devise);
        if (m_printed) m_report.StartPage();
      }
      if (!m_report.StartAndPlay(0)) return false;
      for (Total& t : m_totals) t.Ajouter(static_cast<const uint8_t*>(m_dues.GetBuffer()));
      m_printed = true;
    }
    return true;
  }

  SPrintEcheancier& m_p;
  TReportTralon m_report;
  const bool m_fourn;
  bool m_selection = false, m_printed = false;
  CGEcheancier m_dues;
  CClient m_clients;
  CFourn m_fournisseurs;
  CModeRegl m_modes;
  CDevises m_devises;
  Chaine m_company, m_current;
  Total m_totals[kTotals];
  char m_codeTiers[E::CodeTiers.width] = {};
  bool m_tiersLu = false, m_tiersTrouve = false;
  CleGroupeEcheancier m_groupe[3];
};

}  // namespace

// --- the due dates ----------------------------------------------------------------------------

bool CGEcheancier::IsInFilter() {
  if (!m_provider) return true;
  const SPrintEcheancier& p = *m_provider;
  const CriteresEcheancier& c = p.Criteres();
  const auto* e = static_cast<const uint8_t*>(GetBuffer());
  const uint8_t type = e[E::TypePiece.offset];
  if (p.m_side == SPrintEcheancier::kFournisseurs ? type > 18 : type < 19) return false;
  if (e[E::Origine.offset] != p.m_side || e[E::Ignore.offset] != 0) return false;
  const EDate due(RecordGet<sDate>(e, E::DateEcheance.offset));
  if ((c.debut.IsValid() && due < c.debut) || (c.fin.IsValid() && c.fin < due)) return false;
  if ((c.codeDe[0] || c.codeA[0]) && !EntreBornes(ChampTexte(e, E::CodeTiers), c.codeDe, c.codeA)) return false;
  if (c.modes.HasCodes() && !EntreBornes(ChampTexte(e, E::CodeModeRegl), c.modes.modeDe, c.modes.modeA)) return false;
  if (p.m_deviseDe.IsEmpty() && p.m_deviseA.IsEmpty()) return true;
  if (!m_devises) m_devises = std::make_unique<CDevises>();
  char code[CDevises::kTailleCode] = {};
  DeviseEcheance(e).CopyToBuffer(code, sizeof code - 1, 0);
  // A currency the table does not know passes.
  if (m_devises->GetEqual(0, code, sizeof code) < 0) return true;
  const Chaine label(static_cast<const char*>(m_devises->GetBuffer()) + CDevises::kLibelle, CDevises::kTailleLibelle, true);
  if (!p.m_deviseDe.IsEmpty() && label.CompareLocale(p.m_deviseDe, 0, 0x400) < 0) return false;
  return p.m_deviseA.IsEmpty() || label.CompareLocale(p.m_deviseA, 0, 0x400) <= 0;
}

// --- the provider -----------------------------------------------------------------------------

SPrintEcheancier::SPrintEcheancier(int side) : m_side(side) {
  m_tableId = CGEcheance::kTableId;
  SetModelFamily(side == kFournisseurs ? kFamilleFournisseurs : kFamilleClients);
  const Chaine title = TextePaiements(kStringTitre);
  SetTitle(title);
  SetDocumentTitle(title);
}

int PrintEcheancierClients(SReport* handle) {
  Echeancier run(handle);
  return run.Run();
}

int PrintEcheancierFournisseurs(SReport* handle) {
  Echeancier run(handle);
  return run.Run();
}

// --- the dialog -------------------------------------------------------------------------------

CPrintEcheancierDlg::CPrintEcheancierDlg(SPrintEcheancier* provider, int side, QWidget* parent)
    : CPrintDlg(CGEcheance::kTableId, provider, 0, parent), m_provider(provider), m_side(side) {
  provider->m_clients = CriteresEcheancier{};
  provider->m_fournisseurs = CriteresEcheancier{};
  provider->m_clients.debut = provider->m_clients.fin = Today();
  provider->m_fournisseurs.debut = provider->m_fournisseurs.fin = Today();
  provider->m_pageClients = provider->m_pageFournisseurs = provider->m_pageModes = false;
  provider->m_side = side;
  provider->m_nonReglees = true;
  m_general = new COptionEcheancier(!provider->Selection().empty());
  m_modes = new COptionModeRegl;
  m_currencies = new COptionPrintDevises;
  AddOptionPage(m_general);
  AddOptionPage(m_modes);
  AddOptionPage(m_currencies);
  if (side == SPrintEcheancier::kFournisseurs) {
    m_suppliers = new COptionFournisseur;
    AddOptionPage(m_suppliers);
  } else {
    m_customers = new COptionClient;
    AddOptionPage(m_customers);
  }
  const Chaine title = TextePaiements(SPrintEcheancier::kStringTitre);
  SetReportName(title);
  setWindowTitle(ToQString(title));
}

bool CPrintEcheancierDlg::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  CriteresEcheancier& c = m_provider->Criteres();
  m_general->SetPeriode(&c.debut, &c.fin, GetWindowKey());
  return true;
}

bool CPrintEcheancierDlg::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  SPrintEcheancier& p = *m_provider;
  CriteresEcheancier& c = p.Criteres();
  p.m_conditionTiers.reset();
  if (m_suppliers && m_suppliers->IsShown()) {
    p.m_filtreFournisseurs = m_suppliers->GetFilter();
    BorneEcheancier(c.codeDe, sizeof c.codeDe, Chaine(p.m_filtreFournisseurs.codeDe));
    BorneEcheancier(c.codeA, sizeof c.codeA, Chaine(p.m_filtreFournisseurs.codeA));
    p.m_conditionTiers = m_suppliers->GetCondition();
    p.m_pageFournisseurs = true;
  }
  if (m_customers && m_customers->IsShown()) {
    p.m_filtreClients = m_customers->GetFilter();
    BorneEcheancier(c.codeDe, sizeof c.codeDe, Chaine(p.m_filtreClients.codeDe));
    BorneEcheancier(c.codeA, sizeof c.codeA, Chaine(p.m_filtreClients.codeA));
    p.m_conditionTiers = m_customers->GetCondition();
    p.m_pageClients = true;
  }
  if (m_modes->IsShown()) {
    c.modes = CriteresDeLaPage(*m_modes);
    p.m_pageModes = true;
  }
  bool local = true;
  p.m_deviseDe = p.m_deviseA = Chaine();
  if (m_currencies->IsShown()) {
    local = m_currencies->IsLocalCurrency();
    if (!local) {
      p.m_deviseDe = m_currencies->GetFirstLabel();
      p.m_deviseA = m_currencies->GetLastLabel();
    }
  } else {
    local = ReportKey(GetWindowKey())["DeviseLocale"].Get(1u) != 0;
  }
  p.m_printEuro = local ? 1 : 0;
  p.m_clients.deviseLocale = p.m_fournisseurs.deviseLocale = local ? 1 : 0;
  p.m_nonReglees = m_general->NonReglees;
  p.m_soldeNonNul = m_general->SoldeNonNul;

  // The order chosen, bounded on the side and on the criteria of its
  // second segment; the grouping is the segment that follows the side.
  sKeyRange& range = p.KeyRange();
  range = sKeyRange{};
  range.key = GetSortKeyNumber();
  p.m_bounded = 0;
  p.m_cleTiers = false;
  p.m_groupe = SPrintEcheancier::kGroupeDate;
  const EIxIndex* index = GetSortIndex();
  if (!index || index->Count() == 0) return true;
  CGEcheance table;
  const int count = index->Count();
  if (index->GetField(0) == SPrintEcheancier::kChampOrigine) {
    const auto side = static_cast<uint8_t>(m_side);
    if (table.InitSegment(0, &range, &side, 2)) p.m_bounded = 1;
    const uint32_t second = count > 1 ? index->GetField(1) : 0;
    p.m_cleTiers = second == SPrintEcheancier::kGroupeTiers;
    const auto bound = [&](const char* from, const char* to, const char* variable) {
      const std::vector<uint8_t> low = MakeKeyBound(Chaine(from), variable, GetTable(), false);
      const std::vector<uint8_t> high = MakeKeyBound(Chaine(to), variable, GetTable(), true);
      if (!low.empty() && !high.empty()) {
        table.InitSegment(1, &range, low.data(), 0);
        table.InitSegment(1, &range, high.data(), 1);
      }
    };
    if (second == SPrintEcheancier::kGroupeDate && c.debut.IsValid() && c.fin.IsValid()) {
      table.InitSegment(1, &range, &c.debut.GetSDate(), 0);
      table.InitSegment(1, &range, &c.fin.GetSDate(), 1);
    } else if (second == SPrintEcheancier::kGroupeTiers && (c.codeDe[0] || c.codeA[0])) {
      bound(c.codeDe, c.codeA, "CodeTiers");
    } else if (second == SPrintEcheancier::kGroupeMode && c.modes.HasCodes()) {
      bound(c.modes.modeDe, c.modes.modeA, "CodeModeRegl");
    }
  }
  p.m_groupe = GroupeEcheancier(*index, !p.Selection().empty());
  return true;
}

uint32_t GroupeEcheancier(const EIxIndex& index, bool selection) {
  using S = SPrintEcheancier;
  const int count = index.Count();
  if (count == 0) return S::kGroupeDate;
  uint32_t groupe = index.GetField(0);
  if (groupe == S::kChampOrigine && count > 1) {
    const uint32_t second = index.GetField(1);
    groupe = second;
    if (count > 2 && (second == S::kChampDevise || (second == S::kGroupeTiers && selection))) groupe = index.GetField(2);
  }
  return groupe == S::kGroupeTiers || groupe == S::kGroupeMode ? groupe : uint32_t{S::kGroupeDate};
}

// --- the commands -----------------------------------------------------------------------------

namespace {

void Imprimer(int side, const std::vector<int32_t>& selection, QWidget* parent, const ExecuteurEcheancier& executeur) {
  auto* provider = new SPrintEcheancier(side);
  provider->Selection() = selection;
  const Chaine title = TextePaiements(SPrintEcheancier::kStringTitre);
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CPrintEcheancierDlg dialog(provider, side, parent);
    if (executeur) {
      command = executeur(dialog);
    } else {
      dialog.exec();
      command = dialog.GetOutputCommand();
    }
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  if (!PrepareTempOutput(*provider, command, title)) {
    delete provider;
    return;
  }
  provider->RunReport(index.get(), side == SPrintEcheancier::kFournisseurs ? PrintEcheancierFournisseurs : PrintEcheancierClients,
                      TextePaiements(payments_text::kApercu) + title);
}

}  // namespace

void ImprimerEcheancierClients(const std::vector<int32_t>& selection, QWidget* parent, const ExecuteurEcheancier& executeur) {
  Imprimer(SPrintEcheancier::kClients, selection, parent, executeur);
}

void ImprimerEcheancierFournisseurs(const std::vector<int32_t>& selection, QWidget* parent,
                                    const ExecuteurEcheancier& executeur) {
  Imprimer(SPrintEcheancier::kFournisseurs, selection, parent, executeur);
}
