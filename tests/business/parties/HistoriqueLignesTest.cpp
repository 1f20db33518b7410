// The customer-relation history that document lines leave as they are
// saved and deleted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CHistAction.h"
#include "business/parties/RegisterPartyEffects.h"
#include "business/parties/TextesRelation.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/CopieFacture.h"

namespace historique_lignes_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class HistoriqueLignesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    ASSERT_TRUE(dossier.IsReady());
    RegisterPartyEffects();
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
    R(clients)[CClient::kRelationClient] = 1;
    ASSERT_GE(clients.Update(), 0);
  }
  void TearDown() override { PartyEffects::SetOuvrirHistoriqueLignes({}); }

  bool Sql(const std::string& sql) { return DossierSql(dossier.Folder(), sql); }
  // A header of C1 (not written) in `pieces`' buffer.
  static void Entete(CPiece& pieces, uint8_t type, int32_t numero) {
    DocumentsDossier::NouvellePiece(pieces, type, "P", numero);
    RecordPutText(R(pieces), CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<EDate>(R(pieces), CPiece::kDatePiece, EDate(2026, 3, 2));
  }
  // Writes a line of the header in `pieces`' buffer through `lignes`.
  static long Ligne(CLigne& lignes, CPiece& pieces, int32_t groupe) {
    lignes.SetEntete(R(pieces));
    lignes.InitBuffer();
    uint8_t* l = R(lignes);
    std::memcpy(l, R(pieces), CLigne::kTailleIdentite);
    RecordPutText(l, CLigne::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPut<int32_t>(l, CLigne::kGroupe, groupe);
    RecordPut<double>(l, CLigne::kPosition, 1.5);
    RecordPut<EDate>(l, CLigne::kDatePiece, EDate(2026, 3, 2));
    return lignes.Insert();
  }
  // A line of invoice `numero` of C1, written through the document's lines.
  static long LigneDeFacture(CPiece& pieces, int32_t numero, int32_t groupe) {
    Entete(pieces, TypePiece::kFacture, numero);
    return Ligne(*pieces.GetLignes(), pieces, groupe);
  }
  // Every action of the dossier.
  static long Toutes() {
    CHistAction actions;
    long n = 0;
    for (long pos = actions.GetFirst(CHistAction::cleNumero); pos >= 0; pos = actions.GetNext()) ++n;
    return n;
  }
  // The actions recorded for the document in `pieces`' buffer.
  static long Actions(CPiece& pieces) {
    CHistAction actions;
    actions.SetKeyRange(CHistAction::clePiece, R(pieces), CHistAction::kPieceSize, R(pieces),
                        CHistAction::kPieceSize);
    long n = 0;
    for (long pos = actions.GetFirst(); pos >= 0; pos = actions.GetNext()) ++n;
    return n;
  }

  PartiesDossier dossier;
};

TEST_F(HistoriqueLignesTest, ASalesLineRecordsOneActionAndTakesItAwayWhenDeleted) {
  CPiece pieces;
  const long pos = LigneDeFacture(pieces, 1, 3);
  ASSERT_GE(pos, 0);
  CLigne& lignes = *pieces.GetLignes();
  ASSERT_EQ(Actions(pieces), 1);
  CHistAction actions;
  ASSERT_GE(actions.GetFirst(CHistAction::clePiece), 0);
  EXPECT_EQ(RecordGet<uint16_t>(R(actions), CHistAction::kTypeAction), relation::actionLigneVente);
  EXPECT_EQ(RecordGet<int32_t>(R(actions), CHistAction::kGroupeLigne), 3);
  EXPECT_EQ(RecordGet<double>(R(actions), CHistAction::kPositionLigne), 1.5);
  const int32_t numero = RecordGet<int32_t>(R(actions), CHistAction::kNumAction);

  // Saved again: still one action, under its number.
  ASSERT_GE(lignes.Update(pos), 0);
  ASSERT_EQ(Actions(pieces), 1);
  ASSERT_GE(actions.GetFirst(CHistAction::clePiece), 0);
  EXPECT_EQ(RecordGet<int32_t>(R(actions), CHistAction::kNumAction), numero);

  ASSERT_TRUE(lignes.DeleteOne(pos));
  EXPECT_EQ(Actions(pieces), 0);
}

// A document filled in its working copy and saved: the copy records
// nothing, the saved lines one action each, and deleting the document takes
// them away.
TEST_F(HistoriqueLignesTest, ASavedDocumentRecordsItsLinesOnly) {
  CPiece pieces;
  CPieceTemp copie;
  const double paiements[] = {10};
  ASSERT_TRUE(essai::RemplirCopieFacture(pieces, copie, dossier.SocieteRecord(), 3, [](uint8_t*, int) {}, paiements));
  EXPECT_EQ(Toutes(), 0);
  ASSERT_TRUE(pieces.EnregistrerCopieTravail(false, copie)) << pieces.GetErreurEnregistrement().GetString();
  // Its three lines, and the document itself from the customer's figures.
  EXPECT_EQ(Actions(pieces), 4);
  EXPECT_EQ(Toutes(), 4);
  ASSERT_TRUE(pieces.DeleteOne());
  EXPECT_EQ(Toutes(), 0);
}

// Lines that leave no history: they are written all the same.
TEST_F(HistoriqueLignesTest, LinesOutsideTheHistoryAreWrittenWithoutAction) {
  struct Cas {
    const char* why;
    uint8_t type;
    bool temporaire, recalcul, majDonnees, sansHistorique;
  };
  const Cas cas[] = {
      {"working copy", TypePiece::kFacture, true, false, false, false},
      {"batch rewrite", TypePiece::kFacture, false, true, false, false},
      {"data upgrade", TypePiece::kFacture, false, false, true, false},
      {"supplier document", TypePiece::kFactureFournisseur, false, false, false, false},
      {"no history registered", TypePiece::kFacture, false, false, false, true},
  };
  int32_t numero = 10;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.why);
    if (c.sansHistorique) PartyEffects::SetOuvrirHistoriqueLignes({});
    dossier.App().SetRecalculEnCours(c.recalcul);
    dossier.App().SetMajDonneesEnCours(c.majDonnees);
    CPiece pieces;
    Entete(pieces, c.type, ++numero);
    CLigneTemp copie;
    CLigne& lignes = c.temporaire ? copie : *pieces.GetLignes();
    const long pos = Ligne(lignes, pieces, 1);
    ASSERT_GE(pos, 0);
    ASSERT_GE(lignes.Update(pos), 0);
    EXPECT_EQ(Actions(pieces), 0);
    EXPECT_TRUE(lignes.DeleteOne(pos));
    dossier.App().SetRecalculEnCours(false);
    dossier.App().SetMajDonneesEnCours(false);
    RegisterPartyEffects();
  }
}

TEST_F(HistoriqueLignesTest, ABatchDeletionLeavesTheActionOfTheLine) {
  CPiece pieces;
  const long pos = LigneDeFacture(pieces, 1, 1);
  ASSERT_GE(pos, 0);
  CLigne& lignes = *pieces.GetLignes();
  dossier.App().SetRecalculEnCours(true);
  ASSERT_TRUE(lignes.DeleteOne(pos));
  dossier.App().SetRecalculEnCours(false);
  EXPECT_EQ(Actions(pieces), 1);
}

// A history that cannot be written does not stop the line, and leaves no
// transaction open.
TEST_F(HistoriqueLignesTest, AFailedHistoryWriteKeepsTheLine) {
  CHistAction actions;
  actions.Nouvelle("C1", nullptr);
  RecordPut<uint16_t>(R(actions), CHistAction::kTypeAction, relation::actionNote);
  ASSERT_GE(actions.Insert(), 0);
  const std::string table = actions.GetRubric()->GetName().GetString();
  ASSERT_TRUE(Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 0))"));

  CPiece pieces;
  const long pos = LigneDeFacture(pieces, 1, 1);
  ASSERT_GE(pos, 0);
  CLigne& lignes = *pieces.GetLignes();
  EXPECT_FALSE(lignes.IsInTransaction());
  EXPECT_EQ(Actions(pieces), 0);
  EXPECT_GE(lignes.RePos(pos), 0);
  ASSERT_TRUE(Sql("DROP INDEX essai_refus"));
}

}  // namespace

}  // namespace historique_lignes_test
