// The activity by time slot: the tickets summed into rows by slot, the
// empty slots and the shares of the day added, the rows played.
#include "reports/statistics/SActiviteTrancheHoraire.h"

#include <cstring>
#include <map>
#include <set>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/TQstat.h"
#include "framework/plandor/PlandorPage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/RunStructure.h"

namespace {

namespace TrT = dict::TQstat;
using TrA = SActiviteTrancheHoraire;

// A key that orders the rows as the work table's key does: the kind, the
// date (year, month, day), the salesperson, the slot.
std::string TrancheOrdre(const std::string& genre, const EDate& date, const std::string& vendeur, const sTime& tranche) {
  std::string k(genre);
  k.resize(TrT::Code.width, '\0');
  const int annee = date.GetYear() + 10000;
  k += static_cast<char>(annee >> 8);
  k += static_cast<char>(annee & 0xff);
  k += static_cast<char>(date.GetMonth());
  k += static_cast<char>(date.GetDay());
  std::string v(vendeur);
  v.resize(TrT::CodeVendeur.width, '\0');
  k += v;
  k += static_cast<char>(tranche.hours);
  k += static_cast<char>(tranche.minutes);
  return k;
}

QString TrancheLibelle(const sTime& t) { return QString::asprintf("%d:%02d", t.hours, t.minutes); }

QString TrancheTexte(unsigned id) { return ToQString(Texte(id)); }

// A chart list started afresh: its title, its two series.
plandor::ChartData* TrancheGraphique(TReport& report, unsigned nom, const QString& titre) {
  const Chaine source = Texte(nom);
  if (!report.HasCharts() || report.GetChartType(source).isEmpty()) return nullptr;
  plandor::ChartData& c = report.Charts().Chart(source);
  const QString type = c.type;
  c = {};
  c.type = type;
  c.title = titre;
  c.series = {{TrancheTexte(TrA::kSerieCA), {}}, {TrancheTexte(TrA::kSerieMarge), {}}};
  return &c;
}

void TranchePoint(plandor::ChartData* c, const QString& libelle, double ca, double marge) {
  if (!c || static_cast<int>(c->categories.size()) >= plandor::ChartData::kMaxPoints) return;
  c->categories.push_back(libelle);
  c->series[0].second.push_back(ca);
  c->series[1].second.push_back(marge);
}

}  // namespace

SActiviteTrancheHoraire::SActiviteTrancheHoraire() {
  SetModelFamily(Chaine(kStructure) + Texte(kFamille));
  m_tableId = 1116;
}

SActiviteCaisse::Calcul SActiviteTrancheHoraire::Calculer(IProgressDlg* progression) {
  m_travail.reset();
  const OptionsStatCA& o = m_options;
  const bool parVendeur = o.drapeaux[kParVendeur] != 0, recap = o.drapeaux[kRecapJour] != 0;
  const bool filtre = o.drapeaux[kFiltreVendeurs] != 0;
  std::map<std::string, LigneActivite> lignes;
  const auto ajouter = [&](const char* genre, const EDate& date, const std::string& vendeur, const sTime& tranche,
                           const FiguresActivite& f) {
    LigneActivite& l = lignes[TrancheOrdre(genre, date, vendeur, tranche)];
    if (l.genre.empty()) l = LigneActivite{genre, date, vendeur, tranche, {}};
    l.figures.Ajouter(f);
  };
  const bool complet = Parcourir(o.debut, o.fin, progression, [&](CPiece& tickets, const Ticket& t) {
    if (!(o.ouverture <= t.heure && t.heure < o.fermeture)) return;
    if (filtre && !VendeurRetenu(t.vendeur)) return;
    sTime tranche;
    tranche.hours = static_cast<uint8_t>(t.heure.minutes < o.ouverture.minutes ? t.heure.hours - 1 : t.heure.hours);
    tranche.minutes = o.ouverture.minutes;
    FiguresActivite f = Figures(tickets, t, false);
    f.tickets = 1;
    if (parVendeur) ajouter("SHV", t.date, t.vendeur, tranche, f);
    if (recap) ajouter("SH", t.date, std::string(), tranche, f);
  });
  if (!complet) return Calcul::Annule;
  if (lignes.empty()) {
    // The key is made all the same, as the rows' table would be.
    return Ecrire({}, true) == Calcul::TableImpossible ? Calcul::TableImpossible : Calcul::Rien;
  }

  // The empty slots of every (kind, day, salesperson) that sold, gathered
  // first, then added.
  if (o.drapeaux[kTranchesVides]) {
    std::vector<LigneActivite> vides;
    std::set<std::string> groupes;
    for (const auto& [cle, l] : lignes) {
      const std::string groupe = cle.substr(0, TrT::Code.width + 4 + TrT::CodeVendeur.width);
      if (!groupes.insert(groupe).second) continue;
      for (int h = o.ouverture.hours; h < 24 && sTime(h, o.ouverture.minutes, 0) < o.fermeture; ++h) {
        const sTime tranche(h, o.ouverture.minutes, 0);
        if (!lignes.count(TrancheOrdre(l.genre, l.date, l.vendeur, tranche)))
          vides.push_back(LigneActivite{l.genre, l.date, l.vendeur, tranche, {}});
      }
    }
    for (LigneActivite& v : vides) {
      const std::string cle = TrancheOrdre(v.genre, v.date, v.vendeur, v.tranche);
      lignes.emplace(cle, std::move(v));
    }
  }
  // Each row's share of the turnover of its kind and day.
  std::map<std::string, double> jours;
  const auto jour = [](const std::string& cle) { return cle.substr(0, TrT::Code.width + 4); };
  for (const auto& [cle, l] : lignes) jours[jour(cle)] += l.figures.caHT;
  std::vector<LigneActivite> rows;
  rows.reserve(lignes.size());
  for (auto& [cle, l] : lignes) {
    const double total = jours[jour(cle)];
    if (total != 0) l.figures.part = l.figures.caHT / total * 100;
    rows.push_back(std::move(l));
  }
  return Ecrire(rows, true);
}

int SActiviteTrancheHoraire::Callback(SReport* handle) {
  auto* p = dynamic_cast<SActiviteTrancheHoraire*>(handle->pProvider);
  if (!p || !p->m_travail) return 0;
  TReportTralon tralon(handle);
  TReport& report = *handle->pReport;
  CTQstat& travail = *p->m_travail;
  CRunStructure options;
  p->AjouterRubriques(options);
  if (!tralon.EnsureStarted()) return 0;
  const auto deuxiemeDate = [&] {
    return EDate(RecordGet<sDate>(static_cast<const uint8_t*>(travail.GetBuffer()), TrT::Date147.offset));
  };
  const auto vendeurLigne = [&] {
    const auto* r = static_cast<const uint8_t*>(travail.GetBuffer());
    return std::string(reinterpret_cast<const char*>(r + TrT::CodeVendeur.offset),
                       strnlen(reinterpret_cast<const char*>(r + TrT::CodeVendeur.offset), TrT::CodeVendeur.width));
  };
  const auto tranche = [&] { return RecordGet<sTime>(static_cast<const uint8_t*>(travail.GetBuffer()), TrT::DebutTranche.offset); };
  const auto genre = [&](const char* g) {
    const std::vector<uint8_t> cle = Cle(g, EDate(), std::string(), nullptr);
    travail.SetKeyRange(p->m_cle, cle.data(), TrT::Code.width, cle.data(), TrT::Code.width);
  };
  const OptionsStatCA& o = p->m_options;
  int joue = 1;

  if (o.drapeaux[kParVendeur]) {
    joue = report.Play(kSectionDebutVendeurs);
    genre("SHV");
    bool premier = true;
    EDate jourCourant;
    std::string vendeurCourant;
    FiguresActivite imageVendeur, imageJour;
    plandor::ChartData* graphVendeur = nullptr;
    plandor::ChartData* graphJour = nullptr;
    // The day chart's points, by slot.
    std::map<uint32_t, std::pair<QString, std::pair<double, double>>> pointsJour;
    const auto fermerVendeur = [&] {
      joue = p->JouerImage(report, kSectionTotalVendeur, LigneActivite{"SHV", jourCourant, vendeurCourant, {}, imageVendeur});
      imageJour.Ajouter(imageVendeur);
      imageVendeur = {};
    };
    const auto fermerJour = [&] {
      if (graphJour)
        for (const auto& [cle, point] : pointsJour) TranchePoint(graphJour, point.first, point.second.first, point.second.second);
      joue = p->JouerImage(report, kSectionTotalJour, LigneActivite{"SHV", jourCourant, std::string(), {}, imageJour});
      imageJour = {};
    };
    for (long pos = joue ? travail.GetFirst(p->m_cle) : -1; pos >= 0 && joue; pos = travail.GetNext()) {
      const EDate date = deuxiemeDate();
      const std::string vendeur = vendeurLigne();
      const bool autreJour = premier || date != jourCourant;
      const bool autreVendeur = autreJour || vendeur != vendeurCourant;
      if (!premier && autreVendeur) fermerVendeur();
      if (joue && !premier && autreJour) fermerJour();
      if (!joue) break;
      if (autreJour) {
        jourCourant = date;
        joue = report.Play(kSectionJour);
        graphJour = TrancheGraphique(report, kGraphiqueJour, ToQString(date.DateToString(EDate::formatFull)));
        pointsJour.clear();
      }
      p->LireVendeur(vendeur);
      if (joue && autreVendeur) {
        vendeurCourant = vendeur;
        joue = report.Play(kSectionVendeur);
        const auto* rv = p->Vendeurs().Record();
        graphVendeur = TrancheGraphique(
            report, kGraphiqueVendeur,
            ToQString(Chaine(reinterpret_cast<const char*>(rv + CRepresentant::kNom), CRepresentant::kNomSize, true)));
      }
      premier = false;
      if (!joue) break;
      const FiguresActivite f = Lire(static_cast<const uint8_t*>(travail.GetBuffer()));
      const sTime t = tranche();
      TranchePoint(graphVendeur, TrancheLibelle(t), f.caHT, f.marge);
      auto& point = pointsJour[t.Packed()];
      point.first = TrancheLibelle(t);
      point.second.first += f.caHT;
      point.second.second += f.marge;
      joue = report.Play(kSectionTranche);
      imageVendeur.Ajouter(f);
    }
    if (joue && !premier) {
      fermerVendeur();
      if (joue) fermerJour();
    }
  }

  if (o.drapeaux[kRecapJour]) {
    if (o.drapeaux[kParVendeur]) report.StartPage();
    joue = report.Play(kSectionDebutRecap);
    genre("SH");
    bool premier = true;
    EDate jourCourant;
    FiguresActivite imageJour;
    plandor::ChartData* graph = nullptr;
    for (long pos = joue ? travail.GetFirst(p->m_cle) : -1; pos >= 0 && joue; pos = travail.GetNext()) {
      const EDate date = deuxiemeDate();
      if (!premier && date != jourCourant) {
        joue = p->JouerImage(report, kSectionTotalJourRecap, LigneActivite{"SH", jourCourant, std::string(), {}, imageJour});
        imageJour = {};
        if (!joue) break;
      }
      if (premier || date != jourCourant) {
        jourCourant = date;
        joue = report.Play(kSectionJourRecap);
        graph = TrancheGraphique(report, kGraphiqueRecap, ToQString(date.DateToString(EDate::formatFull)));
        if (!joue) break;
      }
      premier = false;
      const FiguresActivite f = Lire(static_cast<const uint8_t*>(travail.GetBuffer()));
      TranchePoint(graph, TrancheLibelle(tranche()), f.caHT, f.marge);
      joue = report.Play(kSectionTrancheRecap);
      imageJour.Ajouter(f);
    }
    if (joue && !premier)
      joue = p->JouerImage(report, kSectionTotalJourRecap, LigneActivite{"SH", jourCourant, std::string(), {}, imageJour});
  }
  travail.SetKeyRange(p->m_cle, nullptr, 0, nullptr, 0);
  if (joue) report.End();
  return joue;
}
