// The activity by salesperson: day rows beside the previous year's, the
// summary per salesperson, the totals played from row images.
#include "reports/statistics/SActiviteVendeur.h"

#include <cstring>
#include <map>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/TQstat.h"
#include "reports/framework/RunStructure.h"

namespace {

namespace VdT = dict::TQstat;

// Orders the rows as the work table's key: kind, date, salesperson.
std::string VendeurOrdre(const std::string& genre, const EDate& date, const std::string& vendeur) {
  std::string k(genre);
  k.resize(VdT::Code.width, '\0');
  const int annee = date.IsEmpty() ? 0 : date.GetYear() + 10000;
  k += static_cast<char>(annee >> 8);
  k += static_cast<char>(annee & 0xff);
  k += static_cast<char>(date.GetMonth());
  k += static_cast<char>(date.GetDay());
  std::string v(vendeur);
  v.resize(VdT::CodeVendeur.width, '\0');
  return k + v;
}

bool VendeurVingtNeufFevrier(const EDate& d) { return d.GetMonth() == 2 && d.GetDay() == 29; }

}  // namespace

SActiviteVendeur::SActiviteVendeur() {
  SetModelFamily(Chaine(kStructure) + Texte(kFamille));
  m_tableId = 1116;
}

EDate SActiviteVendeur::AnneeSuivante(const EDate& d) {
  if (VendeurVingtNeufFevrier(d)) return EDate(d.GetYear() + 1, 2, 28);
  return EDate(d.GetYear() + 1, d.GetMonth(), d.GetDay());
}

EDate SActiviteVendeur::AnneePrecedente(const EDate& d) {
  if (VendeurVingtNeufFevrier(d)) return EDate(d.GetYear() - 1, 2, 28);
  return EDate(d.GetYear() - 1, d.GetMonth(), d.GetDay());
}

SActiviteCaisse::Calcul SActiviteVendeur::Calculer(IProgressDlg* progression) {
  m_travail.reset();
  const OptionsStatCA& o = m_options;
  const bool filtre = o.drapeaux[kFiltreVendeurs] != 0;
  std::map<std::string, LigneActivite> lignes;
  const auto ligne = [&](const char* genre, const EDate& date, const std::string& vendeur) -> FiguresActivite& {
    LigneActivite& l = lignes[VendeurOrdre(genre, date, vendeur)];
    if (l.genre.empty()) l = LigneActivite{genre, date, vendeur, {}, {}};
    return l.figures;
  };
  double periode = 0;
  bool complet = Parcourir(o.debut, o.fin, progression, [&](CPiece& tickets, const Ticket& t) {
    if (filtre && !VendeurRetenu(t.vendeur)) return;
    const FiguresActivite f = Figures(tickets, t, true);
    ligne("SHV", t.date, t.vendeur).Ajouter(f);
    ligne("SV", EDate(), t.vendeur).Ajouter(f);
    periode += f.caHT;
  });
  // The same days a year earlier (an end on 28 February reaching a leap
  // year's 29 February). A 29 February of the period has no such day: its
  // row reads 28 February's, not added twice into the totals.
  EDate finPrecedente = AnneePrecedente(o.fin);
  if (o.fin.GetMonth() == 2 && o.fin.GetDay() == 28 && EDate(finPrecedente.GetYear(), 2, 29).IsValid())
    finPrecedente = EDate(finPrecedente.GetYear(), 2, 29);
  if (complet)
    complet = Parcourir(AnneePrecedente(o.debut), finPrecedente, progression, [&](CPiece& tickets, const Ticket& t) {
      if (filtre && !VendeurRetenu(t.vendeur)) return;
      const FiguresActivite f = Figures(tickets, t, true);
      const EDate jour = AnneeSuivante(t.date);
      if (o.debut <= jour && jour <= o.fin) ligne("SHV", jour, t.vendeur).caPrecedent += f.caHT;
      const EDate vingtNeuf(jour.GetYear(), 2, 29);
      if (!VendeurVingtNeufFevrier(t.date) && jour.GetMonth() == 2 && jour.GetDay() == 28 && vingtNeuf.IsValid() &&
          o.debut <= vingtNeuf && vingtNeuf <= o.fin)
        ligne("SHV", vingtNeuf, t.vendeur).caPrecedent += f.caHT;
      ligne("SV", EDate(), t.vendeur).caPrecedent += f.caHT;
    });
  if (!complet) return Calcul::Annule;
  std::vector<LigneActivite> rows;
  rows.reserve(lignes.size());
  for (auto& [cle, l] : lignes) {
    if (periode != 0) l.figures.part = l.figures.caHT / periode * 100;
    rows.push_back(std::move(l));
  }
  const Calcul ecrit = Ecrire(rows, false);
  return rows.empty() && ecrit != Calcul::TableImpossible ? Calcul::Rien : ecrit;
}

int SActiviteVendeur::Callback(SReport* handle) {
  auto* p = dynamic_cast<SActiviteVendeur*>(handle->pProvider);
  if (!p || !p->m_travail) return 0;
  TReportTralon tralon(handle);
  TReport& report = *handle->pReport;
  CTQstat& travail = *p->m_travail;
  CRunStructure options;
  p->AjouterRubriques(options);
  if (!tralon.EnsureStarted()) return 0;
  const OptionsStatCA& o = p->m_options;
  const bool semaines = o.drapeaux[kSemaine] != 0, mois = o.drapeaux[kMois] != 0;
  const auto genre = [&](const char* g) {
    const std::vector<uint8_t> cle = Cle(g, EDate(), std::string(), nullptr);
    travail.SetKeyRange(p->m_cle, cle.data(), VdT::Code.width, cle.data(), VdT::Code.width);
  };
  const auto ligneCourante = [&] {
    const auto* r = static_cast<const uint8_t*>(travail.GetBuffer());
    LigneActivite l;
    l.date = EDate(RecordGet<sDate>(r, VdT::Date.offset));
    l.vendeur = std::string(reinterpret_cast<const char*>(r + VdT::CodeVendeur.offset),
                            strnlen(reinterpret_cast<const char*>(r + VdT::CodeVendeur.offset), VdT::CodeVendeur.width));
    l.figures = Lire(r);
    return l;
  };
  const auto image = [](const EDate& date, const FiguresActivite& f) {
    return LigneActivite{"SHV", date, std::string(), {}, f};
  };
  // A day's figures into a longer total: a 29 February's previous-year
  // turnover is 28 February's, counted there already.
  const auto cumulerJour = [](FiguresActivite& total, const EDate& jour, FiguresActivite f) {
    if (VendeurVingtNeufFevrier(jour)) f.caPrecedent = 0;
    total.Ajouter(f);
  };

  int joue = 1;
  genre("SHV");
  bool premier = true;
  EDate jourCourant;
  int semaineCourante = 0, moisCourant = 0, anneeCourante = 0;
  FiguresActivite imageJour, imageSemaine, imageMois, total;
  for (long pos = travail.GetFirst(p->m_cle); pos >= 0 && joue; pos = travail.GetNext()) {
    const LigneActivite l = ligneCourante();
    auto* r = static_cast<uint8_t*>(travail.GetBuffer());
    RecordPut<int16_t>(r, VdT::Annee.offset, static_cast<int16_t>(l.date.GetYear()));
    RecordPut<int16_t>(r, VdT::Mois.offset, static_cast<int16_t>(l.date.GetMonth()));
    travail.CalcExtensions();
    const bool finJour = !premier && l.date != jourCourant;
    const bool finSemaine = semaines && !premier && (l.date.GetWeek() != semaineCourante || l.date.GetYear() != jourCourant.GetYear());
    const bool finMois = !premier && (l.date.GetMonth() != moisCourant || l.date.GetYear() != anneeCourante);
    if (finJour) {
      joue = p->JouerImage(report, kSectionTotalJour, image(jourCourant, imageJour));
      if (semaines) cumulerJour(imageSemaine, jourCourant, imageJour);
      cumulerJour(imageMois, jourCourant, imageJour);
      imageJour = {};
    }
    if (joue && finSemaine) {
      joue = p->JouerImage(report, kSectionTotalSemaine, image(jourCourant, imageSemaine));
      imageSemaine = {};
    }
    if (finSemaine || premier) semaineCourante = l.date.GetWeek();
    if (joue && mois && finMois) {
      joue = p->JouerImage(report, kSectionTotalMois, image(jourCourant, imageMois));
      if (joue) joue = report.Play(kSectionMois);
      total.Ajouter(imageMois);
      imageMois = {};
    }
    if (finMois || premier) {
      moisCourant = l.date.GetMonth();
      anneeCourante = l.date.GetYear();
    }
    if (joue && finSemaine) joue = report.Play(kSectionSemaine);
    if (joue && finJour) joue = report.Play(kSectionJour);
    if (joue && premier) {
      if (mois) joue = report.Play(kSectionMois);
      if (joue && semaines) joue = report.Play(kSectionSemaine);
      if (joue) joue = report.Play(kSectionJour);
    }
    premier = false;
    jourCourant = l.date;
    if (!joue) break;
    p->LireVendeur(l.vendeur);
    joue = report.Play(kSectionVendeurJour);
    imageJour.Ajouter(l.figures);
  }
  if (!premier && joue) {
    joue = p->JouerImage(report, kSectionTotalJour, image(jourCourant, imageJour));
    if (joue && semaines) {
      cumulerJour(imageSemaine, jourCourant, imageJour);
      joue = p->JouerImage(report, kSectionTotalSemaine, image(jourCourant, imageSemaine));
    }
    cumulerJour(imageMois, jourCourant, imageJour);
    if (joue && mois) joue = p->JouerImage(report, kSectionTotalMois, image(jourCourant, imageMois));
    total.Ajouter(imageMois);
    if (joue) joue = p->JouerImage(report, kSectionTotalPeriode, image(o.fin, total));
  }

  // The summary per salesperson, played whatever the days gave.
  joue = report.Play(kSectionDebutResume);
  genre("SV");
  for (long pos = joue ? travail.GetFirst(p->m_cle) : -1; pos >= 0 && joue; pos = travail.GetNext()) {
    p->LireVendeur(ligneCourante().vendeur);
    joue = report.Play(kSectionVendeurPeriode);
  }
  if (joue) joue = p->JouerImage(report, kSectionTotalResume, image(o.fin, total));
  travail.SetKeyRange(p->m_cle, nullptr, 0, nullptr, 0);
  if (joue) report.End();
  return joue;
}
