// The calculation self-test: a run without end stops when cancelled and
// says so; keep mode 1 leaves only the suspect and wrong tickets; the recap
// grows run after run; a seed gives the same tickets again; the program's
// build number comes back after a run; the dossier itself is left alone by
// default and only an administrator may test it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>

#include "business/documents/CModeRegl.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/ticket/selftest/CTestAutoCalcul.h"
#include "tests/register/ticket/TicketFixture.h"

namespace test_auto_calcul_test {

class TestAutoCalcul : public TicketTest {
 protected:
  void SetUp() override {
    TicketTest::SetUp();
    RegisterPartyEffects();
    ASSERT_TRUE(logs.isValid());
    SpecialZelkPath::Set(CTestAutoCalcul::kDossierLogs, Chaine(logs.path().toUtf8().constData()));
    AjouterArticle("A", 10);
    AjouterArticle("B", 3.35);
    AjouterArticle("C", 7.2);
    CModeRegl modes;
    modes.InitBuffer();
    RecordPutText(R::Record(modes), CModeRegl::kCode, CModeRegl::kTailleCode, "ESP");
    ASSERT_GE(modes.Insert(), 0);
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    TicketTest::TearDown();
  }
  // A test creating `nombre` tickets (0: until the `arret`-th question).
  std::unique_ptr<CTestAutoCalcul> Test(int nombre, int conserver, bool reel, int arret = 0) {
    auto test = std::make_unique<CTestAutoCalcul>(&settings, &caisse);
    test->m_options.creerPieces = true;
    test->m_options.nbPieces = nombre;
    test->m_options.conserverPieces = conserver;
    test->m_dossierReel = reel;
    test->m_graine = 1234;
    test->m_confirmer = [this](const Chaine& nom) {
      confirmations.push_back(nom);
      return true;
    };
    test->m_message = [this](const Chaine& t) { messages.push_back(t.GetString()); };
    if (arret > 0) test->m_annuler = [this, arret] { return ++questions >= arret; };
    return test;
  }
  // The stored tickets: number of lines and net to pay of each.
  std::vector<std::pair<int, double>> Tickets() {
    std::vector<std::pair<int, double>> tickets;
    CPiece pieces;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) {
      const long pos = pieces.GetCurrent();
      pieces.SetKeyRangeLignes();
      int n = 0;
      for (long l = pieces.GetLignes()->GetFirst(CLigne::kCleLigne); l >= 0; l = pieces.GetLignes()->GetNext()) ++n;
      pieces.RePos(pos);
      tickets.emplace_back(n, D(R::Record(pieces), dict::Piece::NetAPayer.offset));
    }
    return tickets;
  }
  std::string Fichier(const char* nom) {
    std::ifstream in(logs.path().toStdString() + "/" + nom);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static uint32_t Version() { return ESchema::GetCurrent()->GetDico()->GetUserVersion(); }

  QTemporaryDir logs;
  std::vector<Chaine> confirmations;
  std::vector<std::string> messages;
  int questions = 0;
};

// Without a number the run goes on until cancelled and says it was; the
// recap of a second run follows the separator; the old calculation's
// build number is the program's again afterwards.
TEST_F(TestAutoCalcul, ARunWithoutEndStopsWhenCancelledAndTheRecapGrows) {
  const uint32_t version = Version();
  auto test = Test(0, 2, true, 6);
  test->m_options.modeCalcul = 1;
  ASSERT_TRUE(test->Lancer());
  EXPECT_EQ(questions, 6);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("Test interrompu par l'utilisateur"), std::string::npos) << messages.back();
  EXPECT_NE(messages.back().find("5 pièces ont été créées (0 avec le nouveau calcul, 5 avec l'ancien)"),
            std::string::npos)
      << messages.back();
  EXPECT_EQ(Version(), version);
  const std::string premier = Fichier("recap.txt");
  EXPECT_EQ(premier.find("======"), std::string::npos);
  EXPECT_NE(premier.find("Graine des tirages: 1234"), std::string::npos);
  EXPECT_NE(Fichier("AutomaticTesting.txt").find("N° Pièce\tNew ?"), std::string::npos);
  // The tickets went (keep mode 2); one saved now carries the program's number.
  EXPECT_TRUE(Tickets().empty());
  CTicket ticket(&host, &settings, &caisse);
  ticket.AjouterArticle("A", 0, false, 0, 0, 1, 0);
  const int position = ticket.EnregistrerPiece(false, false, false);
  ASSERT_GE(position, 0);
  CPiece pieces;
  ASSERT_TRUE(pieces.RePosPiece(position));
  EXPECT_EQ(RecordGet<uint32_t>(R::Record(pieces), dict::Piece::VersionCreation.offset), version);
  ASSERT_TRUE(pieces.DeleteOne(position));

  auto second = Test(2, 2, true);
  ASSERT_TRUE(second->Lancer());
  const std::string recap = Fichier("recap.txt");
  ASSERT_EQ(recap.rfind(premier, 0), 0u);
  EXPECT_EQ(recap.substr(premier.size()).rfind("\n\n=======================================\nDossier ", 0), 0u)
      << recap.substr(premier.size());
  EXPECT_NE(recap.substr(premier.size()).find("Test terminé"), std::string::npos);
}

// Keep mode 0 keeps every ticket, mode 1 deletes the correct ones; the
// same seed makes the same tickets again.
TEST_F(TestAutoCalcul, KeepModesAndTheSeed) {
  auto garder = Test(8, 0, true);
  ASSERT_TRUE(garder->Lancer());
  const auto tickets = Tickets();
  EXPECT_EQ(tickets.size(), 8u);
  for (const auto& [lignes, net] : tickets) EXPECT_GT(lignes, 0);
  {
    CPiece pieces;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetFirst(0)) ASSERT_TRUE(pieces.DeleteOne(p));
  }
  auto encore = Test(8, 0, true);
  ASSERT_TRUE(encore->Lancer());
  EXPECT_EQ(Tickets(), tickets);
  {
    CPiece pieces;
    for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetFirst(0)) ASSERT_TRUE(pieces.DeleteOne(p));
  }
  auto corrects = Test(8, 1, true);
  ASSERT_TRUE(corrects->Lancer());
  EXPECT_NE(messages.back().find("Parmi les 8 pièces avec le nouveau calcul, 0 (0.00%) ont une erreur et 0 (0.00%)"),
            std::string::npos)
      << messages.back();
  EXPECT_TRUE(Tickets().empty());
}

// A stored net to pay 0.01 off its gross amount less a footer discount
// given as an amount: wrong, or suspect with a cash discount; the check of
// existing documents counts them and deletes none.
TEST_F(TestAutoCalcul, TheCheckOfExistingDocuments) {
  namespace P = dict::Piece;
  for (auto [numero, escompte] : {std::pair{1, 0.0}, std::pair{2, 2.0}}) {
    CPiece pieces;
    R::NouvellePiece(pieces, 24, "007", numero);
    uint8_t* r = R::Record(pieces);
    RecordPut<double>(r, P::TotalTTCBrut.offset, 20);
    r[P::RemiseTTC.offset] = 1;
    RecordPut<double>(r, P::MontantRemiseTTC.offset, 5);
    RecordPut<double>(r, P::ResteAPayer.offset, 14.99);
    RecordPut<double>(r, P::TauxEscompte.offset, escompte);
    RecordPut<uint32_t>(r, P::VersionCreation.offset, 6000);
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
    CTestAutoCalcul controle(&settings, &caisse);
    controle.m_options.fichierLog = 0;
    EXPECT_EQ(controle.ControlerPiece(pieces), escompte == 0 ? 2 : 1);
  }
  auto test = Test(0, 2, true);
  test->m_options.creerPieces = false;
  test->m_options.testerPiecesExistantes = true;
  ASSERT_TRUE(test->Lancer());
  EXPECT_NE(messages.back().find("Vérification des pièces terminée\n2 pièces ont été vérifiées (2 utilisent le "
                                 "nouveau calcul, 0 utilisaient l'ancien)\nParmi les 2 pièces avec le nouveau calcul, "
                                 "1 (50.00%) ont une erreur et 1 (50.00%) sont suspectes"),
            std::string::npos)
      << messages.back();
  EXPECT_EQ(Tickets().size(), 2u);
  EXPECT_NE(Fichier("Errors.txt").find("Ecart de  0.01€ sur la pièce"), std::string::npos) << Fichier("Errors.txt");
}

// The gap of a document is its gross amount less its footer discount,
// against the amount still due while unpaid, against the net to pay the
// document computes once paid (nothing is due then, and the stored net
// is not taken on trust).
TEST_F(TestAutoCalcul, TheGapOfAnUnpaidAndOfAPaidDocument) {
  namespace P = dict::Piece;
  {
    CPiece pieces;
    R::NouvellePiece(pieces, 24, "007", 1);
    uint8_t* r = R::Record(pieces);
    RecordPut<double>(r, P::TotalTTCBrut.offset, 100);
    r[P::RemiseTTC.offset] = 1;
    RecordPut<double>(r, P::MontantRemiseTTC.offset, 20.01);
    RecordPut<double>(r, P::ResteAPayer.offset, 80);
    RecordPut<double>(r, P::NetAPayer.offset, 0.02);
    RecordPut<uint32_t>(r, P::VersionCreation.offset, 6000);
    const long position = pieces.GDataTable::Insert();
    ASSERT_GE(position, 0);
    ASSERT_TRUE(pieces.RePosPiece(position));
    CTestAutoCalcul controle(&settings, &caisse);
    controle.m_options.fichierLog = 2;
    EXPECT_EQ(controle.ControlerPiece(pieces), 2);
    EXPECT_NE(Fichier("Errors.txt").find("Ecart de -0.01€ sur la pièce"), std::string::npos) << Fichier("Errors.txt");
    ASSERT_TRUE(pieces.DeleteOne(position));
  }
  // A paid random sale, whose stored net to pay is then spoilt.
  auto vente = Test(1, 0, true);
  ASSERT_TRUE(vente->Lancer());
  CPiece pieces;
  const long position = pieces.GetFirst(0);
  ASSERT_GE(position, 0);
  ASSERT_NE(R::Record(pieces)[P::CodeReglement.offset], 0);
  {
    GDataTable stockee(CPiece::kTableId);
    ASSERT_EQ(stockee.RePos(position), position);
    RecordPut<double>(static_cast<uint8_t*>(stockee.GetBuffer()), P::NetAPayer.offset, 0);
    ASSERT_GE(stockee.Update(position), 0);
  }
  ASSERT_TRUE(pieces.RePosPiece(position));
  CTestAutoCalcul controle(&settings, &caisse);
  controle.m_options.fichierLog = 0;
  EXPECT_EQ(controle.ControlerPiece(pieces), 0);
}

// By default the run works on a copy: the dossier keeps what it had. On
// the dossier itself it needs an administrator, and his confirmation
// naming the dossier.
TEST_F(TestAutoCalcul, TheDossierItselfOnlyForAnAdministrator) {
  auto copie = Test(3, 0, false);
  ASSERT_TRUE(copie->Lancer());
  EXPECT_TRUE(Tickets().empty());
  EXPECT_TRUE(confirmations.empty());
  EXPECT_NE(messages.back().find("3 pièces ont été créées"), std::string::npos) << messages.back();

  EWistral::SetCurrentUser("NR", {CTicket::kDroitVente}, false);
  auto refuse = Test(3, 0, true);
  EXPECT_FALSE(refuse->Lancer());
  EXPECT_TRUE(Tickets().empty());
  EXPECT_TRUE(confirmations.empty());

  EWistral::SetCurrentUser("VD", {CTicket::kDroitVente}, true);
  auto reel = Test(3, 0, true);
  ASSERT_TRUE(reel->Lancer());
  EXPECT_EQ(Tickets().size(), 3u);
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_EQ(confirmations[0], ESchema::GetCurrent()->GetPathFile());
}

// Random articles and customers are made and sold, part of the random sales
// paid and part saved unpaid; the recap counts what was made; the same
// seed makes the same documents again, and none is wrong.
TEST_F(TestAutoCalcul, RandomArticlesCustomersAndPaymentsComeBackWithTheSeed) {
  std::vector<std::string> lignes[2];
  for (auto& lu : lignes) {
    auto test = Test(30, 0, false);
    test->m_options.creerArticles = true;
    test->m_options.nbArticles = 6;
    test->m_options.creerClients = true;
    test->m_options.nbClients = 4;
    test->m_options.sansArticleNonRemisable = false;
    test->m_options.sansRemiseSupplementaire = false;
    const size_t avant = Fichier("AutomaticTesting.txt").size();
    ASSERT_TRUE(test->Lancer());
    EXPECT_NE(messages.back().find("6 articles créés\n\n4 clients créés\n\n"), std::string::npos) << messages.back();
    std::istringstream in(Fichier("AutomaticTesting.txt").substr(avant));
    for (std::string ligne; std::getline(in, ligne);)
      if (ligne.rfind("N° Pièce", 0) != 0) lu.push_back(ligne);
  }
  EXPECT_NE(Fichier("recap.txt").find("\tArticles: 3 existant, 6 créés\n\tClients: 1 existant, 4 créés\n"),
            std::string::npos)
      << Fichier("recap.txt");
  ASSERT_EQ(lignes[0].size(), 30u);
  EXPECT_EQ(lignes[1], lignes[0]);
  int payes = 0, clientsCrees = 0, remisesPied = 0;
  for (const std::string& ligne : lignes[0]) {
    EXPECT_EQ(ligne.find("Erreur !"), std::string::npos) << ligne;
    // The columns: caption, new, paid, change, customer...
    std::vector<std::string> colonnes;
    std::istringstream champs(ligne);
    for (std::string c; std::getline(champs, c, '\t');) colonnes.push_back(c);
    ASSERT_GE(colonnes.size(), 5u) << ligne;
    if (colonnes[2] == "Oui") ++payes;
    if (colonnes[4] != "DIV001") ++clientsCrees;
    if (colonnes.size() > 7 && std::stod(colonnes[7]) != 0) ++remisesPied;
  }
  EXPECT_GT(remisesPied, 0);
  EXPECT_GT(payes, 0);
  EXPECT_LT(payes, 30);
  EXPECT_GT(clientsCrees, 0);
  // On a copy: the dossier has none of them.
  EXPECT_TRUE(Tickets().empty());
  CArticle articles;
  int nombre = 0;
  for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext()) ++nombre;
  EXPECT_EQ(nombre, 3);
}

}  // namespace test_auto_calcul_test
