// The working-copy counter, the documents' unique ids and their texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

#include "business/documents/CNumTemp.h"
#include "business/documents/CPieceID.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/TypePiece.h"
#include "tests/PrivateTmpdir.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/ChildProcess.h"

namespace {

const PrivateTmpdir& tmpdir = UsePrivateTmpdir("/tmp/documents-XXXXXX");

class DocumentTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    for (const char* suffixe : {"", "-wal", "-shm", ".lck"})
      std::filesystem::remove(tmpdir.Path() + "/" + CNumTemp::kNomFichier + suffixe);
  }
  DocumentsDossier dossier;
};

TEST_F(DocumentTablesTest, WorkingCopyNumbersFollowTheCounter) {
  CNumTemp compteur;
  char prefixe[4] = {};
  int32_t numero = 0;
  compteur.GetNumeroSuivant(TypePiece::kFacture, prefixe, numero);
  EXPECT_EQ(numero, 1);
  EXPECT_STREQ(prefixe, "FC");
  // Raised to a document copied into a working copy.
  for (int i = 0; i < 40; ++i) compteur.GetNumeroSuivant(TypePiece::kFacture, prefixe, numero);
  ASSERT_EQ(numero, 41);
  EXPECT_GE(compteur.Reserver(57), 0);
  EXPECT_GE(compteur.Reserver(12), 0);  // never lowered
  std::strcpy(prefixe, "Z");
  numero = 0;
  compteur.GetNumeroSuivant(TypePiece::kTransfertDepots, prefixe, numero);
  EXPECT_EQ(numero, 58);
  EXPECT_STREQ(prefixe, "Z");  // a type without a company prefix keeps its own
  EXPECT_FALSE(compteur.IsInTransaction());
  // The counter outlives the table object.
  CNumTemp autre;
  numero = 0;
  autre.GetNumeroSuivant(TypePiece::kDevis, prefixe, numero);
  EXPECT_EQ(numero, 59);
  EXPECT_STREQ(prefixe, "DV");
}

// A document opened again for editing raises the counter to its number
// without opening the file when the process knows the counter is there
// already; a file removed or made again is raised all the same.
TEST_F(DocumentTablesTest, ReservingANumberTheCounterHasLeavesItAndAFileMadeAgainIsRaised) {
  const std::string fichier = tmpdir.Path() + "/" + CNumTemp::kNomFichier;
  auto suivant = [] {
    char prefixe[4] = {};
    int32_t numero = 0;
    CNumTemp().GetNumeroSuivant(TypePiece::kFacture, prefixe, numero);
    return numero;
  };
  ASSERT_TRUE(CNumTemp::ReserverAuMoins(30));
  EXPECT_EQ(suivant(), 31);
  ASSERT_TRUE(CNumTemp::ReserverAuMoins(20));  // known: the counter stays
  EXPECT_EQ(suivant(), 32);
  ASSERT_TRUE(CNumTemp::ReserverAuMoins(40));  // above what is known: raised
  EXPECT_EQ(suivant(), 41);
  // Made again several times over: a new file often gets the inode the
  // removed one freed.
  for (int32_t fois = 0; fois < 5; ++fois) {
    SCOPED_TRACE(fois);
    for (const char* suffixe : {"", "-wal", "-shm", ".lck"}) std::filesystem::remove(fichier + suffixe);
    ASSERT_TRUE(CNumTemp::ReserverAuMoins(25 + fois));
    EXPECT_TRUE(std::filesystem::exists(fichier));
    EXPECT_EQ(suivant(), 26 + fois);
    ASSERT_TRUE(CNumTemp::ReserverAuMoins(50));
    EXPECT_EQ(suivant(), 51);
  }
}

TEST_F(DocumentTablesTest, TwoProcessesNeverTakeTheSameWorkingNumber) {
  constexpr int kEach = 60;
  const std::string fichier = tmpdir.Path() + "/numeros-fils";
  Pipe go, done;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CNumTemp compteur;
    go.Receive();
    FILE* out = fopen(fichier.c_str(), "w");
    char prefixe[4] = {};
    for (int i = 0; i < kEach; ++i) {
      int32_t numero = 0;
      compteur.GetNumeroSuivant(TypePiece::kDevis, prefixe, numero);
      fprintf(out, "%d\n", numero);
    }
    fclose(out);
    done.Send('y');
    _exit(0);
  }
  ChildGuard child(pid);
  CNumTemp compteur;
  std::vector<int32_t> numeros;
  go.Send('g');
  char prefixe[4] = {};
  for (int i = 0; i < kEach; ++i) {
    int32_t numero = 0;
    compteur.GetNumeroSuivant(TypePiece::kDevis, prefixe, numero);
    numeros.push_back(numero);
  }
  ASSERT_EQ(done.Receive(), 'y');
  FILE* in = fopen(fichier.c_str(), "r");
  ASSERT_NE(in, nullptr);
  for (int numero; fscanf(in, "%d", &numero) == 1;) numeros.push_back(numero);
  fclose(in);
  const std::set<int32_t> distincts(numeros.begin(), numeros.end());
  EXPECT_EQ(numeros.size(), 2u * kEach);
  EXPECT_EQ(distincts.size(), 2u * kEach);
  EXPECT_EQ(distincts.count(0), 0u);
}

// Numbers taken a block at a time, as a register's session takes them,
// from two processes at once, one of them killed in the middle of a block:
// no number is given twice, by them or by the counter's later users, with
// or without blocks.
TEST_F(DocumentTablesTest, NumbersTakenByBlocksAreNeverGivenTwiceEvenAfterAKill) {
  constexpr int32_t kBloc = 10;
  const std::string fichier = tmpdir.Path() + "/numeros-tues";
  Pipe go, avance;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CNumTemp compteur;
    go.Receive();
    FILE* out = fopen(fichier.c_str(), "w");
    char prefixe[4] = {};
    for (int i = 0;; ++i) {
      int32_t numero = 0;
      compteur.GetNumeroSuivant(TypePiece::kTicketCaisse, prefixe, numero, kBloc);
      fprintf(out, "%d\n", numero);
      fflush(out);
      if (i == 24) avance.Send('k');
    }
  }
  ChildGuard child(pid);
  std::vector<int32_t> numeros;
  char prefixe[4] = {};
  auto prendre = [&](CNumTemp& compteur, int combien, int32_t bloc) {
    for (int i = 0; i < combien; ++i) {
      int32_t numero = 0;
      compteur.GetNumeroSuivant(TypePiece::kTicketCaisse, prefixe, numero, bloc);
      numeros.push_back(numero);
    }
  };
  {
    CNumTemp compteur;
    go.Send('g');
    prendre(compteur, 30, kBloc);
    ASSERT_EQ(avance.Receive(), 'k');
  }
  child.Kill();
  FILE* in = fopen(fichier.c_str(), "r");
  ASSERT_NE(in, nullptr);
  size_t tues = 0;
  for (int numero; fscanf(in, "%d", &numero) == 1; ++tues) numeros.push_back(numero);
  fclose(in);
  EXPECT_GE(tues, 25u);
  CNumTemp apres;
  prendre(apres, 30, kBloc);
  CNumTemp seul;
  prendre(seul, 5, 1);
  const std::set<int32_t> distincts(numeros.begin(), numeros.end());
  EXPECT_EQ(distincts.size(), numeros.size());
  EXPECT_EQ(distincts.count(0), 0u);
}

TEST_F(DocumentTablesTest, UniqueIdsAndTexts) {
  CPieceID ids;
  const int32_t a = ids.GetOrCreateId(TypePiece::kFacture, "FC", 1);
  EXPECT_NE(a, 0);
  EXPECT_EQ(ids.GetOrCreateId(TypePiece::kFacture, "FC", 1), a);
  const int32_t b = GetOrCreateIdPiece(nullptr, TypePiece::kFacture, "FD", 1);  // another prefix
  EXPECT_NE(b, a);
  EXPECT_EQ(GetIdPiece(nullptr, TypePiece::kFacture, "FD", 1), b);
  uint8_t identite[9] = {TypePiece::kFacture, 'F', 'C'};
  RecordPut<int32_t>(identite, 5, 1);
  EXPECT_GE(ids.Supprimer(identite), 0);
  EXPECT_EQ(ids.GetId(TypePiece::kFacture, "FC", 1), 0);
  EXPECT_LT(ids.Supprimer(identite), 0);

  CPieceTxt textes;
  EXPECT_LT(textes.GetPieceTxt(identite), 0);
  textes.SetTexte("{\\rtf1 Livraison le matin}");
  const long pos = textes.SavePieceTxt(identite);
  ASSERT_GE(pos, 0);
  textes.SetTexte("{\\rtf1 Livraison l'apr\xE8s-midi}");
  EXPECT_EQ(textes.SavePieceTxt(identite), pos);
  EXPECT_EQ(textes.GetNbDatas(false), 1);
  CPieceTxt relus;
  ASSERT_GE(relus.GetPieceTxt(identite), 0);
  EXPECT_EQ(relus.GetTexte(), "{\\rtf1 Livraison l'apr\xE8s-midi}");
}

}  // namespace
