// The ticket list: what each tab keeps, the deletion of tickets with its
// checks, its events, the numbering and the payments it takes along, the
// settling of a nil ticket, and the view's rows.
#include "register/till/CListeTickets.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <stdlib.h>
#include <time.h>

#include "base/ELoc.h"
#include "data/EAppServices.h"
#include "data/EFilters.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "dict/Piece.h"
#include "dict/PieceFO.h"
#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/orvasse/EFieldText.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/till/CListeTicketsView.h"
#include "ui/browse/CGridDataPieces.h"
#include "register/till/CPrintTicketDlg.h"
#include "register/till/CRechercheLigneTicketsView.h"
#include "ui/browse/CLigSearchPanel.h"
#include "framework/ketrine/DVariable.h"
#include "register/till/ImpressionRecus.h"
#include "reports/framework/SPrintOption.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "framework/yelbrin/EIxIndex.h"
#include <QDialog>
#include <ostream>
#include <QFile>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include "register/till/STotauxCaisse.h"
#include "device/config/CDevicesConfiguration.h"
#include "tests/register/till/TillDevices.h"
#include <QMenu>
#include <QToolButton>
#include <set>
#include "tests/fixtures/Engine.h"
#include "data/SystemHelpers.h"
#include "tests/register/till/TillDossier.h"
#include "ui/views/ETabCtrl.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CRepresentant.h"
#include <tuple>

namespace liste_tickets_test {

namespace {

const bool kZone = (setenv("TZ", "Europe/Paris", 1), tzset(), true);

using T = TillDossier;
namespace LT = liste_tickets;

struct Etat {
  const char* caisse = "001";
  const char* client = "C1";
  double reste = 0;
  uint8_t compte = 0;
  uint8_t clos = 0;
  uint8_t transfert = 0;
};

std::vector<uint8_t> Entete(const Etat& e) {
  std::vector<uint8_t> r(dict::Piece::kSize, 0);
  r[CPiece::kTypePiece] = 24;
  std::strcpy(reinterpret_cast<char*>(r.data() + CPiece::kPrefixePiece), e.caisse);
  std::strcpy(reinterpret_cast<char*>(r.data() + CPiece::kCodeTiers), e.client);
  RecordPut<double>(r.data(), CPiece::kResteAPayer, e.reste);
  r[dict::Piece::Compte.offset] = e.compte;
  r[dict::Piece::ClosTicket.offset] = e.clos;
  r[CPiece::kTypeTransfert] = e.transfert;
  return r;
}

// The tabs (0 to 3) that keep the ticket, as a string of their numbers.
std::string Onglets(const Etat& e, bool cetteCaisse = true, int clotures = 0) {
  SFiltreTickets f;
  f.caisse = "001";
  f.clientDefaut = "DEFAUT";
  f.cetteCaisse = cetteCaisse;
  f.clotures = clotures;
  const std::vector<uint8_t> r = Entete(e);
  std::string onglets;
  for (int onglet = LT::kValides; onglet < LT::kEnAttente; ++onglet) {
    f.filtre = LT::FiltreOnglet(onglet);
    if (f.Passe(r.data())) onglets += static_cast<char>('0' + onglet);
  }
  return onglets;
}

TEST(ListeTicketsFiltre, EachTabKeepsTheTicketsOfItsState) {
  struct Cas {
    const char* nom;
    Etat etat;
    std::string onglets;
  } cas[] = {
      {"paid", {}, "01"},
      {"grouped into an invoice", {.reste = 0, .transfert = 23}, "03"},
      {"grouped, on account", {.reste = 12, .compte = 1, .transfert = 23}, "03"},
      {"on account", {.reste = 12, .compte = 1}, "02"},
      {"something due, flag clear", {.reste = 0.01}, "02"},
      {"nil but flagged on account", {.reste = 0, .compte = 1}, "02"},
      {"default customer owing", {.client = "DEFAUT", .reste = 5}, "0"},
      {"default customer owed a refund", {.client = "DEFAUT", .reste = -5}, "01"},
      {"another customer owed a refund", {.reste = -5}, "0"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Onglets(c.etat), c.onglets) << c.nom;
}

TEST(ListeTicketsFiltre, TheOptionsOfThePaneBoundEveryTab) {
  const Etat autreCaisse{.caisse = "002"};
  EXPECT_EQ(Onglets(autreCaisse), "");
  EXPECT_EQ(Onglets(autreCaisse, false), "01");
  const Etat clos{.clos = 1};
  EXPECT_EQ(Onglets(clos, true, 2), "");    // indeterminate: the tickets no Z closed
  EXPECT_EQ(Onglets(clos, true, 1), "01");  // checked: only the closed ones
  EXPECT_EQ(Onglets(Etat{}, true, 1), "");
  EXPECT_EQ(Onglets(clos, true, 0), "01");
  // Any other filter number keeps the tickets not grouped into an invoice.
  SFiltreTickets f;
  f.filtre = 9;
  f.cetteCaisse = false;
  EXPECT_TRUE(f.Passe(Entete({}).data()));
  EXPECT_FALSE(f.Passe(Entete({.transfert = 23}).data()));
}

TEST(ListeTicketsFiltre, NilSettlingNeedsTheOnAccountFlagAndNothingDue) {
  EXPECT_TRUE(CListeTickets::PeutSolder(Entete({.reste = 0, .compte = 1}).data()));
  EXPECT_FALSE(CListeTickets::PeutSolder(Entete({.reste = 0.01, .compte = 1}).data()));
  EXPECT_FALSE(CListeTickets::PeutSolder(Entete({.reste = 0, .compte = 0}).data()));
}

class ListeTicketsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kZone);
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_TRUE(reglages.isValid());
    ASSERT_TRUE(settings.Open(FromQString(reglages.filePath(QStringLiteral("caisse.ini")))));
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kClientParDefaut, "DEFAUT"));
    ASSERT_TRUE(w.Set(register_settings::kVentes, "Futur No Ticket", "10004"));
    ASSERT_TRUE(w.Commit());
  }
  static long Ticket(int32_t numero, const char* caisse = "001", uint8_t clos = 0, uint8_t transfert = 0) {
    return T::AjouterTicket({.caisse = caisse, .numero = numero, .quand = T::Local(2026, 3, 10, 10, 0, 0),
                             .clos = clos, .typeTransfert = transfert});
  }
  static bool Existe(const char* caisse, int32_t numero) {
    CPiece pieces;
    pieces.SetReadLinks(false);
    return pieces.GetPiece(24, caisse, numero) >= 0;
  }
  // The texts of the "SUP" events, oldest first.
  static std::vector<std::string> Evenements() {
    std::vector<std::string> textes;
    for (const T::Evenement& e : T::Suppressions()) textes.push_back(e.texte);
    return textes;
  }
  std::string Contenus() {
    std::string texte;
    for (const ERecordedMessage& m : recorder.Messages()) texte += std::string(m.content.GetString()) + "|";
    return texte;
  }

  TillDossier dossier;
  QTemporaryDir reglages;
  CRegisterSettings settings;
  EMessageRecorder recorder;
};

TEST_F(ListeTicketsTest, TheTwoLastTicketsSelectedTogetherGoTheLastFirstAndTheNumberComesBack) {
  Ticket(10001);
  const long a = Ticket(10002);
  const long b = Ticket(10003);
  Ticket(10007, "002");  // another register's numbering is its own
  const auto fait = CListeTickets::Supprimer({a, b}, false, &settings, nullptr);
  EXPECT_FALSE(fait.refus);
  EXPECT_EQ(fait.supprimes, (std::vector<long>{b, a}));
  EXPECT_TRUE(Existe("001", 10001));
  EXPECT_FALSE(Existe("001", 10002));
  EXPECT_FALSE(Existe("001", 10003));
  EXPECT_TRUE(fait.numerotation);
  EXPECT_EQ(settings.GetFuturNoTicket(), 10002u);
  const std::vector<std::string> evenements = Evenements();
  ASSERT_EQ(evenements.size(), 2u);
  EXPECT_EQ(evenements[0].rfind("1 Ticket(s) de Caisse supprimés\n\n", 0), 0u) << evenements[0];
  // Two questions, one per ticket.
  EXPECT_EQ(recorder.Messages().size(), 2u);
}

TEST_F(ListeTicketsTest, EachRefusalNamesItsCauseAndDeletesNothing) {
  struct Cas {
    const char* nom;
    int32_t numero;
    uint8_t clos, transfert, cloture;
    const char* message;
  } cas[] = {
      {"not the last", 10001, 0, 0, 0,
       "Pour la suppression de la pièce N°: 001 10001, vous devez commencer par la suppression de toutes les pièces "
       "à partir du N°: 001 10009"},
      {"grouped into an invoice", 10020, 0, 23, 1,
       "Suppression impossible : le ticket N° 001 10020 a été regroupé en facture !"},
      {"transferred otherwise", 10021, 0, 0, 1, "La pièce N° 001 10021 a déjà été comptabilisée !"},
      {"closed by a Z", 10022, 1, 0, 0, "Suppression interdite !\nla pièce est clôturée !"},
  };
  const long premier = Ticket(10001);
  Ticket(10009);
  // Each later case is the last of its prefix when made: only its own
  // state refuses it.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    recorder.Clear();
    const long p = c.numero == 10001 ? premier : Ticket(c.numero, "001", c.clos, c.transfert);
    if (c.cloture) {
      CPiece pieces;
      ASSERT_GE(pieces.RePos(p), 0);
      T::Record(pieces)[CPiece::kCloture] = 1;
      ASSERT_GE(pieces.Update(p), 0);
    }
    const auto fait = CListeTickets::Supprimer({p}, false, &settings, nullptr);
    EXPECT_TRUE(fait.refus);
    EXPECT_TRUE(fait.supprimes.empty());
    EXPECT_EQ(Contenus(), std::string(c.message) + "|");
    EXPECT_TRUE(Existe("001", c.numero));
    EXPECT_EQ(settings.GetFuturNoTicket(), 10004u);
  }
  EXPECT_TRUE(Evenements().empty());
}

TEST_F(ListeTicketsTest, ADeletedTicketTakesItsPaymentsAlongAndGivesBackWhatTheyPaidWith) {
  const ETimeStamp midi = T::Local(2026, 3, 10, 12, 0, 0);
  const long p = T::TicketVendu(10010, midi, 30, {30});
  T::AjouterPaiement({.nature = 4, .montant = 20, .quand = midi, .numeroPiece = 10010, .numero = 501});
  T::AjouterPaiement({.nature = 16, .montant = 10, .quand = midi, .numeroPiece = 10010, .numero = 502});
  T::AjouterPaiement({.nature = 15, .montant = 5, .quand = midi, .numeroPiece = 10010, .numero = 503});
  // The voucher that the third one spent.
  long bon = -1;
  {
    GDataTable bons(CBonAchats::kTableId);
    bons.InitBuffer();
    uint8_t* b = T::Record(bons);
    b[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
    RecordPut<int32_t>(b, CBonAchats::kNumBon, 77);
    RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kRegle);
    std::strcpy(reinterpret_cast<char*>(b + CBonAchats::kReglPrefixe), "001");
    RecordPut<int32_t>(b, CBonAchats::kReglNumero, 10010);
    RecordPut<int32_t>(b, CBonAchats::kReglNumPaiement, 503);
    RecordPut<double>(b, CBonAchats::kReglPosition, 1);
    bon = bons.Insert();
    ASSERT_GE(bon, 0);
  }
  // The credit note that the second payment spent.
  const long avoir = T::AjouterAvoir("900", 1, 1, CAvoirs::kUtilise);
  {
    CAvoirs avoirs;
    ASSERT_GE(avoirs.RePos(avoir), 0);
    uint8_t* a = T::Record(avoirs);
    std::strcpy(reinterpret_cast<char*>(a + CAvoirs::kUtilPrefixe), "001");
    RecordPut<int32_t>(a, CAvoirs::kUtilNumero, 10010);
    RecordPut<int32_t>(a, CAvoirs::kUtilNumPaiement, 502);
    RecordPut<double>(a, CAvoirs::kUtilPosition, 1);
    ASSERT_GE(avoirs.Update(avoir), 0);
  }
  const ETimeStamp soir = T::Local(2026, 3, 10, 19, 0, 0);
  STotauxCaisse avant;
  avant.Calculer(soir, "001");
  EXPECT_DOUBLE_EQ(avant.Especes, 20);
  const auto fait = CListeTickets::Supprimer({p}, false, &settings, nullptr);
  ASSERT_EQ(fait.supprimes.size(), 1u);
  STotauxCaisse apres;
  apres.Calculer(soir, "001");
  EXPECT_DOUBLE_EQ(apres.Especes, 0);
  CAvoirs avoirs;
  ASSERT_GE(avoirs.RePos(avoir), 0);
  EXPECT_EQ(RecordGet<int32_t>(T::Record(avoirs), CAvoirs::kEtatAvoir), CAvoirs::kEmis);
  EXPECT_EQ(T::Record(avoirs)[CAvoirs::kUtilPrefixe], 0);
  GDataTable bons(CBonAchats::kTableId);
  ASSERT_GE(bons.RePos(bon), 0);
  EXPECT_EQ(RecordGet<int32_t>(T::Record(bons), CBonAchats::kEtatBon), CBonAchats::kVendu);
  EXPECT_EQ(T::Record(bons)[CBonAchats::kReglPrefixe], 0);
  EXPECT_EQ(Evenements().size(), 1u);
}

// A sale at the till goes only for one who may delete invoices; once it
// is gone the till's totals are those of the tickets left, and its event
// names the register, the ticket and its amount beside who and when.
TEST_F(ListeTicketsTest, ASaleGoesWithTheRightToDeleteInvoicesAndTheTotalsAreThoseOfTheTicketsLeft) {
  const ETimeStamp midi = T::Local(2026, 3, 10, 12, 0, 0);
  // 12 paid with 20 in cash (8 given back), 30 by card, 17.50 in cash and
  // by cheque.
  T::TicketVendu(10001, midi, 12, {12}, 8);
  T::AjouterPaiement({.nature = 4, .montant = 20, .quand = midi, .numeroPiece = 10001});
  T::TicketVendu(10002, midi, 30, {30});
  T::AjouterPaiement({.nature = 3, .montant = 30, .quand = midi, .numeroPiece = 10002});
  const long dernier = T::TicketVendu(10003, midi, 17.5, {17.5}, 0);
  {
    // Totals the reading makes its net to pay of.
    GDataTable pieces(CPiece::kTableId);
    ASSERT_GE(pieces.RePos(dernier), 0);
    RecordPut<double>(T::Record(pieces), CPiece::kTotalHTBrut, 15);
    RecordPut<double>(T::Record(pieces), CPiece::kMontantTVA + 8, 2.5);
    ASSERT_GE(pieces.Update(dernier), 0);
  }
  T::AjouterPaiement({.nature = 4, .montant = 7.5, .quand = midi, .numeroPiece = 10003});
  T::AjouterPaiement({.nature = 0, .montant = 10, .quand = midi, .numeroPiece = 10003});
  const ETimeStamp soir = T::Local(2026, 3, 10, 19, 0, 0);
  const auto totaux = [&soir] {
    STotauxCaisse t;
    t.Calculer(soir, "001");
    return std::tuple{t.Especes, t.Cartes, t.Cheques};
  };
  ASSERT_EQ(totaux(), std::tuple(19.5, 30.0, 10.0));
  {
    T::Connecte caissier("CAISSE", {CRepresentant::kDroitVenteCaisse});
    const auto fait = CListeTickets::Supprimer({dernier}, false, &settings, nullptr);
    EXPECT_TRUE(fait.refus);
    EXPECT_TRUE(fait.supprimes.empty());
    // Refused at once, the right named; nothing asked, nothing changed.
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(std::string(recorder.Messages()[0].instruction.GetString()),
              "Vous n'avez pas le droit d'utiliser cette fonctionnalité !");
    EXPECT_EQ(Contenus(), "Droit nécessaire : n° 124 (suppression : Factures)|");
    EXPECT_TRUE(Existe("001", 10003));
    EXPECT_EQ(totaux(), std::tuple(19.5, 30.0, 10.0));
    EXPECT_EQ(settings.GetFuturNoTicket(), 10004u);
    EXPECT_TRUE(T::Suppressions().empty());
  }
  recorder.Clear();
  T::Connecte gerant("GERANT", {TypePiece::DroitSuppression(TypePiece::kFacture)});
  const auto fait = CListeTickets::Supprimer({dernier}, false, &settings, nullptr);
  EXPECT_EQ(fait.supprimes, std::vector<long>{dernier});
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(Contenus(), "Confirmez-vous la suppression ?\nTicket N° 001 10003, montant 17.50|");
  EXPECT_FALSE(Existe("001", 10003));
  EXPECT_EQ(totaux(), std::tuple(12.0, 30.0, 0.0));
  const std::vector<T::Evenement> evenements = T::Suppressions();
  ASSERT_EQ(evenements.size(), 1u);
  EXPECT_EQ(evenements[0].utilisateur, "GERANT");
  EXPECT_NE(evenements[0].quand, 0);
  EXPECT_EQ(evenements[0].details, "Caisse 001, Ticket N° 001 10003, montant 17.50");
}

// A refund's credit note goes with it while nobody spent it; spent, or
// being spent at a till, it keeps the refund, and says where.
TEST_F(ListeTicketsTest, ARefundGoesWithItsUnusedCreditNoteAndStaysOnceItWasSpent) {
  const ETimeStamp midi = T::Local(2026, 3, 10, 12, 0, 0);
  const long remboursement = T::TicketVendu(10001, midi, -10, {-10});
  T::AjouterPaiement({.nature = 16, .montant = -10, .quand = midi, .numeroPiece = 10001, .numero = 601});
  const long avoir = T::AjouterAvoir("001", 10001, 601, CAvoirs::kEmis);
  CAvoirs avoirs;
  ASSERT_GE(avoirs.RePos(avoir), 0);
  const uint32_t numero = RecordGet<uint32_t>(T::Record(avoirs), CAvoirs::kNumAvoir);
  const auto utiliser = [&](int32_t etat, const char* prefixe, int32_t ticket) {
    ASSERT_GE(avoirs.RePos(avoir), 0);
    uint8_t* a = T::Record(avoirs);
    RecordPut<int32_t>(a, CAvoirs::kEtatAvoir, etat);
    std::memset(a + CAvoirs::kUtilPrefixe, 0, 4);
    std::strcpy(reinterpret_cast<char*>(a + CAvoirs::kUtilPrefixe), prefixe);
    RecordPut<int32_t>(a, CAvoirs::kUtilNumero, ticket);
    ASSERT_GE(avoirs.Update(avoir), 0);
  };
  struct Cas {
    int32_t etat;
    const char* prefixe;
    int32_t ticket;
  } cas[] = {{CAvoirs::kUtilise, "002", 10044}, {CAvoirs::kReglementEnCours, "001", 10050}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.etat);
    utiliser(c.etat, c.prefixe, c.ticket);
    recorder.Clear();
    const auto fait = CListeTickets::Supprimer({remboursement}, false, &settings, nullptr);
    EXPECT_TRUE(fait.refus);
    Chaine attendu;
    attendu.Format("Suppression impossible : l'avoir N° %lu émis par ce ticket a été utilisé sur le ticket N° %s %ld !|",
                   static_cast<unsigned long>(numero), c.prefixe, static_cast<long>(c.ticket));
    EXPECT_EQ(Contenus(), attendu.GetString());
    EXPECT_TRUE(Existe("001", 10001));
    EXPECT_GE(avoirs.RePos(avoir), 0);
    EXPECT_EQ(T::PaiementsDe(24, "001", 10001), 1u);
  }
  EXPECT_TRUE(Evenements().empty());
  utiliser(CAvoirs::kEmis, "", 0);
  recorder.Clear();
  EXPECT_EQ(CListeTickets::Supprimer({remboursement}, false, &settings, nullptr).supprimes.size(), 1u);
  EXPECT_FALSE(Existe("001", 10001));
  EXPECT_LT(CAvoirs().RePos(avoir), 0);
  EXPECT_EQ(T::PaiementsDe(24, "001", 10001), 0u);
  EXPECT_EQ(Evenements().size(), 1u);
}

// A credit note or a payment that another station holds stops the
// deletion halfway: the ticket, its payment, its credit note, the event
// and the numbering stay as they were.
TEST_F(ListeTicketsTest, ARefundThatCannotGoWholeStaysWhole) {
  const ETimeStamp midi = T::Local(2026, 3, 10, 12, 0, 0);
  const long remboursement = T::TicketVendu(10003, midi, -10, {-10});
  const long paiement = T::AjouterPaiement({.nature = 16, .montant = -10, .quand = midi, .numeroPiece = 10003, .numero = 601});
  const long avoir = T::AjouterAvoir("001", 10003, 601, CAvoirs::kEmis);
  OtherLocks autre(dossier.Folder());
  ASSERT_TRUE(autre.IsReady());
  for (const auto& [table, position] : {std::pair{CAvoirs::kTableId, avoir}, std::pair{CPaiement::kTableId, paiement}}) {
    SCOPED_TRACE(table);
    const Chaine fichier = GDataTable(table).GetRubric()->GetFileName();
    ASSERT_TRUE(autre->Lock(fichier, position, false));
    const auto fait = CListeTickets::Supprimer({remboursement}, false, &settings, nullptr);
    autre->Unlock(fichier, position);
    EXPECT_TRUE(fait.supprimes.empty());
    EXPECT_TRUE(Existe("001", 10003));
    CAvoirs avoirs;
    ASSERT_GE(avoirs.RePos(avoir), 0);
    EXPECT_EQ(RecordGet<int32_t>(T::Record(avoirs), CAvoirs::kEtatAvoir), CAvoirs::kEmis);
    EXPECT_EQ(T::PaiementsDe(24, "001", 10003), 1u);
    EXPECT_TRUE(Evenements().empty());
    EXPECT_EQ(settings.GetFuturNoTicket(), 10004u);
    EXPECT_FALSE(CPiece().IsInTransaction());
  }
  // Nothing holds them any more: it goes whole.
  EXPECT_EQ(CListeTickets::Supprimer({remboursement}, false, &settings, nullptr).supprimes.size(), 1u);
  EXPECT_LT(CAvoirs().RePos(avoir), 0);
}

TEST_F(ListeTicketsTest, AnEventThatCannotBeWrittenKeepsItsTicket) {
  const long a = Ticket(10002);
  const long b = Ticket(10003);
  // One event stored, and an index that every later one breaks.
  ASSERT_TRUE(AddEventToLog("ESS", "essai", "", false));
  ASSERT_TRUE(DossierSql(dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"EventLog\"(length(rec))"));
  const auto fait = CListeTickets::Supprimer({a, b}, false, &settings, nullptr);
  EXPECT_TRUE(fait.supprimes.empty());
  // The ticket kept is still the last: the one below it is then refused.
  EXPECT_TRUE(fait.refus);
  EXPECT_NE(Contenus().find("à partir du N°: 001 10003|"), std::string::npos) << Contenus();
  EXPECT_FALSE(fait.numerotation);
  EXPECT_TRUE(Existe("001", 10002));
  EXPECT_TRUE(Existe("001", 10003));
  EXPECT_EQ(settings.GetFuturNoTicket(), 10004u);
  CPiece pieces;
  EXPECT_FALSE(pieces.IsInTransaction());
  // Nothing holds them: the next deletion goes through.
  ASSERT_TRUE(DossierSql(dossier.Folder(), "DROP INDEX essai_refus"));
  EXPECT_EQ(CListeTickets::Supprimer({b}, false, &settings, nullptr).supprimes.size(), 1u);
  EXPECT_EQ(Evenements().size(), 1u);
}

TEST_F(ListeTicketsTest, ANoAnswerKeepsTheTicketAndTheNumbering) {
  const long p = Ticket(10003);
  recorder.QueueAnswer(EAppServices::kIdNo);
  const auto fait = CListeTickets::Supprimer({p}, false, &settings, nullptr);
  EXPECT_TRUE(fait.supprimes.empty());
  EXPECT_FALSE(fait.refus);
  EXPECT_TRUE(Existe("001", 10003));
  EXPECT_EQ(settings.GetFuturNoTicket(), 10004u);
  EXPECT_TRUE(Evenements().empty());
}

TEST_F(ListeTicketsTest, AHeldTicketGoesWithoutChecksAndLeavesTheNumbering) {
  CPieceFO attente;
  attente.InitBuffer();
  uint8_t* r = T::Record(attente);
  r[CPiece::kTypePiece] = 24;
  std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixePiece), "001");
  RecordPut<int32_t>(r, CPiece::kNumeroPiece, 10001);
  const long p = attente.Insert();
  ASSERT_GE(p, 0);
  Ticket(10003);  // a stored ticket numbered above it
  const auto fait = CListeTickets::Supprimer({p}, true, &settings, nullptr);
  EXPECT_EQ(fait.supprimes.size(), 1u);
  EXPECT_FALSE(fait.numerotation);
  EXPECT_LT(CPieceFO().ChercherTicket("001", 10001), 0);
  EXPECT_EQ(settings.GetFuturNoTicket(), 10004u);
  EXPECT_EQ(Evenements().size(), 1u);
}

TEST_F(ListeTicketsTest, SettlingANilTicketClearsItsFlag) {
  const long p = T::AjouterTicket({.numero = 10001, .reste = 0});
  {
    CPiece pieces;
    ASSERT_GE(pieces.RePos(p), 0);
    T::Record(pieces)[dict::Piece::Compte.offset] = 1;
    ASSERT_GE(pieces.Update(p), 0);
  }
  EXPECT_TRUE(CListeTickets::Solder(p));
  CPiece pieces;
  ASSERT_GE(pieces.RePos(p), 0);
  EXPECT_EQ(T::Record(pieces)[dict::Piece::Compte.offset], 0);
  EXPECT_FALSE(CListeTickets::Solder(p));
}

// The numbers of the rows shown (every row read).
std::vector<int32_t> Numeros(CListeTicketsView& view) {
  CGridData& rows = view.GetRows();
  while (rows.canFetchMore({})) rows.fetchMore({});
  std::vector<int32_t> numeros;
  CPiece pieces;
  pieces.SetReadLinks(false);
  for (long p : rows.GetRowPositions())
    if (p >= 0 && pieces.RePos(p) >= 0) numeros.push_back(RecordGet<int32_t>(T::Record(pieces), CPiece::kNumeroPiece));
  return numeros;
}

TEST_F(ListeTicketsTest, TheViewShowsEachTabAndFollowsThePaneOptions) {
  Ticket(10001);
  Ticket(10002, "001", 1);                              // closed by a Z
  Ticket(10003, "001", 0, 23);                          // grouped into an invoice
  T::AjouterTicket({.numero = 10004, .reste = 7});      // on account
  Ticket(10005, "002");                                 // another register
  auto* panel = new CFOSearchPanel;
  CListeTicketsView view(panel, &settings);
  panel->setParent(&view);
  view.OnInitialUpdate(false);
  QAbstractItemModelTester tester(&view.GetRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10001, 10002, 10003, 10004}));
  view.SelectOnglet(LT::kRegles);
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10001, 10002}));
  view.SelectOnglet(LT::kEnCompte);
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10004}));
  EXPECT_FALSE(view.IsCommandEnabled(CListeTicketsView::ID_SOLDER));  // nothing selected
  view.SelectOnglet(LT::kTransferes);
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10003}));
  EXPECT_FALSE(view.IsCommandEnabled(CListeTicketsView::ID_IMPRIMER));
  // "Clôturés" indeterminate: the ticket of the Z leaves the tabs.
  view.SelectOnglet(LT::kValides);
  ASSERT_NE(panel->GetClotures(), nullptr);
  panel->GetClotures()->click();  // checked
  panel->GetClotures()->click();  // indeterminate
  EXPECT_EQ(panel->GetClotures()->GetEtat(), 2);
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10001, 10003, 10004}));
  panel->GetClotures()->click();  // clear
  ASSERT_NE(panel->GetCetteCaisse(), nullptr);
  panel->GetCetteCaisse()->click();
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10001, 10002, 10003, 10004, 10005}));
  // The held tickets: the grid on their own table and columns, and back.
  {
    CPieceFO attente;
    attente.InitBuffer();
    uint8_t* r = T::Record(attente);
    r[CPiece::kTypePiece] = 24;
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixePiece), "001");
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, 10009);
    ASSERT_GE(attente.Insert(), 0);
  }
  view.SelectOnglet(LT::kEnAttente);
  CGridData& rows = view.GetRows();
  while (rows.canFetchMore({})) rows.fetchMore({});
  EXPECT_EQ(rows.rowCount(), 1);
  ASSERT_GT(rows.GetColumnCount(), 0);
  ASSERT_NE(rows.GetColumn(0)->variable, nullptr);
  EXPECT_EQ(rows.GetColumn(0)->variable->GetAccelerator(), dict::PieceFO::PrefixePiece.id);
  view.SelectOnglet(LT::kValides);
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10001, 10002, 10003, 10004, 10005}));
}

// What a list shows when it opens: its tab, the pane's options, criteria
// and open group, its sort and its rows.
struct Ouverture {
  int onglet = -1;
  bool cetteCaisse = false;
  int clotures = -1;
  int groupe = 0;
  std::string tri, choixTri, nom, filtre;
  int courante = -2, hautVisible = -2;
  std::vector<int32_t> numeros;
  bool operator==(const Ouverture&) const = default;
};

Ouverture Ouverte(CListeTicketsView& view) {
  CFOSearchPanel* panel = view.GetPanel();
  const EIxIndex* tri = view.GetMethod()->GetSortIndex();
  const EIxIndex* choix = panel->GetTri()->GetSelectedIndex();
  return {view.GetOnglet(), panel->GetCetteCaisse()->isChecked(), panel->GetClotures()->GetEtat(),
          panel->GetExpandedGroup(), tri ? tri->Encode() : std::string(), choix ? choix->Encode() : std::string(),
          panel->GetNom()->text().toStdString(), panel->GetFiltre()->currentText().toStdString(),
          view.GetGrid()->currentIndex().row(), view.GetGrid()->rowAt(0), Numeros(view)};
}

void PrintTo(const Ouverture& o, std::ostream* os) {
  *os << "tab " << o.onglet << ", this register " << o.cetteCaisse << ", closed " << o.clotures << ", group "
      << o.groupe << ", sort " << o.tri << " (" << o.choixTri << "), name '" << o.nom << "', filter '" << o.filtre
      << "', current row " << o.courante << ", top row " << o.hautVisible << ", " << o.numeros.size() << " rows";
}

// A list made now, as the register opens one.
struct NouvelleListe {
  explicit NouvelleListe(CRegisterSettings& settings) : view(panel, &settings) {
    panel->setParent(&view);
    view.OnInitialUpdate(false);
  }
  CFOSearchPanel* panel = new CFOSearchPanel;
  CListeTicketsView view;
};

// The register keeps its list between openings: each opening must show
// what a new list shows, the tickets saved meanwhile and the sort saved
// since (here by another list) included.
TEST_F(ListeTicketsTest, AReopenedListStartsAsANewOneWithTheTicketsSavedSinceAndTheSavedSort) {
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  Ticket(10001);
  Ticket(10002, "002");
  NouvelleListe gardee(settings);
  CListeTicketsView& view = gardee.view;
  const Ouverture premiere = Ouverte(view);
  EXPECT_EQ(premiere.numeros, (std::vector<int32_t>{10001}));
  // Left elsewhere: the options changed, a name typed, another sort, the
  // held tickets' tab.
  gardee.panel->GetCetteCaisse()->click();
  gardee.panel->GetClotures()->click();
  gardee.panel->GetNom()->setText(QStringLiteral("Client"));
  view.SortByField(dict::Piece::CodeTiers.id);
  view.AllerAuDernier();
  view.SelectOnglet(LT::kEnAttente);
  view.Fermer();
  Ticket(10003);
  {
    NouvelleListe autre(settings);
    autre.view.SortByField(dict::Piece::DatePiece.id);
  }
  view.Rouvrir(false);
  const Ouverture rouverte = Ouverte(view);
  Ouverture neuve;
  {
    NouvelleListe reference(settings);
    neuve = Ouverte(reference.view);
  }
  EXPECT_EQ(rouverte, neuve);
  EXPECT_EQ(rouverte.onglet, LT::kValides);
  EXPECT_TRUE(rouverte.cetteCaisse);
  EXPECT_EQ(rouverte.clotures, 0);
  EXPECT_EQ(rouverte.nom, "");
  EXPECT_EQ(rouverte.numeros, (std::vector<int32_t>{10001, 10003}));
  EXPECT_NE(rouverte.choixTri, premiere.choixTri);  // the other list's sort
  // The held tickets' tab asked for at the opening.
  view.Fermer();
  view.Rouvrir(true);
  EXPECT_EQ(view.GetOnglet(), LT::kEnAttente);
}

// The kept list offers the filters saved or deleted while it was closed
// (here from another window), the one saved as the pane's choice selected
// and applied.
TEST_F(ListeTicketsTest, AReopenedListOffersTheFiltersSavedOrDeletedMeanwhile) {
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  Ticket(10001);
  Ticket(10002);
  NouvelleListe gardee(settings);
  CListeTicketsView& view = gardee.view;
  QComboBox* filtres = gardee.panel->GetFiltre();
  const auto offerts = [filtres] {
    std::vector<std::string> noms;
    for (int i = 1; i < filtres->count(); ++i) noms.push_back(filtres->itemText(i).toStdString());
    return noms;
  };
  EXPECT_EQ(offerts(), std::vector<std::string>{});
  // Closed and opened again with nothing changed: the same.
  view.Fermer();
  view.Rouvrir(false);
  EXPECT_EQ(offerts(), std::vector<std::string>{});
  view.Fermer();
  EFilters table;
  CFilterTableStorage ailleurs(&table);
  int32_t id = 0;
  const std::string apres = std::to_string(dict::Piece::NumeroPiece.id) + ">10001";
  ASSERT_TRUE(ailleurs.SaveFilter(view.GetListTable()->GetRubric()->GetName(), "Apres", apres.c_str(), id));
  ASSERT_TRUE(gardee.panel->GetSettingsKey()["Filtre"].Set(Chaine("Apres")));
  view.Rouvrir(false);
  EXPECT_EQ(offerts(), std::vector<std::string>{"Apres"});
  EXPECT_EQ(filtres->currentText().toStdString(), "Apres");
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10002}));
  view.Fermer();
  ASSERT_TRUE(ailleurs.DeleteFilter(id));
  view.Rouvrir(false);
  EXPECT_EQ(offerts(), std::vector<std::string>{});
  EXPECT_EQ(filtres->currentIndex(), 0);
  EXPECT_EQ(Numeros(view), (std::vector<int32_t>{10001, 10002}));
}

// The kept list opens the pane's group saved while it was closed, else the
// default one, whatever group was left open.
TEST_F(ListeTicketsTest, AReopenedListOpensTheGroupSavedMeanwhileElseTheDefaultOne) {
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  NouvelleListe gardee(settings);
  CListeTicketsView& view = gardee.view;
  CFOSearchPanel* panel = gardee.panel;
  EXPECT_EQ(panel->GetExpandedGroup(), CSearchPanel::kGroupeNumero);
  const struct {
    const char* cas;
    int laisse, enregistre, attendu;
  } cas[] = {
      {"left as it opened", 0, 0, CSearchPanel::kGroupeNumero},
      {"another one left open", CSearchPanel::kGroupeDate, 0, CSearchPanel::kGroupeNumero},
      {"all folded", -1, 0, CSearchPanel::kGroupeNumero},
      {"one saved meanwhile", 0, CCliSearchPanel::kGroupeNom, CCliSearchPanel::kGroupeNom},
      {"the saved one again", 0, CCliSearchPanel::kGroupeNom, CCliSearchPanel::kGroupeNom},
      {"another one saved", 0, CSearchPanel::kGroupeDate, CSearchPanel::kGroupeDate},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    if (c.laisse > 0) panel->ExpandOnlyGroup(c.laisse);
    if (c.laisse < 0) panel->CollapseAllGroups();
    view.Fermer();
    if (c.enregistre) {
      ASSERT_TRUE(panel->GetKey()["Panneau de recherche"].Set(static_cast<uint32_t>(c.enregistre)));
    }
    view.Rouvrir(false);
    EXPECT_EQ(panel->GetExpandedGroup(), c.attendu);
    int ouverts = 0;
    for (const auto& g : panel->GetGroups()) ouverts += g->expandable && g->expanded;
    EXPECT_EQ(ouverts, 1);
    EXPECT_TRUE(view.IsPanneauPret());
  }
}

// The register's command: the same window each time, shown as new.
TEST_F(ListeTicketsTest, TheRegistersWindowIsKeptAndOpensAsNewEachTime) {
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  Ticket(10001);
  QWidget principale;
  std::vector<QWidget*> fenetres;
  std::vector<Ouverture> ouvertures;
  std::vector<QSize> tailles;
  for (int fois = 0; fois < 2; ++fois) {
    SCOPED_TRACE(fois);
    EXPECT_TRUE(OnModalOf([&] { OuvrirListeTickets(settings, {}, &principale); }, [&](QWidget* modale) {
      fenetres.push_back(modale);
      CListeTicketsView* view = nullptr;
      for (QWidget* enfant : modale->findChildren<QWidget*>())
        if (!view) view = dynamic_cast<CListeTicketsView*>(enfant);
      ASSERT_NE(view, nullptr);
      ouvertures.push_back(Ouverte(*view));
      tailles.push_back(modale->size());
      view->SelectOnglet(LT::kEnCompte);
      view->GetPanel()->GetCetteCaisse()->click();
      modale->resize(modale->size() + QSize(50, 40));
      static_cast<QDialog*>(modale)->reject();
    }));
    Ticket(10002 + fois);
  }
  ASSERT_EQ(fenetres.size(), 2u);
  EXPECT_EQ(fenetres[0], fenetres[1]);
  EXPECT_FALSE(fenetres[1]->isVisible());
  ASSERT_EQ(ouvertures.size(), 2u);
  EXPECT_EQ(ouvertures[1].onglet, LT::kValides);
  EXPECT_TRUE(ouvertures[1].cetteCaisse);
  EXPECT_EQ(ouvertures[1].numeros, (std::vector<int32_t>{10001, 10002}));
  ASSERT_EQ(tailles.size(), 2u);
  EXPECT_EQ(tailles[1], tailles[0]);
}

// Escape in the list, in its grid or in its search pane, closes the list
// and leaves the window it was opened over.
TEST_F(ListeTicketsTest, EscapeClosesTheListOnly) {
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  Ticket(10001);
  struct Principale : QMainWindow {
    int fermetures = 0;
    void closeEvent(QCloseEvent* event) override {
      ++fermetures;
      QMainWindow::closeEvent(event);
    }
  } principale;
  principale.show();
  for (bool grille : {true, false}) {
    SCOPED_TRACE(grille);
    bool fermee = false;
    EXPECT_TRUE(OnModalOf([&] { OuvrirListeTickets(settings, {}, &principale); }, [&](QWidget* modale) {
      QWidget* cible = nullptr;
      for (QWidget* enfant : modale->findChildren<QWidget*>()) {
        if (!enfant->isVisible() || !enfant->isEnabled()) continue;
        if (grille ? qobject_cast<CGridCtrl*>(enfant) != nullptr
                   : qobject_cast<QLineEdit*>(enfant) && dynamic_cast<CFOSearchPanel*>(enfant->window()) == nullptr &&
                         modale->findChild<CFOSearchPanel*>()->isAncestorOf(enfant))
          cible = cible ? cible : enfant;
      }
      ASSERT_NE(cible, nullptr);
      QTest::keyClick(cible, Qt::Key_Escape);
      for (int i = 0; i < 20 && modale->isVisible(); ++i) QApplication::processEvents();
      fermee = !modale->isVisible();
      if (!fermee) static_cast<QDialog*>(modale)->reject();
    }));
    EXPECT_TRUE(fermee);
    EXPECT_EQ(principale.fermetures, 0);
    EXPECT_TRUE(principale.isVisible());
  }
}

// The record as a read gives it, its derived amounts computed.
std::vector<uint8_t> Calcule(const std::vector<uint8_t>& r) {
  CPiece pieces;
  std::memcpy(pieces.GetBuffer(), r.data(), r.size());
  pieces.CalcExtensions();
  const auto* c = static_cast<const uint8_t*>(pieces.GetBuffer());
  return std::vector<uint8_t>(c, c + r.size());
}

// The lists read their rows' positions without computing the derived
// amounts: every filter of the tabs and of the sales list must decide as
// it would on the computed record.
TEST_F(ListeTicketsTest, TheFiltersDecideAlikeOnTheRecordAsStoredAndAsComputed) {
  const Etat etats[] = {
      {}, {.reste = 12, .compte = 1}, {.reste = 0.01}, {.client = "DEFAUT", .reste = 5},
      {.client = "DEFAUT", .reste = -5}, {.clos = 1}, {.transfert = 23}, {.caisse = "002"},
  };
  std::vector<std::vector<uint8_t>> records;
  for (const Etat& e : etats)
    for (const uint8_t type : {uint8_t(24), uint8_t(23)})
      for (const bool remise : {false, true}) {
        std::vector<uint8_t> r = Entete(e);
        r[CPiece::kTypePiece] = type;
        RecordPut<double>(r.data(), CPiece::kTotalTTCBrut, remise ? -24 : 24);
        RecordPut<double>(r.data(), CPiece::kTotalHTBrut, remise ? -20 : 20);
        RecordPut<double>(r.data(), CPiece::kTotalHTNet, remise ? -20 : 20);
        RecordPut<double>(r.data(), CPiece::kTauxTVA + 8, 20);
        RecordPut<double>(r.data(), CPiece::kTotalRegle, 24);
        RecordPut<double>(r.data(), CPiece::kResteEcheances, e.reste);
        RecordPut<double>(r.data(), CPiece::kNetAPayer, 99);
        r[CPiece::kRemiseTTC] = remise;
        RecordPut<double>(r.data(), CPiece::kTauxRemise, remise ? 10 : 0);
        records.push_back(std::move(r));
      }
  for (size_t i = 0; i < records.size(); ++i) {
    const std::vector<uint8_t>& stocke = records[i];
    const std::vector<uint8_t> calcule = Calcule(stocke);
    // The case is worth it: the computing changes the record.
    EXPECT_NE(RecordGet<double>(calcule.data(), CPiece::kNetAPayer), 99) << i;
    SFiltreTickets f;
    f.caisse = "001";
    f.clientDefaut = "DEFAUT";
    for (const int filtre : {1, 2, 3, 4, 5})
      for (const bool cetteCaisse : {true, false})
        for (const int clotures : {0, 1, 2}) {
          f.filtre = filtre;
          f.cetteCaisse = cetteCaisse;
          f.clotures = clotures;
          EXPECT_EQ(f.Passe(stocke.data()), f.Passe(calcule.data()))
              << i << " filter " << filtre << " " << cetteCaisse << " " << clotures;
        }
    for (int SFiltresPieceVente::* etat : {&SFiltresPieceVente::imprime, &SFiltresPieceVente::transfere,
                                           &SFiltresPieceVente::regle, &SFiltresPieceVente::avoir,
                                           &SFiltresPieceVente::valide, &SFiltresPieceVente::partiel})
      for (const int valeur : {1, 2}) {
        SFiltresPieceVente v;
        v.*etat = valeur;
        EXPECT_EQ(COpenPiece::PasseFiltres(stocke.data(), v), COpenPiece::PasseFiltres(calcule.data(), v)) << i;
      }
  }
}

// The amount of `row` of the grid's column `champ`, as shown.
double Montant(CGridData& rows, uint32_t champ, int row) {
  int colonne = -1;
  for (int c = 0; c < rows.GetColumnCount(); ++c)
    if (rows.GetColumn(c)->variable && rows.GetColumn(c)->variable->GetAccelerator() == champ) colonne = c;
  if (colonne < 0) return -1;
  QString texte = rows.data(rows.index(row, colonne), Qt::DisplayRole).toString();
  texte.remove(QChar(' ')).remove(QChar(0xa0)).remove(QChar(0x202f)).replace(QChar(','), QChar('.'));
  return texte.toDouble();
}

// The amount of each row, as shown.
std::vector<double> Montants(CGridData& rows, uint32_t champ) {
  std::vector<double> montants;
  for (int row = 0; row < rows.rowCount(); ++row) montants.push_back(Montant(rows, champ, row));
  return montants;
}

TEST_F(ListeTicketsTest, TheRowsShowTheAmountsComputedOnReadingAtEitherEnd) {
  // Tickets stored with a net to pay the reading computes from their
  // totals: more than one read of rows, so that the list pages.
  const int n = CGridData::kStep + 12;
  GDataTable stockes(CPiece::kTableId);
  for (int i = 0; i < n; ++i) {
    const long pos = Ticket(10001 + i);
    ASSERT_GE(stockes.RePos(pos), 0);
    uint8_t* r = T::Record(stockes);
    RecordPut<double>(r, CPiece::kTotalHTBrut, 10 + i);
    RecordPut<double>(r, CPiece::kMontantTVA + 8, 2);
    ASSERT_GE(stockes.Update(pos), 0);
  }
  CPiece pieces;
  pieces.SetReadLinks(false);
  std::vector<double> attendus;
  for (int i = 0; i < n; ++i) {
    ASSERT_GE(pieces.GetPiece(24, "001", 10001 + i), 0);
    attendus.push_back(RecordGet<double>(T::Record(pieces), CPiece::kNetAPayer));
  }
  ASSERT_NE(attendus.front(), 0);  // stored as 0
  auto* panel = new CFOSearchPanel;
  CListeTicketsView view(panel, &settings);
  panel->setParent(&view);
  view.OnInitialUpdate(false);
  CGridData& rows = view.GetRows();
  const std::vector<double> premiers = Montants(rows, dict::Piece::NetAPayer.id);
  ASSERT_FALSE(premiers.empty());
  ASSERT_LT(premiers.size(), attendus.size());
  EXPECT_EQ(premiers, std::vector<double>(attendus.begin(), attendus.begin() + premiers.size()));
  view.AllerAuDernier();
  const std::vector<double> derniers = Montants(rows, dict::Piece::NetAPayer.id);
  ASSERT_FALSE(derniers.empty());
  EXPECT_EQ(derniers.back(), attendus.back());
  const std::vector<long> positions = rows.GetRowPositions();
  ASSERT_EQ(positions.size(), derniers.size());
  for (size_t row = 0; row < positions.size(); ++row) {
    if (positions[row] < 0) continue;
    ASSERT_GE(pieces.RePos(positions[row]), 0);
    EXPECT_EQ(derniers[row], RecordGet<double>(T::Record(pieces), CPiece::kNetAPayer)) << row;
  }
}

// Three tickets of known totals and the kept list over them; the nets to
// pay as a reading computes them now, in the list's order.
struct ListeDeTroisTickets {
  ListeDeTroisTickets(CRegisterSettings& settings, std::vector<long> tickets)
      : positions(std::move(tickets)), gardee(Totaux(positions, settings)) {}
  static CRegisterSettings& Totaux(const std::vector<long>& positions, CRegisterSettings& settings) {
    GDataTable stockes(CPiece::kTableId);
    for (size_t i = 0; i < positions.size(); ++i) {
      EXPECT_GE(stockes.RePos(positions[i]), 0);
      RecordPut<double>(T::Record(stockes), CPiece::kTotalHTBrut, 10.0 + static_cast<double>(i));
      EXPECT_GE(stockes.Update(positions[i]), 0);
    }
    return settings;
  }
  std::vector<double> Calcules() const {
    CPiece pieces;
    pieces.SetReadLinks(false);
    std::vector<double> nets;
    for (const long pos : positions)
      nets.push_back(pieces.RePos(pos) >= 0 ? RecordGet<double>(T::Record(pieces), CPiece::kNetAPayer) : -1);
    return nets;
  }
  std::vector<double> Montres() { return Montants(gardee.view.GetRows(), dict::Piece::NetAPayer.id); }
  double Montre(int row) { return Montant(gardee.view.GetRows(), dict::Piece::NetAPayer.id, row); }

  std::vector<long> positions;
  NouvelleListe gardee;
};

// The kept list shows, once opened again, the amount of a ticket this
// program changed while it was closed, and the others as before.
TEST_F(ListeTicketsTest, AReopenedListShowsTheAmountOfATicketChangedMeanwhile) {
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  ListeDeTroisTickets liste(settings, {Ticket(10001), Ticket(10002), Ticket(10003)});
  CListeTicketsView& view = liste.gardee.view;
  ASSERT_EQ(view.GetRows().GetRowPositions(), liste.positions);
  const std::vector<double> avant = liste.Calcules();
  EXPECT_EQ(liste.Montres(), avant);
  view.Fermer();
  GDataTable stockes(CPiece::kTableId);
  ASSERT_GE(stockes.RePos(liste.positions[0]), 0);
  RecordPut<double>(T::Record(stockes), CPiece::kTotalHTBrut, 50);
  ASSERT_GE(stockes.Update(liste.positions[0]), 0);
  view.Rouvrir(false);
  const std::vector<double> apres = liste.Calcules();
  ASSERT_NE(apres[0], avant[0]);
  EXPECT_EQ(apres[1], avant[1]);
  EXPECT_EQ(liste.Montres(), apres);
}

// The same for a ticket rewritten by another program through a connection
// of its own, which the commit stamp of the dossier's file tells; the list
// open, the record its table read last is read again for its cell once
// another program changed it.
TEST_F(ListeTicketsTest, TheListShowsTheAmountOfATicketAnotherProgramChanged) {
  SKIP_ON_SERVER("a write behind the framework's back sends the other connections no notice");
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  ListeDeTroisTickets liste(settings, {Ticket(10001), Ticket(10002), Ticket(10003)});
  CListeTicketsView& view = liste.gardee.view;
  const std::vector<double> avant = liste.Calcules();
  EXPECT_EQ(liste.Montres(), avant);
  const auto ailleurs = [&](double total) {
    GDataTable stockes(CPiece::kTableId);
    EXPECT_GE(stockes.RePos(liste.positions[2]), 0);
    std::vector<uint8_t> record(T::Record(stockes), T::Record(stockes) + stockes.GetSizeBuffer());
    RecordPut<double>(record.data(), CPiece::kTotalHTBrut, total);
    std::string hexa;
    for (const uint8_t octet : record) {
      static constexpr char kChiffres[] = "0123456789ABCDEF";
      hexa += kChiffres[octet >> 4];
      hexa += kChiffres[octet & 15];
    }
    EXPECT_TRUE(dossier.Sql("UPDATE \"" + std::string(dict::Piece::kFile) + "\" SET rec = X'" + hexa +
                            "' WHERE pos = " + std::to_string(liste.positions[2])));
  };
  view.Fermer();
  ailleurs(70);
  view.Rouvrir(false);
  const std::vector<double> apres = liste.Calcules();
  ASSERT_NE(apres[2], avant[2]);
  EXPECT_EQ(apres[0], avant[0]);
  EXPECT_EQ(liste.Montres(), apres);
  // Its last row read last.
  ailleurs(90);
  EXPECT_EQ(liste.Montre(2), liste.Calcules()[2]);
  EXPECT_NE(liste.Calcules()[2], apres[2]);
}

// The texts kept for the cells are made again when the format locale
// changes, the row read again or not.
TEST_F(ListeTicketsTest, TheKeptCellTextsFollowTheFormatLocale) {
  GDataTable stockes(CPiece::kTableId);
  const long pos = Ticket(10001);
  ASSERT_GE(stockes.RePos(pos), 0);
  RecordPut<double>(T::Record(stockes), CPiece::kTotalHTBrut, 10.25);
  ASSERT_GE(stockes.Update(pos), 0);
  struct Remettre {
    const uint32_t lcid = ELoc::GetFormatLCID();
    ~Remettre() { ELoc::SetFormatLCID(lcid); }
  } remettre;
  auto* panel = new CFOSearchPanel;
  CListeTicketsView view(panel, &settings);
  panel->setParent(&view);
  view.OnInitialUpdate(false);
  CGridData& rows = view.GetRows();
  ASSERT_EQ(rows.rowCount(), 1);
  int colonne = -1;
  for (int c = 0; c < rows.GetColumnCount(); ++c)
    if (rows.GetColumn(c)->variable && rows.GetColumn(c)->variable->GetAccelerator() == dict::Piece::NetAPayer.id)
      colonne = c;
  ASSERT_GE(colonne, 0);
  const auto texte = [&] { return rows.data(rows.index(0, colonne), Qt::DisplayRole).toString().toStdString(); };
  ASSERT_TRUE(ELoc::SetFormatLCID(0x040C));
  const std::string francais = texte();
  EXPECT_EQ(texte(), francais);
  ASSERT_TRUE(ELoc::SetFormatLCID(0x0409));
  const std::string anglais = texte();
  EXPECT_NE(francais.find(','), std::string::npos) << francais;
  EXPECT_NE(anglais.find('.'), std::string::npos) << anglais;
  EXPECT_EQ(anglais.find(','), std::string::npos) << anglais;
}

// A row's record is computed for the columns shown only: a column added
// later, on the record a cell read last too, shows what the whole reading
// gives, and the list's table read for a command holds the whole record.
TEST_F(ListeTicketsTest, AColumnAddedLaterShowsTheComputedValuesOfEveryRow) {
  namespace P = dict::Piece;
  // Stored with texts the reading computes again.
  GDataTable stockes(CPiece::kTableId);
  for (const int32_t numero : {10001, 10002, 30003}) {
    const long pos = Ticket(numero);
    ASSERT_GE(stockes.RePos(pos), 0);
    for (const DFieldLayout& champ : {P::TitrePiece, P::ReferenceTicket, P::CodeTA})
      std::strcpy(reinterpret_cast<char*>(T::Record(stockes) + champ.offset), "ancien");
    ASSERT_GE(stockes.Update(pos), 0);
  }
  auto* panel = new CFOSearchPanel;
  CListeTicketsView view(panel, &settings);
  panel->setParent(&view);
  view.OnInitialUpdate(false);
  CGridData& rows = view.GetRows();
  ASSERT_EQ(rows.rowCount(), 3);
  const int montres = rows.GetColumnCount();
  for (int row = 0; row < rows.rowCount(); ++row)
    for (int col = 0; col < montres; ++col) rows.data(rows.index(row, col), Qt::DisplayRole);
  for (const uint32_t champ : {P::TitrePiece.id, P::ReferenceTicket.id, P::CodeTA.id})
    ASSERT_TRUE(rows.AddColumn(champ, nullptr, 80, 0)) << champ;
  CPiece pieces;
  pieces.SetReadLinks(false);
  // From the row read last.
  for (int row = rows.rowCount() - 1; row >= 0; --row) {
    ASSERT_GE(pieces.RePos(rows.GetRowPosition(row)), 0);
    for (int col = 0; col < rows.GetColumnCount(); ++col) {
      const CGridCol* colonne = rows.GetColumn(col);
      const QString attendu = ToQString(ReadFieldText(colonne->field, pieces.GetBuffer()));
      EXPECT_EQ(rows.data(rows.index(row, col), Qt::DisplayRole).toString(), attendu) << row << " " << col;
      if (col >= montres) { EXPECT_NE(attendu, QStringLiteral("ancien")) << col; }
    }
  }
  // The same rows without a grid that reads cells in between: the record
  // read for the amounts, then its title asked for.
  COpenTicket tickets;
  CGridDataPieces seules;
  seules.SetData(&tickets);
  ASSERT_TRUE(seules.AddColumn(P::NetAPayer.id, nullptr, 80, 0));
  seules.Refresh(-1, true);
  ASSERT_EQ(seules.rowCount(), 3);
  for (int row = 0; row < seules.rowCount(); ++row) seules.data(seules.index(row, 0), Qt::DisplayRole);
  ASSERT_TRUE(seules.AddColumn(P::TitrePiece.id, nullptr, 80, 0));
  for (int row = seules.rowCount() - 1; row >= 0; --row) {
    ASSERT_GE(pieces.RePos(seules.GetRowPosition(row)), 0);
    EXPECT_EQ(seules.data(seules.index(row, 1), Qt::DisplayRole).toString(),
              ToQString(ReadFieldText(seules.GetColumn(1)->field, pieces.GetBuffer())))
        << row;
  }
  // A record changed since its text was made shows its new value.
  const long modifie = seules.GetRowPosition(0);
  const QString avant = seules.data(seules.index(0, 0), Qt::DisplayRole).toString();
  ASSERT_GE(stockes.RePos(modifie), 0);
  RecordPut<double>(T::Record(stockes), CPiece::kTotalHTBrut, 123);
  RecordPut<double>(T::Record(stockes), CPiece::kMontantTVA + 8, 1);
  ASSERT_GE(stockes.Update(modifie), 0);
  ASSERT_GE(pieces.RePos(modifie), 0);
  const QString net = ToQString(ReadFieldText(seules.GetColumn(0)->field, pieces.GetBuffer()));
  EXPECT_NE(net, avant);
  seules.data(seules.index(1, 0), Qt::DisplayRole);
  EXPECT_EQ(seules.data(seules.index(0, 0), Qt::DisplayRole).toString(), net);
  EDataTable* table = view.GetListTable();
  ASSERT_GE(table->RePos(rows.GetRowPosition(0)), 0);
  ASSERT_GE(pieces.RePos(rows.GetRowPosition(0)), 0);
  for (const DFieldLayout& champ : {P::TitrePiece, P::EtatPiece, P::Adresse1Lignes, P::NetAPayer, P::CodeTA})
    EXPECT_EQ(std::memcmp(T::Record(*table) + champ.offset, T::Record(pieces) + champ.offset, champ.width), 0)
        << champ.id;
}

}  // namespace
}  // namespace liste_tickets_test

namespace liste_tickets_test {
namespace {

using T = TillDossier;

class PrintTicketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_TRUE(dossierTemp.isValid());
  }
  // The dialog as the list builds it, opened.
  std::unique_ptr<CPrintTicketDlg> Ouvrir(bool attente) {
    requete.family = attente ? "Ticket en attente" : "Ticket";
    auto dialogue = std::make_unique<CPrintTicketDlg>(&modele, &requete, attente, nullptr);
    dialogue->SetCaption("Impression d'un ticket");
    dialogue->OnInitDialog();
    return dialogue;
  }
  static ERegKey Cle() { return ERegKey(Chaine("Impression d'un ticket")); }

  TillDossier dossier;
  QTemporaryDir dossierTemp;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", dossierTemp.path().toUtf8().constData()};
  SPrintTicketQuilvex modele;
  SPrintTicket requete;
};

TEST_F(PrintTicketTest, ThePagePrinterHidesThePrinterChoicesAndLeavesTheStoredOneTicketChoice) {
  Cle()[CPrintTicketDlg::kUtiliserImprimante].SetBool(true);
  Cle()[CPrintTicketDlg::kUnSeulTicket].SetBool(true);
  auto dialogue = Ouvrir(false);
  EXPECT_TRUE(dialogue->GetImprimanteTicketBox()->isChecked());
  EXPECT_FALSE(dialogue->GetUnSeulTicketBox()->isHidden());
  EXPECT_FALSE(dialogue->GetImprimantesCombo()->isHidden());
  EXPECT_TRUE(dialogue->GetUnSeulTicketBox()->isChecked());
  EXPECT_EQ(dialogue->GetSortie()->text(), QStringLiteral("Imprimer"));
  dialogue->GetImprimanteTicketBox()->click();
  EXPECT_TRUE(dialogue->GetUnSeulTicketBox()->isHidden());
  EXPECT_TRUE(dialogue->GetImprimantesCombo()->isHidden());
  EXPECT_TRUE(dialogue->GetImprimanteLabel()->isHidden());
  EXPECT_EQ(dialogue->GetSortie()->text(), QStringLiteral("Aperçu"));
  ASSERT_TRUE(dialogue->ApplyOptions());
  EXPECT_FALSE(dialogue->IsUnSeulTicket());
  EXPECT_FALSE(dialogue->UtiliseImprimanteTicket());
  EXPECT_FALSE(Cle()[CPrintTicketDlg::kUtiliserImprimante].GetBool(true));
  EXPECT_TRUE(Cle()[CPrintTicketDlg::kUnSeulTicket].GetBool(false));
}

TEST_F(PrintTicketTest, ATicketOnHoldKeepsItsTemplateNamesApart) {
  Cle()["Modèle Quilvex"].Set(Chaine("Paye page"));
  Cle()["Modèle Ticket"].Set(Chaine("Paye ticket"));
  Cle()["Modèle Quilvex Attente"].Set(Chaine("Attente page"));
  auto dialogue = Ouvrir(true);
  EXPECT_EQ(std::string(dialogue->GetModeleWin().GetString()), "Attente page");
  EXPECT_TRUE(dialogue->GetModeleTicket().IsEmpty());
  dialogue->GetModelCombo()->addItem(QStringLiteral("Autre page"));
  dialogue->GetModelCombo()->setCurrentIndex(dialogue->GetModelCombo()->count() - 1);
  ASSERT_TRUE(dialogue->ApplyOptions());
  EXPECT_EQ(std::string(Cle()["Modèle Quilvex Attente"].Get(Chaine()).GetString()), "Autre page");
  EXPECT_EQ(std::string(Cle()["Modèle Quilvex"].Get(Chaine()).GetString()), "Paye page");
  EXPECT_EQ(std::string(Cle()["Modèle Ticket"].Get(Chaine()).GetString()), "Paye ticket");
}

TEST_F(PrintTicketTest, ThreeTicketsToPdfGiveOneDocumentWithTheThreeInOrder) {
  std::vector<long> positions;
  for (int32_t n : {10001, 10002, 10003})
    positions.push_back(T::AjouterTicket({.numero = n, .quand = T::Local(2026, 3, 10, 10, 0, 0)}));
  const QString xml = dossierTemp.filePath(QStringLiteral("ticket.xml"));
  {
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray texte = "<model family=\"Ticket\" name=\"Essai\" margin=\"5\">\n";
    for (int n = 0; n <= 36; ++n)
      texte += "<section number=\"" + QByteArray::number(n) +
               "\" height=\"6\"><text x=\"0\" y=\"0\" w=\"150\" h=\"5\">N{Piece.NumeroPiece}</text></section>\n";
    file.write(texte + "</model>\n");
  }
  const Chaine pdf = GetTempPdfPath("Impression d'un ticket");
  QFile::remove(ToQString(pdf));
  CListeTickets::SImpression impression;
  impression.executerDialogue = [&](CPrintTicketDlg& dialogue) {
    dialogue.OnInitDialog();
    dialogue.ApplyOptions();
    dialogue.GetProvider()->SetModelPath(FromQString(xml));
    return int(CPrintTicketDlg::IDC_PDF);
  };
  int imprimes = 0;
  EXPECT_EQ(CListeTickets::Imprimer(positions, false, nullptr, impression, nullptr, &imprimes),
            int(CPrintTicketDlg::IDC_PDF));
  EXPECT_EQ(imprimes, 3);
  ASSERT_TRUE(QFile::exists(ToQString(pdf)));
  const QString texte = PdfText(ToQString(pdf));
  const int a = texte.indexOf(QStringLiteral("N10001")), b = texte.indexOf(QStringLiteral("N10002")),
            c = texte.indexOf(QStringLiteral("N10003"));
  EXPECT_GE(a, 0) << texte.toStdString();
  EXPECT_GT(b, a);
  EXPECT_GT(c, b);
  // A cancelled dialog prints nothing.
  impression.executerDialogue = [](CPrintTicketDlg&) { return 2; };
  EXPECT_EQ(CListeTickets::Imprimer(positions, false, nullptr, impression, nullptr, &imprimes), 0);
  EXPECT_EQ(imprimes, 0);
}

TEST_F(PrintTicketTest, TheOutputMenuOffersTheOutputsOnlyWithThePagePrinter) {
  const auto commandes = [](QMenu* menu) {
    std::vector<int> ids;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) ids.push_back(a->data().toInt());
    return ids;
  };
  auto dialogue = Ouvrir(false);
  ASSERT_TRUE(dialogue->GetMenuSortieBouton());
  // The outputs are the menu's, not buttons beside the output button.
  for (int id : {int(CPrintTicketDlg::IDC_IMPRIMER), int(CPrintTicketDlg::IDC_PDF)})
    EXPECT_TRUE(dialogue->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id))->isHidden()) << id;
  using D = CPrintTicketDlg;
  const std::vector<int> reglages = {D::ID_FILTERS, D::ID_EDIT_MODEL, D::ID_SETUP_PRINTER, D::ID_SAVE_PARAMS,
                                     D::ID_RESET_PARAMS};
  std::vector<int> page = {D::IDC_IMPRIMER, D::IDC_SORTIE, D::IDC_PDF};
  page.insert(page.end(), reglages.begin(), reglages.end());
  EXPECT_EQ(commandes(dialogue->MenuSortie()), page);
  dialogue->GetImprimanteTicketBox()->click();
  EXPECT_EQ(commandes(dialogue->MenuSortie()), reglages);
  // An output posted while the ticket printer is chosen is not run.
  dialogue->ExecuterSortie(D::IDC_PDF);
  EXPECT_EQ(dialogue->GetOutputCommand(), 0);
  dialogue->GetImprimanteTicketBox()->click();
  dialogue->ExecuterSortie(D::IDC_PDF);
  EXPECT_EQ(dialogue->GetOutputCommand(), int(D::IDC_PDF));
}

// The ticket printer of the run: a shared one is taken before each ticket
// and given back after it, one of this station is kept for the run with a
// pause between tickets, then goes.
constexpr int64_t kImprimantePartagee = kDeviceKindOpos | kEssaiPrinter;
// A kind of its own, so that the till's other tests keep their printer.
constexpr int64_t kImprimanteLocale = 0x1000000000000000LL | kEssaiPrinter;

struct SortieTicket {
  int imprimante;  // which object printed
  int fin;
};
std::vector<SortieTicket> g_sorties;
int g_imprimantes = 0, g_detruites = 0;

class ImprimanteListe : public TillPrinter {
 public:
  ImprimanteListe(const Chaine& name, int64_t type) : TillPrinter(name), m_serie(++g_imprimantes) {
    SetDriverKind(static_cast<uint32_t>(static_cast<uint64_t>(type) >> 32));
  }
  ~ImprimanteListe() override { ++g_detruites; }

 protected:
  PTableau<unsigned char> BuildOutput(SDeviceReportBase* requete, DeviceReportCallback, DeviceReportCallback,
                                      int32_t) override {
    g_sorties.push_back({m_serie, static_cast<SPrintTicket*>(requete)->fin});
    PTableau<unsigned char> octets;
    octets.Add(1);
    return octets;
  }

 private:
  int m_serie;
};

struct AccesFabrique : CDeviceFactory {
  static void Enregistrer() {
    CDeviceFactory* fabrique = GetFactory().Get();
    (fabrique->*&AccesFabrique::AddDeviceClass)(
        kImprimantePartagee, [](const Chaine& name) -> CDevice* { return new ImprimanteListe(name, kImprimantePartagee); });
    (fabrique->*&AccesFabrique::AddDeviceClass)(
        kImprimanteLocale, [](const Chaine& name) -> CDevice* { return new ImprimanteListe(name, kImprimanteLocale); });
  }
};

TEST_F(PrintTicketTest, TheTicketPrinterIsTakenPerTicketWhenSharedAndKeptForTheRunOtherwise) {
  RegisterTillDevices();
  AccesFabrique::Enregistrer();
  TillSettingsFile reglages("[Impressions]\r\n");
  ScopedEnv appareils{"TRALON_COMMON_APPDATA", reglages.folder.c_str()};
  {
    CDevicesConfiguration store(true);
    for (int64_t type : {kImprimantePartagee, kImprimanteLocale}) {
      store.SetDeviceVariable(type, "Caisse", "DeviceName", EVariant(Chaine("Caisse")));
      Chaine texte;
      texte.SetInt64(type);
      store.SetDeviceVariable(type, "Caisse", "DeviceType", EVariant(texte));
    }
    store.SetDeviceVariable(kImprimantePartagee, "Caisse", "PrintShared", EVariant(true));
    std::filesystem::create_directories(std::filesystem::path(static_cast<const char*>(store.GetPath())).parent_path());
    ASSERT_TRUE(store.Save());
  }
  std::vector<long> positions;
  for (int32_t n : {10001, 10002, 10003})
    positions.push_back(T::AjouterTicket({.numero = n, .quand = T::Local(2026, 3, 10, 10, 0, 0)}));
  struct Cas {
    int64_t type;
    bool unSeul;
    int imprimantes;  // printers that printed
    std::vector<int> fins;
    int pauses;
  } cas[] = {
      {kImprimantePartagee, false, 3, {1, 1, 1}, 0},
      {kImprimanteLocale, false, 1, {1, 1, 1}, 2},
      {kImprimanteLocale, true, 1, {0, 0, 1}, 2},
  };
  for (const Cas& c : cas) {
    g_sorties.clear();
    g_imprimantes = g_detruites = 0;
    int pauses = 0;
    CListeTickets::SImpression impression;
    impression.pause = [&pauses] { ++pauses; };
    impression.executerDialogue = [&c](CPrintTicketDlg& dialogue) {
      dialogue.OnInitDialog();
      if (!dialogue.GetImprimanteTicketBox()->isChecked()) dialogue.GetImprimanteTicketBox()->click();
      dialogue.GetUnSeulTicketBox()->setChecked(c.unSeul);
      EXPECT_TRUE(dialogue.ApplyOptions());
      dialogue.m_imprimanteTicket = DeviceKey(c.type, Chaine("Caisse"));
      return int(CPrintTicketDlg::IDC_IMPRIMER);
    };
    int imprimes = 0;
    EXPECT_EQ(CListeTickets::Imprimer(positions, false, &reglages.settings, impression, nullptr, &imprimes),
              int(CPrintTicketDlg::IDC_IMPRIMER));
    EXPECT_EQ(imprimes, 3) << c.type;
    std::vector<int> fins, objets;
    for (const SortieTicket& s : g_sorties) {
      fins.push_back(s.fin);
      objets.push_back(s.imprimante);
    }
    EXPECT_EQ(fins, c.fins) << c.type;
    EXPECT_EQ(std::set<int>(objets.begin(), objets.end()).size(), size_t(c.imprimantes)) << c.type;
    EXPECT_EQ(g_detruites, g_imprimantes) << "no printer is left behind";
    EXPECT_EQ(pauses, c.pauses) << c.type;
  }
  // The printer the sales screen keeps in the factory stays there.
  g_imprimantes = g_detruites = 0;
  CDevice* cachee = CDeviceFactory::GetFactory().Get()->GetDevice(DeviceKey(kImprimanteLocale, Chaine("Caisse")), true,
                                                                  true, true, nullptr, false);
  ASSERT_TRUE(cachee);
  const int serieCachee = g_imprimantes;
  g_sorties.clear();
  CListeTickets::SImpression impression;
  impression.pause = [] {};
  impression.executerDialogue = [](CPrintTicketDlg& dialogue) {
    dialogue.OnInitDialog();
    if (!dialogue.GetImprimanteTicketBox()->isChecked()) dialogue.GetImprimanteTicketBox()->click();
    EXPECT_TRUE(dialogue.ApplyOptions());
    dialogue.m_imprimanteTicket = DeviceKey(kImprimanteLocale, Chaine("Caisse"));
    return int(CPrintTicketDlg::IDC_IMPRIMER);
  };
  CListeTickets::Imprimer(positions, false, &reglages.settings, impression, nullptr);
  ASSERT_EQ(g_sorties.size(), 3u);
  for (const SortieTicket& s : g_sorties) EXPECT_EQ(s.imprimante, serieCachee);
  EXPECT_TRUE(CDeviceFactory::GetFactory().Get()->IsDeviceInCache(cachee));
  // Without a usable printer nothing is printed.
  g_sorties.clear();
  impression.executerDialogue = [](CPrintTicketDlg& dialogue) {
    dialogue.OnInitDialog();
    if (!dialogue.GetImprimanteTicketBox()->isChecked()) dialogue.GetImprimanteTicketBox()->click();
    EXPECT_TRUE(dialogue.ApplyOptions());
    dialogue.m_imprimanteTicket = DeviceKey(kImprimanteLocale, Chaine("Absente"));
    return int(CPrintTicketDlg::IDC_IMPRIMER);
  };
  g_till.failing.insert("Absente");
  int imprimes = -1;
  CListeTickets::Imprimer(positions, false, &reglages.settings, impression, nullptr, &imprimes);
  EXPECT_EQ(imprimes, 0);
  EXPECT_TRUE(g_sorties.empty());
  CDeviceFactory::GetFactory().Get()->Clean();
}

}  // namespace
}  // namespace liste_tickets_test

namespace liste_tickets_test {
namespace {

std::vector<uint32_t> Colonnes(CGridData& rows) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < rows.GetColumnCount(); ++i)
    if (const CGridCol* c = rows.GetColumn(i); c && c->variable) ids.push_back(c->variable->GetAccelerator());
  return ids;
}

struct Reprise {
  int ouvertures = 0;
  std::vector<std::pair<int32_t, bool>> tickets;
  SListeTicketsServices Services() {
    SListeTicketsServices s;
    s.ouvrirEcranVente = [this] { return ++ouvertures, true; };
    s.reprendreTicket = [this](CPiece& pieces, bool repris) {
      tickets.push_back({RecordGet<int32_t>(T::Record(pieces), CPiece::kNumeroPiece), repris});
      return true;
    };
    return s;
  }
};

class RechercheLignesTicketsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_TRUE(dossierTemp.isValid());
  }
  TillDossier dossier;
  QTemporaryDir dossierTemp;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", dossierTemp.path().toUtf8().constData()};
};

TEST_F(RechercheLignesTicketsTest, SevenDefaultColumnsAndTheChosenLinesTicketGoesToTheSalesScreen) {
  T::TicketVendu(10001, T::Local(2026, 3, 10, 10, 0, 0), 12, {12});
  T::TicketVendu(10002, T::Local(2026, 3, 10, 11, 0, 0), 30, {10, 20});
  auto* panel = new CLigSearchPanel;
  CRechercheLigneTicketsView view(panel);
  panel->setParent(&view);
  Reprise reprise;
  view.SetServices(reprise.Services());
  view.resize(1000, 700);
  view.OnInitialUpdate();
  EXPECT_EQ(view.GetDocumentType(), 24);
  EXPECT_EQ(Colonnes(*view.GetData()), (std::vector<uint32_t>{18654, 18653, 18660, 18658, 18659, 18661, 18662}));
  CGridData& rows = *view.GetData();
  while (rows.canFetchMore({})) rows.fetchMore({});
  ASSERT_EQ(rows.rowCount(), 3);
  // Without a selected row the command does nothing.
  view.GetGrid()->clearSelection();
  EXPECT_TRUE(view.OnCommand(CRechercheLigneTicketsView::ID_MODIFIER));
  EXPECT_EQ(reprise.ouvertures, 0);
  view.GetGrid()->selectionModel()->select(rows.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view.OnCommand(CRechercheLigneTicketsView::ID_MODIFIER);
  EXPECT_EQ(reprise.ouvertures, 1);
  EXPECT_EQ(reprise.tickets, (std::vector<std::pair<int32_t, bool>>{{10002, true}}));
}

TEST_F(RechercheLignesTicketsTest, TheTicketListTakesTheFirstSelectedTicketBackAndFindsItsInvoice) {
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(FromQString(dossierTemp.filePath(QStringLiteral("caisse.ini")))));
  const long facture = [] {
    CPiece pieces;
    pieces.InitBuffer();
    uint8_t* r = T::Record(pieces);
    r[CPiece::kTypePiece] = 23;
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixePiece), "FA");
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, 7);
    return pieces.Insert();
  }();
  ASSERT_GE(facture, 0);
  T::AjouterTicket({.numero = 10001});
  const long regroupe = T::AjouterTicket({.numero = 10002, .typeTransfert = 23});
  {
    CPiece pieces;
    ASSERT_GE(pieces.RePos(regroupe), 0);
    std::strcpy(reinterpret_cast<char*>(T::Record(pieces) + dict::Piece::PrefixeTransfert.offset), "FA");
    RecordPut<int32_t>(T::Record(pieces), dict::Piece::NumeroTransfert.offset, 7);
    ASSERT_GE(pieces.Update(regroupe), 0);
  }
  auto* panel = new CFOSearchPanel;
  CListeTicketsView view(panel, &settings);
  panel->setParent(&view);
  Reprise reprise;
  view.SetServices(reprise.Services());
  view.OnInitialUpdate(false);
  EXPECT_EQ(Colonnes(view.GetRows()), (std::vector<uint32_t>{17412, 17413, 17414, 17416, 17417, 17419, 17455}));
  view.GetGrid()->clearSelection();
  EXPECT_FALSE(view.IsCommandEnabled(CListeTicketsView::ID_FACTURE));
  EXPECT_TRUE(view.OnCommand(CListeTicketsView::ID_MODIFIER));
  EXPECT_EQ(reprise.ouvertures, 0);
  CGridData& rows = view.GetRows();
  while (rows.canFetchMore({})) rows.fetchMore({});
  ASSERT_EQ(rows.rowCount(), 2);
  view.GetGrid()->selectionModel()->select(rows.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view.GetGrid()->selectionModel()->select(rows.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_TRUE(view.IsCommandEnabled(CListeTicketsView::ID_FACTURE));
  EXPECT_EQ(view.FacturesAssociees(), (std::vector<int32_t>{static_cast<int32_t>(facture)}));
  view.OnCommand(CListeTicketsView::ID_MODIFIER);
  EXPECT_EQ(reprise.tickets, (std::vector<std::pair<int32_t, bool>>{{10002, true}}));
}

// The list's window is modal over the program: once a ticket is taken back
// into the sales screen it closes, so that the cashier can work there; a
// take-back that fails leaves it open.
TEST_F(RechercheLignesTicketsTest, TheTicketListWindowClosesOnceATicketIsTakenBack) {
  CRegisterSettings settings;
  ASSERT_TRUE(settings.Open(FromQString(dossierTemp.filePath(QStringLiteral("caisse.ini")))));
  T::AjouterTicket({.numero = 10001});
  for (const bool reussie : {false, true}) {
    SCOPED_TRACE(reussie ? "taken back" : "refused");
    Reprise reprise;
    SListeTicketsServices services = reprise.Services();
    if (!reussie) services.reprendreTicket = [](CPiece&, bool) { return false; };
    CListeTicketsView* vue = nullptr;
    std::unique_ptr<QDialog> fenetre = FenetreListeTickets(settings, std::move(services), nullptr, &vue);
    ASSERT_NE(vue, nullptr);
    bool ouverteApres = false;
    EXPECT_TRUE(OnModalOf([&] { fenetre->exec(); }, [&](QWidget* modale) {
      CGridData& rows = vue->GetRows();
      ASSERT_EQ(rows.rowCount(), 1);
      vue->GetGrid()->selectionModel()->select(rows.index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      vue->OnCommand(CListeTicketsView::ID_MODIFIER);
      ouverteApres = modale->isVisible();
      if (ouverteApres) static_cast<QDialog*>(modale)->reject();
    }));
    EXPECT_EQ(ouverteApres, !reussie);
    EXPECT_EQ(reprise.ouvertures, 1);
  }
}

}  // namespace
}  // namespace liste_tickets_test
