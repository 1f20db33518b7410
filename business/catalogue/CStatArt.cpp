#include "business/catalogue/CStatArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatGroupe.h"
#include "business/catalogue/InventairePrecedent.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GTableClasses.h"
#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "dict/Article.h"
#include "dict/Piece.h"
#include "dict/Societe.h"

TRALON_TABLE_CLASS(CStatArt);

namespace {

namespace S = dict::StatArt;
namespace A = dict::Article;
namespace L = dict::Ligne;
namespace C = dict::LigneComp;
constexpr const char* kLigneArticleStatArt = "Article %s";
constexpr const char* kTitreRecalculDepots = "Recalcul du stock de tous les dépôts";
constexpr int kMoisStatArt = CStatAnnee::kMois;
// Year records read in one go by a computation: a few years' worth.
constexpr int kLotAnnees = 8;
// The records one read ahead takes (SetReadAhead).
constexpr size_t kLotAvance = 512;

enum : uint8_t {
  tInventaire = 9, tCdeFourn = 10, tReception = 11, tFactureFourn = 12, tEntree = 13, tCdeClient = 21,
  tLivraison = 22, tFacture = 23, tTicket = 24, tSortie = 25, tFabrication = 26, tTransfert = 27
};
// A ticket line of a reserved article.
constexpr uint8_t kLigneReservee = 4;

// What each document type books, in this order: a family at the month of
// the line's stock date (its delivery when valid) or of its document date,
// under conditions.
enum : unsigned {
  kApres = 1,             // dated after the article's inventory in the depot
  kStocke = 2,            // not for an article kept out of inventories and entries
  kStockeComposant = 4,   // the same, for a component only
  kMarges = 8,            // booked with the margins only
  kPaquet = 16,           // a component: of a line of a package kind only
  kComposantSeul = 32,    // a component only
  kFabrique = 64,         // a component: of a made article only
  kNonFabrique = 128,     // a component: of an article not made only
  kOppose = 256           // quantity and value negated
};
struct RegleStat {
  uint8_t type;
  CStatArt::Famille famille;
  CStatArt::DateStat date;
  unsigned conditions;
};
constexpr auto kAuStock = CStatArt::dateStock, kAuDocument = CStatArt::dateDocument;
constexpr RegleStat kReglesStat[] = {
    {tInventaire, CStatArt::famInventaire, kAuStock, kStocke},
    {tCdeFourn, CStatArt::famCommandesFourn, kAuDocument, kPaquet},
    {tReception, CStatArt::famEntrees, kAuStock, kApres},
    {tFactureFourn, CStatArt::famEntrees, kAuStock, kApres | kStocke},
    {tFactureFourn, CStatArt::famFacturesFourn, kAuDocument, 0},
    // A component of a stock entry comes in as a made article, else its
    // entry lowers the exits.
    {tEntree, CStatArt::famEntrees, kAuStock, kApres | kStocke | kFabrique},
    {tEntree, CStatArt::famSorties, kAuStock, kApres | kStocke | kComposantSeul | kNonFabrique | kOppose},
    {tCdeClient, CStatArt::famCommandesClient, kAuDocument, kPaquet},
    {tLivraison, CStatArt::famSorties, kAuStock, kApres | kPaquet},
    {tFacture, CStatArt::famSorties, kAuStock, kApres | kPaquet},
    {tFacture, CStatArt::famVentes, kAuDocument, 0},
    {tFacture, CStatArt::famMarges, kAuDocument, kMarges},
    {tTicket, CStatArt::famSorties, kAuStock, kApres | kPaquet},
    {tTicket, CStatArt::famVentes, kAuDocument, 0},
    {tTicket, CStatArt::famVentesCaisse, kAuDocument, 0},
    {tTicket, CStatArt::famMargesCaisse, kAuDocument, kMarges},
    {tTicket, CStatArt::famMarges, kAuDocument, kMarges},
    {tSortie, CStatArt::famSorties, kAuStock, kApres | kStockeComposant},
};

double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void Put(uint8_t* r, int offset, double value) { RecordPut<double>(r, offset, value); }
void AddStatArt(uint8_t* r, int offset, double value) { Put(r, offset, D(r, offset) + value); }

// A stored family and where its sums go: before the period, over the
// period, at its end, and the twelve slots of its series; the exits are
// also written a second time before the period and at its end.
struct Cumul {
  int famille;
  int doubles;  // 2: a quantity and its value; 1: an amount
  int avant, periode, fin, serie;
  int avantBis = -1;
};
const Cumul kCumuls[] = {
    {S::EntreesMois.offset, 2, S::QteEntrees2.offset, S::QteEntrees3.offset, S::QteEntrees.offset,
     S::RRangStockEntrees.offset},
    {S::SortiesMois.offset, 2, S::QteSorties.offset, S::QteSorties4.offset, S::Sorties.offset,
     S::SortiesMensuel.offset, S::QteSorties2.offset},
    {S::VentesMois.offset, 2, S::QteVentes2.offset, S::QteVentes3.offset, S::QteVentes.offset,
     S::VenduQteMois.offset},
    {S::CdesClientMois.offset, 2, S::QteCdesClient.offset, S::QteCdesClient2.offset, S::QteCdeClient.offset,
     S::CdesClientMensuel.offset},
    {S::CdesFournMois.offset, 2, S::QteCdesFourn2.offset, S::QteCdesFourn3.offset, S::QteCdesFourn.offset,
     S::CdesFournMensuel.offset},
    {S::MontantVentesNet.offset, 1, S::MontantVentesNet3.offset, S::MontantVentesNet4.offset,
     S::MontantVentesNet2.offset, S::SerieMontantVentesNet.offset},
    {S::Marge.offset, 1, S::Marge3.offset, S::Marge4.offset, S::Marge2.offset, S::SerieMarge.offset},
    {S::MontantVentes.offset, 1, S::MontantVentes3.offset, S::MontantVentes4.offset, S::MontantVentes2.offset,
     S::SerieMontantVentes.offset},
    {S::VentesCaisseMois.offset, 2, S::QteVentesCaisse.offset, S::QteVentesCaisse3.offset,
     S::QteVentesCaisse2.offset, S::SerieQteVentesCaisse.offset},
    {S::MontantVentesNetCaisse.offset, 1, S::MontantVentesNetCaisse2.offset, S::MontantVentesNetCaisse4.offset,
     S::MontantVentesNetCaisse3.offset, S::SerieMontantVentesNet2.offset},
    {S::MargeCaisse.offset, 1, S::MargeCaisse2.offset, S::MargeCaisse4.offset, S::MargeCaisse3.offset,
     S::SerieMargeCaisse.offset},
};

// The computed doubles of the buffer, by runs: what AjouterStats adds,
// RazFigures clears and the rounding rounds. The piece counts of the
// sales (MontantVentes) are quantities of the lines.
enum Nature { paires, quantites, montants };
struct Calcule {
  int offset;
  int nombre;  // doubles, or pairs for `paires`
  Nature nature;
};
const Calcule kCalcules[] = {
    {S::QteEntrees.offset, 2, paires},  // entries and exits at the end
    {S::QteVentes.offset, 3, paires},   // sales and orders at the end
    {S::MontantVentesNet2.offset, 2, montants},
    {S::MontantVentes2.offset, 1, quantites},
    {S::QteEntrees2.offset, 2, paires},
    {S::QteVentes2.offset, 5, paires},  // sales, exits again, orders, net before the period
    {S::MontantVentesNet3.offset, 2, montants},
    {S::MontantVentes3.offset, 1, quantites},
    {S::QteStock.offset, 3, paires},  // stock, virtual stock, exits again
    {S::StockPxCout.offset, 1, montants},
    {S::RRangStockEntrees.offset, 5 * kMoisStatArt, paires},
    {S::SerieMontantVentesNet.offset, 2 * kMoisStatArt, montants},
    {S::SerieMontantVentes.offset, kMoisStatArt, quantites},
    {S::NetQteNetSerie.offset, kMoisStatArt, paires},
    {S::QteEntrees3.offset, 5, paires},
    {S::MontantVentesNet4.offset, 2, montants},
    {S::MontantVentes4.offset, 1, quantites},
    {S::QteInventaire2.offset, 4, paires},  // the inventory that applies, register sales before, at the end, over
    {S::SerieQteVentesCaisse.offset, kMoisStatArt, paires},
    {S::MontantVentesNetCaisse2.offset, 4, montants},
    {S::SerieMontantVentesNet2.offset, 2 * kMoisStatArt, montants},
    {S::MontantVentesNetCaisse4.offset, 2, montants},
};
int DoublesOf(const Calcule& c) { return c.nature == paires ? 2 * c.nombre : c.nombre; }
// The runs are the dictionary's fields side by side.
static_assert(S::Sorties2.offset == S::QteEntrees.offset + 24 && S::CdesFourn.offset == S::QteVentes.offset + 40);
static_assert(S::AvantSortiesEntrees.offset == S::QteVentes2.offset + 72 &&
              S::Sorties5.offset == S::QteStock.offset + 40);
static_assert(S::SerieMontantVentesNet.offset == S::RRangStockEntrees.offset + 16 * 5 * kMoisStatArt &&
              S::SerieMontantVentes.offset == S::SerieMontantVentesNet.offset + 8 * 2 * kMoisStatArt);
static_assert(S::QteEntrees3.offset == S::NetQteNetSerie.End() && S::MontantVentesNet4.offset == S::QteEntrees3.offset + 80);
static_assert(S::SerieQteVentesCaisse.offset == S::QteInventaire2.offset + 64 &&
              S::MontantVentesNetCaisse2.offset == S::SerieQteVentesCaisse.End() &&
              S::SerieMontantVentesNet2.offset == S::MontantVentesNetCaisse2.offset + 32 &&
              S::MontantVentesNetCaisse4.offset == S::SerieMontantVentesNet2.offset + 8 * 2 * kMoisStatArt);

Chaine Code(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}

// The article's field holding the code of a group.
const DFieldLayout& CodeGroupe(const CStatGroupe& groupe) {
  return groupe.GetRegle() == CStatGroupe::regleGenerique    ? A::CodeArtMaster
         : groupe.GetRegle() == CStatGroupe::regleCollection ? A::CodeCollection
                                                             : A::CodeFam;
}

// The date a movement counts at: its delivery when valid, else its
// document date.
EDate DateStock(const EDate& date, const EDate& livraison) { return livraison.IsValid() ? livraison : date; }

}  // namespace

CStatArt::CStatArt(int id)
    : CStatAnnee(id, S::CodeArt, S::CodeDepot, S::Annee, kTailleStockee, S::EntreesMois.offset,
                 S::MontantTTCMois.offset),
      m_avecGroupes(id == kTableId) {}

void CStatArt::OuvrirGroupes() {
  if (!m_avecGroupes || !m_groupes.empty()) return;
  m_groupes.push_back(std::make_unique<CStatArtMaster>());
  m_groupes.push_back(std::make_unique<CStatCollection>());
  m_groupes.push_back(std::make_unique<CStatFamArt>());
}

CStatArt::~CStatArt() = default;

std::unique_ptr<CStatArt> CStatArt::NewInstance() const { return std::make_unique<CStatArt>(kTableId); }

// --- bookings ----------------------------------------------------------------

bool CStatArt::SeekStat(const uint8_t* article, const Chaine& depot, int annee, bool create) {
  if (!article) return false;
  // The group tables open with the first article that has a group.
  if (article[A::CodeArtMaster.offset] || article[A::CodeCollection.offset] || article[A::CodeFam.offset])
    OuvrirGroupes();
  for (const auto& groupe : m_groupes) {
    const DFieldLayout& champ = CodeGroupe(*groupe);
    groupe->SeekStat(Code(article, champ.offset, champ.width), depot, annee, create);
  }
  return SeekAnnee(Code(article, A::CodeArt.offset, A::CodeArt.width), depot, annee, create);
}

CStatArt::Plan CStatArt::PlanStat(const Regles& r) {
  Plan p;
  uint8_t type = r.type;
  // A manufacturing order brings its made article in and takes the others
  // out; a transfer takes out of its depot and brings into its
  // destination. A component's order only takes out.
  if (type == tFabrication && !r.composant && r.genreArticle != 0) {
    type = tEntree;
  } else if (type == tFabrication) {
    type = tSortie;
    p.negatif = true;
  } else if (type == tTransfert && !r.composant) {
    type = r.destination ? tEntree : tSortie;
  }
  p.type = type;
  const bool paquet = r.genreComposant == 2 || r.genreComposant == 3;
  for (const RegleStat& regle : kReglesStat) {
    if (regle.type != type) continue;
    const unsigned c = regle.conditions;
    if ((c & kApres && !r.posterieur) || (c & kStocke && r.horsStock) || (c & kMarges && !r.avecMarges)) continue;
    if (r.composant ? (c & kPaquet && !paquet) || (c & kStockeComposant && r.horsStock) ||
                          (c & kFabrique && r.genreArticle != 1) || (c & kNonFabrique && r.genreArticle == 1)
                    : (c & kComposantSeul) != 0)
      continue;
    p.ecritures[p.nombre++] = Ecriture{regle.famille, regle.date, (c & kOppose) != 0};
  }
  return p;
}

int CStatArt::AnneeLigne(const uint8_t* ligne, bool composant) {
  if (!ligne) return 0;
  const EDate date = RecordGet<EDate>(ligne, composant ? C::DatePiece.offset : L::DatePiece.offset);
  const EDate livraison = RecordGet<EDate>(ligne, composant ? C::DateLivraison.offset : L::DateLivraison.offset);
  const uint8_t type = ligne[composant ? C::TypePiece.offset : L::TypePiece.offset];
  if (type == tCdeFourn || type == tCdeClient) return date.GetYear();
  return DateStock(date, livraison).GetYear();
}

bool CStatArt::Posterieur(const Chaine& article, const Chaine& depot, const EDate& date, const EDate& livraison) {
  if (!m_inventaires) m_inventaires = std::make_unique<CArtInventaire>();
  return m_inventaires->IsPosterieurInventaire(article, depot, date, livraison);
}

bool CStatArt::MajStatLigne(const uint8_t* ligne, const uint8_t* article, const Mouvement& m) {
  return MajStat(ligne, false, article, 0, m);
}

bool CStatArt::MajStatLigneComp(const uint8_t* composant, const uint8_t* article, int genreComposant,
                                const Mouvement& m) {
  return MajStat(composant, true, article, genreComposant, m);
}

bool CStatArt::MajStat(const uint8_t* l, bool composant, const uint8_t* article, int genreComposant,
                       const Mouvement& m) {
  if (!l || !article) return false;
  if (GetPositionStat() < 0) return true;
  // The fields of a line or of a component line.
  const auto champ = [composant](const DFieldLayout& ligne, const DFieldLayout& comp) -> const DFieldLayout& {
    return composant ? comp : ligne;
  };
  const Chaine code = Code(article, A::CodeArt.offset, A::CodeArt.width);
  const DFieldLayout& champDepot = m.destination && !composant ? L::CodeDepotDest : champ(L::CodeDepot, C::CodeDepot);
  const Chaine depot = Code(l, champDepot.offset, champDepot.width);
  const EDate date = RecordGet<EDate>(l, champ(L::DatePiece, C::DatePiece).offset);
  const EDate livraison = RecordGet<EDate>(l, champ(L::DateLivraison, C::DateLivraison).offset);
  Regles regles;
  regles.type = l[champ(L::TypePiece, C::TypePiece).offset];
  regles.composant = composant;
  regles.horsStock = article[A::HorsStock.offset] != 0;
  regles.genreArticle = article[A::TypeArt.offset];
  regles.genreComposant = genreComposant;
  regles.avecMarges = m.avecMarges;
  regles.destination = m.destination && !composant;
  regles.posterieur = m.posterieur >= 0 ? m.posterieur != 0 : Posterieur(code, depot, date, livraison);
  const Plan plan = PlanStat(regles);
  Dates dates;
  const EDate stock = DateStock(date, livraison);
  dates.mois[dateStock] = stock.GetMonth();
  dates.annee[dateStock] = stock.GetYear();
  dates.mois[dateDocument] = date.GetMonth();
  dates.annee[dateDocument] = date.GetYear();
  Valeurs valeurs;
  const double sens = plan.negatif ? -1 : 1;
  valeurs.quantite = sens * m.quantite;
  valeurs.valeur = sens * m.valeur;
  // A component's sales count no pieces; its margin is its own.
  valeurs.montantVentes = composant ? 0 : D(l, L::QteSaisie.offset);
  valeurs.net = D(l, champ(L::MontantHTNet, C::MontantHTNet).offset);
  if (regles.type == tTicket && l[champ(L::TypeLigneTicket, C::TypeLigneTicket).offset] == kLigneReservee)
    valeurs.net += m.montantReserve;
  valeurs.ttc = D(l, champ(L::MontantTTCNet, C::MontantTTCNet).offset);
  valeurs.marge = composant ? D(l, C::MargeHT.offset) : m.marge;
  if (!Comptabiliser(plan, code, depot, dates, valeurs, m.ajout)) return false;
  if (m_groupes.empty()) return true;
  // The groups book the same line, with the margin given and without the
  // reservation.
  CStatGroupe::Passage p;
  p.type = plan.type;
  p.composant = composant;
  p.genreComposant = genreComposant;
  p.posterieur = regles.posterieur;
  for (int d = 0; d < 2; ++d) p.mois[d] = dates.mois[d], p.annee[d] = dates.annee[d];
  p.quantite = valeurs.quantite;
  p.valeur = valeurs.valeur;
  p.montantVentes = valeurs.montantVentes;
  p.net = D(l, champ(L::MontantHTNet, C::MontantHTNet).offset);
  p.ttc = valeurs.ttc;
  p.marge = valeurs.marge;
  p.ajout = m.ajout;
  for (const auto& groupe : m_groupes)
    if (!groupe->MajStat(p)) return false;
  return true;
}

bool CStatArt::Comptabiliser(const Plan& plan, const Chaine& article, const Chaine& depot, const Dates& dates,
                             const Valeurs& valeurs, bool ajout) {
  // The record SeekStat positioned takes the bookings of its year; one of
  // another year is positioned (made when missing) once the first is
  // written. Each record is locked before it changes.
  bool verrouille = false;
  for (int k = 0; k < plan.nombre; ++k) {
    const Ecriture& e = plan.ecritures[k];
    const int mois = dates.mois[e.date], annee = dates.annee[e.date];
    if (mois < 1 || mois > kMois) continue;
    if (annee != GetAnneeStat() || GetPositionStat() < 0) {
      if (verrouille && UpdateStat() < 0) return false;
      verrouille = false;
      if (!SeekAnnee(article, depot, annee, true)) return false;
    }
    if (!verrouille && !VerrouillerStat()) return false;
    verrouille = true;
    Appliquer(e, mois, valeurs, ajout);
  }
  return !verrouille || UpdateStat() >= 0;
}

void CStatArt::Appliquer(const Ecriture& e, int mois, const Valeurs& v, bool ajout) {
  const double sens = e.oppose ? -1 : 1;
  const double q = sens * v.quantite, val = sens * v.valeur;
  switch (e.famille) {
    case famEntrees: MajEntrees(mois, q, val, ajout); break;
    case famSorties: MajSorties(mois, q, val, ajout); break;
    case famFacturesFourn: MajFacturesFourn(mois, q, val, ajout); break;
    case famVentes: MajVentes(mois, q, v.montantVentes, val, ajout); break;
    case famCommandesClient: MajCommandesClient(mois, q, val, ajout); break;
    case famCommandesFourn: MajCommandesFourn(mois, q, val, ajout); break;
    case famVentesCaisse: MajVentesCaisse(mois, q, val, ajout); break;
    case famMarges: MajMarges(mois, v.net, v.ttc, v.marge, ajout); break;
    case famMargesCaisse: MajMargesCaisse(mois, v.net, v.marge, ajout); break;
    case famInventaire: {
      // An inventory sets the year's inventory; taking it back removes
      // what it counted.
      if (ajout) {
        Put(Record(), S::QteInventaire.offset, q);
        Put(Record(), S::Inventaire.offset, val);
      } else {
        AjouterInventaire(q, val, false);
      }
      break;
    }
  }
}

// --- figures of a period -------------------------------------------------------

void CStatArt::SetRangeArticleDepot(const Chaine& article, const Chaine& depot) {
  const Chaine leDepot = CDepot::IsMultiDepots() && !depot.IsEmpty() ? depot : CArticle::GetDepotPoste();
  uint8_t cle[S::CodeDepot.End()] = {};
  RecordPutText(cle, S::CodeArt.offset, S::CodeArt.width, article.GetString());
  RecordPutText(cle, S::CodeDepot.offset, S::CodeDepot.width, leDepot.GetString());
  SetKeyRange(0, cle, sizeof cle, cle, sizeof cle);
}

bool CStatArt::HasFirstRecord(const Chaine& article, const Chaine& depot) {
  SetRangeArticleDepot(article, depot);
  return GetFirst(0) >= 0;
}

const Chaine& CStatArt::Libelle(int annee, int mois) {
  const int cle = annee * kMois + mois - 1;
  auto found = m_libelles.find(cle);
  if (found == m_libelles.end())
    found = m_libelles.emplace(cle, EDate(annee, mois, 1).DateToString(EDate::formatMonthYear)).first;
  return found->second;
}

bool CStatArt::ChargerAnnees(const Chaine& article, const Chaine& depot, int& anneePremiere, int anneeFin) {
  // The article's records in every depot, read again only when the
  // article or the dossier's data changed since.
  const std::pair<uint64_t, uint64_t> stamp = DataStamp();
  if (!m_lusValides || m_lusArticle != article.GetString() || m_lusStamp != stamp ||
      (!m_lusTous && (m_tousDepots || m_lusDepot != depot.GetString()))) {
    m_lus.clear();
    m_lusCopies.clear();
    const bool enAvance = m_enAvance && ChargerEnAvance(article, stamp);
    if (!enAvance) {
      // Key 0 begins with the article and the depot.
      static_assert(S::CodeDepot.offset == S::CodeArt.End());
      uint8_t cle[S::CodeDepot.End()] = {};
      RecordPutText(cle, S::CodeArt.offset, S::CodeArt.width, article.GetString());
      if (!m_tousDepots) RecordPutText(cle, S::CodeDepot.offset, S::CodeDepot.width, depot.GetString());
      const int longueur = m_tousDepots ? S::CodeArt.End() : S::CodeDepot.End();
      SetKeyRange(0, cle, longueur, cle, longueur);
      {
        // The records of a few years (in each depot) come in one read of
        // the engine.
        const PositionsWalk lot(*this, kLotAnnees * (m_tousDepots ? std::max(CDepot::GetNbCache(), 1) : 1));
        for (long pos = GetFirst(0); pos >= 0; pos = GetNext()) m_lusCopies.emplace_back(Record(), Record() + kTailleStockee);
      }
      for (const std::vector<uint8_t>& copie : m_lusCopies) m_lus.push_back(copie.data());
      SetKeyRange(0, nullptr, 0, nullptr, 0);
    }
    m_lusArticle = article.GetString();
    m_lusDepot = depot.GetString();
    // Read ahead, every depot of the article came.
    m_lusTous = enAvance || m_tousDepots;
    m_lusStamp = stamp;
    m_lusValides = true;
  }
  // A year without a record: every figure at zero.
  static const std::vector<uint8_t> kVide(kTailleStockee, 0);
  m_annees.assign(static_cast<size_t>(anneeFin - anneePremiere + 1), kVide.data());
  uint8_t leDepot[S::CodeDepot.width] = {};
  RecordPutText(leDepot, 0, S::CodeDepot.width, depot.GetString());
  bool trouve = false;
  for (const uint8_t* lu : m_lus) {
    if (std::memcmp(lu + S::CodeDepot.offset, leDepot, sizeof leDepot) != 0) continue;
    const int annee = RecordGet<uint16_t>(lu, S::Annee.offset);
    if (annee > anneeFin) break;
    if (annee < anneePremiere) {
      m_annees.resize(static_cast<size_t>(anneeFin - annee + 1), kVide.data());
      anneePremiere = annee;
    }
    m_annees[static_cast<size_t>(anneeFin - annee)] = lu;
    trouve = true;
  }
  return trouve;
}

void CStatArt::SetReadAhead(bool ahead) {
  m_enAvance = ahead;
  m_avanceValide = false;
  // The records read may lie in what is read ahead.
  m_lusValides = false;
  m_lus.clear();
  m_avance.clear();
}

bool CStatArt::ChargerEnAvance(const Chaine& article, const std::pair<uint64_t, uint64_t>& stamp) {
  std::string code(static_cast<size_t>(S::CodeArt.width), '\0');
  RecordPutText(reinterpret_cast<uint8_t*>(code.data()), 0, S::CodeArt.width, article.GetString());
  const auto couvre = [&] {
    return m_avanceValide && m_avanceStamp == stamp && code >= m_avanceDe && (m_avanceFin || code < m_avanceA);
  };
  const auto codeDe = [](const std::vector<uint8_t>& r) {
    return std::string(reinterpret_cast<const char*>(r.data()) + S::CodeArt.offset, static_cast<size_t>(S::CodeArt.width));
  };
  if (!couvre()) {
    m_avance.clear();
    m_avanceValide = false;
    // From the article's code to the end of key 0.
    uint8_t haut[S::Annee.End()];
    std::memset(haut, 0xFF, sizeof haut);
    SetKeyRange(0, code.data(), S::CodeArt.width, haut, sizeof haut);
    long pos = -1;
    {
      const PositionsWalk lot(*this, static_cast<int>(kLotAvance));
      for (pos = GetFirst(0); pos >= 0; pos = GetNext()) {
        m_avance.emplace_back(Record(), Record() + kTailleStockee);
        if (m_avance.size() >= kLotAvance) break;
      }
    }
    SetKeyRange(0, nullptr, 0, nullptr, 0);
    m_avanceDe = code;
    m_avanceFin = pos < 0;
    // The last article read may have more records: it starts the next read.
    if (!m_avanceFin) m_avanceA = codeDe(m_avance.back());
    m_avanceStamp = stamp;
    m_avanceValide = true;
    // An article with more records than a read takes is read alone.
    if (!couvre()) return false;
  }
  auto premier = std::lower_bound(m_avance.begin(), m_avance.end(), code,
                                  [&](const std::vector<uint8_t>& r, const std::string& c) { return codeDe(r) < c; });
  for (; premier != m_avance.end() && codeDe(*premier) == code; ++premier) m_lus.push_back(premier->data());
  return true;
}

const uint8_t* CStatArt::InventaireApplique(const Chaine& code, const Chaine& depot, const EDate& debut,
                                            const EDate& fin, int anneePremiere, int anneeFin) {
  const auto copieDe = [&](int annee) { return m_annees[static_cast<size_t>(anneeFin - annee)]; };
  const auto aUnInventaire = [](const uint8_t* c) {
    return D(c, S::QteInventaire.offset) != 0 || D(c, S::Inventaire.offset) != 0;
  };
  // The inventory's date chooses among the years' inventories: without any
  // there is nothing to choose. An inventory up to the period's end
  // applies from its year (one before the first year loaded is not
  // there); else the first year's.
  int annee = anneePremiere;
  if (std::any_of(m_annees.begin(), m_annees.end(), aUnInventaire)) {
    if (!m_inventaires) m_inventaires = std::make_unique<CArtInventaire>();
    const EDate inventaire = m_inventaires->GetDateInventaire(code, depot, true);
    if (inventaire.IsValid() && !(fin < inventaire) && inventaire.GetYear() >= anneePremiere)
      annee = inventaire.GetYear();
  }
  // A year without an inventory of its own (one the inventory's date
  // falls in keeps none when no inventory document was booked in it)
  // takes that of the first year loaded.
  const uint8_t* c = copieDe(annee);
  return aUnInventaire(c) ? c : copieDe(anneePremiere);
}

bool CStatArt::CalcStats(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin) {
  if (!Record() || !article) return false;
  EDate aujourdhui;
  aujourdhui.Today();
  if (!debut.IsValid()) debut = aujourdhui;
  if (!fin.IsValid()) fin = aujourdhui;
  if (fin < debut) {
    InitBuffer();
    return false;
  }
  const Chaine code = Code(article, A::CodeArt.offset, A::CodeArt.width);
  const Chaine leDepot = CDepot::IsMultiDepots() && !depot.IsEmpty() ? depot : CArticle::GetDepotPoste();

  const int anneeFin = fin.GetYear();
  int anneePremiere = debut.GetYear();
  const bool trouve = ChargerAnnees(code, leDepot, anneePremiere, anneeFin);
  InitBuffer();
  if (!trouve) return false;
  uint8_t* r = Record();
  std::memcpy(r, m_annees.front(), kTailleStockee);
  RecordPut<uint16_t>(r, S::Annee.offset, static_cast<uint16_t>(anneeFin));
  RecordPutText(r, S::CodeArt.offset, S::CodeArt.width, code.GetString());
  RecordPutText(r, S::CodeDepot.offset, S::CodeDepot.width, leDepot.GetString());

  const auto copieDe = [&](int annee) { return m_annees[static_cast<size_t>(anneeFin - annee)]; };
  const uint8_t* applique = InventaireApplique(code, leDepot, debut, fin, anneePremiere, anneeFin);
  Put(r, S::QteInventaire2.offset, D(applique, S::QteInventaire.offset));
  Put(r, S::AppliqueInventaire.offset, D(applique, S::Inventaire.offset));
  const double pxAchat = D(article, A::PxRevient.offset);
  const double pxCout = D(article, A::DernierPxAchat.offset);
  const bool auTemps = article[A::bOptionHorsStock.offset] != 0;

  // Before the period: every month of the years before it and the months
  // of its first year before its first month.
  for (int annee = anneePremiere; annee <= debut.GetYear(); ++annee) {
    const uint8_t* c = copieDe(annee);
    const int mois = annee < debut.GetYear() ? kMois : debut.GetMonth() - 1;
    for (const Cumul& f : kCumuls)
      for (int m = 0; m < mois; ++m)
        for (int k = 0; k < f.doubles; ++k) {
          const double valeur = D(c, f.famille + 8 * (f.doubles * m + k));
          AddStatArt(r, f.avant + 8 * k, valeur);
          if (f.avantBis >= 0) AddStatArt(r, f.avantBis + 8 * k, valeur);
        }
  }
  Put(r, S::AvantQteSortiesQte.offset, D(r, S::QteEntrees2.offset) - D(r, S::QteSorties.offset));
  Put(r, S::AvantSortiesEntrees.offset, D(r, S::Entrees2.offset) - D(r, S::Sorties3.offset));
  if (D(r, S::AvantSortiesEntrees.offset) < 0 && D(r, S::AvantQteSortiesQte.offset) > 0)
    Put(r, S::AvantSortiesEntrees.offset, D(r, S::AvantQteSortiesQte.offset) * pxAchat);

  // The period's whole months, walked from the last back to the first:
  // the i-th month back takes slot 11 - i % 12 of the series. Over more
  // than twelve months the earlier months take the slots of the months
  // twelve later, so that the series holds the period's first twelve
  // months, the later ones first: not in the order of the calendar.
  const int moisTotal = (anneeFin - debut.GetYear()) * kMois + fin.GetMonth() - debut.GetMonth() + 1;
  for (int i = 0; i < moisTotal; ++i) {
    const int rang = anneeFin * kMois + fin.GetMonth() - 1 - i;
    const int annee = rang / kMois, m = rang % kMois;
    const uint8_t* c = copieDe(annee);
    const int slot = kMois - 1 - i % kMois;
    for (const Cumul& f : kCumuls)
      for (int k = 0; k < f.doubles; ++k) {
        const double valeur = D(c, f.famille + 8 * (f.doubles * m + k));
        AddStatArt(r, f.periode + 8 * k, valeur);
        Put(r, f.serie + 8 * (f.doubles * slot + k), valeur);
      }
    const int entrees = S::EntreesMois.offset + 16 * m, sorties = S::SortiesMois.offset + 16 * m;
    const double netQte = D(c, entrees) - D(c, sorties);
    double netValeur = D(c, entrees + 8) - D(c, sorties + 8);
    if (netValeur < 0 && netQte > 0) netValeur = netQte * pxAchat;
    Put(r, S::NetQteNetSerie.At(slot), netQte);
    Put(r, S::NetQteNetSerie.At(slot) + 8, netValeur);
    RecordPutText(r, S::SerieLibelleMois.At(slot), S::SerieLibelleMois.width, Libelle(annee, m + 1).GetString());
    if (auTemps)
      RecordPutText(r, S::SerieQteVendu.At(slot), S::SerieQteVendu.width,
                    FormatHoursMinutes(D(c, S::VentesMois.At(m))).GetString());
  }

  // At the end of the period.
  for (const Cumul& f : kCumuls)
    for (int k = 0; k < f.doubles; ++k) Put(r, f.fin + 8 * k, D(r, f.periode + 8 * k) + D(r, f.avant + 8 * k));
  Put(r, S::QteSorties3.offset, D(r, S::Sorties.offset));
  Put(r, S::Sorties5.offset, D(r, S::Sorties2.offset));
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  const double stock =
      RoundedToDecimals(D(r, S::QteInventaire2.offset) + D(r, S::QteEntrees.offset) - D(r, S::QteSorties3.offset),
              decimales.quantities);
  Put(r, S::QteStock.offset, stock);
  double valeur = 0;
  if (stock > 0) {
    valeur = D(r, S::AppliqueInventaire.offset) + D(r, S::Entrees.offset) - D(r, S::Sorties5.offset);
    if (valeur < 0) valeur = stock * pxAchat;
  }
  Put(r, S::Stock.offset, valeur);
  const double virtuel =
      RoundedToDecimals(stock + D(r, S::QteCdesFourn.offset) - D(r, S::QteCdeClient.offset), decimales.quantities);
  Put(r, S::StockVirtuel.offset, virtuel);
  double valeurVirtuelle = 0;
  if (virtuel > 0) {
    // The stock's value, what the supplier orders bring and what the
    // customer orders take.
    valeurVirtuelle = valeur + D(r, S::CdesFourn.offset) - D(r, S::CdesClient.offset);
    if (valeurVirtuelle < 0) valeurVirtuelle = virtuel * pxAchat;
  }
  Put(r, S::StockVirtuel2.offset, valeurVirtuelle);
  Put(r, S::StockPxCout.offset, stock > 0 ? stock * (pxCout != 0 ? pxCout : pxAchat) : 0.0);
  Arrondir();
  if (auTemps)
    for (const auto& [texte, vendu] : {std::pair{S::Texte2261, S::QteVentes2}, {S::Texte2088, S::QteVentes},
                                       {S::Texte4142, S::QteVentes3}})
      RecordPutText(r, texte.offset, texte.width, FormatHoursMinutes(D(r, vendu.offset)).GetString());
  return true;
}

namespace {

// A computed figure as the buffer keeps it: most figures are whole,
// nothing to round (a zero made positive).
double StatArtArrondi(double value, int decimals) {
  if (value != std::trunc(value)) return RoundedToDecimals(value, decimals);
  return value == 0 ? 0.0 : value;
}

}  // namespace

void CStatArt::Arrondir() {
  uint8_t* r = Record();
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  for (const Calcule& c : kCalcules)
    for (int i = 0; i < DoublesOf(c); ++i) {
      const int decimals = c.nature == montants || (c.nature == paires && i % 2 == 1) ? decimales.amounts
                                                                                        : decimales.quantities;
      const int offset = c.offset + 8 * i;
      const double value = D(r, offset);
      const double arrondi = StatArtArrondi(value, decimals);
      if (std::memcmp(&arrondi, &value, sizeof value) != 0) Put(r, offset, arrondi);
    }
}

bool CStatArt::VentesPeriode::Activite() const {
  for (int f = 0; f < kNombre; ++f) {
    if (total[f] != 0) return true;
    for (double v : serie[f])
      if (v != 0) return true;
  }
  return false;
}

bool CStatArt::ChargerPeriode(const uint8_t* article, const Chaine& depot, EDate& debut, EDate& fin, Chaine& code,
                              Chaine& leDepot, int& anneePremiere) {
  if (!Record() || !article) return false;
  EDate aujourdhui;
  aujourdhui.Today();
  if (!debut.IsValid()) debut = aujourdhui;
  if (!fin.IsValid()) fin = aujourdhui;
  if (fin < debut) return false;
  code = Code(article, A::CodeArt.offset, A::CodeArt.width);
  leDepot = CDepot::IsMultiDepots() && !depot.IsEmpty() ? depot : CArticle::GetDepotPoste();
  const int anneeFin = fin.GetYear();
  anneePremiere = debut.GetYear();
  return ChargerAnnees(code, leDepot, anneePremiere, anneeFin);
}

bool CStatArt::CalcVentesPeriode(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin,
                                 VentesPeriode& ventes) {
  ventes = VentesPeriode();
  Chaine code, leDepot;
  int anneePremiere = 0;
  if (!ChargerPeriode(article, depot, debut, fin, code, leDepot, anneePremiere)) return false;
  const int anneeFin = fin.GetYear();
  // The stored months of each figure (a quantity and its value for the
  // sales, the quantity counting), summed and put in their slots in the
  // order CalcStats takes them.
  struct Famille {
    int offset, doubles;
  };
  const Famille familles[VentesPeriode::kNombre] = {
      {S::VentesMois.offset, 2}, {S::MontantVentesNet.offset, 1}, {S::Marge.offset, 1}, {S::MontantVentes.offset, 1}};
  const int moisTotal = (anneeFin - debut.GetYear()) * kMois + fin.GetMonth() - debut.GetMonth() + 1;
  for (int i = 0; i < moisTotal; ++i) {
    const int rang = anneeFin * kMois + fin.GetMonth() - 1 - i;
    const uint8_t* c = m_annees[static_cast<size_t>(anneeFin - rang / kMois)];
    const int m = rang % kMois, slot = kMois - 1 - i % kMois;
    for (int f = 0; f < VentesPeriode::kNombre; ++f) {
      const double valeur = D(c, familles[f].offset + 8 * familles[f].doubles * m);
      ventes.total[f] += valeur;
      ventes.serie[f][slot] = valeur;
    }
  }
  // Rounded as Arrondir rounds them: the margin and net amount as
  // amounts, the quantity and piece count as quantities.
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  for (int f = 0; f < VentesPeriode::kNombre; ++f) {
    const int decimals =
        f == VentesPeriode::montantNet || f == VentesPeriode::marge ? decimales.amounts : decimales.quantities;
    ventes.total[f] = StatArtArrondi(ventes.total[f], decimals);
    for (double& v : ventes.serie[f]) v = StatArtArrondi(v, decimals);
  }
  return true;
}

bool CStatArt::CalcSortiesStock(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin,
                                SortiesStock& figures) {
  figures = SortiesStock();
  Chaine code, leDepot;
  int anneePremiere = 0;
  if (!ChargerPeriode(article, depot, debut, fin, code, leDepot, anneePremiere)) return false;
  const int anneeFin = fin.GetYear();
  const auto copieDe = [&](int annee) { return m_annees[static_cast<size_t>(anneeFin - annee)]; };
  // The quantities entered and gone out before the period and over it,
  // summed in the order CalcStats sums them.
  double entreesAvant = 0, sortiesAvant = 0, entrees = 0, sorties = 0;
  for (int annee = anneePremiere; annee <= debut.GetYear(); ++annee) {
    const uint8_t* c = copieDe(annee);
    const int mois = annee < debut.GetYear() ? kMois : debut.GetMonth() - 1;
    for (int m = 0; m < mois; ++m) entreesAvant += D(c, S::EntreesMois.offset + 16 * m);
    for (int m = 0; m < mois; ++m) sortiesAvant += D(c, S::SortiesMois.offset + 16 * m);
  }
  const int moisTotal = (anneeFin - debut.GetYear()) * kMois + fin.GetMonth() - debut.GetMonth() + 1;
  for (int i = 0; i < moisTotal; ++i) {
    const int rang = anneeFin * kMois + fin.GetMonth() - 1 - i;
    const uint8_t* c = copieDe(rang / kMois);
    entrees += D(c, S::EntreesMois.offset + 16 * (rang % kMois));
    sorties += D(c, S::SortiesMois.offset + 16 * (rang % kMois));
  }
  const double inventaire =
      D(InventaireApplique(code, leDepot, debut, fin, anneePremiere, anneeFin), S::QteInventaire.offset);
  const int decimales = EAppServices::CurrentDecimals().quantities;
  // Rounded as CalcStats, then Arrondir, round them.
  const double stock = RoundedToDecimals(inventaire + (entrees + entreesAvant) - (sorties + sortiesAvant), decimales);
  figures.stock = StatArtArrondi(stock, decimales);
  figures.sorties = StatArtArrondi(sorties, decimales);
  return true;
}

bool CStatArt::CalcVentesPeriodeAllDepots(const uint8_t* article, const EDate& debut, const EDate& fin,
                                          VentesPeriode& ventes) {
  ventes = VentesPeriode();
  if (!CDepot::IsMultiDepots()) return CalcVentesPeriode(article, Chaine(), debut, fin, ventes);
  // Each depot's figures added and rounded again, as AjouterStats does;
  // the depots read at once.
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  struct Tous {
    bool& flag;
    bool before;
    ~Tous() { flag = before; }
  } tous{m_tousDepots, m_tousDepots};
  m_tousDepots = true;
  VentesPeriode depot;
  bool trouve = false;
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const Chaine code = Code(CDepot::GetCacheEntry(i), CDepot::kCacheCode, CDepot::kCodeSize);
    if (!CalcVentesPeriode(article, code, debut, fin, depot)) continue;
    for (int f = 0; f < VentesPeriode::kNombre; ++f) {
      const int decimals =
          f == VentesPeriode::montantNet || f == VentesPeriode::marge ? decimales.amounts : decimales.quantities;
      ventes.total[f] = StatArtArrondi(ventes.total[f] + depot.total[f], decimals);
      for (int m = 0; m < kMois; ++m)
        ventes.serie[f][m] = StatArtArrondi(ventes.serie[f][m] + depot.serie[f][m], decimals);
    }
    trouve = true;
  }
  if (!trouve) ventes = VentesPeriode();
  return trouve;
}

bool CStatArt::CalcStatsAllDepots(const uint8_t* article, const EDate& debut, const EDate& fin) {
  InitBuffer();
  if (!CDepot::IsMultiDepots()) {
    if (CalcStats(article, Chaine(), debut, fin)) return true;
    InitBuffer();
    return false;
  }
  if (!m_parDepot) m_parDepot = NewInstance();
  m_parDepot->m_tousDepots = true;
  bool trouve = false;
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const Chaine code = Code(CDepot::GetCacheEntry(i), CDepot::kCacheCode, CDepot::kCodeSize);
    if (!m_parDepot->CalcStats(article, code, debut, fin)) continue;
    AjouterStats(static_cast<uint8_t*>(m_parDepot->GetBuffer()));
    trouve = true;
  }
  if (trouve && Record() && article)
    RecordPutText(Record(), S::CodeArt.offset, S::CodeArt.width,
                  Code(article, A::CodeArt.offset, A::CodeArt.width).GetString());
  return trouve;
}

void CStatArt::AjouterStats(uint8_t* autre) {
  uint8_t* r = Record();
  if (!r || !autre) return;
  std::memcpy(r + S::SerieLibelleMois.offset, autre + S::SerieLibelleMois.offset,
              static_cast<size_t>(S::SerieLibelleMois.End() - S::SerieLibelleMois.offset));
  for (const Calcule& c : kCalcules)
    for (int i = 0; i < DoublesOf(c); ++i) AddStatArt(r, c.offset + 8 * i, D(autre, c.offset + 8 * i));
  Arrondir();
  CalcPrixMoyen(autre);
  CalcPrixMoyen(r);
}

void CStatArt::RazFigures() {
  uint8_t* r = Record();
  if (!r) return;
  std::memset(r + S::EntreesMois.offset, 0, static_cast<size_t>(S::MontantTTCMois.offset - S::EntreesMois.offset));
  for (const Calcule& c : kCalcules) std::memset(r + c.offset, 0, 8 * static_cast<size_t>(DoublesOf(c)));
  Put(r, S::CoutUniteMoyen.offset, 0);
}

bool CStatArt::HasFigures(int kind) {
  uint8_t* r = Record();
  if (!r) return false;
  const auto nul = [r](std::initializer_list<DFieldLayout> champs) {
    for (const DFieldLayout& champ : champs)
      if (D(r, champ.offset) != 0) return false;
    return true;
  };
  if (kind == 0) {
    const int decimales = EAppServices::CurrentDecimals().amounts;
    for (const DFieldLayout& champ :
         {S::MontantVentesNet3, S::Marge3, S::MontantVentesNetCaisse2, S::MargeCaisse2})
      Put(r, champ.offset, RoundedToDecimals(D(r, champ.offset), decimales));
    const EAppServices* app = EAppServices::Get();
    if (app && app->IsFrontOffice())
      return !nul({S::MontantVentesNetCaisse2, S::MargeCaisse2, S::QteVentesCaisse3});
    return !nul({S::MontantVentesNet3, S::Marge3, S::MontantVentesNetCaisse2, S::MargeCaisse2, S::QteEntrees3,
                 S::Entrees3, S::QteVentes3, S::MontantVentesNet4, S::Marge4});
  }
  if (kind == 1) {
    if (!nul({S::QteInventaire2, S::AppliqueInventaire, S::QteEntrees2, S::Entrees2, S::QteSorties2, S::Sorties4}))
      return true;
    for (int i = 0; i < 2 * kMois; ++i)
      if (D(r, S::RRangStockEntrees.At(i)) != 0 || D(r, S::SortiesMensuel.At(i)) != 0) return true;
    return false;
  }
  return false;
}

void CStatArt::CalcPrixMoyen(uint8_t* r) {
  if (!r) return;
  const double qte = D(r, S::QteStock.offset), valeur = D(r, S::Stock.offset);
  Put(r, S::CoutUniteMoyen.offset, qte > 0 && valeur > 0 ? valeur / qte : 0.0);
}

void CStatArt::CalcPrixMoyen() { CalcPrixMoyen(Record()); }

// --- inventories ---------------------------------------------------------------

bool CStatArt::DevaliderInventaire(const uint8_t* piece, ListeProgression* progression) {
  if (progression) progression->SetTitre(kTitreInventaire);
  if (!piece) return false;
  GDataTable lignes(LigneStock::kTableLigne);
  if (!lignes.GetBuffer() || !GetBuffer()) return false;
  if (!StartTransaction()) return false;
  bool ok = true;
  std::vector<std::string> articles, rendus;
  GDataTable precedentes(LigneStock::kTableLigne);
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
    const double quantite = RecordGet<double>(ligne, LigneStock::kQuantite);
    const double prix = RecordGet<double>(ligne, LigneStock::kPxUnitaire);
    // The validation cleared the year's figure of an inventory before it
    // in the same year: that count comes back (once for the article and
    // depot).
    double qteAvant = 0, valAvant = 0;
    std::string paire(reinterpret_cast<const char*>(cle.data()), cle.size());
    if (std::find(rendus.begin(), rendus.end(), paire) == rendus.end()) {
      rendus.push_back(std::move(paire));
      const std::vector<uint8_t> copie(ligne, ligne + lignes.GetSizeBuffer());
      if (const uint8_t* avant = InventairePrecedent(precedentes, copie.data(), piece);
          avant && RecordGet<EDate>(avant, LigneStock::kDate).GetYear() ==
                       RecordGet<EDate>(copie.data(), LigneStock::kDate).GetYear()) {
        qteAvant = RecordGet<double>(avant, LigneStock::kQuantite);
        valAvant = qteAvant * RecordGet<double>(avant, LigneStock::kPxUnitaire);
      }
      ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
    }
    ok = Lock(pos, true) >= 0 && RePos(pos) >= 0;
    if (ok) {
      auto* r = static_cast<uint8_t*>(GetBuffer());
      RecordPut<double>(r, S::QteInventaire.offset,
                        RecordGet<double>(r, S::QteInventaire.offset) - quantite + qteAvant);
      RecordPut<double>(r, S::Inventaire.offset,
                        RecordGet<double>(r, S::Inventaire.offset) - quantite * prix + valAvant);
      ok = Update(pos) >= 0;
    }
    Unlock();
    // The article's generic article, collection and family lose the
    // count too, by their own rules.
    OuvrirGroupes();
    if (ok && !m_groupes.empty()) ok = RetirerInventaireGroupes(ligne, quantite, quantite * prix);
    if (ok) {
      const std::string article = LigneStock::Texte(ligne, LigneStock::kCodeArticle, LigneStock::kCodeArticleSize).GetString();
      if (std::find(articles.begin(), articles.end(), article) == articles.end()) articles.push_back(article);
    }
  }
  if (!ok || !CloseTransaction()) {
    AbortTransaction();
    return false;
  }
  // The figures of each article from the last inventory still validated.
  EDate depuis;
  {
    GDataTable pieces(dict::Piece::kTableId);
    const uint8_t type = tInventaire;
    pieces.SetKeyRange(0, &type, 1, &type, 1);
    for (long p = pieces.GetLast(0); p >= 0; p = pieces.GetPrevious()) {
      const auto* entete = static_cast<const uint8_t*>(pieces.GetBuffer());
      if (std::memcmp(entete, piece, LigneStock::kIdentiteSize) == 0 || !entete[LigneStock::kPieceCloture]) continue;
      depuis = RecordGet<EDate>(entete, LigneStock::kPieceDate);
      break;
    }
  }
  if (progression) progression->SetTitre(kTitreRecalculDepots);
  const EDate jusque = RecordGet<EDate>(piece, LigneStock::kPieceDate);
  GDataTable fiches(A::kTableId);
  for (const std::string& article : articles) {
    if (progression) {
      Chaine texte;
      texte.Format(kLigneArticleStatArt, article.c_str());
      progression->Ajouter(texte);
    }
    uint8_t cle[A::CodeArt.width] = {};
    RecordPutText(cle, 0, sizeof cle, article.c_str());
    if (fiches.GetEqual(0, cle, sizeof cle) >= 0)
      CalcStatsAllDepots(static_cast<const uint8_t*>(fiches.GetBuffer()), depuis, jusque);
  }
  return true;
}

bool CStatArt::RetirerInventaireGroupes(const uint8_t* ligne, double quantite, double valeur) {
  GDataTable articles(A::kTableId);
  if (articles.GetEqual(0, ligne + LigneStock::kCodeArticle, A::CodeArt.width) < 0) return true;
  const auto* article = static_cast<const uint8_t*>(articles.GetBuffer());
  const Chaine depot = Code(ligne, LigneStock::kCodeDepot, S::CodeDepot.width);
  const EDate date = RecordGet<EDate>(ligne, LigneStock::kDate);
  CStatGroupe::Passage p;
  p.type = tInventaire;
  p.mois[dateStock] = p.mois[dateDocument] = date.GetMonth();
  p.annee[dateStock] = p.annee[dateDocument] = date.GetYear();
  p.quantite = quantite;
  p.valeur = valeur;
  p.ajout = false;
  for (const auto& groupe : m_groupes) {
    groupe->SeekStat(Code(article, CodeGroupe(*groupe).offset, CodeGroupe(*groupe).width), depot, date.GetYear(),
                     false);
    if (!groupe->MajStat(p)) return false;
  }
  return true;
}

// --- clearing before an inventory ------------------------------------------------

bool CStatArt::RazAvantInventaire(const uint8_t* ligne, uint8_t* article, const EDate& date,
                                  const std::vector<Chaine>* comptes) {
  if (!ligne || !article || !Record() || !date.IsValid()) return false;
  const std::vector<uint8_t> avant(article, article + A::kSize);
  const bool imbrique = IsInTransaction();
  const int retenus = GetNbRetenus();
  if (!StartTransaction()) return false;
  if (RazAvant(ligne, article, date, true, comptes) && (imbrique || EcrireRetenus()) && CloseTransaction()) return true;
  AbortTransaction();
  OublierRetenus(retenus);
  std::memcpy(article, avant.data(), avant.size());
  return false;
}

bool CStatArt::RazAvantInventaireTousDepots(const uint8_t* ligne, uint8_t* article, const EDate& date,
                                            const std::vector<Chaine>* comptes) {
  if (!ligne || !article || !Record() || !date.IsValid()) return false;
  std::vector<uint8_t> copie(ligne, ligne + L::kSize);
  const std::vector<uint8_t> avant(article, article + A::kSize);
  const bool imbrique = IsInTransaction();
  const int retenus = GetNbRetenus();
  if (!StartTransaction()) return false;
  bool ok = true;
  for (int i = 1; ok && i < CDepot::GetNbCache(); ++i) {
    std::memcpy(copie.data() + L::CodeDepot.offset, CDepot::GetCacheEntry(i) + CDepot::kCacheCode, L::CodeDepot.width);
    ok = RazAvant(copie.data(), article, date, i == 1, comptes);
  }
  if (ok && (imbrique || EcrireRetenus()) && CloseTransaction()) return true;
  AbortTransaction();
  OublierRetenus(retenus);
  std::memcpy(article, avant.data(), avant.size());
  return false;
}

bool CStatArt::RazAvant(const uint8_t* ligne, uint8_t* article, const EDate& date, bool dernierInventaire,
                        const std::vector<Chaine>* comptes) {
  const Chaine code = Code(article, A::CodeArt.offset, A::CodeArt.width);
  const Chaine depotLigne = Code(ligne, L::CodeDepot.offset, L::CodeDepot.width);
  const Chaine depot = CDepot::IsMultiDepots() && !depotLigne.IsEmpty() ? depotLigne : CArticle::GetDepotPoste();
  // The inventory that applied at the date; the years of the article's
  // records in the depot up to the date's, as that read found them.
  std::vector<int> annees;
  if (!CalcStats(article, depotLigne, date, date))
    InitBuffer();
  else
    for (auto r = m_annees.rbegin(); r != m_annees.rend(); ++r)
      if (const int annee = RecordGet<uint16_t>(*r, S::Annee.offset)) annees.push_back(annee);
  const double qteInventaire = D(Record(), S::QteInventaire2.offset), valInventaire = D(Record(), S::AppliqueInventaire.offset);
  // The article's slot of the depot (the first free one takes it); the
  // register keeps none unless the company asks for them.
  const EAppServices* app = EAppServices::Get();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  uint8_t* slot = nullptr;
  if (!(app && app->IsFrontOffice() && !(societe && societe[dict::Societe::Option9.offset]))) {
    char cle[CDepot::kCodeSize] = {};
    std::strncpy(cle, depotLigne.GetString(), CDepot::kCodeSize - 1);
    for (int k = 0; k < CArticle::kNbDepots && !slot; ++k) {
      uint8_t* d = article + CArticle::kDepots + CArticle::kTailleDepot * k;
      if (d[0] && std::memcmp(d, cle, CDepot::kCodeSize) != 0) continue;
      if (!d[0]) std::memcpy(d, cle, CDepot::kCodeSize);
      slot = d;
    }
  }
  AddStatArt(article, A::QteInventaire.offset, -qteInventaire);
  AddStatArt(article, A::ValInventaire.offset, -valInventaire);
  if (slot) {
    AddStatArt(slot, CArticle::kDepotQteInventaire, -qteInventaire);
    AddStatArt(slot, CArticle::kDepotQteInventaire + 8, -valInventaire);
  }

  // The months up to the inventory's, from the first year.
  OuvrirGroupes();
  const auto groupe = [&](CStatGroupe::Regle regle) -> CStatGroupe* {
    for (const auto& g : m_groupes)
      if (g->GetRegle() == regle) return g.get();
    return nullptr;
  };
  CStatGroupe* groupes[] = {groupe(CStatGroupe::regleFamille), groupe(CStatGroupe::regleCollection)};
  const auto codeGroupe = [&](const CStatGroupe& g) {
    return Code(article, CodeGroupe(g).offset, CodeGroupe(g).width);
  };
  const bool enMasse = app && app->IsRecalculEnCours();
  // The depot's count is booked next in the line's year: that booking
  // takes the record of the year as this leaves it, and writes it.
  const bool compte = comptes && std::find(comptes->begin(), comptes->end(), depotLigne) != comptes->end();
  const int anneeLigne = AnneeLigne(ligne, false);
  for (int annee : annees) {
    if (!SeekAnnee(code, depot, annee, false) || !VerrouillerStat()) return false;
    uint8_t* r = Record();
    const int jusque = annee < date.GetYear() ? kMois : date.GetMonth();
    for (int m = 1; m <= jusque; ++m) {
      const int entrees = S::EntreesMois.At(m - 1), sorties = S::SortiesMois.At(m - 1);
      const std::pair<int, int> champs[] = {{entrees, A::QteEntrees.offset},
                                            {entrees + 8, A::ValEntrees.offset},
                                            {sorties, A::QteSorties.offset},
                                            {sorties + 8, A::ValSorties.offset}};
      const int dansSlot[] = {CArticle::kDepotQteEntrees, CArticle::kDepotQteEntrees + 8, CArticle::kDepotQteSorties,
                              CArticle::kDepotQteSorties + 8};
      for (size_t k = 0; k < std::size(champs); ++k) {
        AddStatArt(article, champs[k].second, -D(r, champs[k].first));
        if (slot) AddStatArt(slot, dansSlot[k], -D(r, champs[k].first));
      }
      for (CStatGroupe* g : groupes)
        if (g && !g->RetirerMois(codeGroupe(*g), depot, r, m)) return false;
      std::memset(r + entrees, 0, 16);
      std::memset(r + sorties, 0, 16);
      if (annee == date.GetYear() && m == date.GetMonth() && !enMasse) {
        for (CStatGroupe* g : groupes)
          if (g && !g->RetirerInventaire(codeGroupe(*g), depot, r)) return false;
        Put(r, S::QteInventaire.offset, 0);
        Put(r, S::Inventaire.offset, 0);
        std::memset(r + S::VentesMois.At(m - 1), 0, 16);
        std::memset(r + S::FacturesFournMois.At(m - 1), 0, 16);
      }
    }
    if (compte && annee == anneeLigne ? !RetenirStat() : UpdateStat() < 0) return false;
  }

  // The article's last inventory: the one of this line's document when the
  // document holds a line of the article. A count booked next of an
  // article kept in stock sets it from its own line, of this document.
  const bool compteDuDocument = comptes && !comptes->empty() && !article[A::HorsStock.offset];
  if (dernierInventaire && ligne[L::TypePiece.offset] == tInventaire && !compteDuDocument) {
    std::memset(article + A::DateInventaire.offset, 0, A::DateInventaire.width);
    std::memset(article + A::PrefixeInventaire.offset, 0, A::PrefixeInventaire.width);
    std::memset(article + A::NumeroInventaire.offset, 0, A::NumeroInventaire.width);
    // The article's inventory lines of the document's date (key 7: article,
    // type, date), not every line of the document: a validation reads each
    // counted article's few lines.
    if (!m_lignesInventaire) m_lignesInventaire = std::make_unique<GDataTable>(LigneStock::kTableLigne);
    GDataTable& lignes = *m_lignesInventaire;
    uint8_t cle[L::CodeArticle.width + 1 + L::DatePiece.width];
    std::memcpy(cle, article + A::CodeArt.offset, L::CodeArticle.width);
    cle[L::CodeArticle.width] = ligne[L::TypePiece.offset];
    std::memcpy(cle + L::CodeArticle.width + 1, ligne + L::DatePiece.offset, L::DatePiece.width);
    lignes.SetKeyRange(LigneStock::kCleArticle, cle, sizeof cle, cle, sizeof cle);
    for (long p = lignes.GetFirst(LigneStock::kCleArticle); p >= 0; p = lignes.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (std::memcmp(l + L::TypePiece.offset, ligne + L::TypePiece.offset, LigneStock::kIdentiteSize) != 0) continue;
      std::memcpy(article + A::DateInventaire.offset, l + L::DatePiece.offset, A::DateInventaire.width);
      std::memcpy(article + A::PrefixeInventaire.offset, l + L::Prefixe.offset, A::PrefixeInventaire.width);
      std::memcpy(article + A::NumeroInventaire.offset, l + L::NumPiece.offset, A::NumeroInventaire.width);
      break;
    }
  }
  const EAppServices::Decimals& decimales = EAppServices::CurrentDecimals();
  const auto arrondir = [&](uint8_t* r, int qte, int valeur) {
    Put(r, qte, RoundedToDecimals(D(r, qte), decimales.quantities));
    Put(r, valeur, RoundedToDecimals(D(r, valeur), decimales.amounts));
  };
  arrondir(article, A::QteEntrees.offset, A::ValEntrees.offset);
  arrondir(article, A::QteSorties.offset, A::ValSorties.offset);
  if (slot) {
    arrondir(slot, CArticle::kDepotQteEntrees, CArticle::kDepotQteEntrees + 8);
    arrondir(slot, CArticle::kDepotQteSorties, CArticle::kDepotQteSorties + 8);
  }

  // The line's year takes the line at zero: an inventory's figures start
  // from nothing (the count booked next does it when there is one).
  if (compte) return true;
  if (!SeekStat(article, depotLigne, AnneeLigne(ligne, false), true)) return false;
  return MajStatLigne(ligne, article, Mouvement(0, 0, true, true));
}
