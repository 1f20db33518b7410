// The figures of a period of the generic-article, collection and family
// statistics, and what an inventory's validation takes out of them.
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatGroupe.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "dict/ArtMaster.h"
#include "dict/Ligne.h"
#include "dict/StatArt.h"

// A family of figures: its twelve stored buckets and where its sums go,
// before the period, over it, at its end and in the twelve slots of the
// series; the exits are written a second time before the period and at
// its end.
struct FamilleCalculee {
  int stockee;
  int doubles;  // 2: a quantity and its value; 1: an amount
  int avant, periode, fin, serie;
  int avantBis = -1, finBis = -1;
};

struct CStatGroupe::Calcul {
  static constexpr int kFamilles = 11;  // iEntrees to iMargeCaisse
  FamilleCalculee familles[kFamilles];
  int netAvant, netSerie;            // pairs: entries less exits
  int qteStock, stock, qteVirtuel, virtuel, prixMoyen;
  int inventaire;                    // the inventory that applies, a pair
  int libelles;                      // 12 texts of 21 bytes
  int texteSerie, texteAvant, textePeriode, texteFin;  // -1: none
  int qteInventaire;                 // stored: the year's inventory, a pair
  // The generic article's series and inventory follow the article's rules.
  bool commeArticle;
};

namespace {

// The width of a series' texts, the same in the three group tables.
constexpr int kTexteGroupe = dict::StatArtMaster::LibellesMois.width;
static_assert(kTexteGroupe == dict::StatCollection::SerieLibelle.width && kTexteGroupe == dict::StatFamArt::SerieLibelle.width);
// The families in order: entries, exits, sales, customer orders, supplier
// orders, net sales amount, margin, sales amount, register sales, register
// net sales amount, register margin.
enum : int { iEntrees, iSorties, iVentes, iCdesClient, iCdesFourn, iNet, iMarge, iMontantVentes, iVentesCaisse, iNetCaisse, iMargeCaisse };

double DGroupe(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void PutGroupe(uint8_t* r, int offset, double value) { RecordPut<double>(r, offset, value); }
void AddGroupe(uint8_t* r, int offset, double value) { PutGroupe(r, offset, DGroupe(r, offset) + value); }

// The collection's layout; the family's computed fields lie 98 bytes
// further and its stored ones 2.
CStatGroupe::Calcul CalculCollection(int stocke, int calcule) {
  namespace Co = dict::StatCollection;
  const auto f = [&](const DFieldLayout& s, int n, const DFieldLayout& a, const DFieldLayout& p, const DFieldLayout& e,
                     const DFieldLayout& serie) {
    return FamilleCalculee{s.offset + stocke, n, a.offset + calcule, p.offset + calcule, e.offset + calcule,
                           serie.offset + calcule};
  };
  CStatGroupe::Calcul c{};
  c.familles[0] = f(Co::Entrees, 2, Co::Entrees3, Co::Entrees4, Co::Entrees2, Co::EmplacementSerieEntrees);
  c.familles[1] = f(Co::Sorties, 2, Co::Sorties3, Co::Sorties4, Co::Sorties2, Co::SerieSorties);
  c.familles[1].avantBis = Co::SecondSorties.offset + calcule;
  c.familles[1].finBis = Co::CopiesSorties.offset + calcule;
  c.familles[2] = f(Co::Ventes, 2, Co::Ventes3, Co::Ventes4, Co::Ventes2, Co::SerieVentes);
  c.familles[3] = f(Co::CdesClient, 2, Co::CdesClient3, Co::CdesClient4, Co::CdesClient2, Co::SerieCdesClient);
  c.familles[4] = f(Co::CdesFourn, 2, Co::CdesFourn3, Co::CdesFourn4, Co::CdesFourn2, Co::SerieCdesFourn);
  c.familles[5] = f(Co::MontantVentesNet, 1, Co::MontantVentesNet3, Co::MontantVentesNet4, Co::MontantVentesNet2,
                    Co::SerieMontantVentesNet);
  c.familles[6] = f(Co::Marge, 1, Co::Marge3, Co::Marge4, Co::Marge2, Co::SerieMarge);
  c.familles[7] = f(Co::MontantVentes, 1, Co::MontantVentes3, Co::MontantVentes4, Co::MontantVentes2,
                    Co::SerieMontantVentes);
  c.familles[8] = f(Co::VentesCaisse, 2, Co::VentesCaisse2, Co::VentesCaisse4, Co::VentesCaisse3, Co::SerieVentesCaisse);
  c.familles[9] = f(Co::MontantVentesNetCaisse, 1, Co::MontantVentesNetCaisse2, Co::MontantVentesNetCaisse4,
                    Co::MontantVentesNetCaisse3, Co::SerieMontantVentesNet2);
  c.familles[10] = f(Co::MargeCaisse, 1, Co::MargeCaisse2, Co::MargeCaisse4, Co::MargeCaisse3, Co::SerieMargeCaisse);
  c.netAvant = Co::Net.offset + calcule;
  c.netSerie = Co::NetSerieMois.offset + calcule;
  c.qteStock = Co::QteStock.offset + calcule;
  c.stock = Co::Stock.offset + calcule;
  c.qteVirtuel = Co::QteStockVirtuel.offset + calcule;
  c.virtuel = Co::StockVirtuel.offset + calcule;
  c.prixMoyen = Co::CoutUniteMoyen.offset + calcule;
  c.inventaire = Co::AppliqueInventaire.offset + calcule;
  c.libelles = Co::SerieLibelle.offset + calcule;
  c.texteSerie = Co::SerieQteVendu.offset + calcule;
  c.texteAvant = Co::QteVentes2.offset + calcule;
  c.textePeriode = Co::QteVentes3.offset + calcule;
  c.texteFin = Co::QteVentes.offset + calcule;
  c.qteInventaire = Co::QteInventaire.offset + stocke;
  c.commeArticle = false;
  return c;
}

// The generic article's: the article's layout, its stored fields 9 bytes
// lower and its computed ones 17.
CStatGroupe::Calcul CalculGenerique() {
  namespace S = dict::StatArt;
  constexpr int st = -9, ca = -17;
  const auto f = [&](const DFieldLayout& s, int n, const DFieldLayout& a, const DFieldLayout& p, const DFieldLayout& e,
                     const DFieldLayout& serie) {
    return FamilleCalculee{s.offset + st, n, a.offset + ca, p.offset + ca, e.offset + ca, serie.offset + ca};
  };
  CStatGroupe::Calcul c{};
  c.familles[0] = f(S::EntreesMois, 2, S::QteEntrees2, S::QteEntrees3, S::QteEntrees, S::RRangStockEntrees);
  c.familles[1] = f(S::SortiesMois, 2, S::QteSorties, S::QteSorties4, S::Sorties, S::SortiesMensuel);
  c.familles[1].avantBis = S::QteSorties2.offset + ca;
  c.familles[1].finBis = S::QteSorties3.offset + ca;
  c.familles[2] = f(S::VentesMois, 2, S::QteVentes2, S::QteVentes3, S::QteVentes, S::VenduQteMois);
  c.familles[3] = f(S::CdesClientMois, 2, S::QteCdesClient, S::QteCdesClient2, S::QteCdeClient, S::CdesClientMensuel);
  c.familles[4] = f(S::CdesFournMois, 2, S::QteCdesFourn2, S::QteCdesFourn3, S::QteCdesFourn, S::CdesFournMensuel);
  c.familles[5] = f(S::MontantVentesNet, 1, S::MontantVentesNet3, S::MontantVentesNet4, S::MontantVentesNet2,
                    S::SerieMontantVentesNet);
  c.familles[6] = f(S::Marge, 1, S::Marge3, S::Marge4, S::Marge2, S::SerieMarge);
  c.familles[7] = f(S::MontantVentes, 1, S::MontantVentes3, S::MontantVentes4, S::MontantVentes2, S::SerieMontantVentes);
  c.familles[8] = f(S::VentesCaisseMois, 2, S::QteVentesCaisse, S::QteVentesCaisse3, S::QteVentesCaisse2,
                    S::SerieQteVentesCaisse);
  c.familles[9] = f(S::MontantVentesNetCaisse, 1, S::MontantVentesNetCaisse2, S::MontantVentesNetCaisse4,
                    S::MontantVentesNetCaisse3, S::SerieMontantVentesNet2);
  c.familles[10] = f(S::MargeCaisse, 1, S::MargeCaisse2, S::MargeCaisse4, S::MargeCaisse3, S::SerieMargeCaisse);
  c.netAvant = S::AvantQteSortiesQte.offset + ca;
  c.netSerie = S::NetQteNetSerie.offset + ca;
  c.qteStock = S::QteStock.offset + ca;
  c.stock = S::Stock.offset + ca;
  c.qteVirtuel = S::StockVirtuel.offset + ca;
  c.virtuel = S::StockVirtuel2.offset + ca;
  c.prixMoyen = S::CoutUniteMoyen.offset + ca;
  c.inventaire = S::QteInventaire2.offset + ca;
  c.libelles = S::SerieLibelleMois.offset + ca;
  c.texteSerie = c.texteAvant = c.textePeriode = c.texteFin = -1;
  c.qteInventaire = S::QteInventaire.offset + st;
  c.commeArticle = true;
  return c;
}

namespace Ma = dict::StatArtMaster;
namespace Fa = dict::StatFamArt;
namespace Co = dict::StatCollection;
// The dictionary holds the same layouts.
static_assert(Ma::QteStock.offset == dict::StatArt::QteStock.offset - 17 &&
              Ma::AppliqueQteInventaire.offset == dict::StatArt::QteInventaire2.offset - 17 &&
              Ma::LibellesMois.offset == dict::StatArt::SerieLibelleMois.offset - 17 &&
              Ma::QteInventaire.offset == dict::StatArt::QteInventaire.offset - 9);
static_assert(Fa::QteStock.offset == Co::QteStock.offset + 98 && Fa::MargeCaisse4.offset == Co::MargeCaisse4.offset + 98 &&
              Fa::SerieLibelle.offset == Co::SerieLibelle.offset + 98 && Fa::Entrees.offset == Co::Entrees.offset + 2 &&
              Fa::QteInventaire.offset == Co::QteInventaire.offset + 2);

const CStatGroupe::Calcul kCalculGenerique = CalculGenerique();
const CStatGroupe::Calcul kCalculCollection = CalculCollection(0, 0);
const CStatGroupe::Calcul kCalculFamille = CalculCollection(2, 98);

// Each computed double of a layout, with whether it is a quantity: what
// AjouterStats adds and RazFigures clears.
template <typename Fn>
void ChaqueCalcule(const CStatGroupe::Calcul& c, Fn&& fn) {
  const auto paire = [&](int offset) {
    fn(offset, true);
    fn(offset + 8, false);
  };
  for (const FamilleCalculee& f : c.familles) {
    const auto champ = [&](int offset) {
      if (f.doubles == 2)
        paire(offset);
      else
        fn(offset, false);
    };
    champ(f.avant);
    champ(f.periode);
    champ(f.fin);
    for (int s = 0; s < CStatAnnee::kMois; ++s) champ(f.serie + 8 * f.doubles * s);
    if (f.avantBis >= 0) champ(f.avantBis);
    if (f.finBis >= 0) champ(f.finBis);
  }
  paire(c.netAvant);
  for (int s = 0; s < CStatAnnee::kMois; ++s) paire(c.netSerie + 16 * s);
  paire(c.inventaire);
  fn(c.qteStock, true);
  fn(c.stock, false);
  fn(c.qteVirtuel, true);
  fn(c.virtuel, false);
}

}  // namespace

const CStatGroupe::Calcul& CStatGroupe::LeCalcul() const {
  return m_regle == regleGenerique ? kCalculGenerique : m_regle == regleCollection ? kCalculCollection : kCalculFamille;
}

void CStatGroupe::SetRangeCodeDepot(const Chaine& code, const Chaine& depot) {
  const Chaine leDepot = CDepot::IsMultiDepots() && !depot.IsEmpty() ? depot : CArticle::GetDepotPoste();
  // The key's code and depot lie before the year, itself 2 bytes before
  // the first family.
  std::vector<uint8_t> cle(static_cast<size_t>(LeCalcul().familles[0].stockee - 2), 0);
  const int largeurCode = static_cast<int>(cle.size()) - 5;
  RecordPutText(cle.data(), 0, largeurCode, code.GetString());
  RecordPutText(cle.data(), largeurCode, 5, leDepot.GetString());
  SetKeyRange(0, cle.data(), static_cast<int>(cle.size()), cle.data(), static_cast<int>(cle.size()));
}

bool CStatGroupe::ChargerAnnees(const Chaine& code, const Chaine& depot, int anneeFin) {
  m_annees.clear();
  const int taille = GetTailleStockee();
  const int offsetAnnee = LeCalcul().familles[0].stockee - 2;
  SetRangeCodeDepot(code, depot);
  bool trouve = false;
  for (long pos = GetFirst(0); pos >= 0; pos = GetNext()) {
    const int annee = RecordGet<uint16_t>(Record(), offsetAnnee);
    if (annee > anneeFin) break;
    const size_t index = static_cast<size_t>(anneeFin - annee);
    if (m_annees.size() <= index) m_annees.resize(index + 1);
    m_annees[index].assign(Record(), Record() + taille);
    trouve = true;
  }
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  // A year without a record: every figure at zero, and its year.
  for (size_t i = 0; i < m_annees.size(); ++i)
    if (m_annees[i].empty()) {
      m_annees[i].assign(static_cast<size_t>(taille), 0);
      RecordPut<uint16_t>(m_annees[i].data(), offsetAnnee, static_cast<uint16_t>(anneeFin - static_cast<int>(i)));
    }
  return trouve;
}

const Chaine& CStatGroupe::Libelle(int annee, int mois) {
  const int cle = annee * kMois + mois - 1;
  auto found = m_libelles.find(cle);
  if (found == m_libelles.end())
    found = m_libelles.emplace(cle, EDate(annee, mois, 1).DateToString(EDate::formatMonthYear)).first;
  return found->second;
}

bool CStatGroupe::CalcStats(const Chaine& code, const Chaine& depot, EDate debut, EDate fin) {
  if (!Record()) return false;
  EDate aujourdhui;
  aujourdhui.Today();
  if (!debut.IsValid()) debut = aujourdhui;
  if (!fin.IsValid()) fin = aujourdhui;
  InitBuffer();
  if (fin < debut) return false;
  const Calcul& c = LeCalcul();
  const int anneeFin = fin.GetYear(), anneeDebut = debut.GetYear();
  const bool trouve = ChargerAnnees(code, depot, anneeFin);
  uint8_t* r = Record();
  if (trouve) {
    // The years of the period are there, whether they have records or not.
    const int taille = GetTailleStockee(), offsetAnnee = c.familles[0].stockee - 2;
    while (static_cast<int>(m_annees.size()) < anneeFin - anneeDebut + 1) {
      m_annees.emplace_back(static_cast<size_t>(taille), 0);
      RecordPut<uint16_t>(m_annees.back().data(), offsetAnnee,
                          static_cast<uint16_t>(anneeFin - static_cast<int>(m_annees.size()) + 1));
    }
    std::memcpy(r, m_annees.front().data(), static_cast<size_t>(offsetAnnee));
    RecordPut<uint16_t>(r, offsetAnnee, static_cast<uint16_t>(anneeFin));
    const int nombre = static_cast<int>(m_annees.size());
    const int anneePremiere = anneeFin - nombre + 1;
    const auto copieDe = [&](int annee) { return m_annees[static_cast<size_t>(anneeFin - annee)].data(); };
    // Each year's inventory counts once in the inventory that applies.
    std::vector<bool> comptee(static_cast<size_t>(nombre), false);
    const auto compter = [&](int annee) {
      const size_t i = static_cast<size_t>(anneeFin - annee);
      if (comptee[i]) return;
      comptee[i] = true;
      AddGroupe(r, c.inventaire, DGroupe(copieDe(annee), c.qteInventaire));
      AddGroupe(r, c.inventaire + 8, DGroupe(copieDe(annee), c.qteInventaire + 8));
    };
    const auto bucket = [](const FamilleCalculee& f, int mois0, int k) { return f.stockee + 8 * (f.doubles * mois0 + k); };

    // Before the period: every month of the years before it and the months
    // of its first year before its first month. The generic article counts
    // the inventories of those years.
    for (int annee = anneePremiere; annee <= anneeDebut; ++annee) {
      if (c.commeArticle) compter(annee);
      const uint8_t* copie = copieDe(annee);
      const int mois = annee < anneeDebut ? kMois : debut.GetMonth() - 1;
      for (const FamilleCalculee& f : c.familles)
        for (int m = 0; m < mois; ++m)
          for (int k = 0; k < f.doubles; ++k) {
            const double v = DGroupe(copie, bucket(f, m, k));
            AddGroupe(r, f.avant + 8 * k, v);
            if (f.avantBis >= 0) AddGroupe(r, f.avantBis + 8 * k, v);
          }
    }
    const FamilleCalculee &entrees = c.familles[iEntrees], &sorties = c.familles[iSorties];
    const auto net = [](uint8_t* dest, double qte, double valeur) {
      // A negative value with a positive quantity counts nothing.
      PutGroupe(dest, 0, qte);
      PutGroupe(dest, 8, valeur < 0 && qte > 0 ? 0.0 : valeur);
    };
    net(r + c.netAvant, DGroupe(r, entrees.avant) - DGroupe(r, sorties.avant),
        DGroupe(r, entrees.avant + 8) - DGroupe(r, sorties.avant + 8));

    // One month of the series, on its slot.
    const auto serie = [&](int slot, int annee, int m) {
      const uint8_t* copie = copieDe(annee);
      for (const FamilleCalculee& f : c.familles)
        for (int k = 0; k < f.doubles; ++k) PutGroupe(r, f.serie + 8 * (f.doubles * slot + k), DGroupe(copie, bucket(f, m, k)));
      net(r + c.netSerie + 16 * slot, DGroupe(copie, bucket(entrees, m, 0)) - DGroupe(copie, bucket(sorties, m, 0)),
          DGroupe(copie, bucket(entrees, m, 1)) - DGroupe(copie, bucket(sorties, m, 1)));
      RecordPutText(r, c.libelles + kTexteGroupe * slot, kTexteGroupe, Libelle(annee, m + 1).GetString());
      const double vendu = DGroupe(copie, bucket(c.familles[iVentes], m, 0));
      if (c.texteSerie >= 0 && vendu != 0)
        RecordPutText(r, c.texteSerie + kTexteGroupe * slot, kTexteGroupe, FormatHoursMinutes(vendu).GetString());
      if (!c.commeArticle) compter(annee);
    };
    // The period's whole months, from the last back to the first.
    const int moisTotal = (anneeFin - anneeDebut) * kMois + fin.GetMonth() - debut.GetMonth() + 1;
    for (int i = 0; i < moisTotal; ++i) {
      const int rang = anneeFin * kMois + fin.GetMonth() - 1 - i;
      const int annee = rang / kMois, m = rang % kMois;
      compter(annee);
      const uint8_t* copie = copieDe(annee);
      for (const FamilleCalculee& f : c.familles)
        for (int k = 0; k < f.doubles; ++k) AddGroupe(r, f.periode + 8 * k, DGroupe(copie, bucket(f, m, k)));
      // The generic article's series holds the period's months: the i-th
      // back takes slot 11 - i % 12.
      if (c.commeArticle) serie(kMois - 1 - i % kMois, annee, m);
    }
    // The collection's and the family's: the twelve months that end with
    // the period, as far back as the years loaded go.
    if (!c.commeArticle)
      for (int s = kMois - 1; s >= 0; --s) {
        const int rang = anneeFin * kMois + fin.GetMonth() - 1 - (kMois - 1 - s);
        if (rang / kMois < anneePremiere) break;
        serie(s, rang / kMois, rang % kMois);
      }

    // At the end of the period.
    for (const FamilleCalculee& f : c.familles)
      for (int k = 0; k < f.doubles; ++k) PutGroupe(r, f.fin + 8 * k, DGroupe(r, f.periode + 8 * k) + DGroupe(r, f.avant + 8 * k));
    for (int k = 0; k < 2; ++k) PutGroupe(r, sorties.finBis + 8 * k, DGroupe(r, sorties.fin + 8 * k));
    const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
    const double stock =
        RoundedToDecimals(DGroupe(r, c.inventaire) + DGroupe(r, entrees.fin) - DGroupe(r, sorties.fin), decimales.quantities);
    PutGroupe(r, c.qteStock, stock);
    double valeur = 0;
    if (stock > 0) {
      valeur = DGroupe(r, c.inventaire + 8) + DGroupe(r, entrees.fin + 8) - DGroupe(r, sorties.fin + 8);
      if (valeur < 0) valeur = 0;
    }
    PutGroupe(r, c.stock, valeur);
    const FamilleCalculee &cdesFourn = c.familles[iCdesFourn], &cdesClient = c.familles[iCdesClient];
    const double virtuel =
        RoundedToDecimals(stock + DGroupe(r, cdesFourn.fin) - DGroupe(r, cdesClient.fin), decimales.quantities);
    PutGroupe(r, c.qteVirtuel, virtuel);
    double valeurVirtuelle = 0;
    if (virtuel > 0) {
      // The stock's value, what the supplier orders bring and what the
      // customer orders take.
      valeurVirtuelle = valeur + DGroupe(r, cdesFourn.fin + 8) - DGroupe(r, cdesClient.fin + 8);
      if (valeurVirtuelle < 0) valeurVirtuelle = 0;
    }
    PutGroupe(r, c.virtuel, valeurVirtuelle);
  }
  // The sold quantities as hours and minutes, also without figures.
  if (c.texteAvant >= 0) {
    const FamilleCalculee& ventes = c.familles[iVentes];
    for (const auto& [texte, vendu] :
         {std::pair{c.texteAvant, ventes.avant}, {c.textePeriode, ventes.periode}, {c.texteFin, ventes.fin}})
      RecordPutText(r, texte, kTexteGroupe, FormatHoursMinutes(DGroupe(r, vendu)).GetString());
  }
  return trouve;
}

bool CStatGroupe::CalcStatsAllDepots(const Chaine& code, const EDate& debut, const EDate& fin) {
  InitBuffer();
  if (!CDepot::IsMultiDepots()) {
    if (CalcStats(code, Chaine(), debut, fin)) return true;
    InitBuffer();
    return false;
  }
  if (!m_parDepot) {
    switch (m_regle) {
      case regleGenerique: m_parDepot = std::make_unique<CStatArtMaster>(); break;
      case regleCollection: m_parDepot = std::make_unique<CStatCollection>(); break;
      case regleFamille: m_parDepot = std::make_unique<CStatFamArt>(); break;
    }
    m_parDepot->InitBuffer();
  }
  bool trouve = false;
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const uint8_t* entree = CDepot::GetCacheEntry(i);
    const Chaine depot(reinterpret_cast<const char*>(entree + CDepot::kCacheCode), CDepot::kCodeSize, true);
    if (!m_parDepot->CalcStats(code, depot, debut, fin)) continue;
    AjouterStats(static_cast<uint8_t*>(m_parDepot->GetBuffer()));
    trouve = true;
  }
  return trouve;
}

void CStatGroupe::AjouterStats(uint8_t* autre, bool avecQuantites) {
  uint8_t* r = Record();
  if (!r || !autre) return;
  const Calcul& c = LeCalcul();
  std::memcpy(r + c.libelles, autre + c.libelles, static_cast<size_t>(kTexteGroupe * kMois));
  ChaqueCalcule(c, [&](int offset, bool quantite) {
    if (avecQuantites || !quantite) AddGroupe(r, offset, DGroupe(autre, offset));
  });
  const double qte = DGroupe(autre, c.qteStock), valeur = DGroupe(autre, c.stock);
  PutGroupe(autre, c.prixMoyen, qte > 0 && valeur > 0 ? valeur / qte : 0.0);
}

void CStatGroupe::RazFigures() {
  uint8_t* r = Record();
  if (!r) return;
  ChaqueCalcule(LeCalcul(), [r](int offset, bool) { PutGroupe(r, offset, 0); });
}

bool CStatGroupe::HasFigures(int kind) {
  uint8_t* r = Record();
  if (!r) return false;
  const Calcul& c = LeCalcul();
  const auto nonNul = [r](std::initializer_list<int> offsets) {
    for (int offset : offsets)
      if (DGroupe(r, offset) != 0) return true;
    return false;
  };
  const FamilleCalculee *f = c.familles;
  if (kind == 0) {
    const int decimales = EAppServices::CurrentDecimals().amounts;
    for (int i : {int{iNet}, int{iMarge}, int{iNetCaisse}, int{iMargeCaisse}}) PutGroupe(r, f[i].avant, RoundedToDecimals(DGroupe(r, f[i].avant), decimales));
    const EAppServices* app = EAppServices::Get();
    if (app && app->IsFrontOffice()) return nonNul({f[iNetCaisse].avant, f[iMargeCaisse].avant, f[iVentesCaisse].periode});
    return nonNul({f[iNet].avant, f[iMarge].avant, f[iEntrees].periode, f[iEntrees].periode + 8, f[iVentes].periode,
                   f[iNet].periode, f[iMarge].periode});
  }
  if (kind == 1) {
    if (nonNul({c.inventaire, c.inventaire + 8, f[iEntrees].avant, f[iEntrees].avant + 8, f[iSorties].avantBis,
                f[iSorties].avantBis + 8}))
      return true;
    for (int i = 0; i < 2 * kMois; ++i)
      if (DGroupe(r, f[iEntrees].serie + 8 * i) != 0 || DGroupe(r, f[iSorties].serie + 8 * i) != 0) return true;
  }
  return false;
}

void CStatGroupe::CalcPrixMoyen() {
  uint8_t* r = Record();
  if (!r) return;
  const Calcul& c = LeCalcul();
  // Computed afresh: a code without stock has no average cost, whatever
  // the code computed before it had.
  const double qte = DGroupe(r, c.qteStock), valeur = DGroupe(r, c.stock);
  PutGroupe(r, c.prixMoyen, qte > 0 && valeur > 0 ? valeur / qte : 0.0);
}

// --- inventories -----------------------------------------------------------------

int CStatGroupe::VerrouillerAnneeDe(const Chaine& code, const Chaine& depot, const uint8_t* statArt) {
  if (!statArt || code.IsEmpty()) return 0;
  const int annee = RecordGet<uint16_t>(statArt, dict::StatArt::Annee.offset);
  if (!SeekAnnee(code, depot, annee, false)) return 0;
  return VerrouillerStat() ? 1 : -1;
}

bool CStatGroupe::RetirerInventaire(const Chaine& code, const Chaine& depot, const uint8_t* statArt) {
  const int verrou = VerrouillerAnneeDe(code, depot, statArt);
  if (verrou <= 0) return verrou == 0;
  AjouterInventaire(DGroupe(statArt, dict::StatArt::QteInventaire.offset), DGroupe(statArt, dict::StatArt::Inventaire.offset),
                    false);
  return UpdateStat() >= 0;
}

bool CStatGroupe::RetirerMois(const Chaine& code, const Chaine& depot, const uint8_t* statArt, int mois) {
  if (mois < 1 || mois > kMois) return true;
  const int verrou = VerrouillerAnneeDe(code, depot, statArt);
  if (verrou <= 0) return verrou == 0;
  const int entrees = dict::StatArt::EntreesMois.At(mois - 1), sorties = dict::StatArt::SortiesMois.At(mois - 1);
  MajEntrees(mois, DGroupe(statArt, entrees), DGroupe(statArt, entrees + 8), false);
  MajSorties(mois, DGroupe(statArt, sorties), DGroupe(statArt, sorties + 8), false);
  return UpdateStat() >= 0;
}

// --- clearing a generic article before an inventory ------------------------------

bool CStatArtMaster::RazAvantInventaire(const uint8_t* ligne, uint8_t* generique, const EDate& date) {
  if (!ligne || !generique || !Record() || !date.IsValid()) return false;
  const std::vector<uint8_t> avant(generique, generique + dict::ArtMaster::kSize);
  if (!StartTransaction()) return false;
  const Chaine depot(reinterpret_cast<const char*>(ligne + dict::Ligne::CodeDepot.offset), dict::Ligne::CodeDepot.width, true);
  if (RazAvant(depot, generique, date) && CloseTransaction()) return true;
  AbortTransaction();
  std::memcpy(generique, avant.data(), avant.size());
  return false;
}

bool CStatArtMaster::RazAvantInventaireTousDepots(const uint8_t*, uint8_t* generique, const EDate& date) {
  if (!generique || !Record() || !date.IsValid()) return false;
  const std::vector<uint8_t> avant(generique, generique + dict::ArtMaster::kSize);
  if (!StartTransaction()) return false;
  bool ok = true;
  for (int i = 1; ok && i < CDepot::GetNbCache(); ++i)
    ok = RazAvant(Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(i) + CDepot::kCacheCode), CDepot::kCodeSize,
                         true),
                  generique, date);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  std::memcpy(generique, avant.data(), avant.size());
  return false;
}

bool CStatArtMaster::RazAvant(const Chaine& depotLigne, uint8_t* generique, const EDate& date) {
  namespace G = dict::ArtMaster;
  const Calcul& c = LeCalcul();
  const Chaine code(reinterpret_cast<const char*>(generique + G::CodeArtMaster.offset), G::CodeArtMaster.width, true);
  const Chaine depot = CDepot::IsMultiDepots() && !depotLigne.IsEmpty() ? depotLigne : CArticle::GetDepotPoste();
  if (!CalcStats(code, depotLigne, date, date)) InitBuffer();
  AddGroupe(generique, G::QteInventaire.offset, -DGroupe(Record(), c.inventaire));
  AddGroupe(generique, G::ValInventaire.offset, -DGroupe(Record(), c.inventaire + 8));
  std::vector<int> annees;
  SetRangeCodeDepot(code, depotLigne);
  for (long pos = GetFirst(0); pos >= 0; pos = GetNext()) {
    const int annee = RecordGet<uint16_t>(Record(), Ma::Annee.offset);
    if (annee > date.GetYear()) break;
    annees.push_back(annee);
  }
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  const EAppServices* app = EAppServices::Get();
  const bool enMasse = app && app->IsRecalculEnCours();
  for (size_t i = 0; i < annees.size(); ++i) {
    const int annee = annees[i];
    if (!SeekAnnee(code, depot, annee, false) || !VerrouillerStat()) return false;
    uint8_t* r = Record();
    // The first record's inventory is the one the counts replace.
    if (i == 0) {
      PutGroupe(r, c.qteInventaire, 0);
      PutGroupe(r, c.qteInventaire + 8, 0);
    }
    const int jusque = annee < date.GetYear() ? kMois : date.GetMonth();
    for (int m = 0; m < jusque; ++m) {
      const int entrees = Ma::FamillesChiffre.offset + 16 * m, sorties = Ma::Sorties.offset + 16 * m;
      AddGroupe(generique, G::QteEntrees.offset, -DGroupe(r, entrees));
      AddGroupe(generique, G::ValEntrees.offset, -DGroupe(r, entrees + 8));
      AddGroupe(generique, G::QteSorties.offset, -DGroupe(r, sorties));
      AddGroupe(generique, G::ValSorties.offset, -DGroupe(r, sorties + 8));
      std::memset(r + entrees, 0, 16);
      std::memset(r + sorties, 0, 16);
      if (annee == date.GetYear() && m + 1 == date.GetMonth() && !enMasse) {
        PutGroupe(r, c.qteInventaire, 0);
        PutGroupe(r, c.qteInventaire + 8, 0);
        std::memset(r + Ma::Ventes.offset + 16 * m, 0, 16);
        std::memset(r + Ma::FacturesFourn.offset + 16 * m, 0, 16);
      }
    }
    if (UpdateStat() < 0) return false;
  }
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  for (const auto& [qte, valeur] : {std::pair{G::QteEntrees.offset, G::ValEntrees.offset},
                                    {G::QteSorties.offset, G::ValSorties.offset}}) {
    PutGroupe(generique, qte, RoundedToDecimals(DGroupe(generique, qte), decimales.quantities));
    PutGroupe(generique, valeur, RoundedToDecimals(DGroupe(generique, valeur), decimales.amounts));
  }
  return true;
}
