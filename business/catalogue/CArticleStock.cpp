// The stock figures of an article: the movements of document lines, the
// figures derived on every read, the quantities on open documents and the
// quantity to reorder.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtDepot.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/InventairePrecedent.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Societe.h"

using namespace LigneStock;

namespace {

// Company options.
constexpr int kSocieteDernierPxSansFormuleArticleStock = dict::Societe::PxCout.offset;
constexpr int kSocieteDepotsCaisse = dict::Societe::Option9.offset;
// Family records an article table keeps at most.
constexpr size_t kFamillesGardees = 4096;
// Texts of the progress list.
constexpr const char* kTitreInventaire = "Articles de l'inventaire";
constexpr const char* kLigneArticle = "Article %s";
constexpr const char* kStatistiquesNonEcrites = "Les statistiques de l'article %s n'ont pas pu être mises à jour.";

double LireDouble(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void AddArticleStock(uint8_t* r, int offset, double delta) { RecordPut(r, offset, RecordGet<double>(r, offset) + delta); }

// Prefix (4 bytes) then number: whether (date, prefix, number) of `a` comes
// after or with the stored one, as the last-document fields compare.
bool EstPlusRecent(const EDate& date, const uint8_t* prefixe, int32_t numero, const EDate& dateStockee,
                   const uint8_t* prefixeStocke, int32_t numeroStocke, bool egalCompte) {
  if (date > dateStockee) return true;
  if (date != dateStockee) return false;
  const int cmp = std::memcmp(prefixe, prefixeStocke, 4);
  if (cmp == 0) return egalCompte ? numero >= numeroStocke : numero > numeroStocke;
  return cmp > 0;
}

}  // namespace

// --- derived figures ----------------------------------------------------------

void CArticle::CalcStocks() {
  uint8_t* r = Record();
  if (!r) return;
  const int decimals = EAppServices::CurrentDecimals().quantities;
  if (CDepot::IsMultiDepots()) CalcStocksDepots();
  const double stock = RoundedToDecimals(LireDouble(r, kQteInventaire) + LireDouble(r, kQteEntrees) - LireDouble(r, kQteSorties), decimals);
  RecordPut(r, kStockReel, stock);
  // A stock of 0 has no value: the buffer would otherwise keep whatever
  // the previous record left there.
  const double valeur = stock != 0 ? LireDouble(r, kValInventaire) + LireDouble(r, kValEntrees) - LireDouble(r, kValSorties) : 0.0;
  RecordPut(r, kValStock, valeur);
  const double virtuel = RoundedToDecimals(stock + LireDouble(r, kQteCdeFourn) - LireDouble(r, kQteCdeClient), decimals);
  RecordPut(r, kStockVirtuel, virtuel);
  RecordPut(r, kValStockVirtuel, virtuel != 0 ? valeur + LireDouble(r, kValCdeFourn) - LireDouble(r, kValCdeClient) : 0.0);
  RecordPut(r, kQteVenteCaisseCalc, LireDouble(r, kQteVenteCaisse));
  RecordPut(r, kValVenteCaisseCalc, LireDouble(r, kValVenteCaisse));
}

void CArticle::CalcStocksDepots() {
  uint8_t* r = Record();
  const int decimals = EAppServices::CurrentDecimals().quantities;
  for (int k = 0; k < kNbDepots; ++k) {
    const uint8_t* d = r + kDepots + kTailleDepot * k;
    if (!d[0]) break;
    uint8_t* s = r + kStocksDepots + kTailleStocksDepot * k;
    const double stock =
        RoundedToDecimals(LireDouble(d, kDepotQteInventaire) + LireDouble(d, kDepotQteEntrees) - LireDouble(d, kDepotQteSorties), decimals);
    const double valeur =
        stock != 0 ? LireDouble(d, kDepotQteInventaire + 8) + LireDouble(d, kDepotQteEntrees + 8) - LireDouble(d, kDepotQteSorties + 8) : 0.0;
    const double virtuel = RoundedToDecimals(stock + LireDouble(d, kDepotQteCdeFourn) - LireDouble(d, kDepotQteCdeClient), decimals);
    RecordPut(s, 0, stock);
    RecordPut(s, 8, valeur);
    RecordPut(s, 16, virtuel);
    RecordPut(s, 24, virtuel != 0 ? valeur + LireDouble(d, kDepotQteCdeFourn + 8) - LireDouble(d, kDepotQteCdeClient + 8) : 0.0);
  }
}

const uint8_t* CArticle::LireFamille() {
  const uint8_t* r = Record();
  if (!r || !r[kCodeFam]) return nullptr;
  if (!m_famille) m_famille = std::make_unique<GDataTable>(CFamille::kTableId);
  // Every read of an article asks for its family: those read are kept
  // while nothing was written to the dossier.
  const std::pair<uint64_t, uint64_t> stamp = m_famille->DataStamp();
  if (stamp != m_famillesStamp || m_familles.size() >= kFamillesGardees) {
    m_familles.clear();
    m_famillesStamp = stamp;
  }
  char key[CFamille::kCodeSize] = {};
  std::strncpy(key, reinterpret_cast<const char*>(r + kCodeFam), CFamille::kCodeSize - 1);
  auto found = m_familles.find(std::string(key, sizeof key));
  if (found == m_familles.end()) {
    std::vector<uint8_t> record;
    if (m_famille->GetEqual(0, key, CFamille::kCodeSize) >= 0) {
      const auto* f = static_cast<const uint8_t*>(m_famille->GetBuffer());
      record.assign(f, f + m_famille->GetSizeBuffer());
    }
    found = m_familles.emplace(std::string(key, sizeof key), std::move(record)).first;
  }
  return found->second.empty() ? nullptr : found->second.data();
}

bool CArticle::IsValoDernierPxAchat() {
  const uint8_t* f = LireFamille();
  return f && f[CFamille::kValoDernierPxAchat] != 0;
}

bool CArticle::IsRecalculCoeffFamille() {
  const uint8_t* f = LireFamille();
  return f && f[CFamille::kRecalculCoeff] != 0;
}

double CArticle::GetCoeffFamille(int i) {
  const uint8_t* f = LireFamille();
  return f && i >= 0 && i < kNbTarifs ? RecordGet<double>(f, CFamille::kCoeff + 8 * i) : 0.0;
}

void CArticle::CalcPMP() {
  uint8_t* r = Record();
  if (!r) return;
  const bool dernier = IsValoDernierPxAchat();
  auto pmp = [&](double stock, double valeur) {
    if (dernier) return LireDouble(r, kDernierPxAchat);
    double v = stock > 0 && valeur > 0 ? valeur / stock : 0.0;
    if (v == 0 && !bSansPMPParDefaut) v = LireDouble(r, kPxRevient);
    return v;
  };
  RecordPut(r, kPMP, pmp(LireDouble(r, kStockReel), LireDouble(r, kValStock)));
  if (CDepot::IsMultiDepots())
    for (int k = 0; k < kNbDepots; ++k) {
      uint8_t* s = r + kStocksDepots + kTailleStocksDepot * k;
      RecordPut(s, 32, pmp(LireDouble(s, 0), LireDouble(s, 8)));
    }
}

void CArticle::CalcPMPDepots() {
  if (CDepot::IsMultiDepots()) CalcPMP();
}

bool CArticle::IsHorsStock(bool avecTypes) const {
  const uint8_t* r = Record();
  if (!r) return false;
  return r[kHorsStock] || (avecTypes && (r[kTypeArt] == typeForfait || r[kTypeArt] == typeHorsStock));
}

// --- movements ----------------------------------------------------------------

int CArticle::FindDepotEntry(const Chaine& depot) const {
  const uint8_t* r = Record();
  char code[CDepot::kCodeSize] = {};
  std::strncpy(code, depot.GetString(), CDepot::kCodeSize - 1);
  for (int k = 0; k < kNbDepots; ++k) {
    const uint8_t* d = r + kDepots + kTailleDepot * k;
    if (!d[0] || std::memcmp(d, code, CDepot::kCodeSize) == 0) return k;
  }
  return -1;
}

double CArticle::GetStockDepot(const Chaine& depot) const {
  const uint8_t* r = Record();
  const int k = r ? FindDepotEntry(depot) : -1;
  // A free entry is no depot's: its figures are whatever the buffer held.
  if (k < 0 || !r[kDepots + kTailleDepot * k]) return 0.0;
  return LireDouble(r, kStocksDepots + kTailleStocksDepot * k);
}

bool CArticle::MAJStockDepotArticle(const Chaine& depot, int type, double q, double v, double t, bool ajout) {
  uint8_t* r = Record();
  if (!r) return false;
  EAppServices* app = EAppServices::Get();
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (app && app->IsFrontOffice() && !(s && s[kSocieteDepotsCaisse])) return true;
  int champ;
  switch (type) {
    case typeInventaire: champ = kDepotQteInventaire; break;
    case typeCdeFourn: champ = kDepotQteCdeFourn; break;
    case typeReception: case typeFactureFourn: case typeEntree: champ = kDepotQteEntrees; break;
    case typeCdeClient: champ = kDepotQteCdeClient; break;
    case typeLivraison: case typeFacture: case typeTicket: case typeSortie: champ = kDepotQteSorties; break;
    default: return true;
  }
  // The record keeps five depots; a sixth moves the overall figures only.
  const int k = FindDepotEntry(depot);
  if (k < 0) return true;
  uint8_t* d = r + kDepots + kTailleDepot * k;
  if (!d[0]) {
    std::memset(d, 0, CDepot::kCodeSize);
    std::strncpy(reinterpret_cast<char*>(d), depot.GetString(), CDepot::kCodeSize - 1);
  }
  if (!ajout) q = -q, v = -v, t = -t;
  AddArticleStock(d, champ, q);
  AddArticleStock(d, champ + 8, v);
  if (type == typeTicket) {
    AddArticleStock(d, kDepotQteVenteCaisse, q);
    AddArticleStock(d, kDepotQteVenteCaisse + 8, t);
  }
  return true;
}

bool CArticle::IsPosterieur(const Chaine& depot, const uint8_t* ligne, int offsetDate, int offsetEffet) {
  if (!m_inventaire) m_inventaire = std::make_unique<CArtInventaire>();
  const EDate effet = offsetEffet >= 0 ? Date(ligne, offsetEffet) : EDate();
  return m_inventaire->IsPosterieurInventaire(LigneStock::Texte(Record(), kCodeArt, kCodeArtSize), depot,
                                              Date(ligne, offsetDate), effet);
}

// The movement of one converted type on the buffer: per depot first, so
// that a refusal leaves the buffer as it was.
bool CArticle::AppliquerMouvement(int type, const Chaine& depot, double q, double v, double t, bool ajout, bool stock,
                                  bool posterieur, const uint8_t* ligne, const EDate& date, bool complet,
                                  bool* appliqueOut) {
  uint8_t* r = Record();
  int qte = -1;
  bool applique = false;
  switch (type) {
    case typeInventaire: applique = stock; qte = kQteInventaire; break;
    case typeCdeFourn: applique = stock; qte = kQteCdeFourn; break;
    case typeReception: case typeFactureFourn: case typeEntree: applique = stock && posterieur; qte = kQteEntrees; break;
    case typeCdeClient: applique = stock; qte = kQteCdeClient; break;
    case typeLivraison: case typeSortie: applique = stock && posterieur; qte = kQteSorties; break;
    case typeFacture: case typeTicket: applique = posterieur; qte = kQteSorties; break;
    default: break;
  }
  if (appliqueOut) *appliqueOut = applique;
  if (!applique) return true;
  if (!MAJStockDepotArticle(depot, type, q, v, t, ajout)) return false;
  const double sens = ajout ? 1 : -1;
  AddArticleStock(r, qte, sens * q);
  AddArticleStock(r, qte + 8, sens * v);
  if (type == typeTicket) {
    AddArticleStock(r, kQteVenteCaisse, sens * q);
    AddArticleStock(r, kValVenteCaisse, sens * t);
  }
  if (type == typeInventaire && ajout && complet) {
    RecordPut(r, kDateInventaire, date);
    std::memcpy(r + kPrefixeInventaire, ligne + kPrefixe, 4);
    std::memcpy(r + kNumeroInventaire, ligne + kNumero, 4);
  }
  return true;
}

bool CArticle::MAJStock(const uint8_t* ligne, double q, double v, bool ajout, bool destination,
                        const MargesLigne* marges) {
  uint8_t* r = Record();
  if (!r) return false;
  // The statistics rewrite the type themselves.
  const double qLigne = q, vLigne = v;
  int type = ligne[kType];
  Chaine depot = LigneStock::Texte(ligne, kCodeDepot, kCodeDepotSize);
  if (type == typeFabrication) {
    if (r[kTypeArt] != typeSimple) type = typeEntree;
    else type = typeSortie, q = -q, v = -v;
  } else if (type == typeTransfert) {
    type = destination ? typeEntree : typeSortie;
    if (destination) depot = LigneStock::Texte(ligne, kCodeDepotDest, kCodeDepotSize);
  }
  const bool stock = !r[kHorsStock];
  const bool posterieur = IsPosterieur(depot, ligne, kDate, kDateEffetStock);
  const double t = type == typeTicket ? LireDouble(ligne, kMontantNet) : 0.0;
  bool applique = false;
  if (!AppliquerMouvement(type, depot, q, v, t, ajout, stock, posterieur, ligne, Date(ligne, kDate), true, &applique))
    return false;
  if (applique && !MAJStockGenerique(ligne, type, q, v, t, ajout)) return false;
  if ((type == typeReception || type == typeFactureFourn) && !MAJDernierAchat(ligne, q, ajout)) return false;
  if ((type == typeFacture || type == typeTicket) && !MAJDerniereVente(ligne, ajout)) return false;
  CStatArt::Mouvement mouvement(qLigne, vLigne, ajout, posterieur);
  mouvement.destination = destination;
  if (marges) {
    mouvement.avecMarges = true;
    mouvement.marge = marges->marge;
    mouvement.montantReserve = marges->montantReserve;
  }
  if (!MAJStatLigne(ligne, false, 0, mouvement)) return false;
  CalcStocks();
  return m_retenu || Update(GetCurrent()) >= 0;
}

bool CArticle::IsRetenu(const char* code) const {
  const uint8_t* r = Record();
  return m_retenu && r && GetCurrent() >= 0 &&
         std::strncmp(reinterpret_cast<const char*>(r + kCodeArt), code, kCodeArtSize) == 0;
}

CStatArt& CArticle::GetStatArt() {
  if (!m_statArt) m_statArt = std::make_unique<CStatArt>();
  return *m_statArt;
}

bool CArticle::MAJStatLigne(const uint8_t* ligne, bool composant, int sousType, const CStatArt::Mouvement& mouvement) {
  CStatArt& stats = GetStatArt();
  const int depot = composant ? kCompCodeDepot : mouvement.destination ? kCodeDepotDest : kCodeDepot;
  // A line without a date places nothing.
  const int annee = CStatArt::AnneeLigne(ligne, composant);
  if (annee <= 0) return true;
  if (stats.SeekStat(Record(), LigneStock::Texte(ligne, depot, kCodeDepotSize), annee, true) &&
      (composant ? stats.MajStatLigneComp(ligne, Record(), sousType, mouvement)
                 : stats.MajStatLigne(ligne, Record(), mouvement)))
    return true;
  m_erreurStock.Format(kStatistiquesNonEcrites, LigneStock::Texte(Record(), kCodeArt, kCodeArtSize).GetString());
  return false;
}

bool CArticle::MAJStockGenerique(const uint8_t* ligne, int type, double q, double v, double t, bool ajout) {
  char key[LigneStock::kCodeArtMasterSize];
  if (!LigneStock::CleGenerique(ligne, key)) return true;
  if (!m_artMaster) {
    m_artMaster = std::make_unique<CArtMaster>();
    // Read to be written again, as the article is.
    m_artMaster->LockRowsRead(true);
  }
  if (m_artMaster->GetEqual(0, key, sizeof key) < 0) return true;
  return m_artMaster->MAJStock(type, q, v, ajout, Record()[kHorsStock] != 0, t);
}

bool CArticle::DerniereLigne(GDataTable& lignes, uint8_t type, const uint8_t* ligne) {
  char key[kCodeArticleSize + 1];
  std::memcpy(key, Record() + kCodeArt, kCodeArticleSize);
  key[kCodeArticleSize] = static_cast<char>(type);
  lignes.SetKeyRange(kCleArticle, key, sizeof key, nullptr, 0);
  for (long p = lignes.GetLast(kCleArticle); p >= 0; p = lignes.GetPrevious()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (std::memcmp(l + kType, ligne + kType, kIdentiteSize) != 0) return true;
  }
  return false;
}

bool CArticle::MAJDernierAchat(const uint8_t* ligne, double q, bool ajout) {
  uint8_t* r = Record();
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  auto coutDe = [&](double prix) {
    double cout = prix, frais = 0;
    if (m_calcul) m_calcul->CalcPrixRevient(prix, cout, frais);
    RecordPut(r, kDernierPxAchat, cout);
    RecordPut(r, kFraisApproche, frais);
  };
  auto prendre = [&](const uint8_t* l, double qte) {
    r[kTypeDernierAchat] = l[kType];
    std::memcpy(r + kDateDernierAchat, l + kDate, 4);
    std::memcpy(r + kPrefixeDernierAchat, l + kPrefixe, 4);
    std::memcpy(r + kNumeroDernierAchat, l + kNumero, 4);
    RecordPut(r, kDerniereQteAchat, qte);
  };
  if (ajout) {
    const bool autreType = r[kTypeDernierAchat] != ligne[kType];
    if (!autreType && !EstPlusRecent(Date(ligne, kDate), ligne + kPrefixe, RecordGet<int32_t>(ligne, kNumero),
                                     RecordGet<EDate>(r, kDateDernierAchat), r + kPrefixeDernierAchat,
                                     RecordGet<int32_t>(r, kNumeroDernierAchat), true))
      return true;
    prendre(ligne, q);
    if (LireDouble(ligne, LigneStock::kFraisApproche) != 0 || (s && s[kSocieteDernierPxSansFormuleArticleStock]))
      RecordPut(r, kDernierPxAchat, LireDouble(ligne, kPxUnitaire));
    else
      coutDe(LireDouble(ligne, kPxUnitaire));
    return true;
  }
  GDataTable lignes(kTableLigne);
  if (!lignes.GetBuffer()) return false;
  if (DerniereLigne(lignes, ligne[kType], ligne)) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    prendre(l, LireDouble(l, kQuantite));
    coutDe(LireDouble(l, kPxUnitaire));
  } else {
    r[kTypeDernierAchat] = 0;
    RecordPut(r, kDateDernierAchat, EDate());
    std::memset(r + kPrefixeDernierAchat, 0, 8);
    RecordPut(r, kDernierPxAchat, 0.0);
    RecordPut(r, kDerniereQteAchat, 0.0);
  }
  return true;
}

bool CArticle::MAJDerniereVente(const uint8_t* ligne, bool ajout) {
  uint8_t* r = Record();
  const int champ = ligne[kType] == typeTicket ? kDateDernierTicket : kDateDerniereVente;
  if (ajout) {
    if (EstPlusRecent(Date(ligne, kDate), ligne + kPrefixe, RecordGet<int32_t>(ligne, kNumero),
                      RecordGet<EDate>(r, champ), r + champ + 4, RecordGet<int32_t>(r, champ + 8), false)) {
      std::memcpy(r + champ, ligne + kDate, 4);
      std::memcpy(r + champ + 4, ligne + kPrefixe, 8);
    }
    return true;
  }
  GDataTable lignes(kTableLigne);
  if (!lignes.GetBuffer()) return false;
  if (DerniereLigne(lignes, ligne[kType], ligne)) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    std::memcpy(r + champ, l + kDate, 4);
    std::memcpy(r + champ + 4, l + kPrefixe, 8);
  } else {
    RecordPut(r, champ, EDate());
    std::memset(r + champ + 4, 0, 8);
  }
  return true;
}

namespace {

// The article `code` read, locked and read again inside the caller's
// transaction, so that a movement works on the stored figures of the
// moment and no other workstation moves them meanwhile. `lu`: the buffer
// holds the article as read inside that transaction and is taken as is
// when it is the one of `code`.
long LireVerrouiller(CArticle& article, const uint8_t* code, bool lu) {
  // Beside other transactions, the read is the locked one, held to the
  // end of the transaction.
  article.LockRowsRead(true);
  char key[CArticle::kCodeArtSize] = {};
  std::strncpy(key, reinterpret_cast<const char*>(code), CArticle::kCodeArtSize - 1);
  const auto* r = static_cast<const uint8_t*>(article.GetBuffer());
  const bool tenu = lu && r && article.GetCurrent() >= 0 && article.IsInTransaction() &&
                    std::memcmp(r + CArticle::kCodeArt, key, CArticle::kCodeArtSize) == 0;
  const long pos = tenu ? article.GetCurrent() : article.GetEqual(0, key, CArticle::kCodeArtSize);
  if (pos < 0) return -1;
  if (article.Lock(pos, true) < 0) return -2;
  // Inside a transaction no other workstation writes the record until it
  // ends: an ordinary one holds the dossier's write lock since it began,
  // one beside others read it with its row locked. It is as read.
  if (article.IsInTransaction()) return pos;
  return article.RePos(pos) >= 0 ? pos : -2;
}

}  // namespace

bool CArticle::MouvementVerrouille(const uint8_t* code, const Chaine& depot, const std::function<bool()>& mouvement,
                                   bool lu) {
  m_erreurStock.Empty();
  if (!Record()) return false;
  if (!StartTransaction()) return false;
  bool ok = true;
  const long pos = LireVerrouiller(*this, code, lu);
  if (pos == -2) ok = false;
  if (pos >= 0 && ok && !lu && !m_presences) m_presences = std::make_unique<CArtDepot>();
  if (pos >= 0 && ok && !lu && !m_presences->GetOrCreate(LigneStock::Texte(code, 0, kCodeArticleSize), depot, true))
    ok = false;
  if (pos >= 0 && ok) {
    m_ecritureEnMouvement = true;
    ok = mouvement();
    m_ecritureEnMouvement = false;
  }
  Unlock();
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  if (m_erreurStock.IsEmpty()) m_erreurStock = "Le stock de l'article n'a pas pu être mis à jour.";
  return false;
}

bool CArticle::IntegrerFraisApproche(const uint8_t* code, double frais, double pxAchat) {
  m_erreurStock.Empty();
  uint8_t* r = Record();
  if (!r || !StartTransaction()) return false;
  const long pos = LireVerrouiller(*this, code, false);
  bool ok = pos != -2;
  const int decimales = EAppServices::CurrentDecimals().unitPrices;
  if (pos >= 0 && RoundedToDecimals(frais - LireDouble(r, kFraisApproche), decimales) == 0) {
    // A multiplying first operator keeps the price with 1, any other with 0.
    for (int k = 0; k < 4; ++k) RecordPut(r, kOperande + 8 * k, k == 0 && r[kOperateur] == 2 ? 1.0 : 0.0);
    RecordPut(r, kNouveauPrixAchat, pxAchat);
    InitCalculPrix();
    m_calcul->CalcPrixRevientCourant(true);
    // Every pending tariff follows the new pending cost price, as the
    // pending prices do wherever the cost changes.
    const bool recalculCoeff = IsRecalculCoeffFamille();
    for (int i = 0; i < kNbTarifs; ++i) m_calcul->CalcTarifFromCoeff(i, recalculCoeff, true, 0);
    ok = Update(pos) >= 0;
  }
  Unlock();
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  m_erreurStock = "Les frais d'approche de l'article n'ont pas pu être reportés sur son prix d'achat.";
  return false;
}

double CArticle::GetPxValorisation() {
  const uint8_t* r = Record();
  if (!r) return 0.0;
  return IsValoDernierPxAchat() ? LireDouble(r, kDernierPxAchat) : LireDouble(r, kPMP);
}

bool CArticle::MAJStockLigne(uint8_t* ligne, bool ajout) {
  if (!ligne) return false;
  return MouvementVerrouille(ligne + kCodeArticle, LigneStock::Texte(ligne, kCodeDepot, kCodeDepotSize), [&] {
    const double cout = GetPxValorisation();
    RecordPut(ligne, kPxValorisation, cout);
    const uint8_t type = ligne[kType];
    const double q = LireDouble(ligne, kQuantite);
    const double base = type == typeInventaire || type == typeEntree ? LireDouble(ligne, kPxUnitaire) : cout;
    const double v = q * base;
    const bool ticketReserve = type == typeTicket && ligne[kTypeLigneStock] == 3;
    // A line followed by its components leaves the movement to them, but
    // in a manufacturing order the made article itself comes in.
    if ((ligne[kSansEffetStock] && type != typeFabrication) || ticketReserve) return true;
    return MAJStockQuantite(ligne, q, v, ajout, nullptr);
  });
}

bool CArticle::MAJStockQuantite(const uint8_t* ligne, double q, double v, bool ajout, const MargesLigne* marges) {
  bool ok = MAJStock(ligne, q, v, ajout, false, marges);
  if (ok && ligne[kType] == typeTransfert) ok = MAJStock(ligne, q, v, ajout, true, marges);
  return ok;
}

bool CArticle::MAJStockMouvement(const uint8_t* ligne, double q, double v, bool ajout, bool lu,
                                 const MargesLigne* marges) {
  if (!ligne) return false;
  return MouvementVerrouille(
      ligne + kCodeArticle, LigneStock::Texte(ligne, kCodeDepot, kCodeDepotSize),
      [&] { return MAJStockQuantite(ligne, q, v, ajout, marges); }, lu);
}

bool CArticle::MAJStockComp(const uint8_t* comp, double q, double v, int sousType, bool ajout,
                            double montantReserve) {
  uint8_t* r = Record();
  const double qComp = q, vComp = v;
  int type = comp[kCompType];
  if (type == typeFabrication) type = typeSortie, q = -q, v = -v;
  const Chaine depot = LigneStock::Texte(comp, kCompCodeDepot, kCodeDepotSize);
  const bool stock = !r[kHorsStock];
  const bool composes = sousType == 2 || sousType == 3;
  // The stock counts a component from its document date, the statistics
  // from its delivery.
  if (!m_inventaire) m_inventaire = std::make_unique<CArtInventaire>();
  const EDate inventaire = m_inventaire->GetDateInventaire(LigneStock::Texte(r, kCodeArt, kCodeArtSize), depot, true);
  const EDate date = Date(comp, kCompDate), livraison = Date(comp, kCompDateLivraison);
  const bool posterieur = date >= inventaire;
  CStatArt::Mouvement mouvement(qComp, vComp, ajout, (livraison.IsValid() ? livraison : date) >= inventaire);
  mouvement.avecMarges = true;
  mouvement.montantReserve = montantReserve;
  if (!MAJStatLigne(comp, true, sousType, mouvement)) return false;
  bool change = false;
  switch (type) {
    case typeInventaire: case typeCdeFourn: change = stock; break;
    case typeEntree: change = stock && posterieur; break;
    case typeCdeClient: change = composes && stock; break;
    case typeLivraison: change = composes && stock && posterieur; break;
    case typeFacture: case typeTicket: change = posterieur && (composes || !stock); break;
    case typeSortie: change = stock && posterieur; break;
    default: break;
  }
  if (!change) return true;  // the lock goes with the caller's Unlock
  const double t = type == typeTicket ? LireDouble(comp, kCompMontantNet) : 0.0;
  if (!AppliquerMouvement(type, depot, q, v, t, ajout, stock, posterieur, comp, Date(comp, kCompDate), false))
    return false;
  CalcStocks();
  return Update(GetCurrent()) >= 0;
}

bool CArticle::MAJStockLigneComp(uint8_t* comp, double quantite, int sousType, bool ajout, double montantReserve) {
  if (!comp) return false;
  return MouvementVerrouille(comp + kCompCodeArticle, LigneStock::Texte(comp, kCompCodeDepot, kCodeDepotSize), [&] {
    const double cout = GetPxValorisation();
    RecordPut(comp, kCompPxValorisation, cout);
    return MAJStockComp(comp, quantite, LireDouble(comp, kCompQuantite) * cout, sousType, ajout, montantReserve);
  });
}

// --- quantities on open documents and to order ----------------------------------

double CArticle::CalcQteEnCours(int type, const Chaine& depot) {
  const uint8_t* r = Record();
  if (!r) return 0;
  GDataTable pieces(kTablePiece), lignes(kTableLigne), comps(kTableLigneComp);
  if (!pieces.GetBuffer() || !lignes.GetBuffer() || !comps.GetBuffer()) return 0;
  char code[CDepot::kCodeSize] = {};
  std::strncpy(code, depot.GetString(), CDepot::kCodeSize - 1);
  const bool filtre = !depot.IsEmpty();
  const char ouvertes[2] = {0, static_cast<char>(type)};
  pieces.SetKeyRange(kPieceCleOuvertes, ouvertes, 2, nullptr, 0);
  double total = 0;
  for (long p = pieces.GetFirst(kPieceCleOuvertes); p >= 0; p = pieces.GetNext()) {
    const auto* piece = static_cast<const uint8_t*>(pieces.GetBuffer());
    char cle[41];
    std::memcpy(cle, piece + kPieceTiers, kPieceTiersSize);
    cle[11] = static_cast<char>(type);
    std::memcpy(cle + 12, r + kCodeArt, kCodeArticleSize);
    std::memcpy(cle + 29, piece + kPieceDate, 4);
    std::memcpy(cle + 33, piece + kPiecePrefixe, 8);
    lignes.SetKeyRange(kCleTiers, cle, sizeof cle, nullptr, 0);
    for (long l = lignes.GetFirst(kCleTiers); l >= 0; l = lignes.GetNext()) {
      const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (filtre && std::memcmp(ligne + kCodeDepot, code, CDepot::kCodeSize) != 0) continue;
      total += LireDouble(ligne, kQteRestante);
    }
    char cleComp[30];
    cleComp[0] = static_cast<char>(type);
    std::memcpy(cleComp + 1, r + kCodeArt, kCodeArticleSize);
    std::memcpy(cleComp + 18, piece + kPieceDate, 4);
    std::memcpy(cleComp + 22, piece + kPiecePrefixe, 8);
    comps.SetKeyRange(kCompCleTypeArticle, cleComp, sizeof cleComp, nullptr, 0);
    for (long l = comps.GetFirst(kCompCleTypeArticle); l >= 0; l = comps.GetNext()) {
      const auto* comp = static_cast<const uint8_t*>(comps.GetBuffer());
      if (filtre && std::memcmp(comp + kCompCodeDepot, code, CDepot::kCodeSize) != 0) continue;
      total += LireDouble(comp, kCompQteRestante);
    }
  }
  return total;
}

double CArticle::CalcQteACommander(int base, double multiple, const Chaine& depot, double stock, double deduction) {
  uint8_t* r = Record();
  if (!r) return 0;
  RecordPut(r, kQteACommander, 0.0);
  double d = stock - deduction;
  const bool parDepot = CDepot::IsMultiDepots() && !depot.IsEmpty();
  // The order quantities of the depot's entry, or of the article.
  double cdeFourn = LireDouble(r, kQteCdeFourn), cdeClient = LireDouble(r, kQteCdeClient);
  if (parDepot && base <= 2) {
    const int k = FindDepotEntry(depot);
    const uint8_t* e = k >= 0 ? r + kDepots + kTailleDepot * k : nullptr;
    cdeFourn = e && e[0] ? LireDouble(e, kDepotQteCdeFourn) : 0.0;
    cdeClient = e && e[0] ? LireDouble(e, kDepotQteCdeClient) : 0.0;
  }
  switch (base) {
    case 0: d += cdeFourn - cdeClient; break;
    case 1: d -= cdeClient; break;
    case 2: d += cdeFourn; break;
    case 4: d += CalcQteEnCours(typeCdeFourn, depot) - CalcQteEnCours(typeCdeClient, depot); break;
    case 5: d -= CalcQteEnCours(typeCdeClient, depot); break;
    case 6: d += CalcQteEnCours(typeCdeFourn, depot); break;
    default: break;
  }
  r = Record();
  double seuil = RecordGet<float>(r, kSeuilReappro), cible = RecordGet<float>(r, kStockMaxi),
         multipleArticle = RecordGet<float>(r, kMultipleReappro);
  if (CDepot::IsMultiDepots()) {
    if (!m_reappro) {
      m_reappro = std::make_unique<CArtReappro>();
      // Asked for the article in each depot in turn.
      m_reappro->LireParArticle(true);
    }
    float m = 0, s = 0, mu = 0;
    m_reappro->GetQtes(LigneStock::Texte(r, kCodeArt, kCodeArtSize), depot, m, s, mu);
    cible = m, seuil = s, multipleArticle = mu;
  }
  if (d > seuil || d >= cible) return 0;
  double quantite = cible - d;
  const double m = multiple != 0 ? multiple : multipleArticle;
  if (m != 0 && std::fmod(quantite, m) != 0) quantite = std::ceil(quantite / m) * m;
  RecordPut(r, kQteACommander, quantite);
  return quantite;
}

double CArticle::CalcQteACommanderDepot(int base, double multiple, const Chaine& depot, double deduction) {
  const uint8_t* r = Record();
  if (!r) return 0;
  double stock = LireDouble(r, kStockReel);
  if (CDepot::IsMultiDepots() && !depot.IsEmpty()) {
    const int k = FindDepotEntry(depot);
    stock = k >= 0 && r[kDepots + kTailleDepot * k] ? LireDouble(r, kStocksDepots + kTailleStocksDepot * k) : 0.0;
  }
  return CalcQteACommander(base, multiple, depot, stock, deduction);
}

// --- undoing an inventory -------------------------------------------------------

const uint8_t* InventairePrecedent(GDataTable& lignes, const uint8_t* ligne, const uint8_t* piece) {
  char key[kCodeArticleSize + 1];
  std::memcpy(key, ligne + kCodeArticle, kCodeArticleSize);
  key[kCodeArticleSize] = static_cast<char>(typeInventaire);
  lignes.SetKeyRange(kCleArticle, key, sizeof key, nullptr, 0);
  const EDate datePiece = Date(piece, kPieceDate);
  for (long q = lignes.GetLast(kCleArticle); q >= 0; q = lignes.GetPrevious()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (std::memcmp(l + kCodeDepot, ligne + kCodeDepot, kCodeDepotSize) != 0) continue;
    if (EstPlusRecent(Date(l, kDate), l + kPrefixe, RecordGet<int32_t>(l, kNumero), datePiece, piece + kPiecePrefixe,
                      RecordGet<int32_t>(piece, kPieceNumero), true))
      continue;
    return l;
  }
  return nullptr;
}

bool CArticle::DevaliderInventaire(const uint8_t* piece, ListeProgression* progression) {
  if (progression) progression->SetTitre(kTitreInventaire);
  if (!piece || !Record()) return false;
  GDataTable lignes(kTableLigne), precedentes(kTableLigne);
  if (!lignes.GetBuffer() || !precedentes.GetBuffer()) return false;
  if (!StartTransaction()) return false;
  bool ok = true;
  std::vector<std::string> rendus;
  lignes.SetKeyRange(0, piece + kPieceType, kIdentiteSize, nullptr, 0);
  for (long p = lignes.GetFirst(0); ok && p >= 0; p = lignes.GetNext()) {
    const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (!ligne[kCodeArticle]) continue;
    if (progression) {
      Chaine texte;
      texte.Format(kLigneArticle,
                   LigneStock::Texte(ligne, kCodeArticle, kCodeArticleSize).GetString());
      progression->Ajouter(texte);
    }
    const long pos = LireVerrouiller(*this, ligne + kCodeArticle, false);
    if (pos == -2) ok = false;
    if (pos < 0 || Record()[kHorsStock]) {
      Unlock();
      continue;
    }
    const uint8_t* avant = InventairePrecedent(precedentes, ligne, piece);
    if (avant) {
      uint8_t* r = Record();
      // The count of the inventory before it comes back in place of this
      // one's (once for the article and depot).
      double qte = LireDouble(ligne, kQuantite), valeur = qte * LireDouble(ligne, kPxUnitaire);
      std::string paire(reinterpret_cast<const char*>(ligne + kCodeArticle), kCodeArticleSize);
      paire.append(reinterpret_cast<const char*>(ligne + kCodeDepot), kCodeDepotSize);
      if (std::find(rendus.begin(), rendus.end(), paire) == rendus.end()) {
        rendus.push_back(std::move(paire));
        const double qteAvant = LireDouble(avant, kQuantite);
        qte -= qteAvant;
        valeur -= qteAvant * LireDouble(avant, kPxUnitaire);
      }
      AddArticleStock(r, kQteInventaire, -qte);
      AddArticleStock(r, kValInventaire, -valeur);
      if (CDepot::IsMultiDepots()) {
        const int k = FindDepotEntry(LigneStock::Texte(ligne, kCodeDepot, kCodeDepotSize));
        uint8_t* e = k >= 0 ? r + kDepots + kTailleDepot * k : nullptr;
        if (e && e[0]) {
          AddArticleStock(e, kDepotQteInventaire, -qte);
          AddArticleStock(e, kDepotQteInventaire + 8, -valeur);
        }
      }
      std::memcpy(r + kDateInventaire, avant + kDate, 4);
      std::memcpy(r + kPrefixeInventaire, avant + kPrefixe, 8);
      CalcStocks();
      ok = Update(pos) >= 0;
    }
    Unlock();
  }
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}
