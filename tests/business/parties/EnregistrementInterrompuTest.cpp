// A save killed at any moment: another process saves invoices with lines,
// payments and due dates, moving the article's stock and the customer's
// figures, and is killed at random points. After each kill the dossier,
// opened again, holds every invoice whole or not at all, the stock and the
// figures of exactly the invoices it holds, and a sound database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/RegisterPartyEffects.h"
#include "framework/orvasse/ESchema.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/CopieFacture.h"
#include "tests/fixtures/Engine.h"

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// The shape of every invoice the other process saves.
constexpr int kLignes = 4;
constexpr double kQuantite = 3;
constexpr double kPaiements[] = {25, 15};
// 45 kills; a longer drill with SAVE_KILLS=<count>.
constexpr int kTues = 45;
// Replay a failure with SAVE_KILL_SEED=<the seed printed>.
constexpr unsigned kGraine = 20261217;

// Saves invoices one after the other, answering 's' after each, until
// killed; answers 'f' and stops on a refused save.
[[noreturn]] void Sauver(const std::string& dossier, PartiesDossier& parent, Pipe& versParent) {
  TralonDossier station(dossier, false);
  CSociete societe;
  const bool pret = station.IsOpen() && societe.InitSociete() >= 0;
  parent.App().SetSociete(&societe);
  CDepot().ChargerCache();
  versParent.Send(pret ? 'r' : 'f');
  if (!pret) _exit(1);
  for (;;) {
    CPiece pieces;
    CPieceTemp copie;
    const bool rempli = essai::RemplirCopieFacture(
        pieces, copie, R(societe), kLignes,
        [](uint8_t* l, int) {
          std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), "A1");
          RecordPut(l, CLigne::kQuantite, kQuantite);
        },
        kPaiements);
    if (!rempli) _exit(1);
    if (!pieces.EnregistrerCopieTravail(false, copie)) {
      fprintf(stderr, "%s\n", pieces.GetErreurEnregistrement().GetString());
      versParent.Send('f');
      _exit(1);
    }
    versParent.Send('s');
  }
}

class EnregistrementInterrompuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    RegisterPartyEffects();
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(articles)), "A1");
    ASSERT_GE(articles.Insert(), 0);
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    std::error_code erreur;
    if (!m_poste.empty()) std::filesystem::remove_all(m_poste, erreur);
  }
  // The data folder the saving station opens: on a server, one of its own
  // naming the same schema, as another computer would.
  std::string Poste() {
    if (!ESchema::IsServerFolder(dossier.Folder().c_str())) return dossier.Folder();
    if (m_poste.empty()) {
      char nom[] = "/tmp/tralon-poste-XXXXXX";
      m_poste = mkdtemp(nom);
      std::filesystem::copy_file(dossier.Folder() + "/" + ESchema::kConnectionFile,
                                 m_poste + "/" + ESchema::kConnectionFile);
    }
    return m_poste;
  }
  std::string m_poste;

  // What the dossier holds, checked invoice by invoice.
  struct Bilan {
    std::set<int32_t> numeros;
    double facture = 0;  // what the invoices bring to the customer's sales
  };
  void Verifier(Bilan& bilan) {
    CPiece pieces;
    for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
      const std::vector<uint8_t> e(R(pieces), R(pieces) + CPiece::kTailleRecord);
      const int32_t numero = RecordGet<int32_t>(e.data(), CPiece::kNumeroPiece);
      SCOPED_TRACE("invoice " + std::to_string(numero));
      EXPECT_EQ(e[CPiece::kTypePiece], TypePiece::kFacture);
      bilan.numeros.insert(numero);
      CPiece piece;
      const std::string prefixe(reinterpret_cast<const char*>(e.data() + CPiece::kPrefixePiece));
      ASSERT_GE(piece.GetPiece(TypePiece::kFacture, prefixe.c_str(), numero), 0);
      int lignes = 0;
      piece.SetKeyRangeLignes();
      for (long l = piece.GetLignes()->GetFirst(CLigne::kCleLigne); l >= 0; l = piece.GetLignes()->GetNext()) {
        ++lignes;
        EXPECT_EQ(RecordGet<double>(R(*piece.GetLignes()), CLigne::kQuantite), kQuantite);
      }
      EXPECT_EQ(lignes, kLignes);
      double regle = 0, echu = 0;
      int paiements = 0, echeances = 0;
      piece.SetKeyRangePaiements();
      CPaiement& p = *piece.GetPaiements();
      for (long l = p.GetFirst(CPaiement::kCleDocument); l >= 0; l = p.GetNext(), ++paiements)
        regle += RecordGet<double>(R(p), CPaiement::kMontant);
      piece.SetKeyRangeEcheances();
      CGEcheance& ech = *piece.GetEcheances();
      for (long l = ech.GetFirst(CGEcheance::kCleDocument); l >= 0; l = ech.GetNext(), ++echeances)
        echu += RecordGet<double>(R(ech), CGEcheance::kMontantRegle);
      EXPECT_EQ(paiements, static_cast<int>(std::size(kPaiements)));
      EXPECT_GE(echeances, paiements);
      EXPECT_DOUBLE_EQ(regle, kPaiements[0] + kPaiements[1]);
      EXPECT_DOUBLE_EQ(echu, regle);
      EXPECT_DOUBLE_EQ(RecordGet<double>(e.data(), CPiece::kTotalRegle), regle);
      bilan.facture += RecordGet<double>(e.data(), CPiece::kResteAPayer) + RecordGet<double>(e.data(), CPiece::kTotalRegle);
    }
    const size_t n = bilan.numeros.size();
    // Nothing of an absent invoice: no line, payment or due date without
    // its header.
    EXPECT_EQ(Compter(CLigne()), n * kLignes);
    EXPECT_EQ(Compter(CPaiement()), n * std::size(kPaiements));
    // Numbers run without a gap: a killed save gives its number back.
    if (n > 0) {
      EXPECT_EQ(*bilan.numeros.begin(), 1);
      EXPECT_EQ(*bilan.numeros.rbegin(), static_cast<int32_t>(n));
    }
    // The stock and the figures moved by exactly the invoices there.
    CArticle articles;
    char article[CArticle::kCodeArtSize] = "A1";
    ASSERT_GE(articles.GetEqual(0, article, sizeof article), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(R(articles), CArticle::kQteSorties), n * kLignes * kQuantite);
    CClient clients;
    char client[CClient::kCodeSize] = "C1";
    ASSERT_GE(clients.GetEqual(0, client, sizeof client), 0);
    EXPECT_NEAR(RecordGet<double>(R(clients), CClient::kCAVentes), bilan.facture, 1e-6);
    EXPECT_EQ(RecordGet<int32_t>(R(clients), CClient::kNumeroDerniereFacture), static_cast<int32_t>(n));
    EXPECT_EQ(IntegrityCheck(), "ok");
  }
  static size_t Compter(GDataTable&& table) {
    size_t n = 0;
    for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) ++n;
    return n;
  }
  // SQLite's own check of its file; a server keeps its files itself.
  std::string IntegrityCheck() {
    if (DossiersOnServer()) return "ok";
    sqlite3* db = nullptr;
    std::string reponse;
    if (sqlite3_open_v2((dossier.Folder() + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) reponse += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return reponse;
  }

  PartiesDossier dossier;
};

TEST_F(EnregistrementInterrompuTest, KilledSavesLeaveEachInvoiceWholeOrAbsent) {
  unsigned graine = kGraine;
  if (const char* rejeu = std::getenv("SAVE_KILL_SEED")) graine = static_cast<unsigned>(std::strtoul(rejeu, nullptr, 10));
  printf("seed %u (SAVE_KILL_SEED)\n", graine);
  std::mt19937 hasard(graine);
  // Each round waits for some saves to go through, then kills somewhere
  // within the following ones.
  std::uniform_int_distribution<int> attente(0, 3), delai(0, 20000);
  int sauvees = 0;
  double ventes = 0;
  int tues = kTues;
  if (const char* nombre = std::getenv("SAVE_KILLS")) tues = std::max(1, std::atoi(nombre));
  for (int tue = 0; tue < tues; ++tue) {
    SCOPED_TRACE("kill " + std::to_string(tue));
    Pipe versParent;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Sauver(Poste(), dossier, versParent);
    ChildGuard enfant(pid);
    ASSERT_EQ(versParent.Receive(), 'r');
    for (int i = attente(hasard); i > 0; --i) {
      ASSERT_EQ(versParent.Receive(), 's');
      ++sauvees;
    }
    const timespec pause{0, delai(hasard) * 1000L};
    nanosleep(&pause, nullptr);
    enfant.Kill();
    Bilan bilan;
    Verifier(bilan);
    if (HasFailure()) return;
    EXPECT_GE(static_cast<int>(bilan.numeros.size()), sauvees);
    sauvees = static_cast<int>(bilan.numeros.size());
    ventes = bilan.facture;
  }
  printf("%d invoices saved across %d kills, customer sales %.2f\n", sauvees, tues, ventes);
  EXPECT_GT(sauvees, tues);
}

}  // namespace
