#include "business/catalogue/CStatArtEtatStock.h"

#include <cstring>
#include <vector>

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"

namespace {

namespace A = dict::Article;
namespace L = dict::Ligne;
namespace C = dict::LigneComp;
namespace P = dict::Piece;

constexpr uint8_t kTypeInventaireEtat = 9, kTypeFabricationEtat = 26;
// A register-ticket line of this kind moves no stock of its own.
constexpr uint8_t kLigneSansStock = 3;
constexpr char kPrefixeInventaireEtat[] = "INV";

EDate VeilleDe(const EDate& d) { return d - 1; }
EDate LendemainDe(const EDate& d) { return d + 1; }
EDate FinDuMois(int annee, int mois) {
  const EDate premier(annee, mois, 1);
  return EDate(annee, mois, premier.GetLastDayOfMonth());
}

// The lines of `table` on its key `cle` of (article code, date) from `du`
// to `au`, copied: the replay writes while it walks them.
std::vector<std::vector<uint8_t>> LignesDe(GDataTable& table, int cle, int offsetArticle, int offsetDate,
                                           const Chaine& article, const EDate& du, const EDate& au) {
  std::vector<uint8_t> bas(A::CodeArt.width + 4, 0), haut;
  RecordPutText(bas.data(), 0, A::CodeArt.width, article.GetString());
  haut = bas;
  RecordPut<EDate>(bas.data(), A::CodeArt.width, du);
  RecordPut<EDate>(haut.data(), A::CodeArt.width, au);
  table.SetKeyRange(cle, bas.data(), static_cast<int>(bas.size()), haut.data(), static_cast<int>(haut.size()));
  std::vector<std::vector<uint8_t>> lignes;
  const int taille = table.GetSizeBuffer();
  for (long p = table.GetFirst(cle); p >= 0; p = table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    // The range bounds the key's bytes; the dates are compared as dates.
    const EDate date = RecordGet<EDate>(r, offsetDate);
    if (std::memcmp(r + offsetArticle, bas.data(), A::CodeArt.width) != 0 || date < du || au < date) continue;
    lignes.emplace_back(r, r + taille);
  }
  table.SetKeyRange(cle, nullptr, 0, nullptr, 0);
  return lignes;
}

}  // namespace

CStatArtEtatStock::CStatArtEtatStock() = default;
CStatArtEtatStock::~CStatArtEtatStock() = default;

std::unique_ptr<CStatArt> CStatArtEtatStock::NewInstance() const { return std::make_unique<CStatArtEtatStock>(); }

std::unique_ptr<CArticle> CStatArtEtatStock::NouvelleTableArticles() const { return std::make_unique<CArticle>(); }

bool CStatArtEtatStock::Ouvrir() {
  if (m_ouverte) return true;
  m_ouverte = StartTransaction();
  return m_ouverte;
}

bool CStatArtEtatStock::CalcStats(const uint8_t* article, const Chaine& depotDemande, EDate debut, EDate fin) {
  if (!article) return false;
  // The depot whose records the computation reads.
  const Chaine depot = CDepot::IsMultiDepots() && !depotDemande.IsEmpty() ? depotDemande : CArticle::GetDepotPoste();
  EDate aujourdhui;
  aujourdhui.Today();
  if (!debut.IsValid()) debut = aujourdhui;
  if (!fin.IsValid()) fin = aujourdhui;
  const EDate premier(debut.GetYear(), debut.GetMonth(), 1), dernier = FinDuMois(fin.GetYear(), fin.GetMonth());
  if (fin < debut || (debut == premier && fin == dernier)) return CStatArt::CalcStats(article, depot, debut, fin);
  const Chaine code(reinterpret_cast<const char*>(article + A::CodeArt.offset), A::CodeArt.width, true);
  m_ouverte = m_inventaires = false;
  m_depots.clear();
  m_dates.clear();
  bool ok = true;
  // The first month's days before the start count before the period.
  if (!(debut == premier)) ok = Rejouer(code, depot, premier, VeilleDe(debut), true, VeilleDe(premier));
  // The last month's days after the end are out of it.
  if (ok && fin < dernier) ok = Rejouer(code, depot, LendemainDe(fin), dernier, false, EDate());
  if (ok && m_inventaires) ok = Restaurer(code, depot);
  bool trouve = false;
  if (ok) {
    // The records read are the replay's: computed again next time.
    std::vector<uint8_t> copie(article, article + (m_articles ? m_articles->GetSizeBuffer() : A::kSize));
    trouve = CStatArt::CalcStats(copie.data(), depot, debut, fin);
  }
  if (m_ouverte) {
    const std::vector<uint8_t> calcule(static_cast<const uint8_t*>(GetBuffer()),
                                       static_cast<const uint8_t*>(GetBuffer()) + GetSizeBuffer());
    AbortTransaction();
    m_ouverte = false;
    // Given back: the inventories read stand for the next article.
    m_stampInventaires = DataStamp();
    // What the transaction changed is given back, the depots' cache too.
    if (m_inventaires) CDepot().ChargerCache();
    std::memcpy(GetBuffer(), calcule.data(), calcule.size());
  }
  if (!ok) InitBuffer();
  return ok && trouve;
}

bool CStatArtEtatStock::Rejouer(const Chaine& article, const Chaine& depot, EDate du, const EDate& au, bool avantDebut,
                                const EDate& nouvelleDate) {
  if (!m_articles) {
    m_articles = NouvelleTableArticles();
    m_pieces = std::make_unique<GDataTable>(P::kTableId);
    m_lignes = std::make_unique<GDataTable>(LigneStock::kTableLigne);
    m_composants = std::make_unique<GDataTable>(LigneStock::kTableLigneComp);
  }
  GDataTable& pieces = *m_pieces;
  char codeDepot[CDepot::kCodeSize] = {};
  std::strncpy(codeDepot, depot.GetString(), CDepot::kCodeSize - 1);
  if (avantDebut) {
    // The inventories validated from the day before: the replay starts
    // after the last of them.
    std::vector<uint8_t> bas(static_cast<size_t>(P::DatePiece.width + 2), 0), haut;
    bas[0] = 1;
    bas[1] = kTypeInventaireEtat;
    haut = bas;
    RecordPut<EDate>(bas.data(), 2, VeilleDe(du));
    RecordPut<EDate>(haut.data(), 2, au);
    pieces.SetKeyRange(4, bas.data(), static_cast<int>(bas.size()), haut.data(), static_cast<int>(haut.size()));
    // The same days over the next articles find the same inventories, as
    // long as nothing was written in between.
    if (!m_inventairesValides || m_inventairesDu != du || m_inventairesAu != au || DataStamp() != m_stampInventaires) {
      m_inventairesLus.clear();
      for (long p = pieces.GetFirst(4); p >= 0; p = pieces.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
        const EDate date = RecordGet<EDate>(r, P::DatePiece.offset);
        if (r[P::TypePiece.offset] != kTypeInventaireEtat || !r[P::Cloture.offset] || date < VeilleDe(du) || au < date)
          continue;
        m_inventairesLus.emplace_back(r, r + pieces.GetSizeBuffer());
      }
      m_inventairesDu = du;
      m_inventairesAu = au;
      m_inventairesValides = true;
      m_stampInventaires = DataStamp();
    }
    pieces.SetKeyRange(4, nullptr, 0, nullptr, 0);
    const std::vector<std::vector<uint8_t>> inventaires = m_inventairesLus;
    for (const std::vector<uint8_t>& piece : inventaires) {
      if (!Ouvrir() || !EcarterInventaire(piece.data(), article, depot)) return false;
      const EDate date = RecordGet<EDate>(piece.data(), P::DatePiece.offset);
      if (du < LendemainDe(date)) du = LendemainDe(date);
    }
    if (au < du) return true;
  }
  const auto trouverPiece = [&](const uint8_t* ligne) { return pieces.GetEqual(0, ligne, L::NumPiece.End()) >= 0; };
  {
    for (std::vector<uint8_t>& ligne : LignesDe(*m_lignes, 1, L::CodeArticle.offset, L::DatePiece.offset, article, du, au)) {
      uint8_t* l = ligne.data();
      if (l[L::TypePiece.offset] == 24 && l[L::TypeLigneTicket.offset] == kLigneSansStock) continue;
      if (std::memcmp(l + L::CodeDepot.offset, codeDepot, CDepot::kCodeSize) != 0) continue;
      if (!Ouvrir()) return false;
      if (std::memcmp(l + L::Prefixe.offset, kPrefixeInventaireEtat, sizeof kPrefixeInventaireEtat) == 0 &&
          !trouverPiece(l))
        continue;
      if (!m_articles->MAJStockLigne(l, false)) return false;
      if (!avantDebut) continue;
      // Dated at the end of the month before, so that it counts before the
      // period; a delivery inside the period keeps its date.
      RecordPut<EDate>(l, L::DatePiece.offset, nouvelleDate);
      const EDate livraison = RecordGet<EDate>(l, L::DateLivraison.offset);
      if (livraison.IsValid() && livraison < LendemainDe(au)) RecordPut<EDate>(l, L::DateLivraison.offset, nouvelleDate);
      if (!m_articles->MAJStockLigne(l, true)) return false;
    }
  }
  for (std::vector<uint8_t>& ligne :
       LignesDe(*m_composants, 1, C::CodeArticle.offset, C::DatePiece.offset, article, du, au)) {
    uint8_t* l = ligne.data();
    if (l[C::TypePiece.offset] == kTypeFabricationEtat) continue;
    if (std::memcmp(l + C::CodeDepot.offset, codeDepot, CDepot::kCodeSize) != 0) continue;
    if (!Ouvrir()) return false;
    if (std::memcmp(l + C::Prefixe.offset, kPrefixeInventaireEtat, sizeof kPrefixeInventaireEtat) == 0 && !trouverPiece(l))
      continue;
    const double quantite = RecordGet<double>(l, C::Quantite.offset);
    uint8_t cle[A::CodeArt.width] = {};
    std::memcpy(cle, l + C::CodeArticle.offset, sizeof cle);
    if (m_articles->GetEqual(0, cle, sizeof cle) < 0) continue;
    const int genre = static_cast<const uint8_t*>(m_articles->GetBuffer())[A::TypeArt.offset];
    if (!m_articles->MAJStockLigneComp(l, quantite, genre, false)) return false;
    if (!avantDebut) continue;
    RecordPut<EDate>(l, C::DatePiece.offset, nouvelleDate);
    const EDate livraison = RecordGet<EDate>(l, C::DateLivraison.offset);
    if (livraison.IsValid() && livraison < LendemainDe(au)) RecordPut<EDate>(l, C::DateLivraison.offset, nouvelleDate);
    if (!m_articles->MAJStockLigneComp(l, quantite, genre, true)) return false;
  }
  return true;
}

bool CStatArtEtatStock::EcarterInventaire(const uint8_t* piece, const Chaine& article, const Chaine& depot) {
  CDepot depots;
  CArtInventaire dates;
  if (!m_inventaires) {
    // What the computation reads back once the lines are replayed.
    for (long p = depots.GetFirst(0); p >= 0; p = depots.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(depots.GetBuffer());
      m_depots.emplace_back(r, r + depots.GetSizeBuffer());
    }
    std::vector<uint8_t> cle(static_cast<size_t>(CArtInventaire::kCodeDepotSize + CArtInventaire::kCodeArtSize), 0);
    RecordPutText(cle.data(), 0, CArtInventaire::kCodeDepotSize, depot.GetString());
    RecordPutText(cle.data(), CArtInventaire::kCodeDepotSize, CArtInventaire::kCodeArtSize, article.GetString());
    dates.SetKeyRange(CArtInventaire::kCleDepotArticle, cle.data(), static_cast<int>(cle.size()), cle.data(),
                      static_cast<int>(cle.size()));
    for (long p = dates.GetFirst(CArtInventaire::kCleDepotArticle); p >= 0; p = dates.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(dates.GetBuffer());
      m_dates.emplace_back(r, r + dates.GetSizeBuffer());
    }
    dates.SetKeyRange(CArtInventaire::kCleDepotArticle, nullptr, 0, nullptr, 0);
    m_inventaires = true;
  }
  if (!depots.RecalculerDatesInventaire(piece, true)) return false;
  // The article's records of this inventory.
  uint8_t id[8] = {};
  std::memcpy(id, piece + P::PrefixePiece.offset, 4);
  std::memcpy(id + 4, piece + P::NumeroPiece.offset, 4);
  dates.SetKeyRange(CArtInventaire::kCleInventaire, id, sizeof id, id, sizeof id);
  std::vector<long> positions;
  for (long p = dates.GetFirst(CArtInventaire::kCleInventaire); p >= 0; p = dates.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(dates.GetBuffer());
    if (Chaine(reinterpret_cast<const char*>(r + CArtInventaire::kCodeArt), CArtInventaire::kCodeArtSize, true) == article)
      positions.push_back(p);
  }
  dates.SetKeyRange(CArtInventaire::kCleInventaire, nullptr, 0, nullptr, 0);
  for (long p : positions)
    if (!dates.DeleteOne(p)) return false;
  return true;
}

bool CStatArtEtatStock::Restaurer(const Chaine& article, const Chaine& depot) {
  CDepot depots;
  for (const std::vector<uint8_t>& d : m_depots) {
    const long p = depots.GetEqual(0, d.data(), CDepot::kCodeSize);
    if (p < 0) return false;
    std::memcpy(depots.GetBuffer(), d.data(), d.size());
    if (depots.GDataTable::Update(p) < 0) return false;
  }
  depots.ChargerCache();
  CArtInventaire dates;
  std::vector<uint8_t> cle(static_cast<size_t>(CArtInventaire::kCodeDepotSize + CArtInventaire::kCodeArtSize), 0);
  RecordPutText(cle.data(), 0, CArtInventaire::kCodeDepotSize, depot.GetString());
  RecordPutText(cle.data(), CArtInventaire::kCodeDepotSize, CArtInventaire::kCodeArtSize, article.GetString());
  dates.SetKeyRange(CArtInventaire::kCleDepotArticle, cle.data(), static_cast<int>(cle.size()), cle.data(),
                    static_cast<int>(cle.size()));
  std::vector<long> positions;
  for (long p = dates.GetFirst(CArtInventaire::kCleDepotArticle); p >= 0; p = dates.GetNext()) positions.push_back(p);
  dates.SetKeyRange(CArtInventaire::kCleDepotArticle, nullptr, 0, nullptr, 0);
  for (long p : positions)
    if (!dates.DeleteOne(p)) return false;
  for (const std::vector<uint8_t>& d : m_dates) {
    std::memcpy(dates.GetBuffer(), d.data(), d.size());
    if (dates.Insert() < 0) return false;
  }
  return true;
}
