// The sale ticket: starting and ending a sale, reopening a held ticket,
// the scale link, the grid rows and foot, and adding lines.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/NumberText.h"
#include "business/documents/CNumTemp.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/catalogue/CArtLie.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "dict/Fidelite.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "tests/PrivateTmpdir.h"
#include "tests/register/ticket/TicketFixture.h"
#include "framework/wistral/ELogin2.h"
#include "trace/ETraceState.h"

namespace {

// The workstation's counter of temporary numbers lies in the temporary
// folder: the program's own, so that other programs running meanwhile do not
// move it under the tests that read it.
const PrivateTmpdir& g_ticketTmp = UsePrivateTmpdir("/tmp/register-ticket-XXXXXX");

namespace L = dict::Ligne;
namespace P = dict::Piece;

std::string Texte(const std::vector<uint8_t>& r, int offset) { return reinterpret_cast<const char*>(r.data() + offset); }
std::string Texte(const uint8_t* r, int offset) { return reinterpret_cast<const char*>(r + offset); }

class TicketVente : public TicketTest {
 protected:
  // A held ticket of register 7 in the held-ticket table: `lignes`
  // article lines of A1 (2 x 3.00), under the salesperson `vendeur`.
  void TicketEnAttente(int32_t numero, const char* vendeur, int lignes = 2, const char* client = "DIV001") {
    CPieceFO attente;
    R::NouvellePiece(attente, 24, "007", numero);
    uint8_t* e = R::Record(attente);
    RecordPutText(e, P::CodeTiers.offset, P::CodeTiers.width, client);
    RecordPutText(e, P::CodeRepresentant.offset, P::CodeRepresentant.width, vendeur);
    RecordPutText(e, P::CodeDevise.offset, P::CodeDevise.width, "EUR");
    e[P::TVAPortTicket.offset] = 1;
    e[P::SaisieTTC.offset] = 1;
    e[P::NumTarif.offset] = 3;
    ASSERT_GE(attente.Insert(), 0);
    attente.SetKeyRangeLignes();
    CLigne& l = *attente.GetLignes();
    for (int i = 0; i < lignes; ++i) {
      l.InitBuffer();
      uint8_t* r = R::Record(l);
      std::memcpy(r, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(r, L::Groupe.offset, i + 1);
      RecordPut<double>(r, L::Position.offset, 1);
      RecordPut<double>(r, L::Quantite.offset, 2);
      RecordPut<double>(r, L::QteSaisie.offset, 2);
      r[L::TypeLigne.offset] = CLigne::kLigneArticle;
      r[L::SaisieTTC.offset] = 1;
      RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, "A1");
      RecordPut<double>(r, L::PxUnitTTC.offset, 3);
      const double taux[CPiece::kNbCodesTaxe] = {};
      l.GetCalcul().CalcLigneDevise(taux, taux, 1, false);
      ASSERT_GE(l.Insert(), 0);
    }
  }
  // A new gift cheque of 20.00, valid a year: its position; `numero`
  // the number the table gave it.
  long ChequeCadeau(int32_t& numero) {
    CBonAchats bons;
    bons.InitBuffer();
    uint8_t* b = R::Record(bons);
    b[CBonAchats::kTypeBon] = 2;
    RecordPut<double>(b, CBonAchats::kMontant, 20);
    EDate emission;
    emission.Today();
    RecordPut<EDate>(b, CBonAchats::kDateEmission, emission);
    RecordPut<uint16_t>(b, CBonAchats::kDureeValidite, 12);
    const long position = bons.Insert();
    numero = RecordGet<int32_t>(R::Record(bons), CBonAchats::kNumBon);
    return position;
  }
};

TEST_F(TicketVente, WithoutDefaultCustomerNoSaleStarts) {
  SetClientParDefaut("NOBODY");
  AjouterArticle("A1", 3);
  CTicket ticket(&host, &settings, &caisse);
  EXPECT_EQ(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(host.commandes, std::vector<int>{CTicket::kToucheClient});
  EXPECT_EQ(host.messages, std::vector<unsigned>{CTicket::kMsgClientParDefaut});
  EXPECT_FALSE(ticket.IsTicketEnCours());
  EXPECT_FALSE(EnteteExiste(ticket));
  EXPECT_EQ(host.grille.GetCount(), 0);
  EXPECT_FALSE(ticket.GetPiece().IsInTransaction());
}

// The screen shows the currency symbol after every line: it is read once a
// sale, again for the next sale, and at once when the dossier's currency
// becomes another one.
TEST_F(TicketVente, TheCurrencySymbolOfTheSaleFollowsTheDossier) {
  auto symbole = [](const char* code, const char* texte) {
    CDevises devises;
    const bool existe = LireOuNouveau(devises, code, CDevises::kTailleCode);
    RecordPutText(R::Record(devises), CDevises::kCode, CDevises::kTailleCode, code);
    RecordPutText(R::Record(devises), CDevises::kSymbole, CDevises::kTailleSymbole, texte);
    ASSERT_GE(existe ? devises.Update() : devises.Insert(), 0);
  };
  symbole("USD", "$");
  CTicket ticket(&host, &settings, &caisse);
  ticket.DemarrerTicket();
  EXPECT_STREQ(ticket.SymboleDevise().GetString(), "\x80");
  symbole("EUR", "EUR");
  EXPECT_STREQ(ticket.SymboleDevise().GetString(), "\x80");
  uint8_t* s = R::Record(dossier.Societe());
  RecordPutText(s, CSociete::kCodeDevise, 9, "USD");
  EXPECT_STREQ(ticket.SymboleDevise().GetString(), "$");
  RecordPutText(s, CSociete::kCodeDevise, 9, "EUR");
  EXPECT_STREQ(ticket.SymboleDevise().GetString(), "EUR");
  symbole("EUR", "E");
  ticket.NouveauTicket(false, false);
  ticket.DemarrerTicket();
  EXPECT_STREQ(ticket.SymboleDevise().GetString(), "E");
  // A currency the dossier lacks has no symbol.
  RecordPutText(s, CSociete::kCodeDevise, 9, "GBP");
  EXPECT_TRUE(ticket.SymboleDevise().IsEmpty());
}

TEST_F(TicketVente, NewSaleHeaderAndDisplay) {
  int32_t avant = 0;
  char prefixe[4] = {};
  CNumTemp().GetNumeroSuivant(24, prefixe, avant);
  CTicket ticket(&host, &settings, &caisse);
  ticket.DemarrerTicket();
  ASSERT_TRUE(ticket.IsTicketEnCours());
  const uint8_t* e = R::Record(ticket.GetPiece());
  EXPECT_EQ(e[P::TypePiece.offset], 24);
  EXPECT_EQ(Texte(e, P::PrefixePiece.offset), "007");
  // The temporary counter's next value, plus one.
  EXPECT_EQ(RecordGet<int32_t>(e, P::NumeroPiece.offset), avant + 2);
  EXPECT_EQ(Texte(e, P::CodeTiers.offset), "DIV001");
  EXPECT_EQ(Texte(e, P::CodeRepresentant.offset), "VD");
  EXPECT_EQ(host.etat.tarifCourant, 1);
  EXPECT_EQ(e[P::NumTarif.offset], 1);
  EXPECT_TRUE(host.etat.ticketOuvert);
  EXPECT_TRUE(host.touches[6613] == false && host.touches[7114] && !host.touches[7115]);
  EXPECT_EQ(ticket.GetPiece().GetFirst(0) >= 0 ? 1 : 0, 1);

  EXPECT_STREQ(host.afficheur.client.GetString(), "Divers");
  EXPECT_STREQ(host.afficheur.chiffreAffaires.GetString(), "C.A. : 1234.50 \x80");
  EXPECT_STREQ(host.afficheur.passages.GetString(), "Nb passages : 12");
  EXPECT_STREQ(host.afficheur.vendeur.GetString(), "Dupont Jean");
  EXPECT_STREQ(host.afficheur.tarif.GetString(), "Revendeur");

  // The end of the sale removes it and empties the screen.
  ticket.NouveauTicket(false, false);
  EXPECT_FALSE(ticket.IsTicketEnCours());
  EXPECT_FALSE(EnteteExiste(ticket));
  EXPECT_FALSE(host.etat.ticketOuvert);
  EXPECT_TRUE(host.afficheur.client.IsEmpty());
}

TEST_F(TicketVente, PricesIncludeTaxByTheCustomersTaxMode) {
  struct Case {
    uint8_t mode1, mode2;
    bool ttc;
  } cases[] = {{0, 0, true}, {0, 'F', true}, {1, 0, true}, {1, 'F', false}};
  for (const Case& c : cases) {
    char code[11];
    std::snprintf(code, sizeof code, "T%d%d", c.mode1, c.mode2);
    AjouterClient(code, code, 0, 0, 0, c.mode1, c.mode2);
    SetClientParDefaut(code);
    CTicket ticket(&host, &settings, &caisse);
    ticket.DemarrerTicket();
    ASSERT_TRUE(ticket.IsTicketEnCours()) << code;
    EXPECT_EQ(R::Record(ticket.GetPiece())[P::TVAPortTicket.offset] != 0, c.ttc) << code;
    EXPECT_EQ(host.touches[CTicket::kToucheTicketTTC], c.ttc) << code;
    ticket.NouveauTicket(false, false);
  }
}

TEST_F(TicketVente, SalespersonShownByNameOrCode) {
  struct Case {
    const char *code, *nom, *prenom, *affiche;
  } cases[] = {{"S1", "Dupont", "", "Dupont"}, {"S2", "", "Jean", "Jean"}, {"S3", "", "", "S3"}};
  for (const Case& c : cases) {
    AjouterVendeur(c.code, c.nom, c.prenom, true);
    host.etat.vendeur = Vendeur(c.code);
    CTicket ticket(&host, &settings, &caisse);
    ticket.DemarrerTicket();
    EXPECT_STREQ(host.afficheur.vendeur.GetString(), c.affiche) << c.code;
    ticket.NouveauTicket(false, false);
  }
}

TEST_F(TicketVente, ScaleFailuresAreToldAndTheSaleGoesOn) {
  struct Case {
    int resultat;
    std::vector<unsigned> messages;
    bool lien;
  } cases[] = {{2, {7421}, false}, {3, {7419}, false}, {5, {7420}, false}, {4, {}, false}, {0, {}, true}};
  AjouterArticle("P1", 2, [](uint8_t* a) { a[dict::Article::OptionFamille2.offset] = 1; });
  for (const Case& c : cases) {
    host.messages.clear();
    host.balance = std::make_unique<FakeBalance>();
    host.balance->demarrage = c.resultat;
    host.balance->poids = 1.5;
    CTicket ticket(&host, &settings, &caisse);
    ticket.InitBalance();
    EXPECT_EQ(host.messages, c.messages) << c.resultat;
    EXPECT_EQ(ticket.GetBalance() != nullptr, c.lien) << c.resultat;
    // A weighed article is still sold, by the count keyed.
    EXPECT_NE(ticket.AjouterArticle("P1", 0, false, 0, 0, 0, 0), nullptr) << c.resultat;
    ticket.NouveauTicket(false, false);
  }
}

TEST_F(TicketVente, HeldTicketCode) {
  AjouterArticle("A1", 3);
  TicketEnAttente(42, "VD");
  CTicket ticket(&host, &settings, &caisse);
  // Not ticket codes.
  for (const char* code : {"TA007", "XA0070042", "TA00742x", "TA0070043"}) EXPECT_FALSE(ticket.OuvrirTicketCodeBarre(code)) << code;

  // During a sale with lines: refused, nothing reopened.
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  const int32_t numero = RecordGet<int32_t>(R::Record(ticket.GetPiece()), P::NumeroPiece.offset);
  EXPECT_TRUE(ticket.OuvrirTicketCodeBarre("TA0070042"));
  EXPECT_EQ(host.messages, std::vector<unsigned>{CTicket::kMsgRappelEnVente});
  EXPECT_EQ(RecordGet<int32_t>(R::Record(ticket.GetPiece()), P::NumeroPiece.offset), numero);
  EXPECT_EQ(Lignes(ticket).size(), 1u);
  EXPECT_EQ(LignesEnAttente(42), 2);

  // On an idle screen (lower case accepted): reopened and no longer held.
  ticket.NouveauTicket(false, false);
  host.messages.clear();
  EXPECT_TRUE(ticket.OuvrirTicketCodeBarre("ta0070042"));
  EXPECT_TRUE(host.messages.empty());
  ASSERT_TRUE(ticket.IsTicketEnCours());
  const uint8_t* e = R::Record(ticket.GetPiece());
  EXPECT_EQ(e[P::TypePiece.offset], 24);
  EXPECT_EQ(Texte(e, P::PrefixePiece.offset), "007");
  EXPECT_EQ(RecordGet<int32_t>(e, P::NumeroPiece.offset), 42);
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(M(D(e, P::ResteAPayer.offset)), 12.0);
  EXPECT_EQ(host.grille.GetCount(), 2);
  EXPECT_EQ(host.etat.tarifCourant, 3);
  EXPECT_TRUE(host.touches[28108]);
  EXPECT_EQ(LignesEnAttente(42), -1);
  // Its lines went with it.
  CPieceFO attente;
  attente.SetKeyRangeLignes();
  EXPECT_LT(attente.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
}

TEST_F(TicketVente, HeldTicketOfASalespersonWhoCannotSell) {
  AjouterArticle("A1", 3);
  TicketEnAttente(43, "NR");
  EWistral::SetCurrentUser("VD", {CTicket::kDroitVente});
  CTicket ticket(&host, &settings, &caisse);
  EXPECT_TRUE(ticket.OuvrirTicketCodeBarre("TA0070043"));
  EXPECT_EQ(host.messages, std::vector<unsigned>{CTicket::kMsgVendeurSansDroit});
  EXPECT_STREQ(host.textes[0].GetString(),
               "Le vendeur Paul Martin n'a pas les droits nécessaires pour effectuer une vente.");
  EXPECT_FALSE(ticket.IsTicketEnCours());
  EXPECT_FALSE(EnteteExiste(ticket));
  EXPECT_EQ(LignesEnAttente(43), 2);
  EXPECT_STREQ(EWistral::GetCurrentUserCode().GetString(), "VD");
  EXPECT_EQ(Texte(host.etat.vendeur, CRepresentant::kCode), "VD");
}

TEST_F(TicketVente, ReopeningIsTracedStepByStep) {
  AjouterArticle("A1", 3);
  TicketEnAttente(44, "VD", 3);
  const std::string trace = dossier.Folder() + "/trace.txt";
  ETraceState& etat = ETraceState::Get();
  const ETraceState avant = etat;
  etat.enabled = etat.active = true;
  etat.path = trace.c_str();
  etat.mask = 8;
  CTicket ticket(&host, &settings, &caisse);
  CPieceFO attente;
  ASSERT_GE(attente.ChercherTicket("007", 44), 0);
  const bool ouvert = ticket.OuvrirTicket(attente, Chaine());
  etat = avant;
  ASSERT_TRUE(ouvert);
  // The comment lines of the scope, in order, by their texts.
  std::ifstream in(trace);
  std::vector<std::string> textes;
  for (std::string ligne; std::getline(in, ligne);) {
    if (ligne.rfind("RUN", 0) != 0) continue;
    textes.push_back(ligne.substr(ligne.rfind('\xA4') + 1));
  }
  ASSERT_FALSE(textes.empty());
  EXPECT_EQ(textes.front().rfind("\tAvant CalculLignes: ", 0), 0u) << textes.front();
  EXPECT_EQ(textes.back().rfind("*** Total OuvertureTicket (3 lignes): ", 0), 0u) << textes.back();
  const char* etapes[] = {"\tRecalculLignes/VerifTauxTaxes: ", "\tPieceTmp.Update: ", "\tRedrawListeTicket: ",
                          "\tDétail RedrawListeTicket:", "\t\tInitialisation: ", "\t\tArticle.GetEqual: ",
                          "\tGestion afficheur: ", "\tMAJBoutonsFonctions: "};
  size_t i = 0;
  for (const char* etape : etapes) {
    while (i < textes.size() && textes[i].rfind(etape, 0) != 0) ++i;
    EXPECT_LT(i, textes.size()) << etape;
  }
}

TEST_F(TicketVente, GridRows) {
  AjouterArticle("A1", 3);
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 2.5, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 2, 0), nullptr);
  // A line of a kind the grid does not know.
  CPieceTemp& piece = ticket.GetPiece();
  CLigne& lignes = *piece.GetLignes();
  lignes.InitBuffer();
  std::memcpy(R::Record(lignes), piece.GetBuffer(), CPiece::kTailleIdentite);
  lignes.NouveauGroupe();
  R::Record(lignes)[L::TypeLigne.offset] = 7;
  ASSERT_GE(lignes.Insert(), 0);
  ticket.RedrawListeTicket(0, nullptr);
  ASSERT_EQ(host.grille.GetCount(), 2);
  EXPECT_EQ(host.grille.GetAt(0)->m_quantite, 2.5);
  EXPECT_EQ(host.grille.GetAt(0)->m_decQuantite, EAppServices::CurrentDecimals().quantities);
  EXPECT_EQ(host.grille.GetAt(1)->m_decQuantite, 0);
  EXPECT_EQ(host.grille.GetAt(0)->m_genre, CLigneRecord::rArticle);
  EXPECT_STREQ(host.grille.GetAt(0)->m_code.GetString(), "A1");
  EXPECT_EQ(M(host.grille.GetAt(0)->m_montant), 7.5);
  // Refreshing keeps the rows and shows them once.
  const int populate = host.grille.GetNbPopulate();
  CLigneRecord* premiere = host.grille.GetAt(0);
  ticket.MAJListeTicket();
  EXPECT_EQ(host.grille.GetAt(0), premiere);
  EXPECT_EQ(host.grille.GetNbPopulate(), populate + 1);
  EXPECT_STREQ(host.afficheur.resteAPayer.GetString(), "13.50 \x80");
}

TEST_F(TicketVente, SelfTestStillComputesTheLoyaltyDiscount) {
  AjouterClient("C1", "Client", 0, 0, 0);
  AjouterArticle("A1", 200);
  CTicket ticket(nullptr, &settings, &caisse);
  ticket.DemarrerTicket("C1");
  ASSERT_TRUE(ticket.IsTicketEnCours());
  EXPECT_EQ(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);  // no row without a grid
  ASSERT_EQ(Lignes(ticket).size(), 1u);
  EXPECT_EQ(Texte(R::Record(ticket.GetPiece()), P::CodeTiers.offset), "C1");
  uint8_t programme[CTicket::kTailleFidelite] = {};
  RecordPut<uint16_t>(programme, dict::Fidelite::CodeFidelite.offset, 5);
  RecordPut<int32_t>(programme, dict::Fidelite::TypeGain.offset, 3);
  RecordPut<double>(programme, dict::Fidelite::ValeurGain.offset, 10);
  ticket.SetFidelite(programme);
  uint8_t* e = R::Record(ticket.GetPiece());
  RecordPut<double>(e, P::BaseFid.offset, 123.456);
  ticket.MAJPiedTicket();
  EXPECT_EQ(e[P::RemiseTTC.offset], 1);
  // The rate follows the discount rounded to the amount decimals.
  EXPECT_DOUBLE_EQ(D(e, P::MontantRemiseTTC.offset), 12.35);
  EXPECT_DOUBLE_EQ(D(e, P::TauxRemise.offset), 12.35 * 100 / 200);
  EXPECT_EQ(D(e, P::TauxRemiseSupp.offset), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.grille.GetNbPopulate(), 0);
}

TEST_F(TicketVente, QuantityOfZeroGivesOne) {
  AjouterArticle("A1", 3);
  CTicket ticket(&host, &settings, &caisse);
  host.pave = 0;
  CLigneRecord* ligne = ticket.AjouterArticle("A1", 0, false, 0, 0, 0, 0);
  ASSERT_NE(ligne, nullptr);
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(D(lignes[0], L::Quantite.offset), 1);
  EXPECT_EQ(ligne->m_quantite, 1);
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), 3.0);
}

TEST_F(TicketVente, WeighedArticles) {
  AjouterArticle("W1", 1.5, [](uint8_t* a) {
    a[dict::Article::OptionFamille2.offset] = 1;
    a[dict::Article::OptionFamille3.offset] = 1;
  });
  host.balance = std::make_unique<FakeBalance>();
  CTicket ticket(&host, &settings, &caisse);
  ticket.InitBalance();
  ASSERT_NE(ticket.GetBalance(), nullptr);
  // A failed weighing adds nothing.
  host.derniereBalance->poids = 0;
  EXPECT_EQ(ticket.AjouterArticle("W1", 0, false, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(host.messages, std::vector<unsigned>{CTicket::kMsgPesage});
  EXPECT_FALSE(EnteteExiste(ticket));
  EXPECT_EQ(host.grille.GetCount(), 0);
  // Priced per 100 g: the weight reaches the line, the price is per kilo.
  host.derniereBalance->poids = 0.35;
  ASSERT_NE(ticket.AjouterArticle("W1", 0, false, 0, 0, 0, 0), nullptr);
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(lignes[0][L::TypeLigneTicket.offset], 5);
  EXPECT_DOUBLE_EQ(D(lignes[0], L::QteSaisie.offset), 0.35);
  EXPECT_EQ(M(D(lignes[0], L::PxUnitTTC.offset)), 15.0);
  EXPECT_EQ(host.derniereBalance->pesees, 2);
}

TEST_F(TicketVente, AGiftVoucherIsSoldOnce) {
  int32_t numero = 0;
  ASSERT_GE(ChequeCadeau(numero), 0);
  CTicket ticket(&host, &settings, &caisse);
  EXPECT_EQ(ticket.VendreChequeCadeau(numero + 1), 0);
  EXPECT_FALSE(EnteteExiste(ticket));
  EXPECT_EQ(ticket.VendreChequeCadeau(numero), 1);
  ASSERT_EQ(host.grille.GetCount(), 1);
  EXPECT_EQ(host.grille.GetAt(0)->m_genre, CLigneRecord::rBonAchat);
  EXPECT_EQ(std::string(host.grille.GetAt(0)->m_code.GetString()), "Ch\xE8que Cadeau N\xB0 " + std::to_string(numero));
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), 20.0);
  // Sold again: refused, nothing added, the voucher not left locked.
  EXPECT_EQ(ticket.VendreChequeCadeau(numero), 0);
  EXPECT_EQ(Lignes(ticket).size(), 1u);
  EXPECT_EQ(host.grille.GetCount(), 1);
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), 20.0);
  CBonAchats autre;
  uint8_t cle[CBonAchats::kTailleCle] = {2};
  RecordPut<int32_t>(cle, CBonAchats::kNumBon, numero);
  const long pos = autre.GetEqual(0, cle, sizeof cle);
  ASSERT_GE(pos, 0);
  EXPECT_GE(autre.Lock(pos, true), 0);
  autre.Unlock();
}

TEST_F(TicketVente, ASecondSubTotalCoversTheLinesAfterTheFirst) {
  AjouterArticle("A1", 3);
  AjouterArticle("A2", 5);
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  ticket.AjouterSousTotal();
  ASSERT_NE(ticket.AjouterArticle("A2", 0, false, 0, 0, 2, 0), nullptr);
  ASSERT_NE(ticket.AjouterCommentaire("Emballage cadeau", 0, 0, 0), nullptr);
  ticket.AjouterSousTotal();
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 5u);
  EXPECT_EQ(lignes[1][L::TypeLigne.offset], CLigne::kLigneSousTotal);
  EXPECT_EQ(M(D(lignes[1], L::MontantTTC.offset)), 3.0);
  EXPECT_EQ(lignes[3][L::TypeLigne.offset], CLigne::kLigneTexte);
  EXPECT_EQ(Texte(lignes[3], L::Designation.offset), "Emballage cadeau");
  EXPECT_EQ(lignes[4][L::TypeLigne.offset], CLigne::kLigneSousTotal);
  EXPECT_EQ(M(D(lignes[4], L::MontantTTC.offset)), 10.0);
  EXPECT_EQ(RecordGet<int16_t>(R::Record(ticket.GetPiece()), P::NumeroLignesTotalSous.offset), 2);
  EXPECT_TRUE(ticket.IsSousTotal());
  // Sub-totals do not count twice in the amount due.
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), 13.0);
  ASSERT_EQ(host.grille.GetCount(), 5);
  EXPECT_EQ(host.grille.GetAt(4)->m_genre, CLigneRecord::rSousTotal);
  EXPECT_EQ(M(host.grille.GetAt(4)->m_prixUnitaire), 10.0);
}

TEST_F(TicketVente, StockWarningsNeverBlockTheLine) {
  uint8_t* s = R::Record(dossier.Societe());
  s[dict::Societe::WarnNegativeStockMakes.offset] = 1;
  s[dict::Societe::WarnAtteintStockAlerte.offset] = 1;
  auto stocke = [](double stock, float alerte) {
    return [=](uint8_t* a) {
      a[CArticle::kHorsStock] = 0;
      RecordPut<double>(a, CArticle::kQteInventaire, stock);
      RecordPut<float>(a, dict::Article::StockMini.offset, alerte);
    };
  };
  AjouterArticle("R1", 3, stocke(1, 0));
  AjouterArticle("S1", 3, stocke(5, 4));
  AjouterArticle("OK", 3, stocke(50, 4));
  CTicket ticket(&host, &settings, &caisse);
  EXPECT_NE(ticket.AjouterArticle("R1", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_NE(ticket.AjouterArticle("S1", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_NE(ticket.AjouterArticle("OK", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(host.messages, (std::vector<unsigned>{CTicket::kMsgRupture, CTicket::kMsgStockAlerte}));
  EXPECT_STREQ(host.textes[1].GetString(),
               "Attention ! L'article S1 a atteint son stock d'alerte !\nIl reste 4 S1, seuil d'alerte à 4.");
  EXPECT_EQ(Lignes(ticket).size(), 3u);
}

TEST_F(TicketVente, UnitPricePromptAndDormantArticles) {
  AjouterArticle("Z0", 0);
  AjouterArticle("DO", 4, [](uint8_t* a) { RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutNonFacturable); });
  AjouterArticle("IN", 4, [](uint8_t* a) { RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutSommeil); });
  CTicket ticket(&host, &settings, &caisse);
  host.prixSaisi = 7.25;
  ASSERT_NE(ticket.AjouterArticle("Z0", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(host.promptsPrix, 1);
  // Offered: no prompt.
  ASSERT_NE(ticket.AjouterArticle("Z0", 0, false, 1, 0, 1, 0), nullptr);
  EXPECT_EQ(host.promptsPrix, 1);
  // An article neither active nor returnable is refused; a dormant one is
  // taken back.
  EXPECT_EQ(ticket.AjouterArticle("IN", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("DO", 0, false, 0, 0, 3, 0), nullptr);
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(M(D(lignes[0], L::PxUnitTTC.offset)), 7.25);
  EXPECT_EQ(lignes[0][L::TypeLigneTicket.offset], 1);
  EXPECT_EQ(D(lignes[1], L::TauxRemise.offset), 100);
  EXPECT_EQ(lignes[1][L::FlagFidelite.offset], 1);
  EXPECT_EQ(D(lignes[2], L::Quantite.offset), -3);
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), M(7.25 - 12));
}

TEST_F(TicketVente, AVoucherHeldElsewhereIsNotSold) {
  int32_t numero = 0;
  const long position = ChequeCadeau(numero);
  ASSERT_GE(position, 0);
  OtherStation autre(dossier.Folder(), [position] {
    static CBonAchats* tenu = new CBonAchats;  // holds the voucher until the process ends
    return tenu->Lock(position, true) >= 0;
  });
  ASSERT_TRUE(autre.IsReady());
  CTicket ticket(&host, &settings, &caisse);
  EXPECT_EQ(ticket.VendreChequeCadeau(numero), 0);
  EXPECT_FALSE(EnteteExiste(ticket));
  EXPECT_EQ(host.grille.GetCount(), 0);
  CBonAchats relu;
  ASSERT_GE(relu.RePos(position), 0);
  EXPECT_EQ(RecordGet<int32_t>(R::Record(relu), CBonAchats::kEtatBon), CBonAchats::kNouveau);
  EXPECT_FALSE(relu.IsInTransaction());
}

TEST_F(TicketVente, APriceLabelSetsThePriceAndLocksTheLine) {
  AjouterArticle("P1", 9, [](uint8_t* a) { RecordPutText(a, CArticle::kCodeSecondaire, CArticle::kCodeArtSize, "12345"); });
  // "20", the article part, the price in cents on five digits, the check digit.
  std::string label = "201234500150";
  int somme = 0;
  for (size_t i = 0; i < label.size(); ++i) somme += (label[i] - '0') * (i % 2 ? 3 : 1);
  label += static_cast<char>('0' + (10 - somme % 10) % 10);
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle(label.c_str(), 0, true, 0, 0, 0, 0), nullptr);
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(Texte(lignes[0], L::CodeArticle.offset), "P1");
  EXPECT_EQ(M(D(lignes[0], L::PxUnitTTC.offset)), 1.5);
  EXPECT_EQ(lignes[0][L::TypeLigneTicket.offset], 2);
  // A locked line refuses a new unit price.
  EXPECT_FALSE(ticket.ChangerPrixUnitaire(lignes[0].data(), 3, 0));
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), 1.5);
  // An unknown code adds nothing.
  EXPECT_EQ(ticket.AjouterArticle("NOPE", 0, true, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(Lignes(ticket).size(), 1u);
}

TEST_F(TicketVente, AReservedArticleTakenBackKeepsItsPrice) {
  AjouterArticle("A1", 3);
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticleReserve("A1", 2, 4.5), nullptr);
  EXPECT_EQ(ticket.AjouterArticleReserve("NOPE", 1, 1), nullptr);
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(lignes[0][L::TypeLigneTicket.offset], 4);
  EXPECT_EQ(M(D(lignes[0], L::PxUnitTTC.offset)), 4.5);
  EXPECT_EQ(M(D(lignes[0], L::MontantTTC.offset)), 9.0);
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), 9.0);
  EXPECT_EQ(host.promptsPrix, 0);
  EXPECT_EQ(host.grille.GetAt(0)->m_etat, 4);
}

TEST_F(TicketVente, SubscriptionsSoldAndUsed) {
  AjouterArticle("A1", 3);
  CAbtDesc abonnements;
  abonnements.InitBuffer();
  uint8_t* d = R::Record(abonnements);
  RecordPutText(d, CAbtDesc::kCodeAbtDesc, CAbtDesc::kTailleCode, "ABO10");
  RecordPutText(d, CAbtDesc::kLibelle, CAbtDesc::kTailleLibelle, "Dix seances");
  RecordPut<double>(d, CAbtDesc::kPrixTTC, 50);
  d[CAbtDesc::kCodeTVA] = 1;
  ASSERT_GE(abonnements.Insert(), 0);
  CAbtUsage usages;
  usages.InitBuffer();
  uint8_t* u = R::Record(usages);
  RecordPut<int32_t>(u, CAbtUsage::kNumAbonnement, 77);
  RecordPutText(u, CAbtUsage::kCodeClient, CAbtUsage::kTailleCodeClient, "DIV001");
  RecordPut<int16_t>(u, CAbtUsage::kNbPassages, 10);
  ASSERT_GE(usages.Insert(), 0);
  CAbtUsageLigne contenu;
  contenu.InitBuffer();
  uint8_t* c = R::Record(contenu);
  RecordPut<int32_t>(c, CAbtUsageLigne::kNumAbonnement, 77);
  RecordPut<double>(c, CAbtUsageLigne::kQuantite, 2);
  RecordPutText(c, CAbtUsageLigne::kCodeArticle, L::CodeArticle.width, "A1");
  ASSERT_GE(contenu.Insert(), 0);

  CTicket ticket(&host, &settings, &caisse);
  EXPECT_EQ(ticket.VendreAbonnement("NONE"), 0);
  EXPECT_FALSE(EnteteExiste(ticket));
  EXPECT_EQ(ticket.VendreAbonnement("ABO10"), 1);
  EXPECT_FALSE(ticket.UtiliserAbonnement(78));  // no such use
  EXPECT_TRUE(ticket.UtiliserAbonnement(77));
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0][L::TypeLigne.offset], CLigne::kLigneAbonnement);
  EXPECT_EQ(M(D(lignes[0], L::PxUnitTTC.offset)), 50.0);
  EXPECT_EQ(lignes[0][L::CodeTVA.offset], 1);
  EXPECT_EQ(lignes[1][L::TypeLigne.offset], CLigne::kLigneTexte);
  EXPECT_EQ(Texte(lignes[1], L::Designation.offset), "Utilisation Abonnement N\xB0" "77 - 10 passages autoris\xE9s");
  EXPECT_EQ(RecordGet<int32_t>(lignes[1].data(), L::NumAbonnement.offset), 77);
  EXPECT_EQ(Texte(lignes[2], L::CodeArticle.offset), "A1");
  EXPECT_EQ(D(lignes[2], L::Quantite.offset), 2);
  EXPECT_EQ(D(lignes[2], L::TauxRemise.offset), 100);
  EXPECT_EQ(RecordGet<int32_t>(lignes[2].data(), L::NumAbonnement.offset), 77);
  ASSERT_EQ(host.grille.GetCount(), 3);
  EXPECT_EQ(host.grille.GetAt(0)->m_genre, CLigneRecord::rAbonnement);
  EXPECT_STREQ(host.grille.GetAt(0)->m_famille.GetString(), "Abonnement");
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), 50.0);
}

TEST_F(TicketVente, LinkedArticlesOneLevelDeep) {
  AjouterArticle("A1", 3);
  AjouterArticle("A2", 4);
  AjouterArticle("A3", 5);
  auto lier = [](const char* article, const char* lie, float quantite, bool offert) {
    CArtLie liens;
    liens.InitBuffer();
    uint8_t* r = R::Record(liens);
    RecordPutText(r, CArtLie::kCodeArt, CArtLie::kCodeArtSize, article);
    RecordPutText(r, CArtLie::kCodeArtLie, CArtLie::kCodeArtSize, lie);
    RecordPut<float>(r, CArtLie::kQteLiee, quantite);
    r[CArtLie::kOffert] = offert;
    return liens.Insert();
  };
  ASSERT_GE(lier("A1", "A2", 2, true), 0);
  ASSERT_GE(lier("A2", "A3", 1, false), 0);
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(Texte(lignes[1], L::CodeArticle.offset), "A2");
  EXPECT_EQ(D(lignes[1], L::Quantite.offset), 2);
  EXPECT_EQ(D(lignes[1], L::TauxRemise.offset), 100);
  EXPECT_FALSE(host.etat.saisiePrixUnitaire);
  EXPECT_EQ(M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)), 3.0);
}

TEST_F(TicketVente, EndOfSaleKeepingTheScreen) {
  AjouterArticle("A1", 3);
  for (bool garder : {true, false}) {
    CTicket ticket(&host, &settings, &caisse);
    ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
    host.etat.ticketRepris = true;
    const int majBoutons = host.majBoutons;
    ticket.NouveauTicket(false, garder);
    EXPECT_EQ(host.etat.ticketRepris, garder);
    EXPECT_EQ(host.majBoutons == majBoutons, garder);
    EXPECT_EQ(host.grille.GetCount(), 0);
    EXPECT_FALSE(EnteteExiste(ticket));
    // A ticket taken back accepts no article.
    host.etat.ticketRepris = true;
    EXPECT_EQ(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
    EXPECT_FALSE(EnteteExiste(ticket));
    host.etat.ticketRepris = false;
  }
}

}  // namespace

// --- the customer, price list and salesperson of the sale -------------------------

class TicketClient : public TicketVente {
 protected:
  void SetUp() override {
    TicketVente::SetUp();
    // A1 costs 3.00 in price list 0, 4.00 in 1, 5.00 in 2...
    AjouterArticle("A1", 3, [](uint8_t* a) {
      for (int i = 0; i < CArticle::kNbTarifs; ++i) {
        RecordPut<double>(a, CArticle::kPxVenteTTC + 8 * i, 3 + i);
        RecordPut<double>(a, CArticle::kPxVenteHT + 8 * i, 3 + i);
      }
    });
    AjouterClient("CL2", "Client Deux", 2, 100, 3);
  }
  void Client(const std::function<void(uint8_t*)>& completer) {
    CClient clients;
    ASSERT_TRUE(LireOuNouveau(clients, "CL2", CClient::kCodeSize));
    completer(R::Record(clients));
    ASSERT_GE(clients.Update(), 0);
  }
  static SChangementClient Touche(const char* code) {
    SChangementClient c;
    c.code = code;
    c.verifierCompte = true;
    c.appliquerTarifs = true;
    return c;
  }
  std::string ClientTicket(CTicket& ticket) { return Texte(R::Record(ticket.GetPiece()), P::CodeTiers.offset); }
};

TEST_F(TicketClient, OverTheLimitAskedAndNoKeepsThePreviousCustomer) {
  Client([](uint8_t* c) {
    RecordPut<double>(c, CClient::kEncoursMax, 50);
    RecordPut<double>(c, CClient::kCAVentes, 80);  // outstanding: sales less balance
  });
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  const std::vector<uint8_t> entete(R::Record(ticket.GetPiece()), R::Record(ticket.GetPiece()) + CPiece::kTailleRecord);
  host.reponses[CTicket::kMsgEncoursDepasse] = false;
  EXPECT_FALSE(ticket.ChangerClient(Touche("CL2")));
  EXPECT_EQ(host.questions, std::vector<unsigned>{CTicket::kMsgEncoursDepasse});
  EXPECT_EQ(ClientTicket(ticket), "DIV001");
  EXPECT_EQ(Texte(host.etat.client, CClient::kCode), "DIV001");
  EXPECT_EQ(std::vector<uint8_t>(R::Record(ticket.GetPiece()), R::Record(ticket.GetPiece()) + CPiece::kTailleRecord),
            entete);
  host.reponses[CTicket::kMsgEncoursDepasse] = true;
  EXPECT_TRUE(ticket.ChangerClient(Touche("CL2")));
  EXPECT_EQ(ClientTicket(ticket), "CL2");
}

TEST_F(TicketClient, AnExpiredCardIsRenewedOrGivenUp) {
  for (bool renouveler : {true, false}) {
    Client([](uint8_t* c) {
      c[dict::Client::Fidelite.offset] = 1;
      // Started 13 months ago for 12 months.
      EDate debut;
      debut.Today();
      debut = debut - 400;
      RecordPut<EDate>(c, CClient::kDateDebutFidelite, debut);
      RecordPut<int16_t>(c, CClient::kDureeFidelite, 12);
    });
    host.questions.clear();
    host.reponses[CTicket::kMsgCarteExpiree] = renouveler;
    CTicket ticket(&host, &settings, &caisse);
    EXPECT_TRUE(ticket.ChangerClient(Touche("CL2")));
    ASSERT_FALSE(host.questions.empty());
    EXPECT_EQ(host.questions[0], CTicket::kMsgCarteExpiree);
    CClient clients;
    ASSERT_TRUE(LireOuNouveau(clients, "CL2", CClient::kCodeSize));
    EXPECT_EQ(R::Record(clients)[dict::Client::Fidelite.offset], renouveler ? 1 : 0);
  }
}

TEST_F(TicketClient, NoToTheCustomersPricesKeepsDiscountsAndPriceList) {
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  uint8_t* e = R::Record(ticket.GetPiece());
  RecordPut<double>(e, P::TauxRemise.offset, 5);
  ASSERT_GE(ticket.GetPiece().Update(), 0);
  const uint8_t tarif = e[P::NumTarif.offset];
  host.reponses[CTicket::kMsgAppliquerTarifs] = false;
  EXPECT_TRUE(ticket.ChangerClient(Touche("CL2")));
  EXPECT_EQ(host.questions, std::vector<unsigned>{CTicket::kMsgAppliquerTarifs});
  e = R::Record(ticket.GetPiece());
  EXPECT_EQ(ClientTicket(ticket), "CL2");
  EXPECT_EQ(D(e, P::TauxRemise.offset), 5.0);
  EXPECT_EQ(e[P::NumTarif.offset], tarif);
  EXPECT_EQ(M(D(Lignes(ticket)[0], L::PxUnitTTC.offset)), 3.0 + tarif);
  // Yes: his price list reprices the lines.
  host.reponses[CTicket::kMsgAppliquerTarifs] = true;
  EXPECT_TRUE(ticket.ChangerClient(Touche("CL2")));
  EXPECT_EQ(R::Record(ticket.GetPiece())[P::NumTarif.offset], 2);
  EXPECT_EQ(host.etat.tarifCourant, 2);
  EXPECT_EQ(M(D(Lignes(ticket)[0], L::PxUnitTTC.offset)), 5.0);
}

TEST_F(TicketClient, TheCustomerOfAHeldTicketIsServedByIt) {
  TicketEnAttente(44, "VD", 1, "CL2");
  for (bool ouvrir : {false, true}) {
    CTicket ticket(&host, &settings, &caisse);
    ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 5, 0), nullptr);
    host.reponses[CTicket::kMsgTicketEnAttente] = ouvrir;
    EXPECT_FALSE(ticket.ChangerClient(Touche("CL2")));
    EXPECT_EQ(host.questions.back(), CTicket::kMsgTicketEnAttente);
    const auto lignes = Lignes(ticket);
    ASSERT_EQ(lignes.size(), 1u);
    if (!ouvrir) {
      EXPECT_EQ(ClientTicket(ticket), "DIV001");
      EXPECT_EQ(D(lignes[0], L::QteSaisie.offset), 5.0);
      EXPECT_EQ(LignesEnAttente(44), 1);
    } else {
      // The sale in progress gave way to the held ticket.
      EXPECT_EQ(ClientTicket(ticket), "CL2");
      EXPECT_EQ(D(lignes[0], L::QteSaisie.offset), 2.0);
      EXPECT_EQ(LignesEnAttente(44), -1);
    }
  }
}

TEST_F(TicketClient, APriceListKeyRepricesTheSelectedLinesOnly) {
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  const uint8_t tarif = R::Record(ticket.GetPiece())[P::NumTarif.offset];
  // The third line is a subscription use.
  ticket.SetAbonnementLigne(Lignes(ticket)[2].data(), 9);
  ticket.RedrawListeTicket(0, nullptr);
  ASSERT_EQ(host.grille.GetCount(), 3);
  host.grille.SetSelection({host.grille.GetAt(1), host.grille.GetAt(2)});
  ticket.ChangerTarif(3, 0, false, true);
  const auto lignes = Lignes(ticket);
  EXPECT_EQ(lignes[0][L::NumTarif.offset], tarif);
  EXPECT_EQ(lignes[1][L::NumTarif.offset], 3);
  EXPECT_EQ(lignes[2][L::NumTarif.offset], tarif);
  EXPECT_EQ(M(D(lignes[0], L::PxUnitTTC.offset)), 3.0 + tarif);
  EXPECT_EQ(M(D(lignes[1], L::PxUnitTTC.offset)), 6.0);
  EXPECT_EQ(R::Record(ticket.GetPiece())[P::NumTarif.offset], 3);
  EXPECT_EQ(host.etat.tarifCourant, 3);
  EXPECT_STREQ(host.afficheur.tarif.GetString(), "Export");
  EXPECT_FALSE(ticket.GetPiece().IsInTransaction());
}

TEST_F(TicketClient, ARefusedCustomerLeavesTheLoyaltyProgramme) {
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  uint8_t programme[CTicket::kTailleFidelite] = {};
  RecordPut<uint16_t>(programme, dict::Fidelite::CodeFidelite.offset, 4);
  RecordPut<int32_t>(programme, dict::Fidelite::TypeGain.offset, 1);
  RecordPut<double>(programme, dict::Fidelite::ValeurGain.offset, 10);
  ticket.SetFidelite(programme);
  RecordPut<double>(R::Record(ticket.GetPiece()), P::TauxRemise.offset, 10);
  ASSERT_GE(ticket.GetPiece().Update(), 0);
  Client([](uint8_t* c) { c[CClient::kCompteBloque] = 1; });
  EXPECT_FALSE(ticket.ChangerClient(Touche("CL2")));
  EXPECT_EQ(host.messages, std::vector<unsigned>{CClient::kCompteBloqueMessage});
  EXPECT_EQ(RecordGet<uint16_t>(ticket.GetFidelite(), dict::Fidelite::CodeFidelite.offset), 4);
  EXPECT_EQ(D(R::Record(ticket.GetPiece()), P::TauxRemise.offset), 10.0);
  // Taken, the new customer ends the previous one's programme.
  Client([](uint8_t* c) { c[CClient::kCompteBloque] = 0; });
  host.reponses[CTicket::kMsgAppliquerTarifs] = false;
  EXPECT_TRUE(ticket.ChangerClient(Touche("CL2")));
  EXPECT_EQ(RecordGet<uint16_t>(ticket.GetFidelite(), dict::Fidelite::CodeFidelite.offset), 0);
  EXPECT_EQ(D(R::Record(ticket.GetPiece()), P::TauxRemise.offset), 0.0);
}

TEST_F(TicketClient, SalespersonChangeConfirmedAndRightsChecked) {
  CTicket ticket(&host, &settings, &caisse);
  EXPECT_TRUE(GetELogin().SetCurrentUser("VD"));
  int resultat = 1;
  host.reponses[CTicket::kMsgConfirmerVendeur] = false;
  EXPECT_FALSE(ticket.ChangerVendeur("NR", true, true, true, &resultat));
  EXPECT_EQ(resultat, 0);
  EXPECT_EQ(host.questions, std::vector<unsigned>{CTicket::kMsgConfirmerVendeur});
  host.reponses[CTicket::kMsgConfirmerVendeur] = true;
  resultat = 1;
  EXPECT_FALSE(ticket.ChangerVendeur("NR", true, true, true, &resultat));
  EXPECT_EQ(resultat, 0);
  EXPECT_EQ(host.messages, std::vector<unsigned>{CTicket::kMsgVendeurSansDroit});
  EXPECT_STREQ(GetELogin().GetCurrentUser().GetString(), "VD");
  EXPECT_EQ(Texte(host.etat.vendeur, CRepresentant::kCode), "VD");
}
