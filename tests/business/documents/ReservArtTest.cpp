// Article reservations taken at the register and their arrival notice.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/documents/LineAmountCalculator.h"
#include "data/Rounding.h"
#include "framework/mailer/EMailSender.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ESecretStore.h"
#include "framework/palvik/ERegValue.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/SmtpListener.h"

namespace {

// A ticket line of `client` for `article`; its reference amount (kept in
// QteSoldee) is what a collecting line's amount incl. tax must equal.
std::vector<uint8_t> Ligne(const char* client, const char* article, const char* prefixe, int32_t numero,
                           double quantite, double ttc, double reference = 0) {
  std::vector<uint8_t> l(CLigne::kTailleRecord, 0);
  l[CLigne::kTypePiece] = 24;
  l[CLigne::kTypeLigneTicket] = 4;
  std::strcpy(reinterpret_cast<char*>(l.data() + CLigne::kPrefixe), prefixe);
  RecordPut<int32_t>(l.data(), CLigne::kNumPiece, numero);
  std::strcpy(reinterpret_cast<char*>(l.data() + CLigne::kCodeTiers), client);
  std::strcpy(reinterpret_cast<char*>(l.data() + CLigne::kCodeArticle), article);
  RecordPut(l.data(), CLigne::kQuantite, quantite);
  RecordPut(l.data(), CLigne::kMontantTTC, ttc);
  RecordPut(l.data(), CLigne::kQteSoldee, reference);
  RecordPut(l.data(), CLigne::kMontantHT, ttc / 1.2);
  RecordPut(l.data(), CLigne::kMontantHTNet, ttc / 1.2 - 1);
  RecordPut(l.data(), CLigne::kDatePiece, EDate(2026, 3, 10));
  RecordPut(l.data(), CLigne::kDateLivraison, EDate(2026, 3, 1));
  return l;
}

struct Ouverte {
  std::string client, article;
  bool operator==(const Ouverte&) const = default;
};

std::vector<Ouverte> Ouvertes(CReservArt& table) {
  std::vector<Ouverte> lues;
  table.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext())
    lues.push_back({DocumentsDossier::Text(table, CReservArt::kCodeTiers),
                    DocumentsDossier::Text(table, CReservArt::kCodeArticle)});
  return lues;
}

class ReservArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (dossier.Folder() + "/settings").c_str());
  }
  // A contact of customer `client`.
  void AjouterContact(const char* client, bool principal, const char* mail, const char* mobile = "") {
    EDataTable contacts(14979, nullptr);
    contacts.InitBuffer();
    uint8_t* c = DocumentsDossier::Record(contacts);
    c[0] = 0;
    std::strcpy(reinterpret_cast<char*>(c + 1), client);
    std::strcpy(reinterpret_cast<char*>(c + 293), mail);
    std::strcpy(reinterpret_cast<char*>(c + 272), mobile);
    c[482] = principal ? 1 : 0;
    ASSERT_GE(contacts.Insert(), 0);
  }
  void ReglerServeur(int port) {
    const ERegKey cle("Mail");
    ERegValue(cle, "Serveur").Set(Chaine("127.0.0.1"));
    ERegValue(cle, "Port").Set(static_cast<uint32_t>(port));
    ERegValue(cle, "Expediteur").Set(Chaine("boutique@example.org"));
  }
  uint8_t AvisMail(CReservArt& table, long pos) {
    table.RePos(pos);
    return DocumentsDossier::Record(table)[CReservArt::kAvisMail];
  }

  // Ticket T `numero` (footer discount `remise` %) holding `ligne` (group
  // 1, position 1) and its one component "A" of kind 4: 3 x 10 excl. tax,
  // costing `revient` each. The component as stored.
  std::vector<uint8_t> TicketAvecKit(std::vector<uint8_t> ligne, int32_t numero, double remise, double revient) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, 24, "T", numero);
    uint8_t* p = DocumentsDossier::Record(pieces);
    RecordPut(p, CPiece::kDatePiece, EDate(2026, 3, 10));
    RecordPut(p, CPiece::kTauxRemise, remise);
    EXPECT_GE(pieces.GDataTable::Insert(), 0);
    RecordPut<int32_t>(ligne.data(), CLigne::kGroupe, 1);
    RecordPut<double>(ligne.data(), CLigne::kPosition, 1);
    CLigne lignes;
    lignes.InitBuffer();
    std::memcpy(lignes.GetBuffer(), ligne.data(), CLigne::kTailleDonnees);
    EXPECT_GE(lignes.GDataTable::Insert(), 0);
    CLigneComp composants;
    composants.InitBuffer();
    uint8_t* c = DocumentsDossier::Record(composants);
    std::memcpy(c, ligne.data(), CLigneComp::kTailleCleLigne);
    RecordPut<int16_t>(c, CLigneComp::kNumComposant, 1);
    std::strcpy(reinterpret_cast<char*>(c + CLigneComp::kCodeArticle), "A");
    c[CLigneComp::kTypeLigneTicket] = 4;
    RecordPut(c, CLigneComp::kDatePiece, EDate(2026, 3, 10));
    RecordPut(c, CLigneComp::kQuantite, 3.0);
    RecordPut(c, CLigneComp::kPxUnitHT, 10.0);
    RecordPut(c, CLigneComp::kPxRevient, revient);
    EXPECT_GE(composants.GDataTable::Insert(), 0);
    return {c, c + CLigneComp::kTailleRecord};
  }
  // The stored component `composant` read with its ticket's rates.
  std::vector<uint8_t> LireComposant(const std::vector<uint8_t>& composant) {
    EDataTable pieces(CPiece::kTableId, nullptr);
    pieces.SetReadLinks(false);
    EXPECT_GE(pieces.GetEqual(0, composant.data(), CPiece::kTailleIdentite), 0);
    CLigneComp composants;
    composants.SetEntete(static_cast<const uint8_t*>(pieces.GetBuffer()));
    const long pos = composants.GetEqual(0, composant.data(), CLigneComp::kTailleCleLigne + 2);
    EXPECT_GE(pos, 0);
    const uint8_t* c = DocumentsDossier::Record(composants);
    return {c, c + CLigneComp::kTailleRecord};
  }

  DocumentsDossier dossier;
  std::unique_ptr<ScopedEnv> settings;
};

TEST_F(ReservArtTest, ReservationIsCollectedAndReopenedWhenTheCollectingTicketIsCancelled) {
  CReservArt reservations;
  const auto reserve = Ligne("C1", "ART1", "T", 10, 2, 50, 48);
  ASSERT_TRUE(reservations.CreerReservation(reserve.data()));
  ASSERT_GE(reservations.RePos(reservations.GetCurrent()), 0);
  // The delivery date before the ticket's date is not kept.
  EXPECT_EQ(RecordGet<EDate>(DocumentsDossier::Record(reservations), CReservArt::kDateLivraison), EDate());
  EXPECT_EQ(DocumentsDossier::Text(reservations, CReservArt::kLibelleAvisMail), "Aucun");
  EXPECT_TRUE(reservations.ExisteReservations("T", 10));
  EXPECT_FALSE(reservations.ExisteReservations("T", 11));

  // A collecting line matches on quantity and reference amount only.
  EXPECT_FALSE(reservations.SolderReservation(Ligne("C1", "ART1", "T", 20, 1, 48).data()));
  EXPECT_FALSE(reservations.SolderReservation(Ligne("C1", "ART1", "T", 20, 2, 50).data()));
  EXPECT_FALSE(reservations.SolderReservation(Ligne("C2", "ART1", "T", 20, 2, 48).data()));
  EXPECT_EQ(Ouvertes(reservations).size(), 1u);
  ASSERT_TRUE(reservations.SolderReservation(Ligne("C1", "ART1", "T", 20, 2, 48).data()));
  EXPECT_TRUE(Ouvertes(reservations).empty());
  // Once collected, a second collecting line finds nothing open.
  EXPECT_FALSE(reservations.SolderReservation(Ligne("C1", "ART1", "T", 21, 2, 48).data()));

  // The reserving line finds its amounts on its own ticket, collected or not.
  double ht = 0, net = 0;
  auto recherche = Ligne("C1", "ART1", "T", 10, 2, 48);
  ASSERT_TRUE(reservations.TrouverReservation(recherche.data(), ht, net));
  EXPECT_DOUBLE_EQ(ht, 50 / 1.2);
  EXPECT_DOUBLE_EQ(net, 50 / 1.2 - 1);
  EXPECT_TRUE(reservations.IsOuvertesSeulement());
  recherche[CLigne::kTypeLigneTicket] = 3;
  EXPECT_FALSE(reservations.TrouverReservation(recherche.data(), ht, net));
  EXPECT_EQ(ht, 0);

  ASSERT_TRUE(reservations.AnnulerTicket("T", 20));
  EXPECT_EQ(Ouvertes(reservations), (std::vector<Ouverte>{{"C1", "ART1"}}));
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(ReservArtTest, ComponentTakesItsAmountsFromTheReservingTicketsComponent) {
  // Ticket T 10 with a 10 % footer discount: a kit of 2 reserved for C1,
  // its component of 3 x 10.
  const auto ligne = Ligne("C1", "KIT", "T", 10, 2, 60, 60);
  const auto composant = TicketAvecKit(ligne, 10, 10, 0);

  CReservArt reservations;
  ASSERT_TRUE(reservations.CreerReservation(ligne.data()));
  double ht = 0, net = 0;
  ASSERT_TRUE(reservations.TrouverReservationComposant(composant.data(), ht, net));
  EXPECT_DOUBLE_EQ(ht, 30);
  EXPECT_DOUBLE_EQ(net, 27);
  // Another kind, or no article: no reservation to look for.
  auto autre = composant;
  autre[CLigneComp::kTypeLigneTicket] = 3;
  EXPECT_FALSE(reservations.TrouverReservationComposant(autre.data(), ht, net));
  EXPECT_EQ(net, 0);
  autre = composant;
  autre[CLigneComp::kCodeArticle] = 0;
  EXPECT_FALSE(reservations.TrouverReservationComposant(autre.data(), ht, net));
}

double Champ(const LineAmountCalculator& calcul, int slot) {
  double value;
  std::memcpy(&value, calcul.Slot(slot), sizeof value);
  return value;
}

double Arrondi(double value) {
  RoundToDecimals(value, LineAmountCalculator::DecimalesPrix());
  return value;
}

TEST_F(ReservArtTest, TicketReservationLineMarginsCountItsReservation) {
  // Reserved by ticket T 10: 2 x ART1 for C1, 50 / 1.2 excl. tax, net 1 less.
  CReservArt reservations;
  ASSERT_TRUE(reservations.CreerReservation(Ligne("C1", "ART1", "T", 10, 2, 50, 48).data()));
  const double ht = 50 / 1.2, net = 50 / 1.2 - 1;
  // A collecting line: 2 x 20 excl. tax costing 5 each, its amount incl.
  // tax the reference amount.
  struct Cas {
    const char* nom;
    uint8_t typePiece, genre;
    const char* client;
    double quantite;
    double margeHT, margeNette;
  };
  const Cas cas[] = {
      {"kind 4 with a reservation", 24, 4, "C1", 2, 30 + ht, 30 + net},
      {"kind 4 of another customer", 24, 4, "C2", 2, 30, 30},
      {"kind 4 of another quantity", 24, 4, "C1", 3, 45, 45},
      {"kind 3", 24, 3, "C1", 2, 0, 0},
      {"kind 4 of an invoice", 20, 4, "C1", 2, 30, 30},
  };
  std::vector<uint8_t> piece(CPiece::kTailleRecord, 0);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto l = Ligne(c.client, "ART1", "T", 20, c.quantite, 48);
    l[CLigne::kTypePiece] = piece[0] = c.typePiece;
    l[CLigne::kTypeLigneTicket] = c.genre;
    RecordPut(l.data(), CLigne::kPxNetHT, 20.0);
    RecordPut(l.data(), CLigne::kPxRevient, 5.0);
    LineAmountCalculator calcul(l.data(), piece.data());
    calcul.CalcMarges();
    EXPECT_DOUBLE_EQ(Champ(calcul, LineAmountCalculator::sMargeHT), Arrondi(c.margeHT));
    EXPECT_DOUBLE_EQ(Champ(calcul, LineAmountCalculator::sMargeNette), Arrondi(c.margeNette));
    // The line's own amounts stay what it sells.
    EXPECT_DOUBLE_EQ(RecordGet<double>(l.data(), CLigne::kMontantHT), 20 * c.quantite);
  }
}

TEST_F(ReservArtTest, TicketReservationComponentMarginsCountTheReservedComponent) {
  // T 10 reserves the kit for C1 (10 % footer discount: its component
  // amounts 30 and 27); T 20 collects it, its component costing 4 each.
  const auto reserve = Ligne("C1", "KIT", "T", 10, 2, 60, 60);
  const auto composantReserve = TicketAvecKit(reserve, 10, 10, 4);
  const auto composant = TicketAvecKit(Ligne("C1", "KIT", "T", 20, 2, 60), 20, 0, 4);
  CReservArt reservations;
  ASSERT_TRUE(reservations.CreerReservation(reserve.data()));

  // Reading a component recomputes it; the look-up of its reservation reads
  // the reserving ticket's component, which is recomputed in turn, without
  // looking again (the reserving component finds itself).
  const auto c = LireComposant(composant);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CLigneComp::kMontantHT), 30);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CLigneComp::kMargeHT), Arrondi(30 + 30 - 12));
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CLigneComp::kMargeNette), Arrondi(30 + 27 - 12));
  const auto r = LireComposant(composantReserve);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r.data(), CLigneComp::kMontantHTNet), 27);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r.data(), CLigneComp::kMargeHT), Arrondi(30 + 30 - 12));
  EXPECT_DOUBLE_EQ(RecordGet<double>(r.data(), CLigneComp::kMargeNette), Arrondi(27 + 27 - 12));

  // Kind 3 has no margin; another document type, or no reservation any
  // more, the plain one (3 x 10 costing 12).
  CLigneComp calcul;
  calcul.InitBuffer();
  const std::vector<uint8_t> piece(CPiece::kTailleRecord, 0);
  calcul.SetEntete(piece.data());
  uint8_t* b = DocumentsDossier::Record(calcul);
  const auto margesDe = [&](uint8_t typePiece, uint8_t genre) {
    std::memcpy(b, c.data(), c.size());
    b[CLigneComp::kTypePiece] = typePiece;
    b[CLigneComp::kTypeLigneTicket] = genre;
    calcul.CalcMargeComposant();
    return std::pair{RecordGet<double>(b, CLigneComp::kMargeHT), RecordGet<double>(b, CLigneComp::kMargeNette)};
  };
  EXPECT_EQ(margesDe(24, 4), std::pair(Arrondi(48), Arrondi(45)));
  EXPECT_EQ(margesDe(24, 3), std::pair(0.0, 0.0));
  EXPECT_EQ(margesDe(22, 4), std::pair(Arrondi(18), Arrondi(18)));
  ASSERT_TRUE(reservations.AnnulerTicket("T", 10));
  EXPECT_EQ(margesDe(24, 4), std::pair(Arrondi(18), Arrondi(18)));
}

TEST_F(ReservArtTest, CancellingTheReservingTicketDeletesItsReservations) {
  CReservArt reservations;
  ASSERT_TRUE(reservations.CreerReservation(Ligne("C1", "ART1", "T", 10, 1, 10, 10).data()));
  ASSERT_TRUE(reservations.CreerReservation(Ligne("C1", "ART2", "T", 10, 1, 20, 20).data()));
  ASSERT_TRUE(reservations.CreerReservation(Ligne("C2", "ART1", "T", 11, 1, 10, 10).data()));
  ASSERT_TRUE(reservations.AnnulerTicket("T", 10));
  EXPECT_EQ(Ouvertes(reservations), (std::vector<Ouverte>{{"C2", "ART1"}}));
  EXPECT_FALSE(reservations.ExisteReservations("T", 10));
}

TEST_F(ReservArtTest, RegisterTakesNoReservationForItsDefaultCustomerOrNone) {
  dossier.App().SetFrontOffice(true);
  ERegValue(ERegKey("Ventes"), "Client par défaut").Set(Chaine("DIV001"));
  CReservArt reservations;
  EXPECT_FALSE(reservations.CreerReservation(Ligne("DIV001", "ART1", "T", 10, 1, 10, 10).data()));
  EXPECT_FALSE(reservations.CreerReservation(Ligne("", "ART1", "T", 10, 1, 10, 10).data()));
  EXPECT_TRUE(reservations.CreerReservation(Ligne("C1", "ART1", "T", 10, 1, 10, 10).data()));
  EXPECT_EQ(Ouvertes(reservations).size(), 1u);
}

TEST_F(ReservArtTest, AddressIsTheMainContactsElseTheNextContactThatHasOne) {
  AjouterContact("C1", true, "", "0600000001");
  AjouterContact("C1", false, "", "");
  AjouterContact("C1", false, "second@example.org", "0600000002");
  AjouterContact("C2", true, "principal@example.org");
  CReservArtRappel rappel;
  ASSERT_TRUE(rappel.CreerReservation(Ligne("C1", "ART1", "T", 10, 1, 10, 10).data()));
  EXPECT_EQ(std::string(rappel.AdresseAvis(true).GetString()), "second@example.org");
  EXPECT_EQ(std::string(rappel.AdresseAvis(false).GetString()), "0600000001");
  ASSERT_TRUE(rappel.CreerReservation(Ligne("C2", "ART1", "T", 10, 1, 10, 10).data()));
  EXPECT_EQ(std::string(rappel.AdresseAvis(true).GetString()), "principal@example.org");
  ASSERT_TRUE(rappel.CreerReservation(Ligne("C3", "ART1", "T", 10, 1, 10, 10).data()));
  EXPECT_TRUE(rappel.AdresseAvis(true).IsEmpty());
}

TEST_F(ReservArtTest, OneNoticePerCustomerMarkedSentOnceTheServerTookIt) {
  AjouterContact("C1", true, "c1@example.org");
  AjouterContact("C2", true, "c2@example.org");
  CReservArtRappel rappel;
  std::vector<long> positions;
  for (auto [client, article] : {std::pair{"C1", "ART1"}, std::pair{"C1", "ART2"}, std::pair{"C2", "ART1"}}) {
    ASSERT_TRUE(rappel.CreerReservation(Ligne(client, article, "T", 10, 1, 10, 10).data()));
    positions.push_back(rappel.GetCurrent());
  }
  SmtpListener serveur;
  ReglerServeur(serveur.Port());
  const bool envoye = rappel.PreparerAvis(true, positions);
  ASSERT_TRUE(envoye) << rappel.GetErreurEnvoi();
  EXPECT_EQ(serveur.Recipients(), (std::vector<std::string>{"<c1@example.org>", "<c2@example.org>"}));
  const std::string data = serveur.Data();
  EXPECT_NE(data.find("Votre colis est d"), std::string::npos) << data;
  EXPECT_EQ(AvisMail(rappel, positions[0]), CReservArt::avisEffectue);
  EXPECT_EQ(AvisMail(rappel, positions[1]), CReservArt::avisAucun);
  EXPECT_EQ(AvisMail(rappel, positions[2]), CReservArt::avisEffectue);
  EXPECT_EQ(DocumentsDossier::Text(rappel, CReservArt::kLibelleAvisMail), "Effectuer");
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(ReservArtTest, RefusedOrUnreachableServerLeavesTheNoticeUnsent) {
  AjouterContact("C1", true, "c1@example.org");
  CReservArtRappel rappel;
  ASSERT_TRUE(rappel.CreerReservation(Ligne("C1", "ART1", "T", 10, 1, 10, 10).data()));
  const long pos = rappel.GetCurrent();
  {
    SmtpListener serveur(550);
    ReglerServeur(serveur.Port());
    EXPECT_FALSE(rappel.PreparerAvis(true, {pos}));
    EXPECT_FALSE(rappel.GetErreurEnvoi().empty());
  }
  EXPECT_EQ(AvisMail(rappel, pos), CReservArt::avisAucun);
  int ferme = 0;
  {
    SmtpListener libre;
    ferme = libre.Port();
  }
  ReglerServeur(ferme);
  EXPECT_FALSE(rappel.PreparerAvis(true, {pos}));
  EXPECT_EQ(AvisMail(rappel, pos), CReservArt::avisAucun);
  // Text messages are not sent here: nothing is marked either.
  EXPECT_FALSE(rappel.PreparerAvis(false, {pos}));
  EXPECT_EQ(DocumentsDossier::Record(rappel)[CReservArt::kAvisSMS], CReservArt::avisAucun);
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

}  // namespace

TEST_F(ReservArtTest, TheSmtpPasswordLeftInClearMovesToTheSecretStoreOnce) {
  const ScopedEnv noKeyring("DBUS_SESSION_BUS_ADDRESS", nullptr);  // the store's file, in the test's settings
  ERegValue clair(ERegKey("Mail"), "MotDePasse");
  ASSERT_TRUE(clair.Set(Chaine("s3cret")));
  EXPECT_EQ(CReservArtRappel::ReglagesMail().password, "s3cret");
  EXPECT_FALSE(clair.Exist());
  // Read again from the store alone.
  EXPECT_EQ(CReservArtRappel::ReglagesMail().password, "s3cret");
  std::string stored;
  EXPECT_TRUE(ESecretStore::Read("Mail", stored));
  EXPECT_EQ(stored, "s3cret");
}
