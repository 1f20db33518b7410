// The questions of the deletion from the sales list: a model of periodic
// invoicing (of a customer family or of a customer) and a document whose
// down-payment invoices came from an order; each refusal deletes nothing
// and holds nothing.
#include "business/documents/CLiensPieces.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CFactPeriode.h"
#include "data/CLock.h"
#include "tests/management/editor/ListePiecesFixture.h"

namespace sales_list_deletion_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class SalesListDeletionTest : public ListePiecesFixture {
 protected:
  static bool Existe(uint8_t type, const char* prefix, int32_t number) {
    CPiece pieces;
    pieces.SetReadLinks(false);
    return pieces.GetPiece(type, prefix, number) >= 0;
  }
  static bool Tenue(uint8_t type, const char* prefix, int32_t number) {
    CPiece pieces;
    if (pieces.GetPiece(type, prefix, number) < 0) return false;
    CLock locks;
    return locks.FindLock(pieces.GetBuffer()) >= 0;
  }
  // A periodic invoicing of `code` (a customer or a family) on the model
  // document.
  static void Modele(uint8_t genre, const char* code, uint8_t type, const char* prefix, int32_t number) {
    CFactPeriode reglages;
    reglages.InitBuffer();
    R(reglages)[CFactPeriode::kGenreTiers] = genre;
    RecordPutText(R(reglages), CFactPeriode::kCodeTiers, CFactPeriode::kCodeTiersSize, code);
    PieceIdentite(type, prefix, number).VersCle(R(reglages) + CFactPeriode::kTypePiece);
    ASSERT_GE(reglages.Insert(), 0);
  }
  static int Reglages() {
    CFactPeriode reglages;
    int n = 0;
    for (long p = reglages.GetFirst(); p >= 0; p = reglages.GetNext()) ++n;
    return n;
  }
  // The instruction and content of the questions asked, in order.
  std::vector<std::string> Questions() {
    std::vector<std::string> questions;
    for (const ERecordedMessage& m : Messages())
      questions.push_back(std::string(m.instruction.GetString()) + "|" + m.content.GetString());
    return questions;
  }
};

TEST_F(SalesListDeletionTest, APeriodicInvoicingModelAsksAndGoesWithItsSettings) {
  ASSERT_GE(AddPiece(TypePiece::kDevis, "DV", 1), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "DV", 2), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "DV", 3), 0);
  Modele(CFactPeriode::genreFamille, "FAM", TypePiece::kDevis, "DV", 1);
  Modele(CFactPeriode::genreClient, "C1", TypePiece::kDevis, "DV", 2);
  ASSERT_EQ(Reglages(), 2);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);

  // The family's model, refused: nothing deleted, the next one not asked.
  Select(view, {1, 3});
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  EXPECT_EQ(Questions(), std::vector<std::string>{
                             "|Attention la pièce N° DV 1 est attachée à la fiche famille client :  FAM\nVoulez-vous "
                             "continuer ?"});
  EXPECT_TRUE(Existe(TypePiece::kDevis, "DV", 1));
  EXPECT_TRUE(Existe(TypePiece::kDevis, "DV", 3));
  EXPECT_FALSE(Tenue(TypePiece::kDevis, "DV", 1));
  EXPECT_EQ(Reglages(), 2);

  // The customer's model: its setting goes with it; a plain quote asks
  // only the deletion.
  dossier.Messages().Clear();
  Select(view, {2, 3});
  for (int i = 0; i < 3; ++i) dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  const std::vector<std::string> questions = Questions();
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_EQ(questions[0], "|Attention la pièce N° DV 2 est attachée à la fiche Client :  C1\nVoulez-vous continuer ?");
  EXPECT_EQ(questions[1], "Confirmez-vous la suppression ?|Devis N° DV  2");
  EXPECT_EQ(questions[2], "Confirmez-vous la suppression ?|Devis N° DV  3");
  EXPECT_FALSE(Existe(TypePiece::kDevis, "DV", 2));
  EXPECT_FALSE(Existe(TypePiece::kDevis, "DV", 3));
  EXPECT_EQ(Reglages(), 1);
  EXPECT_FALSE(dossier.App().IsInTransaction());
  EXPECT_EQ(Numbers(view), std::vector<int32_t>{1});
}

TEST_F(SalesListDeletionTest, DownPaymentInvoicesOfAnOrderAskASecondTime) {
  // BL 1 carries AC 5, which came from order CC 1; BL 2 carries AC 6,
  // linked to another delivery note only.
  ASSERT_GE(AddPiece(TypePiece::kFactureAcompte, "AC", 5), 0);
  ASSERT_GE(AddPiece(TypePiece::kFactureAcompte, "AC", 6), 0);
  for (int32_t n : {1, 2}) {
    ASSERT_GE(AddPiece(TypePiece::kBonLivraison, "BL", n), 0);
    CPiece bl;
    ASSERT_GE(bl.GetPiece(TypePiece::kBonLivraison, "BL", n), 0);
    CPaiement paiements;
    paiements.InitBuffer();
    R(paiements)[CPaiement::kOrigine] = 0;
    PieceIdentite(TypePiece::kBonLivraison, "BL", n).VersCle(R(paiements) + CPaiement::kTypePiece);
    R(paiements)[CPaiement::kAvecFactureAcompte] = 1;
    RecordPutText(R(paiements), CPaiement::kPrefixeAcompte, 4, "AC");
    RecordPut<int32_t>(R(paiements), CPaiement::kNumeroAcompte, n + 4);
    ASSERT_GE(paiements.Insert(), 0);
    CLiensPieces liens;
    liens.InitBuffer();
    PieceIdentite(TypePiece::kFactureAcompte, "AC", n + 4).VersCle(R(liens));
    PieceIdentite(n == 1 ? TypePiece::kCommandeClient : TypePiece::kBonLivraison, n == 1 ? "CC" : "BL", 1)
        .VersCle(R(liens) + CLiensPieces::kIdentiteTransfert);
    ASSERT_GE(liens.Insert(), 0);
  }
  COuvrirPiecesView* view = Open(TypePiece::kBonLivraison);
  const std::string avertissement = Texte(62405).GetString();

  // Yes, then No to the down payments: kept.
  Select(view, {1});
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  EXPECT_EQ(Questions(), (std::vector<std::string>{"Confirmez-vous la suppression ?|Bon de livraison N° BL  1",
                                                    "Confirmez-vous la suppression ?|" + avertissement}));
  EXPECT_TRUE(Existe(TypePiece::kBonLivraison, "BL", 1));
  EXPECT_FALSE(Tenue(TypePiece::kBonLivraison, "BL", 1));

  // A down payment linked to no order: one question.
  dossier.Messages().Clear();
  Select(view, {2});
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  EXPECT_EQ(Questions(), std::vector<std::string>{"Confirmez-vous la suppression ?|Bon de livraison N° BL  2"});

  // Yes twice: deleted.
  dossier.Messages().Clear();
  Select(view, {1});
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  EXPECT_EQ(Questions().size(), 2u);
  EXPECT_FALSE(Existe(TypePiece::kBonLivraison, "BL", 1));
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

}  // namespace

namespace {

// A delivery note whose down-payment invoice was remitted to the bank is
// not deleted: the refusal names both, asks nothing and holds nothing.
TEST_F(SalesListDeletionTest, ADownPaymentRemittedToTheBankKeepsTheDeliveryNote) {
  ASSERT_GE(AddPiece(TypePiece::kFactureAcompte, "AC", 7), 0);
  ASSERT_GE(AddPiece(TypePiece::kBonLivraison, "BL", 3), 0);
  {
    CPaiement paiements;
    paiements.InitBuffer();
    R(paiements)[CPaiement::kOrigine] = 0;
    PieceIdentite(TypePiece::kBonLivraison, "BL", 3).VersCle(R(paiements) + CPaiement::kTypePiece);
    R(paiements)[CPaiement::kAvecFactureAcompte] = 1;
    RecordPutText(R(paiements), CPaiement::kPrefixeAcompte, 4, "AC");
    RecordPut<int32_t>(R(paiements), CPaiement::kNumeroAcompte, 7);
    R(paiements)[CPaiement::kRemisEnBanque] = 1;
    ASSERT_GE(paiements.Insert(), 0);
  }
  COuvrirPiecesView* view = Open(TypePiece::kBonLivraison);
  Select(view, {3});
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_SUPPRIMER2));
  EXPECT_EQ(Questions(), std::vector<std::string>{
                             "Suppression impossible !|La facture d'acompte N° AC 7 liée à la pièce  N° BL 3 "
                             "a été remise en banque !"});
  EXPECT_TRUE(Existe(TypePiece::kBonLivraison, "BL", 3));
  EXPECT_FALSE(Tenue(TypePiece::kBonLivraison, "BL", 3));
}

}  // namespace

}  // namespace sales_list_deletion_test
