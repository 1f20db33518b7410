// Document locks between stations, the guards of the batch operations and
// the order in which invoices may be deleted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>

#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "data/CLockDossier.h"
#include "framework/orvasse/ESchema.h"
#include "tests/fixtures/Engine.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

class VerrouPieceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }
  uint8_t* R() { return DocumentsDossier::Record(pieces); }
  long Ecrire(uint8_t type, const char* prefixe, int32_t numero, const char* transfert = "", int32_t vers = 0) {
    DocumentsDossier::NouvellePiece(pieces, type, prefixe, numero);
    std::strcpy(reinterpret_cast<char*>(R() + CPiece::kPrefixeTransfert), transfert);
    RecordPut<int32_t>(R(), CPiece::kNumeroTransfert, vers);
    return pieces.Insert();
  }
  bool LockLogique() {
    CLock locks;
    return locks.FindLock(R()) >= 0;
  }
  const ERecordedMessage& Dernier() { return dossier.Messages().Messages().back(); }
  bool Sql(const char* sql) { return DossierSql(dossier.Folder(), sql); }

  DocumentsDossier dossier;
  CPiece pieces;
};

TEST_F(VerrouPieceTest, DocumentHeldByAnotherStationIsLockedUntilThatStationDies) {
  const long pos = Ecrire(TypePiece::kCommandeFournisseur, "CF", 1);
  ASSERT_GE(pos, 0);
  {
    OtherStation autre(dossier.Folder(), [] {
      CPiece p;
      const long pos = p.GetPiece(TypePiece::kCommandeFournisseur, "CF", 1);
      return pos >= 0 && !p.IsPieceVerrouillee(nullptr, pos, false, false);
    });
    ASSERT_TRUE(autre.IsReady());
    EXPECT_TRUE(pieces.IsPieceVerrouillee(nullptr, pos, true, false));
    EXPECT_TRUE(dossier.Messages().Messages().empty());  // told, not shown
    EXPECT_TRUE(pieces.IsPieceVerrouillee(nullptr, pos, true, true));
    ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
    EXPECT_EQ(Dernier().instruction, Chaine("Op\xE9ration impossible !"));
    EXPECT_EQ(Dernier().content, Chaine("La pi\xE8" "ce Commande Fournisseur N\xB0 CF  1 est verrouill\xE9" "e."));
    EXPECT_EQ(Dernier().icon, EAppServices::kTaskIconError);
  }
  // The other station is gone: its lock is stale and taken over.
  EXPECT_FALSE(pieces.IsPieceVerrouillee(nullptr, pos, true, true));
  EXPECT_TRUE(LockLogique());
  // Held here now: a second window of this station is refused too.
  CPiece autreFenetre;
  EXPECT_TRUE(autreFenetre.IsPieceVerrouillee(nullptr, pos, false, false));
  pieces.Unlock();
  EXPECT_FALSE(LockLogique());
  EXPECT_FALSE(autreFenetre.IsPieceVerrouillee(nullptr, pos, false, false));
  autreFenetre.Unlock();
  // A document that is gone is not locked.
  EXPECT_FALSE(pieces.IsPieceVerrouillee(nullptr, pos + 1000, true, true));
}

TEST_F(VerrouPieceTest, RecordLockedWithoutLogicalLockNamesNoStationAndLeavesNoLock) {
  const long pos = Ecrire(TypePiece::kFacture, "FC", 7);
  ASSERT_GE(pos, 0);
  OtherStation autre(dossier.Folder(), [] {
    static CPiece* p = new CPiece;  // holds the record lock until the process ends
    const long pos = p->GetPiece(TypePiece::kFacture, "FC", 7);
    return pos >= 0 && p->Lock(pos, false) >= 0;
  });
  ASSERT_TRUE(autre.IsReady());
  EXPECT_TRUE(pieces.IsPieceVerrouillee(nullptr, pos, true, false));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(Dernier().content,
            Chaine("La pi\xE8" "ce Facture N\xB0 FC  7 est verrouill\xE9" "e par un autre poste distant ()..."));
  EXPECT_FALSE(LockLogique());
  EXPECT_FALSE(pieces.IsInTransaction());
}

TEST_F(VerrouPieceTest, FailedLogicalLockAnswersLocked) {
  const long pos = Ecrire(TypePiece::kDevis, "DV", 3);
  ASSERT_GE(pos, 0);
  // The lock table refuses every further lock (an index that no two lock
  // records can share), as a write refused by the database would.
  ASSERT_GE(Ecrire(TypePiece::kDevis, "DV", 4), 0);
  CLock locks;
  ASSERT_GE(locks.AddLock(R()), 0);
  ASSERT_TRUE(Sql("CREATE UNIQUE INDEX refus ON \"Lock\"(length(rec))"));
  EXPECT_TRUE(pieces.IsPieceVerrouillee(nullptr, pos, false, false));
  EXPECT_TRUE(pieces.IsPieceVerrouillee(nullptr, pos, true, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(Dernier().content,
            Chaine("La pi\xE8" "ce Devis N\xB0 DV  3 est verrouill\xE9" "e par un autre poste distant ()..."));
  ASSERT_GE(pieces.RePos(pos), 0);
  EXPECT_FALSE(LockLogique());
  EXPECT_FALSE(pieces.IsInTransaction());
  // Nor is the record held: another station may take the document.
  OtherStation autre(dossier.Folder(), [] {
    CPiece p;
    const long pos = p.GetPiece(TypePiece::kDevis, "DV", 3);
    return pos >= 0 && p.Lock(pos, false) >= 0;
  });
  EXPECT_TRUE(autre.IsReady());
  ASSERT_TRUE(Sql("DROP INDEX refus"));
  EXPECT_FALSE(pieces.IsPieceVerrouillee(nullptr, pos, false, false));
  pieces.Unlock();
  locks.DeleteOne();
}

// A batch operation's lock is one holder's, within this program as between
// stations: a second holder here is refused, and its refusal gives back
// nothing of the first one's.
TEST_F(VerrouPieceTest, ABatchOperationsLockHeldHereIsRefusedASecondTime) {
  auto premier = std::make_unique<CLockDossier>(0, CPiece::ovTransCF);
  ASSERT_TRUE(premier->IsLocked());
  {
    CLockDossier second(0, CPiece::ovTransCF);
    EXPECT_FALSE(second.IsLocked());
    CLockDossier autre(0, CPiece::ovValidIn);  // another operation is free
    EXPECT_TRUE(autre.IsLocked());
  }
  // The refused one, gone, left the first one's lock in place.
  {
    OtherStation station(dossier.Folder(), [] { return !CLockDossier(0, CPiece::ovTransCF).IsLocked(); });
    EXPECT_TRUE(station.IsReady());
  }  // before the first one goes: the station's process shares its files
  EXPECT_FALSE(CLockDossier(0, CPiece::ovTransCF).IsLocked());
  premier.reset();
  EXPECT_TRUE(CLockDossier(0, CPiece::ovTransCF).IsLocked());
}

TEST_F(VerrouPieceTest, BatchOperationRunningOnAnotherStationRefusesItsDocuments) {
  OtherStation autre(dossier.Folder(), [] {
    static CLockDossier* transfert = new CLockDossier(0, CPiece::ovTransCF);
    static CLockDossier* inventaire = new CLockDossier(0, CPiece::ovValidIn);
    return transfert->IsLocked() && inventaire->IsLocked();
  });
  ASSERT_TRUE(autre.IsReady());
  const Chaine transfertCF(
      "L'op\xE9ration de transfert de commande fournisseur est en cours d'ex\xE9" "cution sur un autre poste distant !");
  const Chaine inventaire(
      "L'op\xE9ration de validation de l'inventaire est en cours d'ex\xE9" "cution sur un autre poste distant !");
  const struct {
    uint8_t type;
    int operation;
    const Chaine* refus;
  } cas[] = {
      {TypePiece::kCommandeFournisseur, -1, nullptr},  // the first level only
      {TypePiece::kCommandeFournisseur, 0, &transfertCF},
      {TypePiece::kCommandeFournisseur, CPiece::ovTransCF, nullptr},  // the caller's own operation
      {TypePiece::kFacture, -1, &inventaire},
      {TypePiece::kSortieStock, -1, &inventaire},
      {TypePiece::kDevis, 0, nullptr},
      {TypePiece::kCommandeClient, 0, nullptr},
      {TypePiece::kTicketCaisse, 0, nullptr},
  };
  int32_t numero = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.operation));
    const long pos = Ecrire(c.type, "X", ++numero);
    ASSERT_GE(pos, 0);
    ASSERT_FALSE(pieces.IsPieceVerrouillee(nullptr, pos, false, false));
    dossier.Messages().Clear();
    EXPECT_EQ(pieces.CheckOperationsEnCours(nullptr, c.operation), c.refus == nullptr);
    if (c.refus) {
      ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
      EXPECT_EQ(Dernier().content, *c.refus);
      EXPECT_EQ(Dernier().instruction, Chaine("Op\xE9ration impossible !"));
      EXPECT_FALSE(LockLogique());  // a refusal lets the document go
    } else {
      EXPECT_TRUE(dossier.Messages().Messages().empty());
      EXPECT_TRUE(LockLogique());
      pieces.Unlock();
    }
  }
  // The lock files found free were let go at once.
  EXPECT_TRUE(CLockDossier(0, CPiece::ovRegCmdF).IsLocked());
  EXPECT_TRUE(CLockDossier(0, CPiece::ovClotCmdC).IsLocked());
}

// A batch operation's lock has one holder, within a program and among
// stations, until its holder lets it go or its station dies.
TEST_F(VerrouPieceTest, ABatchOperationHasOneHolderUntilItEndsOrItsStationDies) {
  {
    OtherStation autre(dossier.Folder(), [] {
      static CLockDossier* transfert = new CLockDossier(0, CPiece::ovTransCF);
      return transfert->IsLocked();
    });
    ASSERT_TRUE(autre.IsReady());
    EXPECT_FALSE(CLockDossier(0, CPiece::ovTransCF).IsLocked());
    EXPECT_TRUE(CLockDossier(0, CPiece::ovValidIn).IsLocked());
  }  // the station killed while holding it
  EXPECT_TRUE(Eventually([] { return CLockDossier(0, CPiece::ovTransCF).IsLocked(); }));
  {
    CLockDossier ici(0, CPiece::ovTransCF);
    ASSERT_TRUE(ici.IsLocked());
    EXPECT_FALSE(CLockDossier(0, CPiece::ovTransCF).IsLocked());
    OtherStation autre(dossier.Folder(), [] { return !CLockDossier(0, CPiece::ovTransCF).IsLocked(); });
    EXPECT_TRUE(autre.IsReady());
  }
  EXPECT_TRUE(CLockDossier(0, CPiece::ovTransCF).IsLocked());
}

TEST_F(VerrouPieceTest, OnlyTheLastInvoiceOfAPrefixOrOnesTransferredTogetherMayBeDeleted) {
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 12), 0);
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FC", 13), 0);
  ASSERT_GE(Ecrire(TypePiece::kFacture, "FD", 20), 0);  // another prefix does not count
  ASSERT_GE(pieces.GetPiece(TypePiece::kFacture, "FC", 13), 0);
  EXPECT_TRUE(pieces.PeutSupprimerFacture(nullptr, true));
  ASSERT_GE(pieces.GetPiece(TypePiece::kFacture, "FC", 12), 0);
  EXPECT_FALSE(pieces.PeutSupprimerFacture(nullptr, false));
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_FALSE(pieces.PeutSupprimerFacture(nullptr, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(Dernier().instruction, Chaine("Suppression impossible !"));
  EXPECT_EQ(Dernier().content, Chaine("Pour la suppression de la pi\xE8" "ce N\xB0: FC 12, vous devez commencer par la "
                                      "suppression de toutes les pi\xE8" "ces \xE0 partir du N\xB0: FC 13"));

  // Transferred into one document, they go together.
  for (int32_t numero : {12, 13}) {
    const long pos = pieces.GetPiece(TypePiece::kFacture, "FC", numero);
    std::strcpy(reinterpret_cast<char*>(R() + CPiece::kPrefixeTransfert), "RG");
    RecordPut<int32_t>(R(), CPiece::kNumeroTransfert, 4);
    ASSERT_GE(pieces.Update(pos), 0);
  }
  ASSERT_GE(pieces.GetPiece(TypePiece::kFacture, "FC", 12), 0);
  EXPECT_TRUE(pieces.PeutSupprimerFacture(nullptr, true));

  // A down-payment invoice names where the last one went.
  ASSERT_GE(Ecrire(TypePiece::kFactureAcompte, "FA", 1, "CC", 8), 0);
  ASSERT_GE(Ecrire(TypePiece::kFactureAcompte, "FA", 2, "CC", 9), 0);
  ASSERT_GE(pieces.GetPiece(TypePiece::kFactureAcompte, "FA", 1), 0);
  EXPECT_FALSE(pieces.PeutSupprimerFacture(nullptr, true));
  EXPECT_EQ(Dernier().content, Chaine("Pour la suppression de la pi\xE8" "ce N\xB0: FA 1, vous devez commencer par la "
                                      "suppression de toutes les pi\xE8" "ces \xE0 partir du N\xB0: CC 9"));
  // Other documents are not held to the order.
  ASSERT_GE(Ecrire(TypePiece::kDevis, "DV", 1), 0);
  ASSERT_GE(Ecrire(TypePiece::kDevis, "DV", 2), 0);
  ASSERT_GE(pieces.GetPiece(TypePiece::kDevis, "DV", 1), 0);
  EXPECT_TRUE(pieces.PeutSupprimerFacture(nullptr, true));
}

}  // namespace
