#include "management/repair/RecalculateData.h"

#include <QDate>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/AppIdentity.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CFourn.h"
#include "business/parties/CHistReportCFClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "base/ETimeStamp.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "dict/ArtInventaire.h"
#include "dict/ArtMaster.h"
#include "dict/Famille.h"
#include "dict/Infos.h"
#include "dict/StatArt.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCli.h"
#include "dict/StatCollection.h"
#include "dict/StatEch.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "dict/StatFamFrn.h"
#include "dict/StatFrn.h"
#include "dict/TableauBord.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ERecordLocks.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "management/repair/CRecalculDonneesDlg.h"

namespace {

constexpr double kRecalculQteMax = 1e10;
constexpr double kRecalculDeeeMin = 1e-10;
// The pages of the dossier kept in memory while the run lasts.
constexpr int kRecalculCacheKio = 256 * 1024;

uint8_t* RecalculOctets(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

std::string RecalculTexte(const uint8_t* r, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(r + offset), strnlen(reinterpret_cast<const char*>(r + offset),
                                                                      static_cast<size_t>(width)));
}

void RecalculPoserTexte(uint8_t* r, int offset, int width, const std::string& text) {
  std::memset(r + offset, 0, static_cast<size_t>(width));
  std::memcpy(r + offset, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(width - 1)));
}

// A failed write stops the run: everything it did is undone.
struct RecalculEchec {
  Chaine message;
};

// A stop asked by the user.
struct RecalculArret {};

class RecalculRun {
 public:
  explicit RecalculRun(RecalculProgress* progress) : m_progress(progress) {
    ETimeStamp maintenant;
    maintenant.SetCurrent(1);
    m_run = maintenant.GetValue();
    m_clients.SetReadLinks(false);
    m_clients.SetChargerContacts(false);
    m_fournisseurs.SetReadLinks(false);
  }

  void Executer();
  RecalculErrors m_errors;
  RecalculSizes m_sizes;
  std::vector<Chaine> m_tiersAbsents;

 private:
  void Etape(int step) {
    if (m_progress) m_progress->Etape(step);
    Verifier();
  }
  void Etendue(long count) {
    if (m_progress) m_progress->Etendue(count);
  }
  void Pas() {
    if (m_progress) m_progress->Pas();
    Verifier();
  }
  void Verifier() {
    if (m_progress && m_progress->Arreter()) throw RecalculArret{};
  }
  static void Exiger(bool ok, const char* what) {
    if (!ok) {
      RecalculEchec echec;
      echec.message.Format("Le recalcul n'a pas pu écrire %s : rien n'a été modifié.", what);
      throw echec;
    }
  }

  void Vider(int tableId, const char* what);
  void ViderCAJournalier();
  void EtapeArticles();
  void EtapeClients();
  void EtapeFournisseurs();
  void EtapeLignes();
  // False when the line's document was treated already: nothing read.
  bool TraiterPiece(CLigne& lignes, long position, bool& ligneSupprimee);
  bool TiersExiste(const uint8_t* piece);
  void EtapePaiements();
  void EtapeEcheances();
  void EtapeLiens();
  long ClientFidelite(const uint8_t* code, int taille);
  void FidelitePiece(const uint8_t* piece);
  void EtapeBons();
  void EtapeReports();
  void EtapeGeneriques();

  RecalculProgress* m_progress;
  // One document table for the whole walk: opening one costs more than
  // treating most documents.
  std::unique_ptr<CPiece> m_pieces = std::make_unique<CPiece>();
  std::string m_depotDefaut;
  std::string m_deviseSociete;
  using IdentitePiece = std::tuple<uint8_t, std::string, int32_t>;
  std::set<IdentitePiece> m_piecesFaites;
  // The loyalty steps: the history records this run used carry its time
  // stamp.
  int64_t m_run = 0;
  CClient m_clients;
  GDataTable m_fournisseurs{dict::Fourn::kTableId};
  CFidelite m_programmes;
  CHistReportCFClient m_historique;
  // The customers' figures of the documents' saves through tables kept
  // for the whole walk.
  TiersCumulsGardes m_tiersCumuls;
};

void RecalculRun::Vider(int tableId, const char* what) {
  GDataTable table(tableId);
  table.BeginDelete();
  const long deleted = table.GetFirst(0) >= 0 ? table.DeleteLoop() : 0;
  table.EndDelete();
  Exiger(deleted >= 0, what);
}

// The day records keep the turnover of the customers' documents beside the
// open due total: the turnover goes with the customer statistics, the
// document saves give it back; a day left without due total goes.
void RecalculRun::ViderCAJournalier() {
  GDataTable jours(dict::StatEch::kTableId);
  std::vector<long> positions;
  for (long p = jours.GetFirst(0); p >= 0; p = jours.GetNext()) positions.push_back(p);
  for (const long p : positions) {
    Exiger(jours.RePos(p) >= 0, "le chiffre d'affaires du jour");
    uint8_t* j = RecalculOctets(jours);
    if (RecordGet<double>(j, dict::StatEch::TotalEch.offset) == 0) {
      Exiger(jours.DeleteOne(p), "le chiffre d'affaires du jour");
      continue;
    }
    RecordPut<double>(j, dict::StatEch::TaxeHTCA.offset, 0.0);
    RecordPut<double>(j, dict::StatEch::TaxeTTCCA.offset, 0.0);
    Exiger(jours.Update(p) >= 0, "le chiffre d'affaires du jour");
  }
}

void RecalculRun::EtapeArticles() {
  Vider(dict::StatArt::kTableId, "les statistiques des articles");
  Vider(dict::StatArtMaster::kTableId, "les statistiques des articles génériques");
  Vider(dict::ArtInventaire::kTableId, "les inventaires des articles");
  CArticle articles;
  articles.bSansCalcExtensions = true;
  CComposant composants;
  GDataTable fournisseurs(CArtFourn::kTableId);
  GDataTable familles(dict::Famille::kTableId);
  std::vector<long> positions;
  for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext()) positions.push_back(p);
  m_sizes.articles = static_cast<int>(positions.size());
  Etendue(static_cast<long>(positions.size()));
  for (const long p : positions) {
    Exiger(articles.RePos(p) >= 0, "un article");
    uint8_t* a = RecalculOctets(articles);
    const std::string code = RecalculTexte(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
    if (a[CArticle::kTypeArt] == CArticle::typeCompose) {
      composants.SetRangeCompose(Chaine(code.c_str()));
      if (composants.GetFirst(0) < 0) {
        a[CArticle::kTypeArt] = CArticle::typeSimple;
        ++m_errors.artComp;
      }
      composants.SetKeyRange(0, nullptr, 0, nullptr, 0);
    }
    // The main supplier from the main supplier price.
    {
      std::vector<uint8_t> cle(CArticle::kCodeArtSize + 1, 0);
      std::memcpy(cle.data(), code.data(), std::min<size_t>(code.size(), CArticle::kCodeArtSize - 1));
      cle[CArticle::kCodeArtSize] = 1;
      const std::string avant = RecalculTexte(a, CArticle::kCodeFourn, CArticle::kCodeFournSize);
      const int tailleRef = dict::Article::RefFourn.width;
      if (fournisseurs.GetEqual(CArtFourn::kClePrincipal, cle.data(), static_cast<int>(cle.size())) < 0) {
        if (!avant.empty() || !RecalculTexte(a, CArticle::kRefFourn, tailleRef).empty()) ++m_errors.frnCode;
        std::memset(a + CArticle::kCodeFourn, 0, CArticle::kCodeFournSize);
        std::memset(a + CArticle::kRefFourn, 0, tailleRef);
      } else {
        const uint8_t* f = RecalculOctets(fournisseurs);
        const std::string fournisseur = RecalculTexte(f, CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize);
        if (fournisseur != avant) ++m_errors.frnCode;
        RecalculPoserTexte(a, CArticle::kCodeFourn, CArticle::kCodeFournSize, fournisseur);
        RecalculPoserTexte(a, CArticle::kRefFourn, tailleRef,
                           RecalculTexte(f, CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize));
      }
    }
    articles.RAZStatsStock();
    a = RecalculOctets(articles);
    for (int f : {CArticle::kStockReel, CArticle::kValStock, CArticle::kStockVirtuel, CArticle::kValStockVirtuel})
      RecordPut<double>(a, f, 0.0);
    std::memset(a + CArticle::kStocksDepots, 0,
                static_cast<size_t>(CArticle::kTailleStocksDepot) * dict::Article::StocksDepots.repeat);
    {
      const std::string famille = RecalculTexte(a, CArticle::kCodeFam, CArticle::kCodeFamSize);
      if (!famille.empty()) {
        std::vector<char> cle(CArticle::kCodeFamSize, 0);
        std::memcpy(cle.data(), famille.data(), famille.size());
        if (familles.GetEqual(0, cle.data(), static_cast<int>(cle.size())) < 0)
          std::memset(a + CArticle::kCodeFam, 0, CArticle::kCodeFamSize);
      }
    }
    for (int i = 0; i < 5; ++i)
      if (a[CArticle::kCodeTVA + i] > 9) {
        a[CArticle::kCodeTVA + i] = 0;
        ++m_errors.tva;
      }
    for (int f : {CArticle::kTVAAchat, dict::Article::NouveauCodeTVA0.offset})
      if (a[f] > 9) {
        a[f] = 0;
        ++m_errors.tva;
      }
    Exiger(articles.GDataTable::Update(p) >= 0, "un article");
    Pas();
  }
  GDataTable generiques(dict::ArtMaster::kTableId);
  for (long p = generiques.GetFirst(0); p >= 0; p = generiques.GetNext()) {
    uint8_t* g = RecalculOctets(generiques);
    for (const auto& f : {dict::ArtMaster::StockReel, dict::ArtMaster::ValStock, dict::ArtMaster::StockVirtuel,
                          dict::ArtMaster::ValStockVirtuel})
      RecordPut<double>(g, f.offset, 0.0);
    Exiger(generiques.Update(p) >= 0, "un article générique");
  }
}

void RecalculRun::EtapeClients() {
  CClient clients;
  clients.SetReadLinks(false);
  std::vector<long> positions;
  for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext()) positions.push_back(p);
  Etendue(static_cast<long>(positions.size()));
  for (const long p : positions) {
    Exiger(clients.RePos(p) >= 0, "un client");
    clients.RazCumuls();
    uint8_t* c = RecalculOctets(clients);
    RecordPut<double>(c, dict::Client::Encours.offset, 0.0);
    // The loyalty counters, carried forward and of the period: the
    // documents, the rewards and the history give them back below.
    for (int f : {CClient::kReportMontant, CClient::kMontantFidelite, CClient::kReportBasePoints, CClient::kBasePoints,
                  CClient::kReportBasePassages, CClient::kBasePassages})
      RecordPut<double>(c, f, 0.0);
    for (int f : {CClient::kReportPoints, CClient::kPoints, CClient::kReportPassages, CClient::kPassages})
      RecordPut<int32_t>(c, f, 0);
    clients.CalcTotauxFidelite();
    Exiger(clients.GDataTable::Update(p) >= 0, "un client");
    Pas();
  }
}

void RecalculRun::EtapeFournisseurs() {
  CFourn fournisseurs;
  fournisseurs.SetReadLinks(false);
  std::vector<long> positions;
  for (long p = fournisseurs.GetFirst(0); p >= 0; p = fournisseurs.GetNext()) positions.push_back(p);
  Etendue(static_cast<long>(positions.size()));
  for (const long p : positions) {
    Exiger(fournisseurs.RePos(p) >= 0, "un fournisseur");
    uint8_t* f = RecalculOctets(fournisseurs);
    RecordPut<double>(f, CFourn::kSolde, 0.0);
    RecordPut<double>(f, dict::Fourn::Encours.offset, 0.0);
    Exiger(fournisseurs.GDataTable::Update(p) >= 0, "un fournisseur");
    Pas();
  }
}

bool RecalculPieceAchatVente(uint8_t type) { return (type >= 10 && type <= 12) || (type >= 20 && type <= 24); }
bool RecalculPieceStock(uint8_t type) { return type == 13 || (type >= 25 && type <= 27); }

bool RecalculRun::TraiterPiece(CLigne& lignes, long position, bool& ligneSupprimee) {
  uint8_t* l = RecalculOctets(lignes);
  const uint8_t type = l[CLigne::kTypePiece];
  const IdentitePiece identite{type, RecalculTexte(l, CLigne::kPrefixe, CLigne::kTaillePrefixe),
                               RecordGet<int32_t>(l, dict::Ligne::NumPiece.offset)};
  if (m_piecesFaites.count(identite)) return false;
  m_piecesFaites.insert(identite);
  CPiece& pieces = *m_pieces;
  bool creee = false;
  if (pieces.GetEqual(0, l, CPiece::kTailleIdentite) < 0) {
    ++m_errors.misPieces;
    if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle) {
      Exiger(lignes.GDataTable::DeleteOne(position), "une ligne sans pièce");
      ligneSupprimee = true;
      return true;
    }
    // A header made from the line.
    pieces.InitBuffer();
    uint8_t* h = RecalculOctets(pieces);
    std::memcpy(h, l, CPiece::kTailleIdentite);
    EDate date = RecordGet<EDate>(l, CLigne::kDatePiece);
    if (!date.IsValid()) {
      date.Today();
      ++m_errors.wrongDate;
    }
    RecordPut<EDate>(h, CPiece::kDatePiece, date);
    std::memcpy(h + CPiece::kCodeTiers, l + dict::Ligne::CodeTiers.offset, CLigne::kTailleCodeTiers);
    std::memcpy(h + CPiece::kCodeDevise, l + CLigne::kCodeDevise,
                std::min<int>(CPiece::kTailleCodeDevise, CLigne::kTailleCodeDevise));
    std::memcpy(h + CPiece::kCodeDepot, l + CLigne::kCodeDepot, CPiece::kTailleCodeDepot);
    Exiger(pieces.GDataTable::Insert() >= 0, "l'entête d'une pièce");
    Exiger(pieces.GetEqual(0, l, CPiece::kTailleIdentite) >= 0, "l'entête d'une pièce");
    creee = true;
  }
  uint8_t* h = RecalculOctets(pieces);
  bool change = false;
  if (!creee) {
    if (h[CPiece::kCodeDevise] == 0 && l[CLigne::kCodeDevise] != 0) {
      std::memcpy(h + CPiece::kCodeDevise, l + CLigne::kCodeDevise,
                  std::min<int>(CPiece::kTailleCodeDevise, CLigne::kTailleCodeDevise));
      ++m_errors.devises;
      change = true;
    }
    const double deee = RecordGet<double>(h, CPiece::kMontantDEEE);
    if (deee != 0 && std::fabs(deee) < kRecalculDeeeMin) {
      RecordPut<double>(h, CPiece::kMontantDEEE, 0.0);
      ++m_errors.deee;
      change = true;
    }
    EDate date = RecordGet<EDate>(h, CPiece::kDatePiece);
    if (!date.IsValid()) {
      date.Today();
      RecordPut<EDate>(h, CPiece::kDatePiece, date);
      ++m_errors.wrongDate;
      change = true;
    }
    if (h[CPiece::kCodeDepot] == 0 && !m_depotDefaut.empty() && type != 9) {
      RecalculPoserTexte(h, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, m_depotDefaut);
      ++m_errors.depots;
      change = true;
    }
    if (change) Exiger(pieces.GDataTable::Update(pieces.GetCurrent()) >= 0, "l'entête d'une pièce");
  }
  if (RecalculPieceAchatVente(type)) {
    FidelitePiece(RecalculOctets(pieces));
    // Saved as a whole: its lines' stock effects, its totals, its party's
    // figures and statistics; those of a party that no longer exists are
    // left out, and the document named in the summary.
    const bool sansTiers = !TiersExiste(RecalculOctets(pieces));
    if (sansTiers) {
      Chaine absent;
      absent.Format("%s (%s)", pieces.GetTitrePiece(false).GetString(),
                    RecalculTexte(RecalculOctets(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers).c_str());
      m_tiersAbsents.push_back(absent);
    }
    pieces.SetSansCumulsTiers(sansTiers);
    const long enregistree = pieces.EnregistrerPiece(false, 0, nullptr, 0);
    pieces.SetSansCumulsTiers(false);
    if (enregistree < 0) {
      RecalculEchec echec;
      echec.message.Format("Le recalcul n'a pas pu enregistrer la pièce %s : %s Rien n'a été modifié.",
                           pieces.GetTitrePiece(false).GetString(), pieces.GetErreurEnregistrement().GetString());
      throw echec;
    }
    // Due dates already in line keep their matching: a second run over
    // an unchanged dossier leaves them as the first left them.
    if (type == TypePiece::kFacture || type == 12)
      Exiger(pieces.RegenererEcheancesFacture(true), "les échéances d'une facture");
  }
  return true;
}

// Whether the party the document `piece` names exists: a supplier for a
// purchase, else a customer.
bool RecalculRun::TiersExiste(const uint8_t* piece) {
  // A transferred register ticket counts for no customer.
  if (piece[CPiece::kTypePiece] == TypePiece::kTicketCaisse && piece[CPiece::kTypeTransfert] != 0) return true;
  const size_t longueur = strnlen(reinterpret_cast<const char*>(piece + CPiece::kCodeTiers), CPiece::kTailleCodeTiers);
  if (longueur == 0) return false;
  if (TypePiece::IsAchat(piece[CPiece::kTypePiece])) {
    char cle[dict::Fourn::Code.width] = {};
    std::memcpy(cle, piece + CPiece::kCodeTiers, std::min<size_t>(longueur, sizeof cle - 1));
    return m_fournisseurs.GetEqual(0, cle, sizeof cle) >= 0;
  }
  char cle[CClient::kCodeSize] = {};
  std::memcpy(cle, piece + CPiece::kCodeTiers, std::min<size_t>(longueur, sizeof cle - 1));
  return m_clients.GetEqual(0, cle, sizeof cle) >= 0;
}

// The card holder of code `code`, read into m_clients: its position, or
// -1. A customer without a card keeps the counters step 6 cleared.
long RecalculRun::ClientFidelite(const uint8_t* code, int taille) {
  char cle[CClient::kCodeSize] = {};
  std::memcpy(cle, code, strnlen(reinterpret_cast<const char*>(code),
                                 static_cast<size_t>(std::min<int>(taille, CClient::kCodeSize - 1))));
  if (cle[0] == 0) return -1;
  const long pos = m_clients.GetEqual(0, cle, sizeof cle);
  return pos >= 0 && RecalculOctets(m_clients)[CClient::kFidelite] ? pos : -1;
}

// A sales document: its customer's carry-forwards as they stood at its
// date, then the reward it used taken off the customer's counters.
void RecalculRun::FidelitePiece(const uint8_t* piece) {
  if (piece[CPiece::kTypePiece] < 20) return;  // a supplier's code names no customer
  const long pos = ClientFidelite(piece + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  if (pos < 0) return;
  const EDate date = RecordGet<EDate>(piece, CPiece::kDatePiece);
  uint8_t* c = RecalculOctets(m_clients);
  if (m_historique.ReporterFidelite(c, date, m_run)) {
    m_clients.CalcTotauxFidelite();
    Exiger(m_clients.GDataTable::Update(pos) >= 0, "un client");
  }
  const int16_t numero = RecordGet<int16_t>(piece, CPiece::kFideliteUtilisee);
  if (numero == 0 || m_programmes.GetEqual(0, &numero, sizeof numero) < 0) return;
  const uint8_t* programme = RecalculOctets(m_programmes);
  if (RecordGet<int32_t>(programme, CFidelite::kTypeGain) == CFidelite::kGainBon) return;
  Exiger(m_clients.AppliquerFidelite(programme, date, 0, piece), "la fidélité d'un client");
  m_clients.CalcTotauxFidelite();
  Exiger(m_clients.GDataTable::Update(pos) >= 0, "un client");
}

void RecalculRun::EtapeBons() {
  GDataTable bons(CBonAchats::kTableId);
  bons.SetReadLinks(false);
  std::vector<long> positions;
  for (long p = bons.GetFirst(0); p >= 0; p = bons.GetNext())
    if (RecalculOctets(bons)[CBonAchats::kTypeBon] == CBonAchats::kBonAchat) positions.push_back(p);
  Etendue(static_cast<long>(positions.size()));
  for (const long p : positions) {
    Pas();
    Exiger(bons.RePos(p) >= 0, "un bon d'achat");
    const uint8_t* b = RecalculOctets(bons);
    const long pos = ClientFidelite(b + CBonAchats::kCodeClient, CBonAchats::kTailleCodeClient);
    if (pos < 0) continue;
    const EDate date = RecordGet<EDate>(b, CBonAchats::kDateEmission);
    uint8_t* c = RecalculOctets(m_clients);
    m_historique.ReporterFidelite(c, date, m_run);
    const int16_t numero = RecordGet<int16_t>(b, CBonAchats::kCodeFidelite);
    if (numero != 0 && m_programmes.GetEqual(0, &numero, sizeof numero) >= 0)
      Exiger(m_clients.AppliquerFidelite(RecalculOctets(m_programmes), date, RecordGet<int32_t>(b, CBonAchats::kNumBon)),
             "la fidélité d'un client");
    m_clients.CalcTotauxFidelite();
    Exiger(m_clients.GDataTable::Update(pos) >= 0, "un client");
  }
}

void RecalculRun::EtapeReports() {
  CHistReportCFClient& historique = m_historique;
  std::vector<long> positions;
  for (long p = historique.GetFirst(0); p >= 0; p = historique.GetNext()) positions.push_back(p);
  Etendue(static_cast<long>(positions.size()));
  for (const long p : positions) {
    Pas();
    Exiger(historique.RePos(p) >= 0, "l'historique des reports");
    char cle[CClient::kCodeSize] = {};
    std::memcpy(cle, RecalculOctets(historique) + CHistReportCFClient::kCodeClient,
                std::min<int>(CHistReportCFClient::kCodeClientSize, CClient::kCodeSize) - 1);
    const long pos = m_clients.GetEqual(0, cle, sizeof cle);
    if (pos < 0) continue;
    uint8_t* c = RecalculOctets(m_clients);
    if (c[CClient::kFidelite]) {
      // Used by this run already, or of a loyalty period that is over.
      if (historique.EstReporte(m_run) || historique.AvantDebutFidelite(c)) continue;
      historique.ReporterDans(c);
    } else {
      for (int f : {CClient::kReportMontant, CClient::kReportBasePoints, CClient::kReportBasePassages})
        RecordPut<double>(c, f, 0.0);
      for (int f : {CClient::kReportPoints, CClient::kReportPassages}) RecordPut<int32_t>(c, f, 0);
    }
    m_clients.CalcTotauxFidelite();
    Exiger(m_clients.GDataTable::Update(pos) >= 0, "un client");
  }
}

// The generic articles' stock and value, the sums of their articles'.
void RecalculRun::EtapeGeneriques() {
  GDataTable generiques(dict::ArtMaster::kTableId);
  generiques.SetReadLinks(false);
  const std::array<int, 4> champs{dict::ArtMaster::StockReel.offset, dict::ArtMaster::ValStock.offset,
                                  dict::ArtMaster::StockVirtuel.offset, dict::ArtMaster::ValStockVirtuel.offset};
  std::vector<long> positions;
  for (long p = generiques.GetFirst(0); p >= 0; p = generiques.GetNext()) positions.push_back(p);
  for (const long p : positions) {
    Exiger(generiques.RePos(p) >= 0, "un article générique");
    for (int f : champs) RecordPut<double>(RecalculOctets(generiques), f, 0.0);
    Exiger(generiques.Update(p) >= 0, "un article générique");
  }
  CArticle articles;
  positions.clear();
  for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext())
    if (RecalculOctets(articles)[CArticle::kCodeArtMaster] != 0) positions.push_back(p);
  for (const long p : positions) {
    Exiger(articles.RePos(p) >= 0, "un article");
    articles.CalcExtensions();
    const uint8_t* a = RecalculOctets(articles);
    std::vector<char> cle(static_cast<size_t>(dict::ArtMaster::CodeArtMaster.width), 0);
    std::memcpy(cle.data(), a + CArticle::kCodeArtMaster,
                strnlen(reinterpret_cast<const char*>(a + CArticle::kCodeArtMaster),
                        std::min<size_t>(cle.size() - 1, CArticle::kCodeArtMasterSize)));
    const long g = generiques.GetEqual(0, cle.data(), static_cast<int>(cle.size()));
    if (g < 0) continue;
    uint8_t* r = RecalculOctets(generiques);
    const std::array<int, 4> sources{CArticle::kStockReel, CArticle::kValStock, CArticle::kStockVirtuel,
                                     CArticle::kValStockVirtuel};
    for (size_t i = 0; i < champs.size(); ++i)
      RecordPut<double>(r, champs[i], RecordGet<double>(r, champs[i]) + RecordGet<double>(a, sources[i]));
    Exiger(generiques.Update(g) >= 0, "un article générique");
  }
}

void RecalculRun::EtapeLignes() {
  CLigne lignes;
  Exiger(lignes.GetExclusiveCursor(false), "les lignes");
  // The positions of the lines as they stand now: a line is met once,
  // whatever the saves of its document change in the table.
  std::vector<long> positions;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const uint8_t* l = RecalculOctets(lignes);
    ++m_sizes.lignes;
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle) ++m_sizes.lignesArticles;
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle || l[CLigne::kTypeLigne] == 4) positions.push_back(p);
  }
  Etendue(static_cast<long>(positions.size()));
  CArticle articles;
  for (const long p : positions) {
    Pas();
    if (lignes.RePos(p) < 0) continue;  // deleted with its document
    uint8_t* l = RecalculOctets(lignes);
    const uint8_t type = l[CLigne::kTypePiece];
    const double quantite = RecordGet<double>(l, CLigne::kQuantite);
    if (quantite > kRecalculQteMax || quantite < -kRecalculQteMax ||
        (type == 9 && l[CLigne::kCodeArticle] == 0)) {
      Exiger(lignes.GDataTable::DeleteOne(p), "une ligne");
      ++m_errors.qte;
      continue;
    }
    const bool article = l[CLigne::kTypeLigne] == CLigne::kLigneArticle;
    bool supprimee = false;
    // Read again after its document's save, which may have changed it.
    if (TraiterPiece(lignes, p, supprimee) && (supprimee || lignes.RePos(p) < 0)) continue;
    l = RecalculOctets(lignes);
    bool change = false;
    // The line's own checks.
    if (l[CLigne::kCodeDEEE] != 0 && std::fabs(RecordGet<double>(l, CLigne::kMontantDEEE)) < kRecalculDeeeMin) {
      l[CLigne::kCodeDEEE] = 0;
      RecordPut<double>(l, CLigne::kMontantDEEE, 0.0);
      ++m_errors.deee;
      change = true;
    }
    if (article && !RecordGet<EDate>(l, CLigne::kDatePiece).IsValid()) {
      CPiece& pieces = *m_pieces;
      if (pieces.GetEqual(0, l, CPiece::kTailleIdentite) >= 0) {
        RecordPut<EDate>(l, CLigne::kDatePiece, RecordGet<EDate>(RecalculOctets(pieces), CPiece::kDatePiece));
        ++m_errors.wrongDate;
        change = true;
      }
    }
    if (article && l[CLigne::kCodeDepot] == 0 && !m_depotDefaut.empty()) {
      RecalculPoserTexte(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, m_depotDefaut);
      ++m_errors.depots;
      change = true;
    }
    for (int f : {CLigne::kCodeTVA, CLigne::kCodeTPF})
      if (l[f] > 9) {
        l[f] = 0;
        ++m_errors.tva;
        change = true;
      }
    if (change) Exiger(lignes.GDataTable::Update(p) >= 0, "une ligne");
    // The stock documents move their articles here; the sales and
    // purchases did so when they were saved.
    if (article && RecalculPieceStock(type)) {
      Exiger(articles.MAJStockLigne(l, true), "le stock d'un article");
      Exiger(lignes.GDataTable::Update(p) >= 0, "une ligne");
    }
  }
  lignes.GetExclusiveCursor(true);
  m_sizes.pieces = static_cast<int>(m_piecesFaites.size());
}

void RecalculRun::EtapePaiements() {
  CPaiement paiements;
  CClient clients;
  CFourn fournisseurs;
  std::vector<long> positions;
  for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) positions.push_back(p);
  Etendue(static_cast<long>(positions.size()));
  // A customer's payments, in the order met, go into its balance in one
  // write: each added and rounded in turn, as one write each would.
  std::vector<std::pair<std::string, std::vector<double>>> soldes;
  std::map<std::string, size_t> soldeDe;
  for (const long p : positions) {
    Exiger(paiements.RePos(p) >= 0, "un paiement");
    const uint8_t* r = RecalculOctets(paiements);
    const uint8_t origine = r[CPaiement::kOrigine];
    const double montant = RecordGet<double>(r, CPaiement::kMontant);
    const std::string tiers = RecalculTexte(r, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
    if (origine == 0) {
      const std::string code = tiers.substr(0, CClient::kCodeSize - 1);
      const auto [it, nouveau] = soldeDe.emplace(code, soldes.size());
      if (nouveau) soldes.emplace_back(code, std::vector<double>());
      soldes[it->second].second.push_back(montant);
    } else if (origine != 1) {
      char code[dict::Fourn::Code.width] = {};
      std::memcpy(code, tiers.data(), std::min<size_t>(tiers.size(), sizeof code - 1));
      if (fournisseurs.GetEqual(0, code, sizeof code) >= 0)
        Exiger(fournisseurs.MajSolde(montant, true), "le solde d'un fournisseur");
    }
    Pas();
  }
  for (const auto& [tiers, montants] : soldes) {
    char code[CClient::kCodeSize] = {};
    std::memcpy(code, tiers.data(), tiers.size());
    if (clients.GetEqual(0, code, sizeof code) >= 0)
      Exiger(clients.MajSoldeMontants(montants), "le solde d'un client");
    Verifier();
  }
}

void RecalculRun::EtapeEcheances() {
  CGEcheance echeances;
  GDataTable pieces(CPiece::kTableId);
  // Only whether a document has lines is asked: their stored records.
  GDataTable lignes(CLigne::kTableId);
  lignes.SetReadLinks(false);
  GDataTable clients(dict::Client::kTableId);
  GDataTable fournisseurs(dict::Fourn::kTableId);
  // What each party's due dates add to its outstanding amount, in the
  // order met, written once a party at the end.
  using RecalculTiersEncours = std::pair<bool, std::string>;  // a customer, its code
  std::vector<std::pair<RecalculTiersEncours, std::vector<double>>> encoursTiers;
  std::map<RecalculTiersEncours, size_t> encoursDe;
  std::vector<long> positions;
  for (long p = echeances.GetFirst(0); p >= 0; p = echeances.GetNext()) positions.push_back(p);
  Etendue(static_cast<long>(positions.size()));
  for (const long p : positions) {
    Pas();
    Exiger(echeances.RePos(p) >= 0, "une échéance");
    uint8_t* e = RecalculOctets(echeances);
    if (pieces.GetEqual(0, e, CGEcheance::kTailleIdentite) < 0) {
      Exiger(echeances.GDataTable::DeleteOne(p), "une échéance");
      continue;
    }
    const uint8_t* h = RecalculOctets(pieces);
    lignes.SetKeyRange(0, h, CPiece::kTailleIdentite, h, CPiece::kTailleIdentite);
    const bool avecLignes = lignes.GetFirst(0) >= 0;
    lignes.SetKeyRange(0, nullptr, 0, nullptr, 0);
    const double total = RecordGet<double>(h, dict::Piece::NetAPayer.offset);
    if (!avecLignes && total == 0) {
      Exiger(echeances.GDataTable::DeleteOne(p), "une échéance");
      continue;
    }
    RecalculPoserTexte(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers,
                       RecalculTexte(h, CPiece::kCodeTiers, CGEcheance::kTailleCodeTiers));
    if (RecordGet<int32_t>(e, CGEcheance::kNumLettrage) == 0) {
      RecordPut<double>(e, CGEcheance::kMontantRegle, 0.0);
      RecordPut<double>(e, CGEcheance::kMontantRegleDevise, 0.0);
    }
    Exiger(echeances.GDataTable::Update(p) >= 0, "une échéance");
    double montant = RecordGet<double>(e, CGEcheance::kMontant);
    const double taux = RecordGet<double>(h, CPiece::kTauxDevise);
    if (taux != 0 && taux != 1) montant = RecordGet<double>(e, CGEcheance::kMontantConverti);
    const RecalculTiersEncours tiers{h[CPiece::kTypePiece] > 18,
                                     RecalculTexte(h, CPiece::kCodeTiers, CGEcheance::kTailleCodeTiers)};
    const auto [it, nouveau] = encoursDe.emplace(tiers, encoursTiers.size());
    if (nouveau) encoursTiers.emplace_back(tiers, std::vector<double>());
    encoursTiers[it->second].second.push_back(montant);
  }
  for (const auto& [tiers, montants] : encoursTiers) {
    Verifier();
    GDataTable& parties = tiers.first ? clients : fournisseurs;
    const int encours = tiers.first ? dict::Client::Encours.offset : dict::Fourn::Encours.offset;
    const int taille = tiers.first ? dict::Client::Code.width : dict::Fourn::Code.width;
    std::vector<char> cle(static_cast<size_t>(taille), 0);
    std::memcpy(cle.data(), tiers.second.data(), std::min<size_t>(tiers.second.size(), cle.size() - 1));
    const long tp = parties.GetEqual(0, cle.data(), taille);
    if (tp < 0) continue;
    uint8_t* t = RecalculOctets(parties);
    for (const double montant : montants) RecordPut<double>(t, encours, RecordGet<double>(t, encours) + montant);
    Exiger(parties.Update(tp) >= 0, "l'encours d'un tiers");
  }
}

void RecalculRun::EtapeLiens() {
  CEchLink liens;
  GDataTable paiements(CPaiement::kTableId);
  CGEcheance echeances;
  std::vector<long> positions;
  for (long p = liens.GetFirst(0); p >= 0; p = liens.GetNext()) positions.push_back(p);
  Etendue(static_cast<long>(positions.size()));
  for (const long p : positions) {
    Pas();
    Exiger(liens.RePos(p) >= 0, "un lien");
    const uint8_t* k = RecalculOctets(liens);
    // Payment key 3: kind, party code, number, position.
    std::vector<uint8_t> cle(CEchLink::kTailleClePaiement, 0);
    std::memcpy(cle.data(), k, cle.size());
    if (paiements.GetEqual(3, cle.data(), static_cast<int>(cle.size())) >= 0) continue;
    // The due date it named loses what it was paid.
    std::vector<uint8_t> identite(CGEcheance::kTailleIdentite, 0);
    identite[CGEcheance::kTypePiece] = k[CEchLink::kOrigine] == 0 ? 23 : 12;
    std::memcpy(identite.data() + CGEcheance::kPrefixePiece, k + CEchLink::kPrefixePiece,
                CGEcheance::kNumeroPiece - CGEcheance::kPrefixePiece);
    std::memcpy(identite.data() + CGEcheance::kNumeroPiece, k + CEchLink::kNumeroPiece, 4);
    const int32_t ip = RecordGet<int32_t>(k, CEchLink::kNumEcheance);
    const double is = RecordGet<double>(k, CEchLink::kPosEcheance);
    Exiger(liens.GDataTable::DeleteOne(p), "un lien");
    echeances.SetKeyRange(0, identite.data(), static_cast<int>(identite.size()), identite.data(),
                          static_cast<int>(identite.size()));
    for (long e = echeances.GetFirst(0); e >= 0; e = echeances.GetNext()) {
      uint8_t* r = RecalculOctets(echeances);
      if (RecordGet<int32_t>(r, CGEcheance::kNumEcheance) != ip || RecordGet<double>(r, CGEcheance::kPosEcheance) != is)
        continue;
      RecordPut<double>(r, CGEcheance::kMontantRegle, 0.0);
      RecordPut<double>(r, CGEcheance::kMontantRegleDevise, 0.0);
      RecordPut<double>(r, CGEcheance::kMontantRegleConverti, 0.0);
      RecordPut<int32_t>(r, CGEcheance::kNumLettrage, 0);
      Exiger(echeances.GDataTable::Update(e) >= 0, "une échéance");
      break;
    }
    echeances.SetKeyRange(0, nullptr, 0, nullptr, 0);
  }
}

void RecalculRun::Executer() {
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    m_depotDefaut = RecalculTexte(societe, dict::Societe::DepotDefaut.offset, dict::Societe::DepotDefaut.width);
    m_deviseSociete = RecalculTexte(societe, dict::Societe::CodeDevise.offset, dict::Societe::CodeDevise.width);
  }
  Etape(0);
  Vider(dict::TableauBord::kTableId, "le tableau de bord");
  Vider(dict::StatFamArt::kTableId, "les statistiques des familles d'articles");
  Vider(dict::StatCollection::kTableId, "les statistiques des collections");
  Etape(1);
  Vider(dict::StatFamCli::kTableId, "les statistiques des familles de clients");
  Etape(2);
  Vider(dict::StatFamFrn::kTableId, "les statistiques des familles de fournisseurs");
  Etape(3);
  EtapeArticles();
  Etape(4);
  Vider(dict::StatCli::kTableId, "les statistiques des clients");
  ViderCAJournalier();
  Etape(5);
  EtapeClients();
  Etape(6);
  Vider(dict::StatFrn::kTableId, "les statistiques des fournisseurs");
  Etape(7);
  EtapeFournisseurs();
  Etape(8);
  Etape(9);
  EtapeLignes();
  Etape(10);
  EtapePaiements();
  Etape(11);
  EtapeEcheances();
  Etape(12);
  EtapeLiens();
  Etape(13);
  Etape(14);
  EtapeBons();
  Etape(15);
  EtapeReports();
  EtapeGeneriques();
}

Chaine RecalculNomSociete() {
  GDataTable infos(dict::Infos::kTableId);
  if (infos.GetFirst(0) < 0) return Chaine();
  return Chaine(RecalculTexte(RecalculOctets(infos), dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width).c_str());
}

// What the dossier keeps for the run while it lasts, given back however it
// ends: a larger page cache (the run reads and writes most of its pages,
// over and over, in one transaction; a dossier on a server has none here),
// and the locks of the records it locks, kept from one document to the
// next (it takes the same articles, customers and statistics again and
// again).
class RecalculTenue {
 public:
  explicit RecalculTenue(GDataTable& table) {
    ESchema* schema = table.GetSchema();
    if (!schema) return;
    m_differe = dynamic_cast<ESqliteDatabase*>(schema->GetDatabase());
    m_base = m_differe;
    if (m_base && !m_base->SetCache(kRecalculCacheKio)) m_base = nullptr;
    m_verrous = schema->GetLocks();
    if (m_verrous) m_verrous->RetainReleased(true);
    // The records each line's and each document's effects rewrite again and
    // again (the article, its figures and their groups', the customer, its
    // figures, the dashboard's, its family's and the day's): written once,
    // at the run's end or before another reads them in the database.
    if (m_differe)
      for (const int id : {dict::Article::kTableId, dict::StatArt::kTableId, dict::StatArtMaster::kTableId,
                           dict::StatFamArt::kTableId, dict::Client::kTableId, dict::StatCli::kTableId,
                           dict::TableauBord::kTableId, dict::StatFamCli::kTableId, dict::StatEch::kTableId})
        if (const DRubricTable* rubric = schema->GetRubric(id)) {
          const Chaine& nom = rubric->GetFileName();
          m_tablesDifferees.emplace_back(nom.GetString(), nom.GetLength());
          m_differe->DeferWrites(m_tablesDifferees.back(), true);
        }
  }
  ~RecalculTenue() {
    for (const std::string& nom : m_tablesDifferees) m_differe->DeferWrites(nom, false);
    if (m_verrous) m_verrous->RetainReleased(false);
    if (m_base) m_base->ResetCache();
  }
  RecalculTenue(const RecalculTenue&) = delete;
  RecalculTenue& operator=(const RecalculTenue&) = delete;

 private:
  ESqliteDatabase* m_base = nullptr;
  ESqliteDatabase* m_differe = nullptr;
  std::vector<std::string> m_tablesDifferees;
  ERecordLocks* m_verrous = nullptr;
};

// The application's flag while the run lasts, put back however it ends.
class RecalculDrapeau {
 public:
  RecalculDrapeau() {
    if (auto* app = EAppServices::Get()) {
      m_avant = app->IsRecalculEnCours();
      app->SetRecalculEnCours(true);
    }
  }
  ~RecalculDrapeau() {
    if (auto* app = EAppServices::Get()) app->SetRecalculEnCours(m_avant);
  }
  RecalculDrapeau(const RecalculDrapeau&) = delete;
  RecalculDrapeau& operator=(const RecalculDrapeau&) = delete;

 private:
  bool m_avant = false;
};

}  // namespace

RecalculResultat RecalculerDonnees(RecalculProgress* progress) {
  RecalculResultat resultat;
  const auto debut = std::chrono::steady_clock::now();
  resultat.summary.company = RecalculNomSociete();
  resultat.summary.program = GetAppShortName();
  resultat.summary.today = Chaine(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toUtf8().constData());
  // Refused at once, before anything is emptied, when another program has
  // the lines open.
  {
    CLigne lignes;
    if (!lignes.GetExclusiveCursor(false)) {
      resultat.issue = RecalculResultat::issueRefuse;
      resultat.message = "Les lignes de pièces sont utilisées sur un autre poste : le recalcul est impossible.";
      return resultat;
    }
    lignes.GetExclusiveCursor(true);
  }
  RecalculDrapeau drapeau;
  GDataTable pieces(CPiece::kTableId);
  TransactionPiece transaction(pieces);
  if (!pieces.IsInTransaction()) {
    resultat.message = "Le recalcul n'a pas pu commencer : rien n'a été modifié.";
    return resultat;
  }
  RecalculTenue tenue(pieces);
  RecalculRun run(progress);
  try {
    run.Executer();
  } catch (const RecalculArret&) {
    resultat.issue = RecalculResultat::issueArrete;
    resultat.message = "Recalcul interrompu : rien n'a été modifié.";
    return resultat;
  } catch (const RecalculEchec& echec) {
    resultat.message = echec.message;
    return resultat;
  }
  if (!transaction.Valider()) {
    resultat.message = "Le recalcul n'a pas pu être enregistré : rien n'a été modifié.";
    return resultat;
  }
  resultat.issue = RecalculResultat::issueFait;
  resultat.summary.errors = run.m_errors;
  resultat.summary.sizes = run.m_sizes;
  resultat.summary.tiersAbsents = run.m_tiersAbsents;
  resultat.summary.elapsed = std::chrono::steady_clock::now() - debut;
  return resultat;
}

namespace {

class RecalculFenetreProgress : public RecalculProgress {
 public:
  explicit RecalculFenetreProgress(CRecalculDonneesDlg& dlg) : m_dlg(dlg) {}
  void Etape(int step) override { m_dlg.SetCurrentStep(step); }
  void Etendue(long count) override { m_dlg.ShowProgress(true, static_cast<int32_t>(count)); }
  void Pas() override { m_dlg.StepIt(); }
  bool Arreter() override { return m_dlg.IsCancelled(); }

 private:
  CRecalculDonneesDlg& m_dlg;
};

}  // namespace

RecalculResultat RecalculerDonneesFenetre(QWidget* parent) {
  CRecalculDonneesDlg dlg;
  dlg.Create(parent);
  RecalculFenetreProgress progress(dlg);
  RecalculResultat resultat = RecalculerDonnees(&progress);
  dlg.DestroyWindow();
  return resultat;
}
