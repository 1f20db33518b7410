#include "business/catalogue/CStatArt.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GTableClasses.h"
#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "framework/orvasse/EDate.h"

TRALON_TABLE_CLASS(CStatArt);

namespace {

namespace S = dict::StatArt;
constexpr const char* kLigneArticleStatArt = "Article %s";

}  // namespace

CStatArt::CStatArt() : GDataTable(kTableId) {}

bool CStatArt::RecalcInventaire(const uint8_t* piece, ListeProgression* progression) {
  if (progression) progression->SetTitre(kTitreInventaire);
  if (!piece) return false;
  GDataTable lignes(LigneStock::kTableLigne);
  if (!lignes.GetBuffer() || !GetBuffer()) return false;
  if (!StartTransaction()) return false;
  bool ok = true;
  lignes.SetKeyRange(0, piece + LigneStock::kPieceType, LigneStock::kIdentiteSize, nullptr, 0);
  for (long p = lignes.GetFirst(0); ok && p >= 0; p = lignes.GetNext()) {
    const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (!ligne[LigneStock::kCodeArticle]) continue;
    std::array<uint8_t, S::Annee.End()> cle{};
    std::memcpy(cle.data() + S::CodeArt.offset, ligne + LigneStock::kCodeArticle, S::CodeArt.width);
    std::memcpy(cle.data() + S::CodeDepot.offset, ligne + LigneStock::kCodeDepot, S::CodeDepot.width);
    RecordPut<int16_t>(cle.data(), S::Annee.offset,
                       static_cast<int16_t>(RecordGet<EDate>(ligne, LigneStock::kDate).GetYear()));
    const long pos = GetEqual(0, cle.data(), static_cast<int>(cle.size()));
    if (pos < 0) continue;
    if (progression) {
      Chaine texte;
      texte.Format(kLigneArticleStatArt, LigneStock::Texte(ligne, LigneStock::kCodeArticle,
                                                   LigneStock::kCodeArticleSize).GetString());
      progression->Ajouter(texte);
    }
    ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
    if (ok) {
      auto* r = static_cast<uint8_t*>(GetBuffer());
      const double quantite = RecordGet<double>(ligne, LigneStock::kQuantite);
      const double prix = RecordGet<double>(ligne, LigneStock::kPxUnitaire);
      RecordPut<double>(r, S::QteInventaire.offset, RecordGet<double>(r, S::QteInventaire.offset) - quantite);
      RecordPut<double>(r, S::Inventaire.offset, RecordGet<double>(r, S::Inventaire.offset) - quantite * prix);
      ok = Update(pos) >= 0;
    }
    Unlock();
  }
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

// --- the figures of a period ------------------------------------------------

namespace statart {

constexpr int kMois = 12;
// The years of statistics of an article in a depot read in one batch.
constexpr int kAnneesLues = 4;

// A figure family of the stored part: twelve buckets of one or two doubles.
struct FamilleMois {
  int offset;
  int doubles;  // 2: quantity then value; 1: an amount
};

// The families summed before and over the period, and where each sum goes
// (before the period, over the period); a second destination before the
// period (-1: none).
struct Cumul {
  FamilleMois mois;
  int avant;
  int periode;
  int avantBis;
};

const Cumul kCumuls[] = {
    {{S::EntreesMois.offset, 2}, S::QteEntrees2.offset, S::QteEntrees3.offset, -1},
    {{S::SortiesMois.offset, 2}, S::QteSorties.offset, S::QteSorties4.offset, S::QteSorties2.offset},
    {{S::VentesMois.offset, 2}, S::QteVentes2.offset, S::QteVentes3.offset, -1},
    {{S::CdesClientMois.offset, 2}, S::QteCdesClient.offset, S::QteCdesClient2.offset, -1},
    {{S::CdesFournMois.offset, 2}, S::QteCdesFourn2.offset, S::QteCdesFourn3.offset, -1},
    {{S::MontantVentesNet.offset, 1}, S::MontantVentesNet3.offset, S::MontantVentesNet4.offset, -1},
    {{S::Marge.offset, 1}, S::Marge3.offset, S::Marge4.offset, -1},
    {{S::MontantVentes.offset, 1}, S::MontantVentes3.offset, S::MontantVentes4.offset, -1},
    {{S::VentesCaisseMois.offset, 2}, S::QteVentesCaisse.offset, S::QteVentesCaisse3.offset, -1},
    {{S::MontantVentesNetCaisse.offset, 1}, S::MontantVentesNetCaisse2.offset, S::MontantVentesNetCaisse4.offset, -1},
    {{S::MargeCaisse.offset, 1}, S::MargeCaisse2.offset, S::MargeCaisse4.offset, -1},
};

// The series of twelve months: the family and its slots.
struct Serie {
  FamilleMois mois;
  int slots;
};
const Serie kSeries[] = {
    {{S::EntreesMois.offset, 2}, S::RRangStockEntrees.offset},
    {{S::SortiesMois.offset, 2}, S::SortiesMensuel.offset},
    {{S::VentesMois.offset, 2}, S::VenduQteMois.offset},
    {{S::CdesClientMois.offset, 2}, S::CdesClientMensuel.offset},
    {{S::CdesFournMois.offset, 2}, S::CdesFournMensuel.offset},
    {{S::VentesCaisseMois.offset, 2}, S::SerieQteVentesCaisse.offset},
    {{S::MontantVentesNet.offset, 1}, S::SerieMontantVentesNet.offset},
    {{S::Marge.offset, 1}, S::SerieMarge.offset},
    {{S::MontantVentes.offset, 1}, S::SerieMontantVentes.offset},
    {{S::MontantVentesNetCaisse.offset, 1}, S::SerieMontantVentesNet2.offset},
    {{S::MargeCaisse.offset, 1}, S::SerieMargeCaisse.offset},
};

// The cumulative figures at the end of the period: period total + figure
// before it, pairs or single amounts.
struct Fin {
  int fin, periode, avant, doubles;
};
const Fin kFins[] = {
    {S::QteEntrees.offset, S::QteEntrees3.offset, S::QteEntrees2.offset, 2},
    {S::Sorties.offset, S::QteSorties4.offset, S::QteSorties.offset, 2},
    {S::QteVentes.offset, S::QteVentes3.offset, S::QteVentes2.offset, 2},
    {S::QteCdeClient.offset, S::QteCdesClient2.offset, S::QteCdesClient.offset, 2},
    {S::QteCdesFourn.offset, S::QteCdesFourn3.offset, S::QteCdesFourn2.offset, 2},
    {S::MontantVentesNet2.offset, S::MontantVentesNet4.offset, S::MontantVentesNet3.offset, 1},
    {S::Marge2.offset, S::Marge4.offset, S::Marge3.offset, 1},
    {S::MontantVentes2.offset, S::MontantVentes4.offset, S::MontantVentes3.offset, 1},
    {S::QteVentesCaisse2.offset, S::QteVentesCaisse3.offset, S::QteVentesCaisse.offset, 2},
    {S::MontantVentesNetCaisse3.offset, S::MontantVentesNetCaisse4.offset, S::MontantVentesNetCaisse2.offset, 1},
    {S::MargeCaisse3.offset, S::MargeCaisse4.offset, S::MargeCaisse2.offset, 1},
};

// Every computed double of the buffer, as runs of doubles (the texts and
// month labels lie between them).
struct Plage {
  int offset, doubles;
};
const Plage kCalcules[] = {
    {S::QteEntrees.offset, (S::Texte2088.offset - S::QteEntrees.offset) / 8},
    {S::QteEntrees2.offset, (S::Texte2261.offset - S::QteEntrees2.offset) / 8},
    {S::QteStock.offset, (S::SerieQteVendu.offset - S::QteStock.offset) / 8},
    {S::NetQteNetSerie.offset, 2 * kMois},
    {S::QteEntrees3.offset, (S::Texte4142.offset - S::QteEntrees3.offset) / 8},
    {S::QteInventaire2.offset, (S::SerieMargeCaisse.offset - S::QteInventaire2.offset) / 8 + kMois},
    {S::MontantVentesNetCaisse4.offset, 2},
};

double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void Put(uint8_t* r, int offset, double value) { RecordPut<double>(r, offset, value); }
void Add(uint8_t* r, int offset, double value) { Put(r, offset, D(r, offset) + value); }

double Arrondi(double value, int decimals) {
  RoundToDecimals(value, decimals);
  return value;
}

void Texte(uint8_t* r, int offset, int width, const Chaine& text) {
  RecordPutText(r, offset, width, text.GetString());
}

// The sold quantity as hours and minutes; nothing for none.
void TexteVendu(uint8_t* r, int offset, int width, double quantite) {
  Texte(r, offset, width, quantite != 0 ? FormatHoursMinutes(quantite) : Chaine());
}

}  // namespace statart

CStatArt::~CStatArt() = default;

void CStatArt::RazFigures() {
  // Named one by one: a directive would leave them ambiguous beside the
  // helpers of the other files compiled with this one.
  using statart::Add, statart::Arrondi, statart::Cumul, statart::D, statart::Fin, statart::Plage, statart::Put,
      statart::Serie, statart::Texte, statart::TexteVendu;
  uint8_t* r = Record();
  if (!r) return;
  // The stored buckets but the amounts including tax, which a sum over
  // articles does not take.
  std::memset(r + S::EntreesMois.offset, 0, S::MontantTTCMois.offset - S::EntreesMois.offset);
  for (const Plage& p : statart::kCalcules) std::memset(r + p.offset, 0, 8 * static_cast<size_t>(p.doubles));
}

void CStatArt::AjouterStats(const uint8_t* autre) {
  // Named one by one: a directive would leave them ambiguous beside the
  // helpers of the other files compiled with this one.
  using statart::Add, statart::Arrondi, statart::Cumul, statart::D, statart::Fin, statart::Plage, statart::Put,
      statart::Serie, statart::Texte, statart::TexteVendu;
  uint8_t* r = Record();
  if (!r || !autre) return;
  std::memcpy(r + S::SerieLibelleMois.offset, autre + S::SerieLibelleMois.offset,
              static_cast<size_t>(S::SerieLibelleMois.width) * statart::kMois);
  for (const Plage& p : statart::kCalcules)
    for (int i = 0; i < p.doubles; ++i) Add(r, p.offset + 8 * i, D(autre, p.offset + 8 * i));
  auto moyen = [](uint8_t* b) {
    const double qte = D(b, S::QteStock.offset), val = D(b, S::Stock.offset);
    Put(b, S::CoutUniteMoyen.offset, qte > 0 && val > 0 ? val / qte : 0.0);
  };
  moyen(const_cast<uint8_t*>(autre));
  moyen(r);
}

bool CStatArt::CalcStats(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin) {
  // Named one by one: a directive would leave them ambiguous beside the
  // helpers of the other files compiled with this one.
  using statart::Add, statart::Arrondi, statart::Cumul, statart::D, statart::Fin, statart::Plage, statart::Put,
      statart::Serie, statart::Texte, statart::TexteVendu;
  if (!Record() || !article) return false;
  if (!debut.IsValid() || !fin.IsValid()) {
    EDate aujourdhui;
    aujourdhui.Today();
    if (!debut.IsValid()) debut = aujourdhui;
    if (!fin.IsValid()) fin = aujourdhui;
  }
  if (fin < debut) return false;
  const Chaine code(reinterpret_cast<const char*>(article + dict::Article::CodeArt.offset),
                    dict::Article::CodeArt.width, true);
  // The depot given counts with several depots only.
  const Chaine leDepot = CDepot::IsMultiDepots() && !depot.IsEmpty() ? depot : CArticle::GetDepotPoste();

  // The year records of the article in every depot, read once while the
  // article and the dossier's data stay the same.
  const std::pair<uint64_t, uint64_t> stamp = DataStamp();
  if (m_lusArticle != code.GetString() || m_lusStamp != stamp) {
    m_lus.clear();
    m_lusArticle = code.GetString();
    m_lusStamp = stamp;
    uint8_t cle[S::CodeArt.End()] = {};
    std::memcpy(cle + S::CodeArt.offset, code.GetString(), std::min<int>(code.GetLength(), S::CodeArt.width - 1));
    SetKeyRange(0, cle, sizeof cle, cle, sizeof cle);
    // A few years in each depot: read in about one batch.
    PositionsWalk walk(*this, statart::kAnneesLues * (CDepot::GetNbCache() + 1));
    for (long pos = GetFirst(0); pos >= 0; pos = GetNext()) {
      const uint8_t* lu = Record();
      m_lus.emplace_back(lu, lu + kTailleStockee);
    }
    SetKeyRange(0, nullptr, 0, nullptr, 0);
  }
  // Those of the depot, from the first year the article has there (or the
  // period's first year) to the period's last one: index 0 the last.
  char leCode[S::CodeDepot.width] = {};
  std::memcpy(leCode, leDepot.GetString(), std::min<int>(leDepot.GetLength(), S::CodeDepot.width - 1));
  const int anneeFin = fin.GetYear();
  int anneeDebut = debut.GetYear();
  std::vector<std::vector<uint8_t>> annees;
  for (const std::vector<uint8_t>& lu : m_lus) {
    if (std::memcmp(lu.data() + S::CodeDepot.offset, leCode, sizeof leCode) != 0) continue;
    const int annee = RecordGet<uint16_t>(lu.data(), S::Annee.offset);
    if (annee > anneeFin) break;
    if (annees.empty()) {
      anneeDebut = std::min(anneeDebut, annee);
      annees.assign(static_cast<size_t>(anneeFin - anneeDebut + 1), std::vector<uint8_t>(kTailleStockee, 0));
    }
    annees[static_cast<size_t>(anneeFin - annee)] = lu;
  }
  if (annees.empty()) return false;
  InitBuffer();
  uint8_t* r = Record();
  for (size_t i = 0; i < annees.size(); ++i)
    RecordPut<uint16_t>(annees[i].data(), S::Annee.offset, static_cast<uint16_t>(anneeFin - static_cast<int>(i)));
  std::memcpy(r, annees.front().data(), kTailleStockee);

  const double pxAchat = RecordGet<double>(article, dict::Article::PxAchat.offset);
  const double pxRevient = RecordGet<double>(article, dict::Article::PxRevient.offset);
  const int decimales = EAppServices::CurrentDecimals().quantities;
  if (!m_inventaires) m_inventaires = std::make_unique<CArtInventaire>();
  const EDate dateInventaire = m_inventaires->GetDateInventaire(code, leDepot, true);
  // The inventory that applies: the statistics' first one, or the one of
  // the year of the article's inventory in the depot.
  auto appliquer = [&](const std::vector<uint8_t>& copie) {
    Put(r, S::QteInventaire2.offset, D(copie.data(), S::QteInventaire.offset));
    Put(r, S::AppliqueInventaire.offset, D(copie.data(), S::Inventaire.offset));
  };
  appliquer(annees.back());
  auto cumuler = [&](const std::vector<uint8_t>& copie, int mois, bool periode) {
    for (const Cumul& c : statart::kCumuls) {
      const int bucket = c.mois.offset + 8 * c.mois.doubles * mois;
      for (int k = 0; k < c.mois.doubles; ++k) {
        const double valeur = D(copie.data(), bucket + 8 * k);
        if (periode) {
          Add(r, c.periode + 8 * k, valeur);
        } else {
          Add(r, c.avant + 8 * k, valeur);
          if (c.avantBis >= 0) Add(r, c.avantBis + 8 * k, valeur);
        }
      }
    }
  };

  // Before the period.
  for (int annee = anneeDebut; annee <= debut.GetYear(); ++annee) {
    const std::vector<uint8_t>& copie = annees[static_cast<size_t>(anneeFin - annee)];
    if (dateInventaire.IsValid() && dateInventaire < debut && dateInventaire.GetYear() == annee) appliquer(copie);
    const int mois = annee < debut.GetYear() ? statart::kMois : debut.GetMonth() - 1;
    for (int m = 0; m < mois; ++m) cumuler(copie, m, false);
  }
  Put(r, S::AvantQteSortiesQte.offset, D(r, S::QteEntrees2.offset) - D(r, S::QteSorties.offset));
  Put(r, S::AvantSortiesEntrees.offset, D(r, S::Entrees2.offset) - D(r, S::Sorties3.offset));
  if (D(r, S::AvantSortiesEntrees.offset) < 0 && D(r, S::AvantQteSortiesQte.offset) > 0)
    Put(r, S::AvantSortiesEntrees.offset, D(r, S::AvantQteSortiesQte.offset) * pxAchat);

  // The period's months, from the last back to the first; the i-th month
  // back fills slot 11 - i % 12, so that the earliest twelve show.
  const int moisTotal = (anneeFin - debut.GetYear()) * statart::kMois + fin.GetMonth() - debut.GetMonth() + 1;
  for (int i = 0; i < moisTotal; ++i) {
    const int rang = fin.GetYear() * statart::kMois + fin.GetMonth() - 1 - i;
    const int annee = rang / statart::kMois, mois = rang % statart::kMois;
    const std::vector<uint8_t>& copie = annees[static_cast<size_t>(anneeFin - annee)];
    const int slot = statart::kMois - 1 - i % statart::kMois;
    cumuler(copie, mois, true);
    for (const Serie& s : statart::kSeries)
      for (int k = 0; k < s.mois.doubles; ++k)
        Put(r, s.slots + 8 * (s.mois.doubles * slot + k), D(copie.data(), s.mois.offset + 8 * (s.mois.doubles * mois + k)));
    const int entrees = S::EntreesMois.offset + 16 * mois, sorties = S::SortiesMois.offset + 16 * mois;
    const double netQte = D(copie.data(), entrees) - D(copie.data(), sorties);
    double netVal = D(copie.data(), entrees + 8) - D(copie.data(), sorties + 8);
    if (netVal < 0 && netQte > 0) netVal = netQte * pxAchat;
    Put(r, S::NetQteNetSerie.offset + 16 * slot, netQte);
    Put(r, S::NetQteNetSerie.offset + 16 * slot + 8, netVal);
    auto libelle = m_libellesMois.find(rang);
    if (libelle == m_libellesMois.end())
      libelle = m_libellesMois.emplace(rang, EDate(annee, mois + 1, 1).DateToString(EDate::formatMonthYear)).first;
    Texte(r, S::SerieLibelleMois.offset + S::SerieLibelleMois.width * slot, S::SerieLibelleMois.width, libelle->second);
    TexteVendu(r, S::SerieQteVendu.offset + S::SerieQteVendu.width * slot, S::SerieQteVendu.width,
               D(copie.data(), S::VentesMois.offset + 16 * mois));
    if (dateInventaire.IsValid() && dateInventaire >= debut && dateInventaire <= fin &&
        dateInventaire.GetYear() == annee)
      appliquer(copie);
  }

  // At the end of the period.
  for (const Fin& f : statart::kFins)
    for (int k = 0; k < f.doubles; ++k) Put(r, f.fin + 8 * k, D(r, f.periode + 8 * k) + D(r, f.avant + 8 * k));
  Put(r, S::QteSorties3.offset, D(r, S::Sorties.offset));
  Put(r, S::Sorties5.offset, D(r, S::Sorties2.offset));
  const double stock = Arrondi(D(r, S::QteInventaire2.offset) + D(r, S::QteEntrees.offset) - D(r, S::QteSorties3.offset),
                               decimales);
  Put(r, S::QteStock.offset, stock);
  double valeur = 0;
  if (stock > 0) {
    valeur = D(r, S::AppliqueInventaire.offset) + D(r, S::Entrees.offset) - D(r, S::Sorties5.offset);
    if (valeur < 0) valeur = stock * pxAchat;
  }
  Put(r, S::Stock.offset, valeur);
  const double virtuel = Arrondi(stock + D(r, S::QteCdesFourn.offset) - D(r, S::QteCdeClient.offset), decimales);
  Put(r, S::StockVirtuel.offset, virtuel);
  double valeurVirtuelle = 0;
  if (virtuel > 0) {
    valeurVirtuelle = valeur + D(r, S::CdesFourn.offset) - D(r, S::CdesClient.offset);
    if (valeurVirtuelle < 0) valeurVirtuelle = virtuel * pxAchat;
  }
  Put(r, S::StockVirtuel2.offset, valeurVirtuelle);
  Put(r, S::StockPxCout.offset, stock > 0 ? stock * (pxRevient != 0 ? pxRevient : pxAchat) : 0.0);
  Put(r, S::CoutUniteMoyen.offset, stock > 0 && valeur > 0 ? valeur / stock : 0.0);
  TexteVendu(r, S::Texte2261.offset, S::Texte2261.width, D(r, S::QteVentes2.offset));
  TexteVendu(r, S::Texte2088.offset, S::Texte2088.width, D(r, S::QteVentes.offset));
  TexteVendu(r, S::Texte4142.offset, S::Texte4142.width, D(r, S::QteVentes3.offset));
  return true;
}

bool CStatArt::CalcStatsAllDepots(const uint8_t* article, const EDate& debut, const EDate& fin) {
  if (!CDepot::IsMultiDepots()) {
    if (CalcStats(article, Chaine(), debut, fin)) return true;
    InitBuffer();
    return false;
  }
  InitBuffer();
  if (!m_parDepot) m_parDepot = std::make_unique<CStatArt>();
  bool trouve = false;
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const uint8_t* entree = CDepot::GetCacheEntry(i);
    const Chaine code(reinterpret_cast<const char*>(entree + CDepot::kCacheCode), CDepot::kCodeSize, true);
    if (!m_parDepot->CalcStats(article, code, debut, fin)) continue;
    AjouterStats(static_cast<const uint8_t*>(m_parDepot->GetBuffer()));
    trouve = true;
  }
  return trouve;
}
