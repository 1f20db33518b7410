#include "reports/statistics/SStatParTarif.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/RunStructure.h"
#include "reports/statistics/ActiviteCaisse.h"
#include "ui/controls/CProgressDlg.h"

namespace {

using TSP = CStatParTarif;
namespace P = dict::Piece;

constexpr int kNomsTarifs = dict::Societe::NomTarif1.offset;
constexpr int kStocke = TSP::kTailleStockee;
// Said when the user stopped the computation.
constexpr unsigned kMsgAnnule = 62991;

const char* NomTarif(const uint8_t* societe, int t) {
  return societe ? reinterpret_cast<const char*>(societe + kNomsTarifs + TSP::kTailleNom * t) : "";
}
uint8_t* Entree(uint8_t* r, int t) { return r + TSP::kEntrees + TSP::kTailleEntree * t; }
const uint8_t* Entree(const uint8_t* r, int t) { return r + TSP::kEntrees + TSP::kTailleEntree * t; }
int Decimales() { return EAppServices::CurrentDecimals().amounts; }

// The chart lists, the figure each shows and its graph title.
enum Figure { kNombre, kCA, kMarge };
struct Liste {
  const char* nom;
  Figure figure;
  unsigned titre;  // 0: the list's own name
};
constexpr Liste kRepartitions[] = {
    {"Répartition CA", kCA, 0}, {"Répartition Marge", kMarge, 0}, {"Répartition Nombre de Ventes", kNombre, 0}};
constexpr Liste kEvolutions[] = {{"Graphique CA", kCA, SStatParTarif::kTitreCA},
                                 {"Graphique Marge", kMarge, SStatParTarif::kTitreMarge},
                                 {"Graphique Nombre de ventes", kNombre, SStatParTarif::kTitreNombre}};

double Valeur(const uint8_t* entree, Figure f) {
  switch (f) {
    case kNombre: return RecordGet<uint32_t>(entree, TSP::kNombre);
    case kCA: return RecordGet<double>(entree, TSP::kCA);
    case kMarge: return RecordGet<double>(entree, TSP::kMarge);
  }
  return 0;
}
// A turnover or margin not above 0 shows 0, else rounded to the amounts'
// decimals; a number of sales as it is.
double Montre(double v, Figure f) { return f == kNombre ? v : (v > 0 ? RoundedToDecimals(v, Decimales()) : 0); }

void Entete(plandor::ChartData& chart, const uint8_t* r, const uint8_t* societe) {
  chart.series.resize(TSP::kTarifs);
  for (int t = 0; t < TSP::kTarifs; ++t)
    chart.series[static_cast<size_t>(t)].first =
        ToQString(Chaine(r ? reinterpret_cast<const char*>(Entree(r, t) + TSP::kNom) : NomTarif(societe, t)));
}

}  // namespace

SStatParTarif::SStatParTarif() { SetModelFamily(kFamille); }

void SStatParTarif::SetTarifs(int premier, int dernier) {
  m_premierTarif = std::clamp(premier, 0, TSP::kTarifs - 1);
  m_dernierTarif = std::clamp(dernier, 0, TSP::kTarifs - 1);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  RecordPutText(reinterpret_cast<uint8_t*>(m_options.premierTarif), 0, TSP::kTailleNom, NomTarif(societe, m_premierTarif));
  RecordPutText(reinterpret_cast<uint8_t*>(m_options.dernierTarif), 0, TSP::kTailleNom, NomTarif(societe, m_dernierTarif));
}

SStatParTarif::Calcul SStatParTarif::Calculer(const std::function<bool(const Chaine&)>& avance) {
  m_jours.reset();
  auto jours = std::make_unique<CStatParTarif>();
  if (!jours->IsOpen()) return Calcul::TableImpossible;

  CPiece tickets;
  tickets.SetReadLinks(false);
  SelectionnerTickets(tickets, m_options.caisse, m_options.debut, m_options.fin);

  const int decimales = Decimales();
  // The days summed in memory, in the order of their first ticket, then
  // written in one transaction of the work table's own file.
  std::vector<std::array<uint8_t, kStocke>> sommes;
  std::map<uint32_t, size_t> rangs;
  bool annule = false;
  const bool ouvert = m_premierTarif <= m_dernierTarif;
  for (long pos = ouvert ? tickets.GetFirst() : -1; pos >= 0 && !annule; pos = tickets.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(tickets.GetBuffer());
    if (r[CPiece::kTypeTransfert] == TypePiece::kFacture) continue;
    if (avance) {
      char texte[64];
      std::snprintf(texte, sizeof texte, "%.4s %d", reinterpret_cast<const char*>(r + CPiece::kPrefixePiece),
                    RecordGet<int32_t>(r, CPiece::kNumeroPiece));
      annule = avance(Chaine(texte));
    }
    const int tarif = r[CPiece::kNumTarif];
    if (tarif < m_premierTarif || tarif > m_dernierTarif) continue;
    const sDate jour = RecordGet<sDate>(r, CPiece::kDatePiece);
    double ca = RecordGet<double>(r, CPiece::kTotalHTNet);
    RoundToDecimals(ca, decimales);
    const double marge = RecordGet<double>(r, CPiece::kTotalMarge);
    // A returns-only ticket sold nothing.
    if (tickets.CumulerLignes(false).QteVendue == 0) continue;

    const auto [rang, nouveau] = rangs.emplace(RecordGet<uint32_t>(r, CPiece::kDatePiece), sommes.size());
    if (nouveau) {
      // A new day: a cleared record with the tariffs' names.
      auto* j = static_cast<uint8_t*>(jours->GetBuffer());
      std::memset(j, 0, kStocke);
      jours->InitBuffer();
      RecordPut<sDate>(j, 0, jour);
      sommes.emplace_back();
      std::memcpy(sommes.back().data(), j, kStocke);
    }
    uint8_t* e = Entree(sommes[rang->second].data(), tarif);
    RecordPut<uint32_t>(e, TSP::kNombre, RecordGet<uint32_t>(e, TSP::kNombre) + 1);
    RecordPut<double>(e, TSP::kCA, RecordGet<double>(e, TSP::kCA) + ca);
    RecordPut<double>(e, TSP::kMarge, RecordGet<double>(e, TSP::kMarge) + marge);
  }
  if (!annule && !sommes.empty()) {
    const bool transaction = jours->StartTransaction();
    for (const auto& somme : sommes) {
      jours->InitBuffer();
      std::memcpy(jours->GetBuffer(), somme.data(), kStocke);
      if (jours->Insert() < 0) {
        if (transaction) jours->AbortTransaction();
        return Calcul::TableImpossible;
      }
    }
    if (transaction && !jours->CloseTransaction()) return Calcul::TableImpossible;
  }
  if (annule) return Calcul::Annule;
  if (jours->GetNbTotalDatas(true) <= 0) return Calcul::Rien;
  m_jours = std::move(jours);
  return Calcul::Rempli;
}

int SStatParTarif::Callback(SReport* handle) {
  auto* p = static_cast<SStatParTarif*>(handle->pProvider);
  if (!p->m_jours) return 0;
  TReportTralon tralon(handle);
  TReport& report = *handle->pReport;
  CStatParTarif& jours = *p->m_jours;

  // The rubrics: "Infos", the options, the company, the day record, the
  // register.
  p->AddOptionsRubric(nullptr, 0);
  CRunStructure options;
  if (options.Create(kFamille, sizeof(OptionsStatParTarif))) {
    options.AddField("DateDebut", 4, offsetof(OptionsStatParTarif, debut), 4);
    options.AddField("DateFin", 4, offsetof(OptionsStatParTarif, fin), 4);
    options.AddField("PremierTarif", 7, offsetof(OptionsStatParTarif, premierTarif), 21);
    options.AddField("DernierTarif", 7, offsetof(OptionsStatParTarif, dernierTarif), 21);
    options.AddField("Caisse", 1, offsetof(OptionsStatParTarif, caisse), 4);
  }
  AddRubricToReport(kFamille, &p->m_options, p->GetEngineParams());
  p->AddInfosRubrics();
  AddRubricToReport(jours.GetRubric()->GetName(), jours.GetBuffer(), p->GetEngineParams());
  CIDCaisse caisses;
  caisses.InitBuffer();
  const uint16_t id = static_cast<uint16_t>(p->m_options.caisse);
  if (id == 0 || caisses.GetEqual(0, &id, sizeof id) < 0) caisses.InitBuffer();
  AddRubricToReport(caisses.GetRubric()->GetName(), caisses.GetBuffer(), p->GetEngineParams());
  if (!tralon.EnsureStarted()) return 0;

  jours.SetKeyRange(0, nullptr, 0, nullptr, 0);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  std::vector<uint8_t> total(static_cast<size_t>(TSP::kTriees + TSP::kTailleEntree * TSP::kTarifs), 0);
  for (int t = 0; t < TSP::kTarifs; ++t) RecordPutText(Entree(total.data(), t), TSP::kNom, TSP::kTailleNom, NomTarif(societe, t));

  // The chart lists the model draws.
  const auto dessine = [&](const char* nom) { return !report.GetChartType(nom).isEmpty(); };
  const auto camembert = [&](const char* nom) { return report.GetChartType(nom) == QStringLiteral("pie"); };
  for (const Liste& l : kEvolutions)
    if (dessine(l.nom)) {
      plandor::ChartData& c = report.Charts().Chart(l.nom);
      c = {};
      Chaine titre;
      titre.LoadString(l.titre);
      c.title = ToQString(titre);
      Entete(c, nullptr, societe);
    }
  for (const Liste& l : kRepartitions)
    if (dessine(l.nom)) {
      plandor::ChartData& c = report.Charts().Chart(l.nom);
      c = {};
      c.title = ToQString(Chaine(l.nom));
      c.categories = {c.title};
    }

  int joue = 1;
  for (long pos = jours.GetFirst(0); pos >= 0 && joue; pos = jours.GetNext()) {
    const auto* j = static_cast<const uint8_t*>(jours.GetBuffer());
    for (const Liste& l : kRepartitions)
      if (dessine(l.nom)) {
        plandor::ChartData& c = report.Charts().Chart(l.nom);
        Entete(c, j, societe);
        for (int t = 0; t < TSP::kTarifs; ++t)
          c.series[static_cast<size_t>(t)].second = {Montre(Valeur(Entree(j, t), l.figure), l.figure)};
      }
    bool vendu = false;
    for (int t = 0; t < TSP::kTarifs; ++t) vendu = vendu || RecordGet<uint32_t>(Entree(j, t), TSP::kNombre) != 0;
    if (vendu) joue = report.Play(kSectionJour);
    for (int t = 0; t < TSP::kTarifs; ++t) {
      uint8_t* s = Entree(total.data(), t);
      const uint8_t* e = Entree(j, t);
      RecordPut<uint32_t>(s, TSP::kNombre, RecordGet<uint32_t>(s, TSP::kNombre) + RecordGet<uint32_t>(e, TSP::kNombre));
      RecordPut<double>(s, TSP::kCA, RecordGet<double>(s, TSP::kCA) + RecordGet<double>(e, TSP::kCA));
      RecordPut<double>(s, TSP::kMarge, RecordGet<double>(s, TSP::kMarge) + RecordGet<double>(e, TSP::kMarge));
    }
    const QString jour = ToQString(EDate(RecordGet<sDate>(j, 0)).DateToString(EDate::formatFull));
    for (const Liste& l : kEvolutions)
      if (dessine(l.nom)) {
        plandor::ChartData& c = report.Charts().Chart(l.nom);
        c.categories.push_back(jour);
        for (int t = 0; t < TSP::kTarifs; ++t) {
          const double v = Valeur(Entree(j, t), l.figure);
          // A pie shows no slice for a figure not above 0.
          const double montre = camembert(l.nom) && v <= 0 ? 0 : (l.figure == kNombre ? v : RoundedToDecimals(v, Decimales()));
          c.series[static_cast<size_t>(t)].second.push_back(montre);
        }
      }
  }

  // The period's total, played with the work table's buffer.
  jours.SaveBuffer();
  auto* buffer = static_cast<uint8_t*>(jours.GetBuffer());
  std::memcpy(buffer, total.data(), kStocke);
  jours.CalcExtensions();
  const int fin = report.Play(kSectionTotal);
  jours.RestoreBuffer();
  if (fin) report.End();
  return fin;
}

void LancerStatParTarif(SStatParTarif* provider, QWidget* parent) {
  if (!provider) return;
  Chaine titre;
  titre.LoadString(SStatParTarif::kTitre);
  CProgressPrintDlg progression(true);
  progression.Create(parent);
  progression.SetCaption(titre);
  const SStatParTarif::Calcul calcul = provider->Calculer([&](const Chaine& detail) {
    progression.SetActionText(Chaine());
    progression.SetDetailText(detail);
    return progression.IsCancelled();
  });
  progression.DestroyWindow();
  switch (calcul) {
    case SStatParTarif::Calcul::Rempli: provider->RunReport(nullptr, &SStatParTarif::Callback, titre); return;
    case SStatParTarif::Calcul::TableImpossible: break;
    case SStatParTarif::Calcul::Rien:
    case SStatParTarif::Calcul::Annule: {
      Chaine texte;
      texte.LoadString(calcul == SStatParTarif::Calcul::Annule ? kMsgAnnule : unsigned{SStatParTarif::kMsgRien});
      EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
      break;
    }
  }
  delete provider;
}
