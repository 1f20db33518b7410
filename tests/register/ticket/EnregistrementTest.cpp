// Saving the sale: numbers from the dossier's counter, one transaction
// whose failure at any write leaves nothing behind and the sale on screen
// without its payments, training mode, a ticket taken back or closed by a
// Z, the refused invoice conversion, the loyalty exclusion, the customer's
// account, the drawer and the change due, the trace and which printouts
// run.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CHistFid.h"
#include "business/parties/RegisterPartyEffects.h"
#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "register/payment/CReglementsModele.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/RecusEnAttente.h"
#include "register/ticket/ReglementsTicket.h"
#include "tests/device/FakeDevices.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/OwnCluster.h"
#include "tests/fixtures/StationSaves.h"
#include "tests/register/ticket/TicketFixture.h"
#include "trace/ETraceState.h"

namespace enregistrement_test {

namespace P = dict::Piece;
constexpr int64_t kTiroirEssai = 0x3100000000000000LL | kDeviceClassCashDrawer;

int g_ouvertures = 0;

int RefuserSuppression(void*, int action, const char*, const char*, const char*, const char*) {
  return action == SQLITE_DELETE ? SQLITE_DENY : SQLITE_OK;
}
// Has `base` refuse every deletion, or accept them again.
void RefuserSuppressions(ESqliteDatabase& base, bool refuser) {
  sqlite3_set_authorizer(base.Handle(), refuser ? RefuserSuppression : nullptr, nullptr);
}

class TiroirCompte : public FakeDrawer {
 public:
  explicit TiroirCompte(const Chaine& name) : FakeDrawer(name, 0x31000000) {}
  void OpenDrawer() override { ++g_ouvertures; }
};

struct AccesFabrique : CDeviceFactory {
  static void Enregistrer() {
    static const bool fait = [] {
      CDeviceFactory* fabrique = GetFactory().Get();
      (fabrique->*&AccesFabrique::AddDeviceClass)(
          kTiroirEssai, [](const Chaine& name) -> CDevice* { return new TiroirCompte(name); });
      return true;
    }();
    (void)fait;
    GetFactory().Get()->Clean();
  }
};

// A host that records the change shown and the saves told.
class HoteVente : public RecordingHost {
 public:
  std::vector<double> rendus;
  bool imprimer = true;
  // Called while the change box is up.
  std::function<void()> pendantRendu;
  void AfficherRenduMonnaie(double rendu) override {
    rendus.push_back(rendu);
    if (pendantRendu) pendantRendu();
  }
  // The "Avoir" dialog: its answer and the amounts it was shown.
  bool avoir = true;
  std::vector<double> avoirsDemandes;
  bool SaisirAvoir(double montant, Chaine& reference, bool& facturette, bool& echange) override {
    avoirsDemandes.push_back(montant);
    reference = "REF";
    facturette = echange = false;
    return avoir;
  }
  bool ImprimerTicket() override { return imprimer; }
  // The voucher offer: its answer and the texts it was shown.
  int choixBons = 1;
  std::vector<Chaine> offresBons;
  int ChoisirBonsAchat(const Chaine& texte) override {
    offresBons.push_back(texte);
    return choixBons;
  }
};

using Sortie = CTicket::Impression;

// The dossier opened again in a forked child, with its company record: a
// connection of the child's own. The child ends (status 2) when it cannot.
struct StationFille {
  essai::StationApp station;
  CSociete societe;
  explicit StationFille(const std::string& dossier) : station(dossier, TRALON_DIC) {
    if (!station.IsOpen() || societe.InitSociete() < 0) _exit(2);
    station.App().SetSociete(&societe);
  }
};

class Enregistrement : public TicketTest {
 protected:
  void SetUp() override {
    TicketTest::SetUp();
    AccesFabrique::Enregistrer();
    RegisterPartyEffects();
    g_ouvertures = 0;
    AjouterArticle("A", 10);
    AjouterArticle("B", 5);
    host.etat = {};
    hote.etat.vendeur = Vendeur("VD");
  }
  void TearDown() override {
    CDeviceFactory::GetFactory().Get()->Clean();
    TicketTest::TearDown();
  }
  void Reglage(const char* section, const char* cle, const std::string& valeur) {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(section, cle, valeur.c_str()));
    ASSERT_TRUE(w.Commit());
  }
  void AvecTiroir() {
    Reglage(register_settings::kPeripheriques, register_settings::kTiroir,
            DeviceKey(kTiroirEssai, "Tiroir").ToString().GetString());
  }
  // A ticket of `hote` with the articles `codes` and a cash payment of the
  // total; the printouts recorded in `sorties`.
  std::unique_ptr<CTicket> Vente(std::initializer_list<const char*> codes, bool payer = true) {
    auto ticket = std::make_unique<CTicket>(&hote, &settings, &caisse);
    ticket->m_sinkImpressions = [this](Sortie s, bool surTicket) { sorties.emplace_back(s, surTicket); };
    for (const char* code : codes) EXPECT_NE(ticket->AjouterArticle(code, 0, false, 0, 0, 1, 0), nullptr) << code;
    if (payer) Payer(*ticket, "ESP", 4, Net(*ticket));
    return ticket;
  }
  static double Net(CTicket& ticket) { return D(R::Record(ticket.GetPiece()), P::NetAPayer.offset); }
  // A payment of the working copy; its record.
  static std::vector<uint8_t> Payer(CTicket& ticket, const char* mode, uint8_t nature, double montant) {
    CPieceTemp& piece = ticket.GetPiece();
    CPaiement& paiements = *piece.GetPaiements();
    const int32_t numero = PaiementsCopie(ticket) + 1;
    EXPECT_GE(R::AjouterPaiement(paiements, piece, montant, "",
                                 [&](uint8_t* p) {
                                   RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
                                   p[CPaiement::kNature] = nature;
                                 },
                                 numero),
              0);
    std::vector<uint8_t> p(R::Record(paiements), R::Record(paiements) + CPaiement::kTailleRecord);
    piece.CalcTotalReglements(nullptr, false);
    piece.CalcResteAPayer();
    piece.GDataTable::Update(piece.GetCurrent());
    return p;
  }
  static int PaiementsCopie(CTicket& ticket) {
    ticket.GetPiece().SetKeyRangePaiements();
    CPaiement& p = *ticket.GetPiece().GetPaiements();
    int n = 0;
    for (long pos = p.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = p.GetNext()) ++n;
    return n;
  }
  // The records of a dossier table.
  static int Compte(int table) {
    GDataTable t(table);
    t.SetReadLinks(false);
    int n = 0;
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) ++n;
    return n;
  }
  struct Etat {
    int pieces, lignes, paiements, avoirs;
    uint32_t suivant;
    std::vector<uint8_t> client, bon;
    std::string reglages;
    bool operator==(const Etat&) const = default;
  };
  Etat Dossier(const char* client = "DIV001") {
    Etat e;
    e.pieces = Compte(CPiece::kTableId);
    e.lignes = Compte(CLigne::kTableId);
    e.paiements = Compte(CPaiement::kTableId);
    e.avoirs = Compte(CAvoirs::kTableId);
    e.suivant = CTicket::NumeroTicketSuivant("007", settings.GetFuturNoTicket());
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strncpy(cle, client, sizeof cle - 1);
    if (clients.GetEqual(0, cle, sizeof cle) >= 0)
      e.client.assign(R::Record(clients), R::Record(clients) + dict::Client::kSize);
    CBonAchats bons;
    if (bons.GetFirst(0) >= 0) e.bon.assign(R::Record(bons), R::Record(bons) + CBonAchats::kTailleRecord);
    std::ifstream in(settings.GetPath().GetString());
    e.reglages = std::string(std::istreambuf_iterator<char>(in), {});
    return e;
  }
  // A customer who asks for invoices in place of tickets.
  void ClientFacture(const char* code) {
    AjouterClient(code, "Factures", 1, 0, 0);
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    ASSERT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    R::Record(clients)[dict::Client::DemandeFacturesTickets.offset] = 1;
    ASSERT_GE(clients.Update(), 0);
  }
  // A voucher taken as the payment `paiement` of the sale.
  void BonEnReglement(const std::vector<uint8_t>& paiement) {
    CBonAchats bons;
    bons.InitBuffer();
    uint8_t* b = R::Record(bons);
    b[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
    RecordPut<int32_t>(b, CBonAchats::kNumBon, 77);
    RecordPut<double>(b, CBonAchats::kMontant, 5);
    RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kReglementEnCours);
    std::memcpy(b + CBonAchats::kReglPrefixe, paiement.data() + CPaiement::kPrefixePiece, 8);
    std::memcpy(b + CBonAchats::kReglNumPaiement, paiement.data() + CPaiement::kNumPaiement, 12);
    ASSERT_GE(bons.GDataTable::Insert(), 0);
  }

  // A register in a child of its own: sells `codes` paid in cash and
  // tells `fin` 'f' once stored ('e' when refused); with `tenue`, its save
  // says so there just before its commit and waits for `suite`'s 'g'.
  pid_t CaisseFille(CRegisterSettings& reglages, CIDCaisse& numero, std::initializer_list<const char*> codes,
                    Pipe& fin, Pipe* tenue = nullptr, Pipe* suite = nullptr) {
    const std::vector<const char*> articles(codes);
    return CaisseVendant(reglages, numero, 1, [&](int) { return articles; }, fin, tenue, suite);
  }
  // The same for `ventes` sales in a row, sale i of the articles
  // `codes(i)`, once `tenue` says 'g' when given; 'f' once all are stored.
  pid_t CaisseVendant(CRegisterSettings& reglages, CIDCaisse& numero, int ventes,
                      const std::function<std::vector<const char*>(int)>& codes, Pipe& fin, Pipe* tenue = nullptr,
                      Pipe* suite = nullptr, Pipe* depart = nullptr, Pipe* pret = nullptr) {
    WaitForWorkerThreads();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    StationFille station(dossier.Folder());
    HoteVente h;
    h.etat.vendeur = Vendeur("VD");
    CTicket ticket(&h, &reglages, &numero);
    ticket.m_sinkImpressions = [](Sortie, bool) {};
    if (tenue)
      ticket.m_controleEnregistrement = [&] {
        tenue->Send('t');
        return suite->Receive() == 'g';
      };
    if (pret) pret->Send('r');
    if (depart && depart->Receive() != 'g') _exit(1);
    bool stockes = true;
    for (int i = 0; i < ventes && stockes; ++i) {
      for (const char* code : codes(i)) ticket.AjouterArticle(code, 0, false, 0, 0, 1, 0);
      Payer(ticket, "ESP", 4, Net(ticket));
      stockes = ticket.EnregistrerPiece(false, false, false) >= 0;
      // Why, for the log of a test that fails.
      if (!stockes) {
        ESchema* schema = ESchema::GetCurrent();
        const std::string moteur = schema && schema->GetDatabase() ? schema->GetDatabase()->LastError() : std::string();
        std::fprintf(stderr, "register %.3s, sale %d refused (sale %s, %zu messages): %s; engine: %s\n",
                     reinterpret_cast<const char*>(R::Record(numero) + CIDCaisse::kNumCaisse), i + 1,
                     ticket.IsTicketEnCours() ? "on screen" : "gone", h.textes.size(),
                     ticket.m_erreurStockage.GetString(), moteur.c_str());
        for (const Chaine& texte : h.textes) std::fprintf(stderr, "  told: %s\n", texte.GetString());
      }
    }
    fin.Send(stockes ? 'f' : 'e');
    _exit(0);
  }
  // On a server: whether a session waits for a lock (`type`: of that kind
  // only).
  bool QuelquUnAttend(const std::string& type = std::string()) {
    return dossier.Sql("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_locks WHERE NOT granted" +
                       (type.empty() ? std::string() : " AND locktype = '" + type + "'") +
                       ") THEN RAISE EXCEPTION 'nobody waits'; END IF; END $$");
  }
  // Another register, 008 (or `n`), of the dossier's default customer.
  void Caisse8(CIDCaisse& caisse8, CRegisterSettings& settings8, int n = 8) {
    caisse8.InitBuffer();
    char prefixe[8];
    std::snprintf(prefixe, sizeof prefixe, "%03d", n % 1000);
    RecordPutText(R::Record(caisse8), CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize, prefixe);
    R::Record(caisse8)[CIDCaisse::kActive] = 1;
    ASSERT_GE(caisse8.Insert(), 0);
    ASSERT_TRUE(settings8.Open(Chaine(dossier.Folder().c_str()), n));
    CRegisterSettings::Writer w(settings8);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kClientParDefaut, "DIV001"));
    ASSERT_TRUE(w.Commit());
  }

  // The articles `codes` kept in stock.
  static void Stockes(std::initializer_list<const char*> codes) {
    for (const char* code : codes) {
      CArticle articles;
      char cle[CArticle::kCodeArtSize] = {};
      std::strncpy(cle, code, sizeof cle - 1);
      ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
      R::Record(articles)[CArticle::kHorsStock] = 0;
      ASSERT_GE(articles.Update(), 0);
    }
  }
  // The quantity of article `code` out of stock; -1 without the article.
  static double Sorties(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return articles.GetEqual(0, cle, sizeof cle) >= 0 ? RecordGet<double>(R::Record(articles), CArticle::kQteSorties)
                                                      : -1;
  }

  HoteVente hote;
  std::vector<std::pair<Sortie, bool>> sorties;
};

// Two sales in a row take the numbers the dossier's counter gives, seeded
// by the settings' value; the settings file is not written; the stored
// ticket holds its lines and payments, and the screen is ready for the
// next sale.
TEST_F(Enregistrement, TwoSalesTakeConsecutiveNumbersFromTheDossier) {
  Reglage(register_settings::kVentes, register_settings::kFuturNoTicket, "20001");
  const Etat avant = Dossier();
  std::vector<int32_t> numeros;
  // One ticket for both, as the sales screen keeps it.
  auto ticket = Vente({}, false);
  for (int i = 0; i < 2; ++i) {
    for (const char* code : {"A", "B"}) ticket->AjouterArticle(code, 0, false, 0, 0, 1, 0);
    Payer(*ticket, "ESP", 4, Net(*ticket));
    const int position = ticket->EnregistrerPiece(false, false, false);
    ASSERT_GE(position, 0);
    EXPECT_FALSE(ticket->IsTicketEnCours());
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(position));
    numeros.push_back(RecordGet<int32_t>(R::Record(pieces), CPiece::kNumeroPiece));
    EXPECT_EQ(R::Text(pieces, CPiece::kPrefixePiece), "007");
    EXPECT_EQ(R::Text(pieces, P::CodeReglementTicket.offset), "ESP");
    EXPECT_EQ(M(D(R::Record(pieces), P::NetAPayer.offset)), 15) << i;
  }
  EXPECT_EQ(numeros, (std::vector<int32_t>{20001, 20002}));
  const Etat apres = Dossier();
  EXPECT_EQ(apres.pieces, avant.pieces + 2);
  EXPECT_EQ(apres.lignes, avant.lignes + 4);
  EXPECT_EQ(apres.paiements, avant.paiements + 2);
  EXPECT_EQ(apres.suivant, 20003u);
  EXPECT_EQ(apres.reglages, avant.reglages);
  EXPECT_EQ(settings.GetFuturNoTicket(), 20001u);
}

// A save that fails at a write (the third line refused by the dossier, or
// the last step refusing) leaves no document, line, payment or credit
// note, the voucher still taken by the sale and not used, the customer's
// figures and the counter as they were, and the sale on screen without
// its payments; the dossier's refusal is told to the cashier.
TEST_F(Enregistrement, AFailedSaveLeavesNothingAndKeepsTheSale) {
  for (bool index : {true, false}) {
    SCOPED_TRACE(index ? "third line refused" : "last step refused");
    sorties.clear();
    auto ticket = Vente({"A", "B", "A"}, false);
    const std::vector<uint8_t> bon = Payer(*ticket, "BA", 15, 5);
    Payer(*ticket, "ESP", 4, Net(*ticket) - 5);
    BonEnReglement(bon);
    CLigne lignes;
    const std::string table = lignes.GetRubric()->GetName().GetString();
    if (index)
      ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " +
                              std::to_string(CLigne::kCodeArticle + 1) + ", 2))"));
    else
      ticket->m_controleEnregistrement = [] { return false; };
    const Etat avant = Dossier();
    hote.majBoutons = 0;
    hote.textes.clear();
    EXPECT_EQ(ticket->EnregistrerPiece(false, false, false), -1);
    EXPECT_EQ(Dossier(), avant);
    // The cashier is told why the dossier refused the sale; a refusal of
    // the save's own last step has no reason of the dossier's to give.
    if (index) {
      ASSERT_EQ(hote.textes.size(), 1u);
      EXPECT_NE(std::string(hote.textes[0].GetString()).find("n'a pas"), std::string::npos) << hote.textes[0].GetString();
    } else {
      EXPECT_TRUE(hote.textes.empty());
    }
    CBonAchats bons;
    ASSERT_GE(bons.GetFirst(0), 0);
    EXPECT_EQ(RecordGet<int32_t>(R::Record(bons), CBonAchats::kEtatBon), CBonAchats::kReglementEnCours);
    EXPECT_TRUE(ticket->IsTicketEnCours());
    EXPECT_EQ(Lignes(*ticket).size(), 3u);
    EXPECT_EQ(PaiementsCopie(*ticket), 0);
    EXPECT_GT(hote.majBoutons, 0);
    EXPECT_TRUE(sorties.empty());
    // Once the dossier accepts it, the same sale goes through and the
    // voucher is used by it.
    if (index) {
      ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));
    }
    ticket->m_controleEnregistrement = nullptr;
    const std::vector<uint8_t> encore = Payer(*ticket, "BA", 15, 5);
    Payer(*ticket, "ESP", 4, Net(*ticket) - 5);
    ASSERT_GE(bons.GetFirst(0), 0);
    std::memcpy(R::Record(bons) + CBonAchats::kReglPrefixe, encore.data() + CPaiement::kPrefixePiece, 8);
    std::memcpy(R::Record(bons) + CBonAchats::kReglNumPaiement, encore.data() + CPaiement::kNumPaiement, 12);
    ASSERT_GE(bons.GDataTable::Update(), 0);
    EXPECT_GE(ticket->EnregistrerPiece(false, false, false), 0);
    ASSERT_GE(bons.GetFirst(0), 0);
    EXPECT_EQ(RecordGet<int32_t>(R::Record(bons), CBonAchats::kEtatBon), 5);
    ASSERT_TRUE(bons.GDataTable::DeleteOne(bons.GetFirst(0)));
  }
}

// After a stored sale, the working copy's lines refusing to be emptied (a
// database that refuses deletions): their table is made again, empty, and
// the next sale holds its own line and payment alone and is stored with
// them; the cashier is told nothing.
TEST_F(Enregistrement, AWorkingCopyThatCannotBeEmptiedIsMadeAgainForTheNextSale) {
  auto ticket = Vente({"A", "B"});
  CLigne& lignes = *ticket->GetPiece().GetLignes();
  auto* base = dynamic_cast<ESqliteDatabase*>(lignes.GetDatabase());
  ASSERT_NE(base, nullptr);
  RefuserSuppressions(*base, true);
  const Etat avant = Dossier();
  hote.textes.clear();
  ASSERT_GE(ticket->EnregistrerPiece(false, false, false), 0);
  EXPECT_FALSE(ticket->IsTicketEnCours());
  EXPECT_NE(lignes.GetDatabase(), base);
  EXPECT_EQ(Lignes(*ticket).size(), 0u);
  EXPECT_EQ(PaiementsCopie(*ticket), 0);
  EXPECT_NE(ticket->AjouterArticle("B", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(Lignes(*ticket).size(), 1u);
  Payer(*ticket, "ESP", 4, Net(*ticket));
  EXPECT_EQ(PaiementsCopie(*ticket), 1);
  const int position = ticket->EnregistrerPiece(false, false, false);
  ASSERT_GE(position, 0);
  CPiece pieces;
  ASSERT_TRUE(pieces.RePosPiece(position));
  EXPECT_EQ(M(D(R::Record(pieces), P::NetAPayer.offset)), 5);
  const Etat apres = Dossier();
  EXPECT_EQ(apres.pieces, avant.pieces + 2);
  EXPECT_EQ(apres.lignes, avant.lignes + 3);
  EXPECT_EQ(apres.paiements, avant.paiements + 2);
  EXPECT_TRUE(hote.textes.empty());

  // A table that can be neither emptied nor made again (a key of its own
  // added to it): the sale is stored, the next one does not begin and the
  // cashier is told, each time; once the table empties, the sale begins
  // with its own line alone.
  EXPECT_NE(ticket->AjouterArticle("A", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_TRUE(lignes.CreateIndex({dict::Ligne::CodeArticle.id}, {0x01}));
  auto* refusee = dynamic_cast<ESqliteDatabase*>(lignes.GetDatabase());
  ASSERT_NE(refusee, nullptr);
  RefuserSuppressions(*refusee, true);
  Payer(*ticket, "ESP", 4, Net(*ticket));
  ASSERT_GE(ticket->EnregistrerPiece(false, false, false), 0);
  EXPECT_FALSE(ticket->IsTicketEnCours());
  EXPECT_EQ(Dossier().lignes, avant.lignes + 4);
  for (int essai = 0; essai < 2; ++essai) {
    hote.textes.clear();
    EXPECT_EQ(ticket->AjouterArticle("B", 0, false, 0, 0, 1, 0), nullptr);
    EXPECT_FALSE(ticket->IsTicketEnCours());
    ASSERT_EQ(hote.textes.size(), 1u) << essai;
    EXPECT_NE(std::string(hote.textes[0].GetString()).find("vente suivante"), std::string::npos);
  }
  RefuserSuppressions(*refusee, false);
  hote.textes.clear();
  EXPECT_NE(ticket->AjouterArticle("B", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_TRUE(ticket->IsTicketEnCours());
  EXPECT_EQ(Lignes(*ticket).size(), 1u);
  EXPECT_EQ(PaiementsCopie(*ticket), 0);
  EXPECT_TRUE(hote.textes.empty());
}

// Payments taken from the payment dialog's result go through the same
// save: the voucher they spend, held for the ticket, is linked and marked
// used with the sale, and left held when the save fails.
TEST_F(Enregistrement, TheDialogsVoucherIsMarkedUsedWithTheSaleAndLeftHeldWhenItFails) {
  for (const bool echoue : {true, false}) {
    SCOPED_TRACE(echoue ? "failed save" : "stored sale");
    auto ticket = Vente({"A", "B"}, false);
    const int32_t numero = echoue ? 78 : 79;
    {
      CBonAchats bons;
      bons.InitBuffer();
      uint8_t* b = R::Record(bons);
      b[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
      RecordPut<int32_t>(b, CBonAchats::kNumBon, numero);
      RecordPut<double>(b, CBonAchats::kMontant, 5);
      EDate emission;
      emission.Today();
      RecordPut<EDate>(b, CBonAchats::kDateEmission, emission);
      RecordPut<uint16_t>(b, CBonAchats::kDureeValidite, 12);
      RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kReglementEnCours);
      RecordPutText(b, CBonAchats::kReglPrefixe, 4, "007");
      RecordPut<int32_t>(b, CBonAchats::kReglNumero, RecordGet<int32_t>(R::Record(ticket->GetPiece()), P::NumeroPiece.offset));
      ASSERT_GE(bons.Insert(), 0);
    }
    auto bon = [numero] {
      CBonAchats bons;
      uint8_t cle[CBonAchats::kTailleCle] = {CBonAchats::kBonAchat};
      RecordPut<int32_t>(cle, CBonAchats::kNumBon, numero);
      return bons.GetEqual(0, cle, sizeof cle) >= 0
                 ? std::vector<uint8_t>(R::Record(bons), R::Record(bons) + CBonAchats::kTailleRecord)
                 : std::vector<uint8_t>();
    };
    const std::vector<uint8_t> avant = bon();
    CReglementsModele modele(ticket->GetPiece(), &settings, nullptr);
    modele.Initialiser();
    modele.AjouterLigne(CReglementRecord("", "Bon d'achat", 5, 2, 15, CBonAchats::kBonAchat, numero, "", -1));
    modele.SetSaisie(Net(*ticket) - 5);
    modele.AjouterReglement("ESP");
    ASSERT_TRUE(ticket->ReprendreReglements(SResultatReglements::De(modele, CReglementsModele::kValide)));
    if (echoue) ticket->m_controleEnregistrement = [] { return false; };
    const int stocke = ticket->EnregistrerPiece(false, false, false);
    if (echoue) {
      EXPECT_EQ(stocke, -1);
      EXPECT_EQ(bon(), avant);
    } else {
      EXPECT_GE(stocke, 0);
      EXPECT_EQ(RecordGet<int32_t>(bon().data(), CBonAchats::kEtatBon), CBonAchats::kRegle);
    }
  }
}

// A save killed in the middle leaves the dossier as it was.
TEST_F(Enregistrement, ASaveKilledHalfwayLeavesNothing) {
  const Etat avant = Dossier();
  Pipe arrivee;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    StationFille station(dossier.Folder());
    auto ticket = Vente({"A", "B", "A"});
    ticket->m_controleEnregistrement = [&] {
      arrivee.Send('k');
      for (;;) pause();
      return true;
    };
    ticket->EnregistrerPiece(false, false, false);
    _exit(3);
  }
  ChildGuard enfant(pid);
  ASSERT_EQ(arrivee.Receive(), 'k');
  enfant.Kill();
  EXPECT_TRUE(Eventually([&] { return Dossier() == avant; }));
  EXPECT_EQ(Dossier(), avant);
}

// Training mode stores nothing and keeps the counter, opens the drawer
// and writes its trace line; a ticket taken back keeps its number, prints
// nothing and leaves the drawer shut; a ticket closed by a Z is reset.
TEST_F(Enregistrement, TrainingTakenBackAndClosedTickets) {
  AvecTiroir();
  {
    hote.etat.modeFormation = true;
    const Etat avant = Dossier();
    const std::string trace = dossier.Folder() + "/trace.txt";
    ETraceState& etat = ETraceState::Get();
    const ETraceState sauve = etat;
    etat.enabled = etat.active = true;
    etat.path = trace.c_str();
    etat.mask = 4;
    auto ticket = Vente({"A"});
    ticket->m_bOuvrirTiroir = true;
    const int resultat = ticket->EnregistrerPiece(false, false, false);
    etat = sauve;
    EXPECT_EQ(resultat, -1);
    EXPECT_EQ(Dossier(), avant);
    EXPECT_EQ(g_ouvertures, 1);
    EXPECT_FALSE(ticket->IsTicketEnCours());
    std::ifstream in(trace);
    const std::string texte((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(texte.find("mode formation"), std::string::npos);
    EXPECT_NE(texte.find("Début impression ticket"), std::string::npos);
    EXPECT_EQ(sorties, (std::vector<std::pair<Sortie, bool>>{{Sortie::ticket, false}}));
    hote.etat.modeFormation = false;
  }
  {
    auto ticket = Vente({"A"});
    const int position = ticket->EnregistrerPiece(false, false, false);
    ASSERT_GE(position, 0);
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(position));
    const int32_t numero = RecordGet<int32_t>(R::Record(pieces), CPiece::kNumeroPiece);
    // Taken back: the working copy carries the stored identity.
    auto repris = Vente({"B"}, false);
    uint8_t* e = R::Record(repris->GetPiece());
    RecordPut<int32_t>(e, CPiece::kNumeroPiece, numero);
    repris->GetPiece().GDataTable::Update(repris->GetPiece().GetCurrent());
    Payer(*repris, "ESP", 4, 5);
    hote.etat.ticketRepris = true;
    repris->m_bOuvrirTiroir = true;
    sorties.clear();
    g_ouvertures = 0;
    const int pieces0 = Compte(CPiece::kTableId);
    EXPECT_EQ(repris->EnregistrerPiece(false, false, false), position);
    EXPECT_EQ(Compte(CPiece::kTableId), pieces0);
    ASSERT_TRUE(pieces.RePosPiece(position));
    EXPECT_EQ(RecordGet<int32_t>(R::Record(pieces), CPiece::kNumeroPiece), numero);
    EXPECT_TRUE(sorties.empty());
    EXPECT_EQ(g_ouvertures, 0);
    EXPECT_FALSE(repris->IsTicketEnCours());
    hote.etat.ticketRepris = false;
  }
  {
    auto ticket = Vente({"A"});
    R::Record(ticket->GetPiece())[P::ClosTicket.offset] = 1;
    const Etat avant = Dossier();
    EXPECT_EQ(ticket->EnregistrerPiece(false, false, false), -1);
    EXPECT_EQ(Dossier(), avant);
    EXPECT_FALSE(ticket->IsTicketEnCours());
  }
}

// A customer invoiced for his tickets buying a gift voucher: the cashier's
// Cancel to 7195 keeps the sale without its payments and stores nothing.
TEST_F(Enregistrement, CancelToTheVoucherWarningKeepsTheSale) {
  ClientFacture("FAC");
  auto ticket = Vente({"A"}, false);
  ASSERT_TRUE(ticket->ChangerClient(Chaine("FAC")));
  CPieceTemp& piece = ticket->GetPiece();
  CLigne& lignes = *piece.GetLignes();
  piece.SetKeyRangeLignes();
  ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
  R::Record(lignes)[CLigne::kTypeLigne] = CLigne::kLigneBonAchat;
  ASSERT_GE(lignes.GDataTable::Update(), 0);
  Payer(*ticket, "ESP", 4, Net(*ticket));
  hote.reponses[7195] = false;
  const Etat avant = Dossier();
  EXPECT_EQ(ticket->EnregistrerPiece(false, false, false), -1);
  EXPECT_EQ(hote.questions, std::vector<unsigned>{7195});
  EXPECT_EQ(Dossier(), avant);
  EXPECT_TRUE(ticket->IsTicketEnCours());
  EXPECT_EQ(PaiementsCopie(*ticket), 0);
}

// A customer invoiced for his tickets gets an invoice holding the sale's
// payments, unless the sale spends a voucher: it then stays a ticket. The
// document's payment mode is the one all its payments share, none when
// two differ.
TEST_F(Enregistrement, AnInvoicedCustomersSaleStaysATicketWhenItSpendsAVoucher) {
  ClientFacture("FAC");
  struct Cas {
    const char* nom;
    const char* premier;  // the first payment's mode, of 5
    uint8_t nature;
    uint8_t type;
    const char* mode;
  } cas[] = {
      {"cash twice", "ESP", 4, TypePiece::kFacture, "ESP"},
      {"card and cash", "CB", 3, TypePiece::kFacture, ""},
      {"voucher and cash", "BA", 15, TypePiece::kTicketCaisse, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto ticket = Vente({"A", "B"}, false);
    ASSERT_TRUE(ticket->ChangerClient(Chaine("FAC")));
    const std::vector<uint8_t> premier = Payer(*ticket, c.premier, c.nature, 5);
    Payer(*ticket, "ESP", 4, Net(*ticket) - 5);
    if (c.nature == 15) BonEnReglement(premier);
    const int position = ticket->EnregistrerPiece(false, false, false);
    ASSERT_GE(position, 0);
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(position));
    EXPECT_EQ(R::Record(pieces)[P::TypePiece.offset], c.type);
    EXPECT_EQ(R::Text(pieces, P::CodeReglementTicket.offset), c.mode);
    pieces.SetKeyRangePaiements();
    CPaiement& paiements = *pieces.GetPaiements();
    int n = 0;
    for (long p = paiements.GetFirst(CPaiement::kCleDocument); p >= 0; p = paiements.GetNext()) ++n;
    EXPECT_EQ(n, 2) << "the sale's payments go with it";
  }
}

// "En compte" sets the on-account flag, except for the register's own
// customer; a returned article with "Exclure de la fidélité" set changes
// no loyalty figure of the customer, and without it the sale counts.
TEST_F(Enregistrement, OnAccountAndLoyaltyExclusion) {
  AjouterClient("CLI", "Client", 1, 0, 0);
  for (auto [client, attendu] : {std::pair{"DIV001", 0}, std::pair{"CLI", 1}}) {
    auto ticket = Vente({"A"}, false);
    ASSERT_TRUE(ticket->ChangerClient(Chaine(client)));
    Payer(*ticket, "ESP", 4, Net(*ticket));
    const int position = ticket->EnregistrerPiece(false, false, true);
    ASSERT_GE(position, 0) << client;
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(position));
    EXPECT_EQ(R::Record(pieces)[P::Compte.offset], attendu) << client;
  }
  // A card holder of a turnover programme buys A and brings B back.
  R::Record(dossier.Societe())[CSociete::kFideliteActive] = 1;
  Programme(1, CFidelite::kParMontant, 1000, 5);
  Porteur("CLI", 0);
  for (const char* exclure : {"1", "0"}) {
    SCOPED_TRACE(std::string("exclusion setting ") + exclure);
    Reglage(register_settings::kVentes, register_settings::kExclureDeLaFidelite, exclure);
    auto ticket = Vente({"A", "B"}, false);
    ASSERT_TRUE(ticket->ChangerClient(Chaine("CLI")));
    ASSERT_TRUE(ticket->ChangerQuantite(Lignes(*ticket)[1].data(), -1));
    uint8_t programme[CTicket::kTailleFidelite] = {};
    RecordPut<uint16_t>(programme, dict::Fidelite::CodeFidelite.offset, 1);
    RecordPut<int32_t>(programme, dict::Fidelite::TypeCarte.offset, 1);
    ticket->SetFidelite(programme);
    const std::vector<uint8_t> avant = Dossier("CLI").client;
    ASSERT_GE(ticket->EnregistrerPiece(false, false, false), 0);
    const std::vector<uint8_t> apres = Dossier("CLI").client;
    if (exclure[0] == '1') {
      for (auto champ : {dict::Client::MontantFidelite, dict::Client::BasePoints, dict::Client::BasePassages,
                         dict::Client::TotalPoints, dict::Client::TotalMontantFidelite, dict::Client::TotalPassages})
        EXPECT_TRUE(std::equal(avant.begin() + champ.offset, avant.begin() + champ.End(), apres.begin() + champ.offset))
            << champ.offset;
    } else {
      EXPECT_EQ(M(D(apres, dict::Client::MontantFidelite.offset) - D(avant, dict::Client::MontantFidelite.offset)), 5)
          << "without the setting the sale counts";
    }
  }
  R::Record(dossier.Societe())[CSociete::kFideliteActive] = 0;
}

// A loyalty discount above the sale: Yes to 7028 issues a credit note of
// the excess with its payment, No gives the excess back to the customer's
// counter; either is written with the sale, and a save that fails leaves
// neither.
TEST_F(Enregistrement, ALoyaltyDiscountAboveTheSale) {
  AjouterClient("FID", "Fidele", 1, 0, 0);
  for (bool avoir : {true, false}) {
    for (bool echec : {true, false}) {
      SCOPED_TRACE(std::string(avoir ? "credit note" : "counter") + (echec ? ", failed" : ""));
      auto ticket = Vente({"A"}, false);
      ASSERT_TRUE(ticket->ChangerClient(Chaine("FID")));
      uint8_t programme[CTicket::kTailleFidelite] = {};
      RecordPut<uint16_t>(programme, dict::Fidelite::CodeFidelite.offset, 1);
      RecordPut<int32_t>(programme, dict::Fidelite::TypeGain.offset, 3);
      RecordPut<int32_t>(programme, dict::Fidelite::TypeCarte.offset, 1);
      RecordPut<double>(programme, dict::Fidelite::ValeurGain.offset, 10);
      ticket->SetFidelite(programme);
      uint8_t* e = R::Record(ticket->GetPiece());
      RecordPut<double>(e, P::MontantRemiseTTC.offset, 30);
      RecordPut<double>(e, P::ResteAPayer.offset, -20);
      ticket->GetPiece().GDataTable::Update(ticket->GetPiece().GetCurrent());
      hote.reponses[7028] = avoir;
      if (echec) ticket->m_controleEnregistrement = [] { return false; };
      const Etat avant = Dossier("FID");
      const int position = ticket->EnregistrerPiece(false, false, false);
      const Etat apres = Dossier("FID");
      if (echec) {
        EXPECT_EQ(position, -1);
        EXPECT_EQ(apres, avant);
        EXPECT_EQ(PaiementsCopie(*ticket), 0);
        continue;
      }
      ASSERT_GE(position, 0);
      EXPECT_EQ(apres.avoirs, avant.avoirs + (avoir ? 1 : 0));
      const double compteur = D(apres.client, dict::Client::MontantFidelite.offset) -
                              D(avant.client, dict::Client::MontantFidelite.offset);
      if (!avoir) {
        EXPECT_EQ(M(compteur), 200);
      }
      CPiece pieces;
      ASSERT_TRUE(pieces.RePosPiece(position));
      // The discount as stored: the sale's amount, as a fixed amount.
      GDataTable stockee(CPiece::kTableId);
      ASSERT_GE(stockee.RePos(position), 0);
      EXPECT_EQ(M(D(R::Record(stockee), P::MontantRemiseTTC.offset)), 10);
      EXPECT_EQ(R::Record(stockee)[P::RemiseTTC.offset], 1);
      if (avoir) {
        CAvoirs avoirs;
        ASSERT_GE(avoirs.GetLast(0), 0);
        EXPECT_EQ(M(D(R::Record(avoirs), CAvoirs::kMontant)), 20);
        pieces.SetKeyRangePaiements();
        CPaiement& paiements = *pieces.GetPaiements();
        ASSERT_GE(paiements.GetFirst(CPaiement::kCleDocument), 0);
        EXPECT_EQ(M(D(R::Record(paiements), CPaiement::kMontant)), -20);
        EXPECT_EQ(R::Record(paiements)[CPaiement::kNature], 16);
      }
    }
  }
}

// The key "Avoir" pays a refund by a credit note of its amount, issued
// with the sale: a save that fails issues none; Cancel leaves the sale as
// it was.
TEST_F(Enregistrement, TheCreditNoteKey) {
  for (int cas = 0; cas < 3; ++cas) {
    SCOPED_TRACE(cas);
    auto ticket = Vente({"A"}, false);
    ASSERT_TRUE(ticket->ChangerQuantite(Lignes(*ticket)[0].data(), -1));
    hote.avoir = cas != 2;
    if (cas == 1) ticket->m_controleEnregistrement = [] { return false; };
    const Etat avant = Dossier();
    ticket->ReglerParAvoir();
    const Etat apres = Dossier();
    EXPECT_EQ(M(hote.avoirsDemandes.back()), -10);
    if (cas != 0) {
      EXPECT_EQ(apres, avant);
      EXPECT_TRUE(ticket->IsTicketEnCours());
      EXPECT_EQ(PaiementsCopie(*ticket), 0);
      continue;
    }
    EXPECT_FALSE(ticket->IsTicketEnCours());
    EXPECT_EQ(apres.pieces, avant.pieces + 1);
    ASSERT_EQ(apres.avoirs, avant.avoirs + 1);
    CAvoirs avoirs;
    ASSERT_GE(avoirs.GetLast(0), 0);
    EXPECT_EQ(M(D(R::Record(avoirs), CAvoirs::kMontant)), 10);
    // Tied to the stored ticket's payment.
    uint8_t reference[CAvoirs::kTailleReference];
    std::memcpy(reference, R::Record(avoirs) + CAvoirs::kEmisPrefixe, sizeof reference);
    EXPECT_EQ(RecordGet<int32_t>(reference, 4), int32_t(apres.suivant - 1));
  }
}

// The change due is shown whenever there is some, with a drawer, with none
// and without a scale; the drawer opens when a payment asked for it.
TEST_F(Enregistrement, TheChangeDueIsShownWithOrWithoutADrawer) {
  for (bool tiroir : {false, true}) {
    if (tiroir) AvecTiroir();
    hote.rendus.clear();
    g_ouvertures = 0;
    auto ticket = Vente({"A"}, false);
    Payer(*ticket, "ESP", 4, 20);
    uint8_t* e = R::Record(ticket->GetPiece());
    RecordPut<double>(e, P::RenduMonnaie.offset, 10);
    ticket->GetPiece().GDataTable::Update(ticket->GetPiece().GetCurrent());
    ticket->m_bOuvrirTiroir = true;
    ASSERT_GE(ticket->EnregistrerPiece(false, false, false), 0);
    EXPECT_EQ(hote.rendus, std::vector<double>{10}) << tiroir;
    EXPECT_EQ(g_ouvertures, tiroir ? 1 : 0);
  }
}

// Which printouts a save runs, and on which output.
TEST_F(Enregistrement, ThePrintoutsOfASale) {
  const struct {
    bool facturette, echange, imprimer, seule, tkTicket, facTicket, formation;
    std::vector<std::pair<Sortie, bool>> attendu;
  } cas[] = {
      {false, false, true, false, false, false, false, {{Sortie::ticket, false}}},
      {false, false, true, false, true, false, false, {{Sortie::ticket, true}}},
      {true, false, true, false, true, true, false, {{Sortie::facturette, true}, {Sortie::ticket, true}}},
      {true, false, true, true, false, false, false, {{Sortie::facturette, false}}},
      {false, false, false, false, false, false, false, {}},
      {true, true, false, false, false, false, false, {{Sortie::echange, false}, {Sortie::facturette, false}}},
      {false, false, true, false, false, false, true, {{Sortie::ticket, false}}},
  };
  for (const auto& c : cas) {
    hote.imprimer = c.imprimer;
    hote.etat.modeFormation = c.formation;
    auto ticket = Vente({"A"});
    ticket->m_OptionImpression.m_facturetteSeule = c.seule;
    ticket->m_OptionImpression.m_ticketSpecifique = c.tkTicket;
    ticket->m_OptionImpression.m_factureSpecifique = c.facTicket;
    sorties.clear();
    ticket->EnregistrerPiece(c.facturette, c.echange, false);
    EXPECT_EQ(sorties, c.attendu) << c.facturette << c.echange << c.imprimer << c.seule << c.formation;
  }
  hote.etat.modeFormation = false;
  // The self-test's ticket prints only when asked, the receipt always then.
  CTicket test(nullptr, &settings, &caisse);
  test.m_sinkImpressions = [this](Sortie s, bool surTicket) { sorties.emplace_back(s, surTicket); };
  for (bool imprimer : {false, true}) {
    test.m_bImprimerEnTest = imprimer;
    test.DemarrerTicket("DIV001");
    test.AjouterArticle("A", 0, false, 0, 0, 1, 0);
    ASSERT_EQ(test.GetNbLignes(), 1);
    sorties.clear();
    EXPECT_GE(test.EnregistrerPiece(true, false, false), 0);
    EXPECT_EQ(sorties.size(), imprimer ? 2u : 0u);
  }
}

}  // namespace enregistrement_test

namespace enregistrement_test {

// A sale that takes a card holder past a voucher threshold: the rewards are
// recorded with the sale, the offer is made once it is stored, and its
// answer decides the vouchers and their printout; a save that fails
// records no reward, makes no voucher and makes no offer.
TEST_F(Enregistrement, TheVouchersASaleEarns) {
  R::Record(dossier.Societe())[CSociete::kFideliteActive] = 1;
  Programme(1, CFidelite::kParPoints, 100, 5);
  struct Cas {
    const char* client;
    int choix;
    bool echec;
    int bons;
    bool imprime;
    unsigned message;
  };
  for (const Cas& c : {Cas{"F0", 0, false, 2, true, 0}, Cas{"F1", 1, false, 2, false, 64450},
                       Cas{"F2", 2, false, 0, false, 0}, Cas{"F3", 0, true, 0, false, 0}}) {
    SCOPED_TRACE(c.client);
    Porteur(c.client, 250);
    hote.choixBons = c.choix;
    hote.offresBons.clear();
    hote.messages.clear();
    sorties.clear();
    auto ticket = Vente({"A"}, false);
    ASSERT_TRUE(ticket->ChangerClient(Chaine(c.client)));
    Payer(*ticket, "ESP", 4, Net(*ticket));
    if (c.echec) ticket->m_controleEnregistrement = [] { return false; };
    const int historiques = Compte(CHistFid::kTableId), bons = Compte(CBonAchats::kTableId);
    const int position = ticket->EnregistrerPiece(false, false, false);
    EXPECT_EQ(position >= 0, !c.echec);
    EXPECT_EQ(hote.offresBons.size(), c.echec ? 0u : 1u);
    EXPECT_EQ(Compte(CHistFid::kTableId) - historiques, c.echec ? 0 : 2);
    EXPECT_EQ(Compte(CBonAchats::kTableId) - bons, c.bons);
    EXPECT_EQ(static_cast<int>(ticket->GetBonsGeneres().size()), c.bons);
    EXPECT_EQ(std::count(sorties.begin(), sorties.end(), std::pair{Sortie::bonsAchat, false}), c.imprime ? 1 : 0);
    EXPECT_EQ(std::count(hote.messages.begin(), hote.messages.end(), 64450u), c.message ? 1 : 0);
    if (c.echec) {
      EXPECT_EQ(PaiementsCopie(*ticket), 0);
    }
  }
  R::Record(dossier.Societe())[CSociete::kFideliteActive] = 0;
}

}  // namespace enregistrement_test

namespace enregistrement_test {

// Tickets stored directly, as another session of the register left them:
// `type` `prefixe` `numero`, in one transaction.
void Stocker(const char* prefixe, std::initializer_list<uint32_t> numeros, uint8_t type = TypePiece::kTicketCaisse) {
  GDataTable pieces(CPiece::kTableId);
  ASSERT_TRUE(pieces.StartTransaction());
  for (uint32_t numero : numeros) {
    pieces.InitBuffer();
    uint8_t* e = static_cast<uint8_t*>(pieces.GetBuffer());
    e[CPiece::kTypePiece] = type;
    RecordPutText(e, CPiece::kPrefixePiece, CPiece::kTaillePrefixe, prefixe);
    RecordPut<uint32_t>(e, CPiece::kNumeroPiece, numero);
    ASSERT_GE(pieces.Insert(), 0) << numero;
  }
  ASSERT_TRUE(pieces.CloseTransaction());
}

void Supprimer(const char* prefixe, uint32_t numero) {
  uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kTicketCaisse};
  RecordPutText(cle, CPiece::kPrefixePiece, CPiece::kTaillePrefixe, prefixe);
  RecordPut<uint32_t>(cle, CPiece::kNumeroPiece, numero);
  GDataTable pieces(CPiece::kTableId);
  ASSERT_TRUE(pieces.DeleteEqual(0, cle, sizeof cle)) << numero;
}

uint32_t NumeroStocke(int position) {
  CPiece pieces;
  return pieces.RePosPiece(position) ? RecordGet<uint32_t>(DocumentsDossier::Record(pieces), CPiece::kNumeroPiece) : 0;
}

// The next number of a register: one past the highest of its own tickets
// (a gap left inside stays a gap, a last ticket deleted gives its number
// back), at least the settings' seed, a ticket part of 0000 skipped, the
// numbers by day above 2^31 (before the others in the key's order) read
// as the highest; another register's tickets and the invoices of the
// same prefix count for nothing; past the largest number none is given.
TEST_F(Enregistrement, TheNextNumberOfARegister) {
  const struct {
    const char* nom;
    std::vector<uint32_t> stockes;
    std::vector<uint32_t> supprimes;
    uint64_t graine;
    uint32_t attendu;
  } cas[] = {
      {"none stored", {}, {}, 0, 10001},
      {"seed below 10000", {}, {}, 42, 10001},
      {"from 10001", {10001, 10002, 10003, 10004}, {}, 10001, 10005},
      {"a gap left by a deleted ticket", {10001, 10002, 10003, 10004}, {10002}, 10001, 10005},
      {"the last one deleted", {10001, 10002, 10003, 10004}, {10004}, 10001, 10004},
      {"a seed ahead", {10001, 10002}, {}, 20001, 20001},
      {"a seed behind", {10001, 10002, 10003}, {}, 10002, 10004},
      {"a ticket part of 0000 skipped", {19998, 19999}, {}, 10001, 20001},
      {"by day, above 2^31", {10001, 10002, 2403150040u, 2403150041u}, {}, 2403150001u, 2403150042u},
      {"by day, the first of them", {10001, 10002}, {}, 2403150001u, 2403150001u},
      {"the last one the counter gives", {4294967292u}, {}, 10001, 4294967293u},
      {"past the largest", {4294967293u}, {}, 10001, 0},
      {"a seed past the largest", {}, {}, 4294967294u, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(dossier.Sql("DELETE FROM \"" + std::string(CPiece().GetRubric()->GetName().GetString()) + "\""));
    Stocker("008", {90001});
    Stocker("007", {90002}, TypePiece::kFacture);
    for (uint32_t n : c.stockes) Stocker("007", {n});
    for (uint32_t n : c.supprimes) Supprimer("007", n);
    bool depasse = true;
    EXPECT_EQ(CTicket::NumeroTicketSuivant("007", c.graine, &depasse), c.attendu);
    EXPECT_EQ(depasse, c.attendu == 0);
  }
}

// 12,000 tickets of the register stored: the next sale is stored with the
// number after them, at once, as the first sales were.
TEST_F(Enregistrement, ASaleAfterTwelveThousandTicketsTakesTheNextNumber) {
  {
    GDataTable pieces(CPiece::kTableId);
    ASSERT_TRUE(pieces.StartTransaction());
    // Numbered as the register numbers them: 10001 to 22001, 20000 left out.
    uint64_t numero = 10001;
    for (int i = 0; i < 12000; ++i, numero = CRegisterSettings::NextTicketNumber(numero)) {
      pieces.InitBuffer();
      uint8_t* e = static_cast<uint8_t*>(pieces.GetBuffer());
      e[CPiece::kTypePiece] = TypePiece::kTicketCaisse;
      RecordPutText(e, CPiece::kPrefixePiece, CPiece::kTaillePrefixe, "007");
      RecordPut<uint32_t>(e, CPiece::kNumeroPiece, static_cast<uint32_t>(numero));
      ASSERT_GE(pieces.Insert(), 0) << numero;
    }
    ASSERT_TRUE(pieces.CloseTransaction());
  }
  auto ticket = Vente({"A", "B"});
  const int position = ticket->EnregistrerPiece(false, false, false);
  ASSERT_GE(position, 0) << (hote.textes.empty() ? "" : hote.textes.back().GetString());
  EXPECT_EQ(NumeroStocke(position), 22002u);
  EXPECT_TRUE(hote.textes.empty());
}

// A register whose counter is at its largest refuses the sale with the
// message of the numbering, stores nothing and keeps the sale on screen;
// once its settings give a number again, the same sale goes through.
TEST_F(Enregistrement, ARegisterWithoutANumberRefusesTheSaleAndSaysWhy) {
  Stocker("007", {4294967293u});
  auto ticket = Vente({"A", "B"});
  const Etat avant = Dossier();
  EXPECT_EQ(ticket->EnregistrerPiece(false, false, false), -1);
  ASSERT_EQ(hote.textes.size(), 1u);
  Chaine attendu;
  attendu.FormatId(5569, 4294967295ul);
  EXPECT_EQ(hote.textes[0], attendu);
  EXPECT_EQ(Dossier(), avant);
  EXPECT_TRUE(ticket->IsTicketEnCours());
  EXPECT_EQ(Lignes(*ticket).size(), 2u);
  EXPECT_EQ(PaiementsCopie(*ticket), 0);
  Supprimer("007", 4294967293u);
  Payer(*ticket, "ESP", 4, Net(*ticket));
  const int position = ticket->EnregistrerPiece(false, false, false);
  ASSERT_GE(position, 0);
  EXPECT_EQ(NumeroStocke(position), 10001u);
}

// On a server, a save the server undoes for another transaction beside it
// (a serialisation failure, made here by the dossier itself at the
// header's insertion for the first `refus` tries) is run again whole: the
// ticket is stored once, with its number, lines and payment, and nothing
// is told to the cashier. One undone at every try is refused after a few,
// leaving nothing and the sale on screen.
TEST_F(Enregistrement, ASaveUndoneByAConflictIsRunAgainWholeAndStoredOnce) {
  if (!DossiersOnServer()) GTEST_SKIP() << "one writer at a time on a workstation's own dossier";
  const std::string table = CPiece().GetRubric()->GetName().GetString();
  ASSERT_TRUE(dossier.Sql(
      "CREATE SEQUENCE essai_conflits; CREATE TABLE essai_refus (n int8); INSERT INTO essai_refus VALUES (0); "
      "CREATE FUNCTION essai_conflit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
      "IF nextval('essai_conflits') <= (SELECT n FROM essai_refus) THEN "
      "RAISE EXCEPTION 'essai' USING ERRCODE = '40001'; END IF; RETURN NEW; END $$; "
      "CREATE TRIGGER essai_conflit BEFORE INSERT ON \"" + table +
      "\" FOR EACH ROW EXECUTE FUNCTION essai_conflit()"));
  struct Cas {
    const char* nom;
    int refus;
    bool stocke;
  } const cas[] = {{"undone once", 1, true}, {"undone at every try", 1000, false}};
  int64_t essais = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(dossier.Sql("UPDATE essai_refus SET n = " + std::to_string(essais + c.refus)));
    auto ticket = Vente({"A", "B"});
    const Etat avant = Dossier();
    hote.textes.clear();
    const int position = ticket->EnregistrerPiece(false, false, false);
    const Etat apres = Dossier();
    if (c.stocke) {
      ASSERT_GE(position, 0);
      EXPECT_TRUE(hote.textes.empty());
      EXPECT_EQ(NumeroStocke(position), avant.suivant);
      EXPECT_EQ(apres.pieces, avant.pieces + 1);
      EXPECT_EQ(apres.lignes, avant.lignes + 2);
      EXPECT_EQ(apres.paiements, avant.paiements + 1);
      EXPECT_FALSE(ticket->IsTicketEnCours());
      essais += 2;
    } else {
      EXPECT_EQ(position, -1);
      EXPECT_EQ(hote.textes.size(), 1u);
      EXPECT_EQ(apres, avant);
      EXPECT_TRUE(ticket->IsTicketEnCours());
      EXPECT_EQ(Lignes(*ticket).size(), 2u);
      essais += CTicket::kEssaisEnregistrement;
    }
  }
  // Each try reached the header once: no more tries than the bound.
  EXPECT_TRUE(dossier.Sql("DO $$ BEGIN IF (SELECT last_value FROM essai_conflits) <> " + std::to_string(essais) +
                          " THEN RAISE EXCEPTION 'tries'; END IF; END $$"))
      << essais << " tries expected";
}

// On a server, a save undone for another transaction at any of its
// writes (a deadlock on a stocked article's row, a line's or a payment's
// insertion) is run again whole and stored once, as at its header.
TEST_F(Enregistrement, ASaveUndoneAtAnyOfItsWritesIsRunAgainWhole) {
  if (!DossiersOnServer()) GTEST_SKIP() << "one writer at a time on a workstation's own dossier";
  ASSERT_NO_FATAL_FAILURE(Stockes({"A", "B"}));
  struct Cas {
    const char* nom;
    std::string table;
    const char* quand;
    const char* etat;
  } const cas[] = {
      {"a stocked article's row, deadlocked", CArticle().GetRubric()->GetName().GetString(), "UPDATE", "40P01"},
      {"a line's insertion", CLigne().GetRubric()->GetName().GetString(), "INSERT", "40001"},
      {"a payment's insertion", CPaiement().GetRubric()->GetName().GetString(), "INSERT", "40P01"},
  };
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string f = "essai_refus" + std::to_string(++n);
    ASSERT_TRUE(dossier.Sql("CREATE SEQUENCE " + f + "_s; CREATE FUNCTION " + f +
                            "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF nextval('" + f +
                            "_s') = 1 THEN RAISE EXCEPTION 'essai' USING ERRCODE = '" + c.etat +
                            "'; END IF; RETURN NEW; END $$; CREATE TRIGGER " + f + " BEFORE " + c.quand + " ON \"" +
                            c.table + "\" FOR EACH ROW EXECUTE FUNCTION " + f + "()"));
    auto ticket = Vente({"A", "B"});
    const Etat avant = Dossier();
    const double avantA = Sorties("A");
    hote.textes.clear();
    const int position = ticket->EnregistrerPiece(false, false, false);
    ASSERT_GE(position, 0);
    EXPECT_TRUE(hote.textes.empty());
    const Etat apres = Dossier();
    EXPECT_EQ(NumeroStocke(position), avant.suivant);
    EXPECT_EQ(apres.pieces, avant.pieces + 1);
    EXPECT_EQ(apres.lignes, avant.lignes + 2);
    EXPECT_EQ(apres.paiements, avant.paiements + 1);
    EXPECT_EQ(Sorties("A"), avantA + 1);
    // Undone there once, then written.
    EXPECT_TRUE(dossier.Sql("DO $$ BEGIN IF (SELECT last_value FROM " + f +
                            "_s) < 2 THEN RAISE EXCEPTION 'not undone'; END IF; END $$"));
    ASSERT_TRUE(dossier.Sql("DROP TRIGGER " + f + " ON \"" + c.table + "\""));
  }
}

// On a server, two registers saving at once tickets of the same stocked
// articles, taken in opposite orders: the second waits for the rows the
// first holds (its stock, the customer) and both tickets are stored whole,
// each article's stock out by both sales.
TEST_F(Enregistrement, TwoRegistersSellingTheSameArticlesInOppositeOrdersBothStore) {
  if (!DossiersOnServer()) GTEST_SKIP() << "one writer at a time on a workstation's own dossier";
  ASSERT_NO_FATAL_FAILURE(Stockes({"A", "B"}));
  CIDCaisse caisse8;
  CRegisterSettings settings8;
  ASSERT_NO_FATAL_FAILURE(Caisse8(caisse8, settings8));
  const Etat avant = Dossier();
  const double avantA = Sorties("A"), avantB = Sorties("B");
  Pipe fin1, fin2, tenue, suite;
  const pid_t premier = CaisseFille(settings, caisse, {"A", "B"}, fin1, &tenue, &suite);
  ASSERT_GE(premier, 0);
  ChildGuard garde1(premier);
  ASSERT_EQ(tenue.Receive(), 't');
  const pid_t second = CaisseFille(settings8, caisse8, {"B", "A"}, fin2);
  ASSERT_GE(second, 0);
  ChildGuard garde2(second);
  // The second waits for a row the first holds.
  EXPECT_TRUE(Eventually([&] { return QuelquUnAttend(); }));
  suite.Send('g');
  EXPECT_EQ(fin1.Receive(), 'f');
  EXPECT_EQ(fin2.Receive(), 'f');
  const Etat apres = Dossier();
  EXPECT_EQ(apres.pieces, avant.pieces + 2);
  EXPECT_EQ(apres.lignes, avant.lignes + 4);
  EXPECT_EQ(apres.paiements, avant.paiements + 2);
  EXPECT_EQ(Sorties("A"), avantA + 2);
  EXPECT_EQ(Sorties("B"), avantB + 2);
}

// Three registers selling at once, each ten tickets of the same two stocked
// articles in either order: every ticket stored whole, each register's
// numbers following each other from 10001, each article's stock out by
// every line sold, the payments those of the tickets. On a workstation's
// own dossier the saves take turns; on a server they run beside each
// other.
TEST_F(Enregistrement, RegistersSellingAtOnceStoreEveryTicketWholeAndNumberEachOnce) {
  constexpr int kCaisses = 3, kVentes = 10;
  ASSERT_NO_FATAL_FAILURE(Stockes({"A", "B"}));
  CIDCaisse caisses[kCaisses - 1];
  CRegisterSettings reglages[kCaisses - 1];
  for (int i = 0; i < kCaisses - 1; ++i) ASSERT_NO_FATAL_FAILURE(Caisse8(caisses[i], reglages[i], 8 + i));
  const Etat avant = Dossier();
  const double avantA = Sorties("A"), avantB = Sorties("B");
  Pipe fins[kCaisses], depart, prets;
  std::vector<std::unique_ptr<ChildGuard>> gardes;
  for (int c = 0; c < kCaisses; ++c) {
    const pid_t pid = CaisseVendant(
        c == 0 ? settings : reglages[c - 1], c == 0 ? caisse : caisses[c - 1], kVentes,
        [c](int i) { return (i + c) % 2 ? std::vector<const char*>{"A", "B", "A"} : std::vector<const char*>{"B", "A"}; },
        fins[c], nullptr, nullptr, &depart, &prets);
    ASSERT_GE(pid, 0);
    gardes.push_back(std::make_unique<ChildGuard>(pid));
  }
  // All open before any sells: their first saves run at once.
  for (int c = 0; c < kCaisses; ++c) ASSERT_EQ(prets.Receive(), 'r');
  for (int c = 0; c < kCaisses; ++c) depart.Send('g');
  for (int c = 0; c < kCaisses; ++c) EXPECT_EQ(fins[c].Receive(), 'f') << c;
  const Etat apres = Dossier();
  EXPECT_EQ(apres.pieces, avant.pieces + kCaisses * kVentes);
  EXPECT_EQ(apres.paiements, avant.paiements + kCaisses * kVentes);
  // Half the tickets of each register have three lines, half two.
  EXPECT_EQ(apres.lignes, avant.lignes + kCaisses * kVentes / 2 * 5);
  EXPECT_EQ(Sorties("A"), avantA + kCaisses * kVentes / 2 * 3);
  EXPECT_EQ(Sorties("B"), avantB + kCaisses * kVentes);
  CPiece pieces;
  CPaiement paiements;
  for (int c = 0; c < kCaisses; ++c) {
    char prefixe[4];
    std::snprintf(prefixe, sizeof prefixe, "%03d", 7 + c);
    uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kTicketCaisse};
    std::memcpy(cle + CPiece::kPrefixePiece, prefixe, 3);
    pieces.SetKeyRange(0, cle, CPiece::kNumeroPiece, cle, CPiece::kNumeroPiece);
    std::vector<uint32_t> numeros;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) {
      const uint8_t* e = R::Record(pieces);
      numeros.push_back(RecordGet<uint32_t>(e, CPiece::kNumeroPiece));
      // Its payment is its total.
      uint8_t document[CPaiement::kTailleCleDocument] = {TypePiece::GetOrigineReglement(TypePiece::kTicketCaisse)};
      std::memcpy(document + 1, e, CPiece::kTailleIdentite);
      paiements.SetKeyRange(CPaiement::kCleDocument, document, sizeof document, document, sizeof document);
      double paye = 0;
      for (long q = paiements.GetFirst(CPaiement::kCleDocument); q >= 0; q = paiements.GetNext())
        paye += RecordGet<double>(R::Record(paiements), CPaiement::kMontant);
      EXPECT_EQ(M(paye), M(D(e, P::NetAPayer.offset))) << prefixe << " " << numeros.back();
    }
    std::vector<uint32_t> attendus;
    for (int i = 0; i < kVentes; ++i) attendus.push_back(10001 + i);
    EXPECT_EQ(numeros, attendus) << prefixe;
  }
}

// On a server, work that takes the dossier alone (a reorganisation, an
// import: any transaction but the saves') started while a register's save
// is under way waits for that save's commit, then runs alone: a register
// saving meanwhile waits for it, and stores once it has ended.
TEST_F(Enregistrement, WorkTakingTheDossierAloneWaitsForTheSavesUnderWayThenRunsAlone) {
  if (!DossiersOnServer()) GTEST_SKIP() << "one writer at a time on a workstation's own dossier";
  CIDCaisse caisse8;
  CRegisterSettings settings8;
  ASSERT_NO_FATAL_FAILURE(Caisse8(caisse8, settings8));
  const Etat avant = Dossier();
  Pipe fin1, fin2, tenue, suite, seule, finSeule;
  const pid_t premier = CaisseFille(settings, caisse, {"A", "B"}, fin1, &tenue, &suite);
  ASSERT_GE(premier, 0);
  ChildGuard garde1(premier);
  ASSERT_EQ(tenue.Receive(), 't');
  // The work alone, in a child of its own: its transaction, a write, and
  // its commit once told.
  WaitForWorkerThreads();
  const pid_t travail = fork();
  ASSERT_GE(travail, 0);
  if (travail == 0) {
    StationFille station(dossier.Folder());
    GDataTable articles(CArticle::kTableId);
    articles.SetReadLinks(false);
    const bool ouverte = articles.StartTransaction();
    seule.Send(ouverte ? 'o' : 'e');
    bool ecrit = ouverte && articles.GetFirst(0) >= 0 && articles.Update(articles.GetCurrent()) >= 0;
    ecrit = finSeule.Receive() == 'c' && ecrit && articles.CloseTransaction();
    seule.Send(ecrit ? 'c' : 'e');
    _exit(0);
  }
  ChildGuard gardeTravail(travail);
  // It waits for the save under way to end.
  EXPECT_TRUE(Eventually([&] { return QuelquUnAttend("advisory"); }));
  suite.Send('g');
  EXPECT_EQ(fin1.Receive(), 'f');
  ASSERT_EQ(seule.Receive(), 'o');
  // Now alone: another register's save waits for it.
  const pid_t second = CaisseFille(settings8, caisse8, {"B"}, fin2);
  ASSERT_GE(second, 0);
  ChildGuard garde2(second);
  EXPECT_TRUE(Eventually([&] { return QuelquUnAttend("advisory"); }));
  EXPECT_EQ(Dossier().pieces, avant.pieces + 1);
  finSeule.Send('c');
  EXPECT_EQ(seule.Receive(), 'c');
  EXPECT_EQ(fin2.Receive(), 'f');
  EXPECT_EQ(Dossier().pieces, avant.pieces + 2);
}

}  // namespace enregistrement_test

namespace enregistrement_test {

// The lines of stored ticket `numero` of register 7, as stored.
std::vector<std::vector<uint8_t>> LignesStockees(uint32_t numero) {
  uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kTicketCaisse, '0', '0', '7'};
  RecordPut<uint32_t>(cle, CPiece::kNumeroPiece, numero);
  GDataTable lignes(CLigne::kTableId);
  lignes.SetReadLinks(false);
  lignes.SetKeyRange(CLigne::kCleLigne, cle, sizeof cle, cle, sizeof cle);
  std::vector<std::vector<uint8_t>> stockees;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext())
    stockees.emplace_back(DocumentsDossier::Record(lignes), DocumentsDossier::Record(lignes) + CLigne::kTailleRecord);
  return stockees;
}

// The register killed once its sale is stored, with the change box up or
// in the receipt's printing: the ticket is whole in the dossier (its
// lines' amounts, which the till's figures and the VAT read, are those its
// receipt's recalculation gives) and
// the next start offers that receipt with its number and amount, printed
// when the cashier says so, once. A sale not killed, or whose receipt was
// not to print, leaves nothing to offer.
TEST_F(Enregistrement, ASaleKilledAfterItsCommitIsWholeAndItsReceiptOfferedAtTheNextStart) {
  enum class Mort { aucune, rendu, recu };
  const struct {
    const char* nom;
    Mort mort;
    bool imprimer;
    bool offert;
  } cas[] = {
      {"killed with the change box up", Mort::rendu, true, true},
      {"killed printing its receipt", Mort::recu, true, true},
      {"killed with the change box up, no receipt asked for", Mort::rendu, false, false},
      {"not killed", Mort::aucune, true, false},
  };
  uint32_t numero = 10000;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ++numero;
    Pipe arrivee;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      StationFille station(dossier.Folder());
      HoteVente h;
      h.etat.vendeur = Vendeur("VD");
      h.imprimer = c.imprimer;
      auto attendre = [&] {
        arrivee.Send('k');
        for (;;) pause();
      };
      if (c.mort == Mort::rendu) h.pendantRendu = attendre;
      CTicket ticket(&h, &settings, &caisse);
      ticket.m_sinkImpressions = [&](Sortie s, bool) {
        if (s == Sortie::ticket && c.mort == Mort::recu) attendre();
      };
      for (const char* code : {"A", "B", "A"}) ticket.AjouterArticle(code, 0, false, 0, 0, 1, 0);
      Payer(ticket, "ESP", 4, 30);
      RecordPut<double>(R::Record(ticket.GetPiece()), P::RenduMonnaie.offset, 5);
      ticket.GetPiece().GDataTable::Update(ticket.GetPiece().GetCurrent());
      const bool stocke = ticket.EnregistrerPiece(false, false, false) >= 0;
      arrivee.Send(stocke ? 'f' : 'e');
      for (;;) pause();
    }
    ChildGuard enfant(pid);
    ASSERT_EQ(arrivee.Receive(), c.mort == Mort::aucune ? 'f' : 'k');
    enfant.Kill();

    // Whole: the lines' amounts add up to the ticket's, as the receipt's
    // recalculation of the stored ticket gives them.
    CPiece pieces;
    const long position = pieces.GetPiece(TypePiece::kTicketCaisse, "007", static_cast<int32_t>(numero));
    ASSERT_GE(position, 0);
    const std::vector<uint8_t> entete(R::Record(pieces), R::Record(pieces) + CPiece::kTailleRecord);
    const auto stockees = LignesStockees(numero);
    ASSERT_EQ(stockees.size(), 3u);
    double ttc = 0, ht = 0;
    for (const auto& l : stockees) {
      EXPECT_NE(D(l, CLigne::kMontantTTCNet), 0);
      ttc += D(l, CLigne::kMontantTTCNet);
      ht += D(l, CLigne::kMontantHTNet);
    }
    EXPECT_EQ(M(ttc), 25);
    EXPECT_EQ(M(ttc), M(D(entete, P::NetAPayer.offset)));
    EXPECT_EQ(M(ht), M(D(entete, P::TotalHTNet.offset)));
    pieces.RecalcPiece(true);
    const auto recalculees = LignesStockees(numero);
    ASSERT_EQ(recalculees.size(), stockees.size());
    for (size_t i = 0; i < stockees.size(); ++i)
      for (const auto& champ : {dict::Ligne::MontantHTNet, dict::Ligne::MontantTTCNet, dict::Ligne::MontantBrutHT,
                                dict::Ligne::MontantBrutTTC, dict::Ligne::RemiseHT, dict::Ligne::RemiseTTC,
                                dict::Ligne::MontantTVA, dict::Ligne::MontantDEEETotal, dict::Ligne::EcoMobilierTTCTotal})
        EXPECT_EQ(D(recalculees[i], champ.offset), D(stockees[i], champ.offset)) << i << " " << champ.offset;

    // The next start.
    HoteVente suivant;
    suivant.etat.vendeur = Vendeur("VD");
    CTicket ticket(&suivant, &settings, &caisse);
    sorties.clear();
    ticket.m_sinkImpressions = [this](Sortie s, bool surTicket) { sorties.emplace_back(s, surTicket); };
    EXPECT_EQ(ticket.ProposerRecusEnAttente(), c.offert ? 1 : 0);
    if (c.offert) {
      ASSERT_EQ(suivant.questions, std::vector<unsigned>{64615});
      const std::string texte = suivant.textes.back().GetString();
      ASSERT_GE(pieces.RePos(position), 0);
      EXPECT_NE(texte.find(pieces.GetTitrePiece(false).GetString()), std::string::npos) << texte;
      EXPECT_NE(texte.find("25.00"), std::string::npos) << texte;
      EXPECT_EQ(sorties, (std::vector<std::pair<Sortie, bool>>{{Sortie::ticket, false}}));
    } else {
      EXPECT_TRUE(suivant.questions.empty());
      EXPECT_TRUE(sorties.empty());
    }
    EXPECT_EQ(ticket.ProposerRecusEnAttente(), 0);
  }
}

}  // namespace enregistrement_test

namespace enregistrement_test {

// The journal of receipts left to print: a ticket noted and not printed is
// left, once, in the order of the saves; a printed one, a line of another
// form and the oldest past the bound are not.
TEST(RecusEnAttenteTest, TheJournalLeavesTheTicketsNotedAndNotPrinted) {
  auto cles = [](const std::vector<SRecuEnAttente>& recus) {
    std::vector<std::string> c;
    for (const SRecuEnAttente& r : recus) c.push_back(std::string(r.prefixe) + " " + std::to_string(r.numero));
    return c;
  };
  const struct {
    const char* texte;
    std::vector<std::string> attendu;
  } cas[] = {
      {"", {}},
      {"+ 007 10001\n", {"007 10001"}},
      {"+ 007 10001\n- 007 10001\n", {}},
      {"+ 007 10001\n+ 007 10002\n- 007 10001\n", {"007 10002"}},
      {"+ 007 10002\n+ 007 10001\n+ 007 10002\n", {"007 10001", "007 10002"}},
      {"+ 007 10001", {"007 10001"}},
      {"+ 007 4294967295\n+ 007 4294967296\n+ 0071 5\n+ 0-7 5\n* 007 5\n+007 5\n+ 007 5x\n", {"007 4294967295"}},
  };
  for (const auto& c : cas) EXPECT_EQ(cles(LireRecusEnAttente(c.texte)), c.attendu) << c.texte;
  std::string long_;
  for (int i = 0; i < 100; ++i) long_ += "+ 007 " + std::to_string(10001 + i) + "\n";
  const auto recus = LireRecusEnAttente(long_);
  ASSERT_EQ(recus.size(), kMaxRecusEnAttente);
  EXPECT_EQ(recus.front().numero, 10001u + 100 - kMaxRecusEnAttente);
  EXPECT_EQ(recus.back().numero, 10100u);
}

}  // namespace enregistrement_test

namespace enregistrement_test {

class ServeurAbsent : protected OwnServer, public Enregistrement {
 protected:
  void SetUp() override {
    if (!cluster) GTEST_SKIP() << "the server run only: starts a cluster of its own";
    if (!dossiers) GTEST_SKIP() << cluster->Missing();
    Enregistrement::SetUp();
  }
  size_t PertesDites() const {
    return static_cast<size_t>(std::count_if(messages.Messages().begin(), messages.Messages().end(),
                                             [](const ERecordedMessage& m) { return m.instruction == Texte(65290); }));
  }
  EMessageRecorder messages;
};

// While the server is away: a new sale's first article gives the
// connection's message (once, then the register's own) and no question
// about a default customer; each of three tries of a paid sale is refused
// with its reason, the sale staying on screen; once the server is back the
// same sale is stored, once, and a new sale starts.
TEST_F(ServeurAbsent, ASaleWhileTheServerIsAwaySaysWhyEachTimeAndIsStoredOnceItReturns) {
  auto vente = Vente({"A", "B"}, false);
  // A register whose last sale went through before the server went.
  HoteVente autre;
  autre.etat.vendeur = Vendeur("VD");
  CTicket nouvelle(&autre, &settings, &caisse);
  nouvelle.m_sinkImpressions = [](Sortie, bool) {};
  nouvelle.AjouterArticle("A", 0, false, 0, 0, 1, 0);
  Payer(nouvelle, "ESP", 4, Net(nouvelle));
  ASSERT_GE(nouvelle.EnregistrerPiece(false, false, false), 0);
  const int avant = Compte(CPiece::kTableId);
  ASSERT_TRUE(cluster->Stop());

  // Its next sale's first article, the start of a sale itself: the
  // connection's message once, then the register's; never the question of
  // a default customer.
  EXPECT_EQ(nouvelle.AjouterArticle("A", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(PertesDites(), 1u);
  nouvelle.DemarrerTicket();
  EXPECT_EQ(PertesDites(), 1u);
  EXPECT_EQ(autre.messages.size(), 1u);
  EXPECT_EQ(std::count(autre.messages.begin(), autre.messages.end(), unsigned{CTicket::kMsgClientParDefaut}), 0);
  EXPECT_EQ(std::count(autre.commandes.begin(), autre.commandes.end(), int{CTicket::kToucheClient}), 0);
  EXPECT_FALSE(nouvelle.IsTicketEnCours());
  // A register whose first sale comes while the server is away.
  HoteVente troisieme;
  troisieme.etat.vendeur = autre.etat.vendeur;
  CTicket premiere(&troisieme, &settings, &caisse);
  premiere.m_sinkImpressions = [](Sortie, bool) {};
  premiere.DemarrerTicket();
  EXPECT_EQ(premiere.AjouterArticle("B", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_FALSE(premiere.IsTicketEnCours());

  for (int essai = 0; essai < 3; ++essai) {
    SCOPED_TRACE(essai);
    Payer(*vente, "ESP", 4, Net(*vente));
    EXPECT_EQ(vente->EnregistrerPiece(false, false, false), -1);
    ASSERT_EQ(hote.textes.size(), static_cast<size_t>(essai + 1));
    EXPECT_NE(std::string(hote.textes.back().GetString()).find("n'a pas été enregistré"), std::string::npos)
        << hote.textes.back().GetString();
    EXPECT_TRUE(vente->IsTicketEnCours());
    EXPECT_EQ(Lignes(*vente).size(), 2u);
    EXPECT_EQ(PaiementsCopie(*vente), 0);
  }
  EXPECT_EQ(PertesDites(), 1u);

  ASSERT_TRUE(cluster->Start());
  int position = -1;
  for (const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       position < 0 && std::chrono::steady_clock::now() < fin;) {
    Payer(*vente, "ESP", 4, Net(*vente));
    position = vente->EnregistrerPiece(false, false, false);
    if (position < 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_GE(position, 0) << hote.textes.back().GetString();
  EXPECT_EQ(Compte(CPiece::kTableId), avant + 1);
  EXPECT_EQ(NumeroStocke(position), 10002u);
  EXPECT_NE(nouvelle.AjouterArticle("A", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_NE(premiere.AjouterArticle("B", 0, false, 0, 0, 1, 0), nullptr);
  Payer(premiere, "ESP", 4, Net(premiere));
  EXPECT_GE(premiere.EnregistrerPiece(false, false, false), 0);
  EXPECT_EQ(Compte(CPiece::kTableId), avant + 2);
}

}  // namespace enregistrement_test
