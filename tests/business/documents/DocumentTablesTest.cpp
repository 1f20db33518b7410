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

// In a forked child: once `go` says so, takes numbers of `type` through one
// counter object, by blocks of `bloc`, each written to `fichier` as soon as
// it is given; tells `signal` after `apres` of them; ends after `combien`
// (0: never, until it is killed).
[[noreturn]] void NumerosDuFils(const std::string& fichier, Pipe& go, Pipe& signal, int apres, int combien,
                                uint8_t type, int32_t bloc) {
  CNumTemp compteur;
  go.Receive();
  FILE* out = fopen(fichier.c_str(), "w");
  char prefixe[4] = {};
  for (int i = 0; combien == 0 || i < combien; ++i) {
    int32_t numero = 0;
    compteur.GetNumeroSuivant(type, prefixe, numero, bloc);
    fprintf(out, "%d\n", numero);
    fflush(out);
    if (i + 1 == apres) signal.Send('y');
  }
  fclose(out);
  _exit(0);
}

// `combien` numbers of `type` through `compteur`, by blocks of `bloc`.
void Prendre(CNumTemp& compteur, int combien, uint8_t type, int32_t bloc, std::vector<int32_t>& numeros) {
  char prefixe[4] = {};
  for (int i = 0; i < combien; ++i) {
    int32_t numero = 0;
    compteur.GetNumeroSuivant(type, prefixe, numero, bloc);
    numeros.push_back(numero);
  }
}

// The numbers the child wrote, after those of `numeros`; how many.
size_t NumerosEcrits(const std::string& fichier, std::vector<int32_t>& numeros) {
  FILE* in = fopen(fichier.c_str(), "r");
  if (!in) return 0;
  size_t n = 0;
  for (int numero; fscanf(in, "%d", &numero) == 1; ++n) numeros.push_back(numero);
  fclose(in);
  return n;
}

TEST_F(DocumentTablesTest, TwoProcessesNeverTakeTheSameWorkingNumber) {
  constexpr int kEach = 60;
  const std::string fichier = tmpdir.Path() + "/numeros-fils";
  Pipe go, done;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) NumerosDuFils(fichier, go, done, kEach, kEach, TypePiece::kDevis, 1);
  ChildGuard child(pid);
  CNumTemp compteur;
  std::vector<int32_t> numeros;
  go.Send('g');
  Prendre(compteur, kEach, TypePiece::kDevis, 1, numeros);
  ASSERT_EQ(done.Receive(), 'y');
  EXPECT_EQ(NumerosEcrits(fichier, numeros), static_cast<size_t>(kEach));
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
  if (pid == 0) NumerosDuFils(fichier, go, avance, 25, 0, TypePiece::kTicketCaisse, kBloc);
  ChildGuard child(pid);
  std::vector<int32_t> numeros;
  {
    CNumTemp compteur;
    go.Send('g');
    Prendre(compteur, 30, TypePiece::kTicketCaisse, kBloc, numeros);
    ASSERT_EQ(avance.Receive(), 'y');
  }
  child.Kill();
  EXPECT_GE(NumerosEcrits(fichier, numeros), 25u);
  CNumTemp apres;
  Prendre(apres, 30, TypePiece::kTicketCaisse, kBloc, numeros);
  CNumTemp seul;
  Prendre(seul, 5, TypePiece::kTicketCaisse, 1, numeros);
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
