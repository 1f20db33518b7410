// Subscriptions: their states, their sale from a document line, the
// passages that documents use, and their deletion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/RegisterPartyEffects.h"
#include "data/EAppServices.h"
#include "tests/business/parties/PartiesDossier.h"

namespace {

const EDate kJour(2026, 3, 10);

uint8_t* Rec(const EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
char* Texte(const EDataTable& t, int offset) { return reinterpret_cast<char*>(Rec(t) + offset); }

class AbonnementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    parties::InitAbonnementsPieces();
    AjouterDescription("FORFAIT10", 10, 12, false);
    AjouterDescription("ANCIEN", 5, 6, true);
    for (const char* article : {"SOIN", "COUPE"}) {
      articles.InitBuffer();
      std::strcpy(Texte(articles, CAbtDescLigne::kCodeAbtDesc), "FORFAIT10");
      std::strcpy(Texte(articles, CAbtDescLigne::kCodeArticle), article);
      std::strcpy(Texte(articles, CAbtDescLigne::kDesignation), article);
      RecordPut<double>(Rec(articles), CAbtDescLigne::kQuantite, 2);
      ASSERT_GE(articles.Insert(), 0);
    }
  }

  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    PartyEffects::SetSupprimerHistoFidelite({});
  }
  // Documents deleted with their effects need their customer.
  void Supprimables() {
    RegisterPartyEffects();
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  }

  void AjouterDescription(const char* code, int16_t passages, int16_t mois, bool inactif) {
    descriptions.InitBuffer();
    std::strcpy(Texte(descriptions, CAbtDesc::kCodeAbtDesc), code);
    std::strcpy(Texte(descriptions, CAbtDesc::kLibelle), code);
    RecordPut(Rec(descriptions), CAbtDesc::kNbPassages, passages);
    RecordPut(Rec(descriptions), CAbtDesc::kDureeMois, mois);
    RecordPut(Rec(descriptions), CAbtDesc::kPrixTTC, 120.0);
    Rec(descriptions)[CAbtDesc::kCodeTVA] = 2;
    Rec(descriptions)[CAbtDesc::kInactif] = inactif;
    ASSERT_GE(descriptions.Insert(), 0);
  }

  // A sales ticket of `client` dated `date` with one line of `type` for
  // `code` carrying subscription `numero`; the document is left positioned.
  void Document(int32_t numero, const char* client, const EDate& date, uint8_t type, const char* code,
                int32_t abonnement = 0) {
    pieces.InitBuffer();
    uint8_t* h = Rec(pieces);
    h[CPiece::kTypePiece] = 24;
    std::strcpy(reinterpret_cast<char*>(h + CPiece::kPrefixePiece), "T");
    RecordPut(h, CPiece::kNumeroPiece, numero);
    RecordPut(h, CPiece::kDatePiece, date);
    std::strcpy(reinterpret_cast<char*>(h + CPiece::kCodeTiers), client);
    ASSERT_GE(pieces.Insert(), 0);
    GDataTable lignes(CLigne::kTableId);
    lignes.InitBuffer();
    uint8_t* l = Rec(lignes);
    std::memcpy(l, h, CLigne::kTailleIdentite);
    RecordPut(l, CLigne::kPosition, 1.0);
    l[CLigne::kTypeLigne] = type;
    std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), code);
    RecordPut(l, CLigne::kNumAbonnement, abonnement);
    RecordPut(l, CLigne::kMontantTTCNet, 120.0);
    RecordPut(l, CLigne::kMontantHTNet, 100.0);
    ASSERT_GE(lignes.Insert(), 0);
    pieces.SetKeyRangeLignes();
    ASSERT_GE(pieces.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  }

  // Sells FORFAIT10 to `client` on document `numero`: the new number.
  int32_t Vendre(int32_t numero, const char* client, const EDate& date = kJour) {
    Document(numero, client, date, CLigne::kLigneAbonnement, "FORFAIT10");
    if (!pieces.MajAbonnementsPiece(false)) return 0;
    pieces.GetLignes()->GetFirst(CLigne::kCleLigne);
    return RecordGet<int32_t>(Rec(*pieces.GetLignes()), CLigne::kNumAbonnement);
  }

  long NbHisto(int32_t numero, const char* client) {
    CAbtHisto histo;
    histo.SetRangeClient(client, numero);
    return histo.GetNbDatas(true);
  }

  PartiesDossier dossier;
  CAbtDesc descriptions;
  CAbtDescLigne articles;
  CAbtUsage usages;
  CPiece pieces;
};

// State at kJour: passages left, passages sold, last day.
struct CasEtat {
  int16_t restants, vendus;
  EDate fin;
  uint8_t etat;
  bool utilisable;
};

TEST_F(AbonnementsTest, StateFollowsPassagesLeftThenEndDate) {
  const CasEtat cas[] = {
      {0, 5, EDate(2026, 3, 9), CAbtUsage::etatTermine, false},  // no passage left beats the end date
      {0, 5, EDate(2026, 4, 1), CAbtUsage::etatTermine, false},
      {1, 5, EDate(2026, 3, 10), CAbtUsage::etatEnCours, true},  // last passage, last day
      {5, 5, EDate(2026, 3, 10), CAbtUsage::etatNouveau, true},
      {5, 5, EDate(2026, 3, 9), CAbtUsage::etatPerime, false},   // the day after the end
      {3, 5, EDate(2026, 3, 9), CAbtUsage::etatPerime, false},
  };
  usages.SetAujourdhui(kJour);
  for (const CasEtat& c : cas) {
    SCOPED_TRACE(testing::Message() << c.restants << "/" << c.vendus << " etat " << int(c.etat));
    usages.InitBuffer();
    std::strcpy(Texte(usages, CAbtUsage::kCodeClient), "C1");
    RecordPut(Rec(usages), CAbtUsage::kNbPassages, c.vendus);
    RecordPut(Rec(usages), CAbtUsage::kNbPassagesRestants, c.restants);
    RecordPut(Rec(usages), CAbtUsage::kDateFin, c.fin);
    EXPECT_EQ(usages.CalcEtat(), c.etat);
    EXPECT_EQ(usages.IsUtilisable("c1"), c.utilisable);
    EXPECT_EQ(usages.IsUtilisable(nullptr), c.utilisable);
    EXPECT_FALSE(usages.IsUtilisable("C2"));
  }
}

TEST_F(AbonnementsTest, SaleRunsForItsMonthsAndCopiesTheArticles) {
  // A period from the last day of a month ends on the last day of the
  // shorter month.
  struct {
    EDate vente, fin;
  } const cas[] = {{EDate(2026, 1, 31), EDate(2027, 1, 31)}, {EDate(2026, 2, 28), EDate(2027, 2, 28)}};
  RecordPut<int32_t>(dossier.SocieteRecord(), CSociete::kNumAbtUsage, 0);
  dossier.Societe().Update(dossier.Societe().GetCurrent());
  int32_t attendu = 1;
  for (const auto& c : cas) {
    const int32_t numero = Vendre(attendu, "C1", c.vente);
    ASSERT_EQ(numero, attendu);
    ASSERT_GE(usages.GetEqualId(numero), 0);
    EXPECT_EQ(RecordGet<EDate>(Rec(usages), CAbtUsage::kDateDebut), c.vente);
    EXPECT_EQ(RecordGet<EDate>(Rec(usages), CAbtUsage::kDateFin), c.fin);
    EXPECT_EQ(RecordGet<int16_t>(Rec(usages), CAbtUsage::kNbPassagesRestants), 10);
    EXPECT_DOUBLE_EQ(RecordGet<double>(Rec(usages), CAbtUsage::kMontantTTC), 120.0);
    EXPECT_EQ(NbHisto(numero, "C1"), 1);
    CAbtUsageLigne lignes;
    lignes.SetRangeAbonnement(numero);
    EXPECT_EQ(lignes.GetNbDatas(true), 2);
    ++attendu;
  }
  CSociete societe;
  EXPECT_EQ(societe.GetNumeroAbtUsage(), 3);
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(AbonnementsTest, NumberSkipsPastTheHighestStored) {
  usages.InitBuffer();
  RecordPut<int32_t>(Rec(usages), CAbtUsage::kNumAbonnement, 41);
  ASSERT_GE(usages.Insert(), 0);
  EXPECT_EQ(Vendre(1, "C1"), 42);
}

// Every insertion refused: the table of a dossier whose numbers are all
// taken by another workstation meanwhile.
class UsagesRefuses : public CAbtUsage {
 public:
  long Insert() override {
    ++essais;
    return -1;
  }
  int essais = 0;
};

TEST_F(AbonnementsTest, CreationThatCannotInsertWritesNothing) {
  Document(1, "C1", kJour, CLigne::kLigneAbonnement, "FORFAIT10");
  ASSERT_GE(descriptions.GetByCodeKey1("FORFAIT10"), 0);
  CSociete societe;
  const int32_t avant = societe.GetNumeroAbtUsage();
  UsagesRefuses refuses;
  EXPECT_EQ(refuses.CreerAbonnement(descriptions, pieces), -1);
  EXPECT_EQ(refuses.essais, 1 + CAbtUsage::kEssaisNumero);
  CAbtHisto histo;
  EXPECT_EQ(histo.GetNbTotalDatas(true), 0);
  EXPECT_EQ(societe.GetNumeroAbtUsage(), avant);
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(AbonnementsTest, InactiveDescriptionIsFoundButNotSold) {
  EXPECT_GE(descriptions.GetByCode("ANCIEN"), 0);
  EXPECT_LT(descriptions.GetByCodeKey1("ANCIEN"), 0);
  EXPECT_GE(descriptions.GetByCodeKey1("FORFAIT10"), 0);
  Document(1, "C1", kJour, CLigne::kLigneAbonnement, "ANCIEN");
  EXPECT_FALSE(pieces.MajAbonnementsPiece(false));
  EXPECT_EQ(usages.GetNbTotalDatas(true), 0);
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(AbonnementsTest, PassageIsUsedAndGivenBack) {
  const int32_t numero = Vendre(1, "C1");
  ASSERT_GT(numero, 0);
  Document(2, "c1", kJour, CLigne::kLigneTexte, "", numero);
  ASSERT_TRUE(pieces.MajAbonnementsPiece(false));
  ASSERT_GE(usages.GetEqualId(numero), 0);
  EXPECT_EQ(RecordGet<int16_t>(Rec(usages), CAbtUsage::kNbPassagesRestants), 9);
  EXPECT_EQ(Rec(usages)[CAbtUsage::kEtatAbonnement], CAbtUsage::etatEnCours);
  CAbtHisto histo;
  ASSERT_GE(pieces.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  const auto idLigne = RecordGet<int32_t>(Rec(*pieces.GetLignes()), CLigne::kIdLigne);
  ASSERT_GE(histo.GetByIdLigne(idLigne), 0);
  EXPECT_EQ(Rec(histo)[CAbtHisto::kCreation], 0);
  EXPECT_EQ(RecordGet<int16_t>(Rec(histo), CAbtHisto::kNbPassages), 9);
  EXPECT_EQ(Rec(histo)[CAbtHisto::kLigneAbsente], 0);

  ASSERT_TRUE(pieces.MajAbonnementsPiece(true));
  ASSERT_GE(usages.GetEqualId(numero), 0);
  EXPECT_EQ(RecordGet<int16_t>(Rec(usages), CAbtUsage::kNbPassagesRestants), 10);
  EXPECT_LT(histo.GetByIdLigne(idLigne), 0);
  pieces.GetLignes()->GetFirst(CLigne::kCleLigne);
  EXPECT_EQ(RecordGet<int32_t>(Rec(*pieces.GetLignes()), CLigne::kNumAbonnement), 0);
}

TEST_F(AbonnementsTest, RefusedPassageIsShownAndWritesNothing) {
  const int32_t numero = Vendre(1, "C1");
  ASSERT_GT(numero, 0);
  struct {
    const char* client;
    int32_t abonnement;
    const char* message;
  } const cas[] = {{"C2", numero, "Cet abonnement n'est pas utilisable par ce client"},
                   {"C1", numero + 1, "Vérifiez notamment le nombre de passages"}};
  int32_t document = 10;
  CAbtHisto histo;
  const long entrees = histo.GetNbTotalDatas(true);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.client);
    dossier.Messages().Clear();
    Document(++document, c.client, kJour, CLigne::kLigneTexte, "", c.abonnement);
    EXPECT_FALSE(pieces.MajAbonnementsPiece(false));
    ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
    EXPECT_NE(std::string(dossier.Messages().Messages()[0].content.GetString()).find(c.message), std::string::npos);
    ASSERT_GE(usages.GetEqualId(numero), 0);
    EXPECT_EQ(RecordGet<int16_t>(Rec(usages), CAbtUsage::kNbPassagesRestants), 10);
    EXPECT_EQ(histo.GetNbTotalDatas(true), entrees);
    EXPECT_FALSE(dossier.App().IsInTransaction());
  }
}

TEST_F(AbonnementsTest, DeletionClearsTheLinesAndKeepsTheDocument) {
  const int32_t numero = Vendre(1, "C1");
  ASSERT_GT(numero, 0);
  Document(2, "C1", kJour, CLigne::kLigneTexte, "", numero);
  ASSERT_TRUE(pieces.MajAbonnementsPiece(false));
  EXPECT_EQ(NbHisto(numero, "C1"), 2);

  ASSERT_TRUE(usages.SupprimerAbonnementNum(numero));
  EXPECT_LT(usages.GetEqualId(numero), 0);
  EXPECT_EQ(NbHisto(numero, "C1"), 0);
  CAbtUsageLigne lignesAbt;
  lignesAbt.SetRangeAbonnement(numero);
  EXPECT_EQ(lignesAbt.GetNbDatas(true), 0);
  CLigne lignes;
  lignes.SetKeyRange(CLigne::kCleAbonnement, &numero, 4, &numero, 4);
  EXPECT_LT(lignes.GetFirst(CLigne::kCleAbonnement), 0);
  EXPECT_GE(pieces.GetPiece(24, "T", 1), 0);
  EXPECT_FALSE(usages.SupprimerAbonnementNum(numero));
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(AbonnementsTest, DeletingTheSellingDocumentDeletesItsSubscription) {
  const int32_t numero = Vendre(1, "C1");
  ASSERT_GT(numero, 0);
  ASSERT_TRUE(pieces.MajAbonnementsPiece(true));
  EXPECT_LT(usages.GetEqualId(numero), 0);
  EXPECT_EQ(NbHisto(numero, "C1"), 0);
}

TEST_F(AbonnementsTest, ListFilterByCustomerAndState) {
  struct {
    int32_t numero;
    const char* client;
    int16_t restants;
  } const stockes[] = {{1, "C1", 5}, {2, "c1", 0}, {3, "C2", 5}};
  for (const auto& a : stockes) {
    usages.InitBuffer();
    RecordPut(Rec(usages), CAbtUsage::kNumAbonnement, a.numero);
    std::strcpy(Texte(usages, CAbtUsage::kCodeClient), a.client);
    RecordPut<int16_t>(Rec(usages), CAbtUsage::kNbPassages, 5);
    RecordPut(Rec(usages), CAbtUsage::kNbPassagesRestants, a.restants);
    RecordPut(Rec(usages), CAbtUsage::kDateFin, EDate(2099, 1, 1));
    ASSERT_GE(usages.Insert(), 0);
  }
  uint8_t client[CClient::kCodeSize + 1] = "C1";
  struct {
    int mode;
    const uint8_t* client;
    std::vector<int32_t> gardes;
  } const cas[] = {{CAbtUsage::filtreTous, nullptr, {1, 2, 3}},  {CAbtUsage::filtreClient, nullptr, {}},
                   {CAbtUsage::filtreClient, client, {1, 2}},   {CAbtUsage::filtreUtilisables, client, {1}},
                   {CAbtUsage::filtreAutres, client, {2}},      {9, client, {}}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.mode);
    usages.SetFiltre(c.mode, c.client);
    std::vector<int32_t> gardes;
    for (long pos = usages.GetFirst(CAbtUsage::cleNumero); pos >= 0; pos = usages.GetNext())
      gardes.push_back(RecordGet<int32_t>(Rec(usages), CAbtUsage::kNumAbonnement));
    EXPECT_EQ(gardes, c.gardes);
  }
}

}  // namespace

// Deleting the ticket that sold a subscription asks, under a window,
// whether the subscription goes too; without a window it stays, unasked.
TEST_F(AbonnementsTest, DeletingTheSellingTicketAsksWhetherTheSubscriptionGoes) {
  // Any window will do: the recording services never show it.
  auto* fenetre = reinterpret_cast<QWidget*>(&dossier);
  Supprimables();
  const struct {
    const char* nom;
    QWidget* fenetre;
    int reponse;
    bool supprime;
  } cas[] = {{"yes", fenetre, EAppServices::kIdYes, true},
             {"no", fenetre, EAppServices::kIdNo, false},
             {"no window", nullptr, 0, false}};
  int32_t document = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const int32_t numero = Vendre(++document, "C1");
    ASSERT_GT(numero, 0);
    dossier.Messages().Clear();
    if (c.reponse) dossier.Messages().QueueAnswer(c.reponse);
    pieces.SetFenetreSuppression(c.fenetre);
    ASSERT_GE(pieces.GetPiece(24, "T", document), 0);
    ASSERT_TRUE(pieces.DeleteOne());
    EXPECT_EQ(usages.GetEqualId(numero) < 0, c.supprime);
    EXPECT_EQ(NbHisto(numero, "C1") == 0, c.supprime);
    ASSERT_EQ(dossier.Messages().Messages().size(), c.fenetre ? 1u : 0u);
    if (c.fenetre) {
      const std::string question = dossier.Messages().Messages()[0].content.GetString();
      EXPECT_NE(question.find("Voulez-vous supprimer l'abonnement N\xB0 " + std::to_string(numero)), std::string::npos);
    }
    EXPECT_FALSE(dossier.App().IsInTransaction());
  }
}

// Recomputed from the articles, a subscription line takes the VAT code of
// its subscription: the usage's, else the description's of its article.
TEST_F(AbonnementsTest, RecalculationTaxesSubscriptionLinesAsTheirSubscription) {
  const int32_t numero = Vendre(1, "C1");
  ASSERT_GT(numero, 0);
  ASSERT_GE(usages.GetEqualId(numero), 0);
  Rec(usages)[CAbtUsage::kCodeTVA] = 3;
  ASSERT_GE(usages.Update(usages.GetCurrent()), 0);
  const struct {
    const char* code;
    int32_t abonnement;
    uint8_t attendu;
  } cas[] = {{"FORFAIT10", numero, 3}, {"FORFAIT10", 0, 2}, {"INCONNU", 0, 5}};
  int32_t document = 10;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.code);
    Document(++document, "C1", kJour, CLigne::kLigneAbonnement, c.code, c.abonnement);
    CLigne& lignes = *pieces.GetLignes();
    Rec(lignes)[CLigne::kCodeTVA] = 5;
    ASSERT_GE(lignes.Update(lignes.GetCurrent()), 0);
    Rec(pieces)[CPiece::kTVAPortTicket] = 1;
    ASSERT_TRUE(pieces.RecalculLignes(nullptr, nullptr, true, false, 0, true));
    ASSERT_GE(lignes.GetFirst(CLigne::kCleLigne), 0);
    EXPECT_EQ(Rec(lignes)[CLigne::kCodeTVA], c.attendu);
  }
}

// A document made from another gives the history entry of its passage back
// to the source line when it is deleted.
TEST_F(AbonnementsTest, DeletingACopiedLineGivesItsHistoryBackToTheSource) {
  Supprimables();
  const int32_t numero = Vendre(1, "C1");
  ASSERT_GT(numero, 0);
  Document(2, "C1", kJour, CLigne::kLigneTexte, "", numero);
  ASSERT_TRUE(pieces.MajAbonnementsPiece(false));
  ASSERT_GE(pieces.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
  const auto source = RecordGet<int32_t>(Rec(*pieces.GetLignes()), CLigne::kIdLigne);

  Document(3, "C1", kJour, CLigne::kLigneTexte, "", numero);
  CLigne& lignes = *pieces.GetLignes();
  const auto copie = RecordGet<int32_t>(Rec(lignes), CLigne::kIdLigne);
  RecordPut<int32_t>(Rec(lignes), CLigne::kIdLigneOrigine, source);
  ASSERT_GE(lignes.Update(lignes.GetCurrent()), 0);
  CAbtHisto histo;
  ASSERT_TRUE(histo.RattacherLigne(source, copie, &pieces, true));
  ASSERT_GE(histo.GetByIdLigne(copie), 0);
  EXPECT_EQ(RecordGet<int32_t>(Rec(histo), CAbtHisto::kNumeroPiece), 3);

  ASSERT_GE(pieces.GetPiece(24, "T", 3), 0);
  ASSERT_TRUE(pieces.DeleteOne());
  EXPECT_LT(histo.GetByIdLigne(copie), 0);
  ASSERT_GE(histo.GetByIdLigne(source), 0);
  EXPECT_EQ(RecordGet<int32_t>(Rec(histo), CAbtHisto::kNumeroPiece), 2);
  EXPECT_EQ(NbHisto(numero, "C1"), 2);  // the sale and the passage
  EXPECT_FALSE(dossier.App().IsInTransaction());
}
