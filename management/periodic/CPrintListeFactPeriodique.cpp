#include "management/periodic/CPrintListeFactPeriodique.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "dict/FPeriode.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "management/periodic/PeriodiqueTextes.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/ReportHelpers.h"

namespace {

namespace FPP = dict::FPeriode;

// A text into a zero-filled bound of `size` bytes.
void FactPerBorne(char* to, size_t size, const Chaine& text) {
  std::memset(to, 0, size);
  text.CopyToBuffer(to, static_cast<int>(size) - 1, 0);
}

std::string FactPerTexte(const uint8_t* r, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(r + offset), strnlen(reinterpret_cast<const char*>(r + offset), width));
}

EDate FactPerDate(const uint8_t* r) { return RecordGet<EDate>(r, FPP::DateFacture.offset); }

// Two lines of one template group: equal in every field but the date.
bool FactPerMemeModele(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const int d = FPP::DateFacture.offset, w = FPP::DateFacture.width;
  return std::memcmp(a.data(), b.data(), d) == 0 && std::memcmp(a.data() + d + w, b.data() + d + w, FPP::kSize - d - w) == 0;
}

// One forecast line with its customer's family code.
struct FactPerLigne {
  std::vector<uint8_t> record;
  std::string famille;
};

class FactPerWalk {
 public:
  explicit FactPerWalk(SReport* handle)
      : m_p(*static_cast<SPrintFactPeriodique*>(handle->pProvider)), m_report(handle) {}

  int Run() {
    SPrintFactPeriodique& p = m_p;
    p.AddInfosRubrics();
    for (EDataTable* table : std::initializer_list<EDataTable*>{&p.m_liste, &p.m_clients, &p.m_familles})
      if (table->GetRubric()) AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), p.GetEngineParams());
    p.m_clients.SetFiltre(p.m_filtreActif ? &p.m_criteres : nullptr);
    const std::vector<FactPerLigne> lignes = Lire();
    for (const FactPerLigne& l : lignes)
      if (!Ligne(l)) return 1;
    if (m_precedente) {
      if (!Jouer(4, *m_precedente, m_totalModele)) return 1;
      if (!FermerGroupe()) return 1;
    }
    if (!m_report.IsStarted() && !m_report.Start()) return 1;
    return m_report.End() ? 0 : 1;
  }

 private:
  // The lines of the period whose customer exists and passes the
  // criteria and the condition, in the report's order.
  std::vector<FactPerLigne> Lire() {
    SPrintFactPeriodique& p = m_p;
    std::vector<FactPerLigne> lignes;
    for (const auto& ligne : p.m_prevision) {
      const uint8_t* r = ligne.data();
      if (!p.DansPeriode(r)) continue;
      if (!LireClient(FactPerTexte(r, FPP::CodeClient.offset, FPP::CodeClient.width))) continue;
      if (!p.m_clients.IsInFilter()) continue;
      if (p.m_conditionClient && !p.m_conditionClient->Evaluate(p.m_clients.GetBuffer())) continue;
      const auto* c = static_cast<const uint8_t*>(p.m_clients.GetBuffer());
      lignes.push_back({std::vector<uint8_t>(ligne.begin(), ligne.end()), FactPerTexte(c, CClient::kCodeFamille, CClient::kCodeFamilleSize)});
    }
    // The lines come in the order of the list's key, customer, date,
    // template: the other orders keep it within their first field.
    if (p.m_tri == SPrintFactPeriodique::triFamille)
      std::stable_sort(lignes.begin(), lignes.end(), [](const FactPerLigne& a, const FactPerLigne& b) { return a.famille < b.famille; });
    else if (p.m_tri == SPrintFactPeriodique::triDate)
      std::stable_sort(lignes.begin(), lignes.end(), [](const FactPerLigne& a, const FactPerLigne& b) {
        return FactPerDate(a.record.data()) < FactPerDate(b.record.data());
      });
    return lignes;
  }

  bool LireClient(const std::string& code) {
    char cle[CClient::kCodeSize] = {};
    std::memcpy(cle, code.data(), std::min(code.size(), sizeof cle - 1));
    return m_p.m_clients.GetEqual(0, cle, sizeof cle) >= 0;
  }
  bool LireFamille(const std::string& code) {
    char cle[dict::FamCli::Code.width] = {};
    std::memcpy(cle, code.data(), std::min(code.size(), sizeof cle - 1));
    if (m_p.m_familles.GetEqual(0, cle, sizeof cle) >= 0) return true;
    m_p.m_familles.InitBuffer();
    return false;
  }
  // The key of the outer group of a line.
  std::string Groupe(const FactPerLigne& l) const {
    switch (m_p.m_tri) {
      case SPrintFactPeriodique::triFamille: return l.famille;
      case SPrintFactPeriodique::triDate:
        return std::string(reinterpret_cast<const char*>(l.record.data() + FPP::DateFacture.offset), FPP::DateFacture.width);
      default: return FactPerTexte(l.record.data(), FPP::CodeClient.offset, FPP::CodeClient.width);
    }
  }
  // Plays `section` with `record` in the list's buffer, its amount `total`.
  bool Jouer(int section, const std::vector<uint8_t>& record, double total) {
    std::memcpy(m_p.m_liste.GetBuffer(), record.data(), FPP::kSize);
    RecordPut<double>(static_cast<uint8_t*>(m_p.m_liste.GetBuffer()), FPP::FoundTotalFactureMontant.offset, total);
    return m_report.StartAndPlay(section) != 0;
  }
  // The footer of the open customer, family or date group.
  bool FermerGroupe() {
    const std::vector<uint8_t>& r = *m_precedente;
    switch (m_p.m_tri) {
      case SPrintFactPeriodique::triClient:
        LireClient(FactPerTexte(r.data(), FPP::CodeClient.offset, FPP::CodeClient.width));
        return Jouer(5, r, m_totalGroupe);
      case SPrintFactPeriodique::triFamille: return Jouer(6, r, m_totalGroupe);
      default: return Jouer(7, r, m_totalGroupe);
    }
  }
  bool Ligne(const FactPerLigne& l) {
    const std::string groupe = Groupe(l);
    const bool nouveauGroupe = !m_precedente || groupe != m_groupe;
    const bool memeModele = m_precedente && !nouveauGroupe && FactPerMemeModele(*m_precedente, l.record);
    if (m_precedente && !memeModele && !Jouer(4, *m_precedente, m_totalModele)) return false;
    if (m_precedente && nouveauGroupe && !FermerGroupe()) return false;
    LireClient(FactPerTexte(l.record.data(), FPP::CodeClient.offset, FPP::CodeClient.width));
    if (nouveauGroupe) {
      m_groupe = groupe;
      m_totalGroupe = 0;
      if (m_p.m_tri == SPrintFactPeriodique::triClient && !Jouer(0, l.record, 0)) return false;
      if (m_p.m_tri == SPrintFactPeriodique::triFamille) {
        LireFamille(l.famille);
        if (!Jouer(1, l.record, 0)) return false;
      }
    }
    if (!memeModele) {
      m_totalModele = 0;
      if (!Jouer(2, l.record, 0)) return false;
    }
    const double montant = RecordGet<double>(l.record.data(), FPP::FoundTotalFactureMontant.offset);
    m_totalModele += montant;
    m_totalGroupe += montant;
    m_dernier = l.record;
    m_precedente = &m_dernier;
    return Jouer(3, l.record, montant);
  }

  SPrintFactPeriodique& m_p;
  TReportTralon m_report;
  std::vector<uint8_t> m_dernier;
  const std::vector<uint8_t>* m_precedente = nullptr;
  std::string m_groupe;
  double m_totalModele = 0, m_totalGroupe = 0;
};

}  // namespace

// --- the list ---------------------------------------------------------------------------------

bool CFPeriodePrint::IsInFilter() {
  if (!CFPeriode::IsInFilter()) return false;
  return !m_filtrePeriode || !m_provider || m_provider->DansPeriode(static_cast<const uint8_t*>(GetBuffer()));
}

// --- the provider -----------------------------------------------------------------------------

SPrintFactPeriodique::SPrintFactPeriodique() {
  m_tableId = CFPeriode::kTableId;
  SetModelFamily(kFamille);
  const Chaine title = TextePeriodique(kStringTitre);
  SetTitle(title);
  SetDocumentTitle(title);
  m_debut.Today();
  m_fin = m_debut;
  m_clients.SetChargerContacts(false);
}

bool SPrintFactPeriodique::DansPeriode(const uint8_t* r) const {
  const EDate date = FactPerDate(r);
  if (m_debut.IsValid() && date < m_debut) return false;
  return !(m_fin.IsValid() && m_fin < date);
}

bool SPrintFactPeriodique::CalculerPrevision() {
  CFacturationPeriodique facturation;
  return facturation.PrevoirFactures(m_prevision, m_fin, Chaine(m_criteres.codeDe), Chaine(m_criteres.codeA));
}

int FactPeriodiqueReportCallback(SReport* handle) {
  FactPerWalk walk(handle);
  return walk.Run();
}

// --- the dialog -------------------------------------------------------------------------------

void COptionClientFactPeriodique::OnInitDialog() {
  COptionClient::OnInitDialog();
  const ClientFilter& c = m_provider->m_criteres;
  const auto choisir = [](GEditCombo* combo, const char* code) {
    EDataTable* data = combo ? combo->GetData() : nullptr;
    if (!data || !code[0]) return;
    std::vector<char> cle(static_cast<size_t>(combo->GetSizeValue()) + 1, 0);
    std::memcpy(cle.data(), code, std::min(std::strlen(code), cle.size() - 1));
    const long position = data->GetEqual(0, cle.data(), static_cast<int>(cle.size() - 1));
    if (position >= 0) combo->SetData(position);
  };
  if (m_provider->HasClientRange()) {
    choisir(GetFrom(rangeCode), c.codeDe);
    choisir(GetTo(rangeCode), c.codeA);
  } else if (m_provider->HasFamilleRange()) {
    choisir(GetFrom(rangeFamily), c.familleDe);
    choisir(GetTo(rangeFamily), c.familleA);
  }
}

CPrintListeFactPeriodique::CPrintListeFactPeriodique(SPrintFactPeriodique* provider, bool unTiers, QWidget* parent)
    : CPrintDlg(CFPeriode::kTableId, provider, 0, parent, false), m_provider(provider), m_unTiers(unTiers) {
  m_periode = new COptionPeriode;
  m_client = new COptionClientFactPeriodique(provider);
  AddOptionPage(m_periode);
  AddOptionPage(m_client);
  const Chaine title = TextePeriodique(SPrintFactPeriodique::kStringTitre);
  SetReportName(title);
  setWindowTitle(ToQString(title));
  SetSavingParameters(false);
}

bool CPrintListeFactPeriodique::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  SetSavingParameters(false);
  m_periode->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, Chaine());
  // With a preset party its page comes first in view.
  if (m_unTiers) ActivatePage(m_client);
  return true;
}

bool CPrintListeFactPeriodique::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  SPrintFactPeriodique& p = *m_provider;
  p.m_conditionClient.reset();
  if (m_client->IsShown()) {
    p.m_criteres = m_client->GetFilter();
    p.m_conditionClient = m_client->GetCondition();
    p.m_filtreActif = true;
  } else {
    p.m_filtreActif = p.HasClientRange() || p.HasFamilleRange();
  }
  p.m_triClient = p.m_triFamille = false;
  const EIxIndex* index = GetSortIndex();
  const uint32_t premier = index && index->Count() > 0 ? index->GetField(0) : SPrintFactPeriodique::kChampClient;
  if (premier == SPrintFactPeriodique::kChampDate) {
    p.m_tri = SPrintFactPeriodique::triDate;
  } else if (premier == SPrintFactPeriodique::kChampFamille) {
    p.m_tri = SPrintFactPeriodique::triFamille;
    p.m_triFamille = true;
  } else {
    p.m_tri = SPrintFactPeriodique::triClient;
    p.m_triClient = true;
  }
  p.CalculerPrevision();
  return true;
}

// --- the command ------------------------------------------------------------------------------

bool PrintFacturesAGenerer(const Chaine& client, const Chaine& famille, QWidget* parent,
                           const ExecuteurFactPeriodique& executeur) {
  auto provider = std::make_unique<SPrintFactPeriodique>();
  ClientFilter& c = provider->m_criteres;
  if (!client.IsEmpty()) {
    FactPerBorne(c.codeDe, sizeof c.codeDe, client);
    FactPerBorne(c.codeA, sizeof c.codeA, client);
  } else if (!famille.IsEmpty()) {
    FactPerBorne(c.familleDe, sizeof c.familleDe, famille);
    FactPerBorne(c.familleA, sizeof c.familleA, famille);
  }
  const bool unTiers = !client.IsEmpty() || !famille.IsEmpty();
  int command = 0;
  {
    CPrintListeFactPeriodique dialog(provider.get(), unTiers, parent);
    if (executeur) {
      command = executeur(dialog);
    } else {
      dialog.exec();
      command = dialog.GetOutputCommand();
    }
  }
  const Chaine title = TextePeriodique(SPrintFactPeriodique::kStringTitre);
  if (!PrepareTempOutput(*provider, command, title)) return false;
  provider.release()->RunReport(nullptr, FactPeriodiqueReportCallback, title);
  return true;
}
