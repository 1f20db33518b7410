// What a document line does to the gift cheque it sells and to its
// customer's loyalty counters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ETimeStamp.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "tests/business/parties/PartiesDossier.h"

namespace {

const char kCodeC1[11] = "C1";

void LigneTicket(CLigne& lignes, const char* article, const EDate& date = EDate(2026, 3, 10)) {
  lignes.InitBuffer();
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  l[CLigne::kTypePiece] = 24;
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kPrefixe), "T");
  RecordPut<int32_t>(l, CLigne::kNumPiece, 7);
  RecordPut<int32_t>(l, CLigne::kGroupe, 2);
  RecordPut(l, CLigne::kPosition, 1.5);
  l[CLigne::kTypeLigne] = CLigne::kLigneBonAchat;
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeTiers), "C1");
  RecordPut(l, CLigne::kDatePiece, date);
}

class LigneBonsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }
  PartiesDossier dossier;
  CLigne lignes;
};

// Each move of the gift cheque a line sells, by its state and the three
// flags; every other case leaves the cheque as it was.
TEST_F(LigneBonsTest, GiftChequeStateMoves) {
  enum Ref { kLigne, kLibre, kAutre };
  struct Cas {
    int32_t etat;
    bool vendu, supprime, attente;
    int32_t attendu;
    Ref ref;
  } cas[] = {
      {CBonAchats::kNouveau, false, false, false, CBonAchats::kVenteEnCours, kLigne},
      {CBonAchats::kNouveau, true, false, false, CBonAchats::kNouveau, kAutre},
      {CBonAchats::kVenteEnCours, false, true, false, CBonAchats::kNouveau, kLibre},
      {CBonAchats::kVenteEnCours, false, false, true, CBonAchats::kVenteEnAttente, kLigne},
      {CBonAchats::kVenteEnCours, true, false, false, CBonAchats::kVendu, kLigne},
      {CBonAchats::kVenteEnCours, true, true, false, CBonAchats::kVenteEnCours, kAutre},
      {CBonAchats::kVenteEnCours, false, false, false, CBonAchats::kVenteEnCours, kAutre},
      {CBonAchats::kVenteEnAttente, true, true, false, CBonAchats::kNouveau, kLibre},
      {CBonAchats::kVenteEnAttente, false, false, false, CBonAchats::kVenteEnCours, kLigne},
      {CBonAchats::kVenteEnAttente, false, true, false, CBonAchats::kVenteEnAttente, kAutre},
      {CBonAchats::kVendu, true, true, false, CBonAchats::kNouveau, kLibre},
      {CBonAchats::kVendu, false, true, false, CBonAchats::kVendu, kAutre},
      {CBonAchats::kVendu, true, false, false, CBonAchats::kVendu, kAutre},
      {CBonAchats::kRegle, true, true, false, CBonAchats::kRegle, kAutre},
  };
  GDataTable bons(CBonAchats::kTableId);
  int32_t numero = 100;
  for (const Cas& c : cas) {
    ++numero;
    bons.InitBuffer();
    auto* b = static_cast<uint8_t*>(bons.GetBuffer());
    b[CBonAchats::kTypeBon] = CBonAchats::kChequeCadeau;
    RecordPut(b, CBonAchats::kNumBon, numero);
    RecordPut(b, CBonAchats::kEtatBon, c.etat);
    std::strcpy(reinterpret_cast<char*>(b + CBonAchats::kVentePrefixe), "X");
    RecordPut<int32_t>(b, CBonAchats::kVenteNumero, 99);
    const long pos = bons.Insert();
    ASSERT_GE(pos, 0);
    LigneTicket(lignes, std::to_string(numero).c_str());
    ASSERT_TRUE(lignes.MajBonAchat(c.vendu, c.supprime, c.attente));
    ASSERT_GE(bons.RePos(pos), 0);
    const std::string trace = std::to_string(c.etat) + " " + std::to_string(c.vendu) + std::to_string(c.supprime) +
                              std::to_string(c.attente);
    EXPECT_EQ(RecordGet<int32_t>(b, CBonAchats::kEtatBon), c.attendu) << trace;
    const std::string prefixe(reinterpret_cast<const char*>(b + CBonAchats::kVentePrefixe));
    const int32_t vente = RecordGet<int32_t>(b, CBonAchats::kVenteNumero);
    switch (c.ref) {
      case kLigne:
        EXPECT_EQ(prefixe, "T") << trace;
        EXPECT_EQ(vente, 7) << trace;
        EXPECT_EQ(RecordGet<int32_t>(b, CBonAchats::kVenteGroupe), 2) << trace;
        EXPECT_EQ(RecordGet<double>(b, CBonAchats::kVentePosition), 1.5) << trace;
        break;
      case kLibre:
        EXPECT_EQ(prefixe, "") << trace;
        EXPECT_EQ(vente, 0) << trace;
        break;
      case kAutre:
        EXPECT_EQ(prefixe, "X") << trace;
        EXPECT_EQ(vente, 99) << trace;
        break;
    }
  }
  // A line whose cheque does not exist stores nothing.
  const long avant = bons.GetNbDatas(true);
  LigneTicket(lignes, "5000");
  EXPECT_TRUE(lignes.MajBonAchat(false, false, false));
  EXPECT_EQ(bons.GetNbDatas(true), avant);
  EXPECT_FALSE(bons.IsInTransaction());
}

class LigneFideliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    dossier.SocieteRecord()[CSociete::kFideliteActive] = 1;
    CFidelite::BrancherLignes();
    for (auto [code, carte, seuil] : {std::tuple{1, CFidelite::kParPoints, 3.7}, {2, CFidelite::kParMontant, 12.5},
                                      {3, CFidelite::kParPassages, 1.0}}) {
      programmes.InitBuffer();
      auto* p = static_cast<uint8_t*>(programmes.GetBuffer());
      RecordPut<int16_t>(p, CFidelite::kCodeFidelite, static_cast<int16_t>(code));
      RecordPut<int32_t>(p, CFidelite::kTypeCarte, carte);
      RecordPut(p, CFidelite::kSeuil, seuil);
      p[CFidelite::kMontantsTTC] = 1;
      ASSERT_GE(programmes.Insert(), 0);
    }
    ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
    const long pos = clients.GetEqual(0, kCodeC1, sizeof kCodeC1);
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    c[CClient::kFidelite] = 1;
    RecordPut(c, CClient::kDateDebutFidelite, EDate(2026, 3, 10));
    ETimeStamp debut(EDate(2026, 3, 10).GetSDate(), sTime(10, 0, 0));
    RecordPut<int64_t>(c, CClient::kHorodatageFidelite, debut.GetValue());
    ASSERT_GE(clients.Update(pos), 0);
    entete.assign(CPiece::kTailleRecord, 0);
    entete[CPiece::kTypePiece] = 24;
    RecordPut(entete.data(), CPiece::kDatePiece, EDate(2026, 3, 10));
    RecordPut(entete.data(), CPiece::kTotalTTCBrut, 40.0);
    RecordPut(entete.data(), CPiece::kHeureModif, sTime(11, 0, 0));
  }
  void TearDown() override { CLigne::SetBaseFidelite(nullptr); }
  // The stored customer, read afresh.
  std::vector<uint8_t> Client() {
    CClient relu;
    EXPECT_GE(relu.GetEqual(0, kCodeC1, sizeof kCodeC1), 0);
    const auto* c = static_cast<const uint8_t*>(relu.GetBuffer());
    return std::vector<uint8_t>(c, c + relu.GetSizeBuffer());
  }
  void Ligne(int16_t programme, const EDate& date = EDate(2026, 3, 11)) {
    LigneTicket(lignes, "ART", date);
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPut(l, CLigne::kNumFidelite, programme);
  }
  double Base(int16_t programme, bool* exclus = nullptr) {
    CFidelite table;
    EXPECT_GE(table.GetEqual(0, &programme, sizeof programme), 0);
    bool ignore = false;
    return table.CalcBaseFidelite(entete.data(), static_cast<uint8_t*>(table.GetBuffer()), exclus ? *exclus : ignore);
  }

  PartiesDossier dossier;
  CFidelite programmes;
  CClient clients;
  CLigne lignes;
  std::vector<uint8_t> entete;
};

// Points, turnover and visits earned by a line and taken back by its
// removal, each stored on the customer.
TEST_F(LigneFideliteTest, EarnedAndRemovedOnTheStoredCustomer) {
  const double base = Base(1);
  ASSERT_GT(base, 0);
  lignes.SetEntete(entete.data());
  Ligne(1);
  ASSERT_TRUE(lignes.CalcFideliteLigne(true));
  Ligne(2);
  ASSERT_TRUE(lignes.CalcFideliteLigne(true));
  Ligne(3);
  ASSERT_TRUE(lignes.CalcFideliteLigne(true));
  std::vector<uint8_t> c = Client();
  EXPECT_EQ(RecordGet<int32_t>(c.data(), CClient::kPoints), 3);  // 3.7 cut to 3
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CClient::kBasePoints), base);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CClient::kMontantFidelite), 12.5);
  bool passagesExclus = false;
  const double basePassages = Base(3, &passagesExclus);
  EXPECT_EQ(RecordGet<int32_t>(c.data(), CClient::kPassages), passagesExclus ? 0 : 1);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CClient::kBasePassages), passagesExclus ? 0 : basePassages);
  EXPECT_EQ(RecordGet<int32_t>(c.data(), CClient::kTotalPoints), 3);

  for (int16_t p : {1, 2, 3}) {
    Ligne(p);
    ASSERT_TRUE(lignes.CalcFideliteLigne(false));
  }
  c = Client();
  EXPECT_EQ(RecordGet<int32_t>(c.data(), CClient::kPoints), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CClient::kBasePoints), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CClient::kMontantFidelite), 0);
  EXPECT_EQ(RecordGet<int32_t>(c.data(), CClient::kPassages), 0);
  // The basis does not go below 0.
  Ligne(1);
  ASSERT_TRUE(lignes.CalcFideliteLigne(false));
  c = Client();
  EXPECT_EQ(RecordGet<int32_t>(c.data(), CClient::kPoints), -3);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c.data(), CClient::kBasePoints), 0);
  EXPECT_FALSE(clients.IsInTransaction());
}

// Lines dated before the loyalty period count nothing: by date without a
// header, by the header's time with one.
TEST_F(LigneFideliteTest, OnlyLinesOfTheLoyaltyPeriod) {
  struct Cas {
    EDate date;
    bool avecEntete;
    uint8_t heure;
    int32_t points;
  } cas[] = {
      {EDate(2026, 3, 9), false, 0, 0},
      {EDate(2026, 3, 10), false, 0, 3},  // same day counts without a time
      {EDate(2026, 3, 10), true, 9, 0},   // before 10:00 that day
      {EDate(2026, 3, 10), true, 10, 3},
  };
  for (const Cas& c : cas) {
    RecordPut(entete.data(), CPiece::kHeureModif, sTime(c.heure, 0, 0));
    lignes.SetEntete(c.avecEntete ? entete.data() : nullptr);
    Ligne(1, c.date);
    ASSERT_TRUE(lignes.CalcFideliteLigne(true));
    EXPECT_EQ(RecordGet<int32_t>(Client().data(), CClient::kPoints), c.points) << int(c.heure);
    if (c.points) {
      ASSERT_TRUE(lignes.CalcFideliteLigne(false));
    }
  }
  // No programme on the line, or an unknown one: nothing.
  Ligne(0);
  EXPECT_TRUE(lignes.CalcFideliteLigne(true));
  Ligne(9);
  EXPECT_TRUE(lignes.CalcFideliteLigne(true));
  EXPECT_EQ(RecordGet<int32_t>(Client().data(), CClient::kPoints), 0);
}

// The customer is written in the caller's transaction: rolled back with it.
TEST_F(LigneFideliteTest, WrittenInTheCallersTransaction) {
  GDataTable pieces(CPiece::kTableId);
  ASSERT_TRUE(pieces.StartTransaction());
  Ligne(1);
  ASSERT_TRUE(lignes.CalcFideliteLigne(true));
  EXPECT_TRUE(pieces.IsInTransaction());
  ASSERT_TRUE(pieces.AbortTransaction());
  EXPECT_EQ(RecordGet<int32_t>(Client().data(), CClient::kPoints), 0);
  ASSERT_TRUE(lignes.CalcFideliteLigne(true));
  EXPECT_EQ(RecordGet<int32_t>(Client().data(), CClient::kPoints), 3);
}

}  // namespace
