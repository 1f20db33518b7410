// The gathering of the customer-relation actions print on a dossier: the
// period's ends, the two reading modes, customers that cannot be read and
// actions whose document is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAffaire.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "dict/Piece.h"
#include "business/parties/CHistAction.h"
#include "reports/lists/RassemblerRelationClient.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/business/parties/PartiesDossier.h"

using namespace relationprint;

namespace {

long RelGatherClient(CClient& clients, const char* code, const char* representant) {
  if (PartiesDossier::AddClient(clients, code) < 0) return -1;
  auto* r = static_cast<uint8_t*>(clients.GetBuffer());
  r[CClient::kRelationClient] = 1;
  std::strcpy(reinterpret_cast<char*>(r + CClient::kCodeRepresentant), representant);
  return clients.Update();
}

long RelGatherAction(CHistAction& actions, const char* client, sDate date, uint16_t type, int32_t duree,
                     uint8_t typePiece = 0, const char* affaire = "") {
  actions.Nouvelle(client, &date);
  auto* r = static_cast<uint8_t*>(actions.GetBuffer());
  RecordPutText(r, CHistAction::kCodeAffaire, CHistAction::kCodeAffaireSize, affaire);
  RecordPut<uint16_t>(r, CHistAction::kTypeAction, type);
  RecordPut<int32_t>(r, CHistAction::kDuree, duree);
  r[CHistAction::kPiece] = typePiece;
  return actions.Insert();
}

// A stored invoice FA 7 with its total excluding tax and one line.
bool RelGatherFacture(double totalHT, double ligneHT) {
  CPiece pieces;
  pieces.InitBuffer();
  auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
  p[CPiece::kTypePiece] = TypePiece::kFacture;
  std::strcpy(reinterpret_cast<char*>(p + CPiece::kPrefixePiece), "FA");
  RecordPut<int32_t>(p, CPiece::kNumeroPiece, 7);
  // The stored total the net totals are computed from on reading.
  RecordPut<double>(p, dict::Piece::TotalHTBrut.offset, totalHT);
  RecordPut<double>(p, dict::Piece::TotalTTCBrut.offset, totalHT * 1.2);
  if (pieces.GDataTable::Insert() < 0) return false;
  CLigne lignes;
  lignes.InitBuffer();
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  l[CLigne::kTypePiece] = TypePiece::kFacture;
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kPrefixe), "FA");
  RecordPut<int32_t>(l, CLigne::kNumPiece, 7);
  RecordPut<int32_t>(l, CLigne::kGroupe, 1);
  RecordPut<double>(l, CLigne::kPosition, 1);
  RecordPut<double>(l, CLigne::kMontantHT, ligneHT);
  return lignes.GDataTable::Insert() >= 0;
}

// A sale action of invoice FA 7, of its line 1 / 1 with `ligne`.
long RelGatherVente(CHistAction& actions, const char* client, sDate date, bool ligne) {
  actions.Nouvelle(client, &date);
  auto* r = static_cast<uint8_t*>(actions.GetBuffer());
  RecordPut<uint16_t>(r, CHistAction::kTypeAction, ligne ? 8 : 7);
  r[CHistAction::kPiece] = TypePiece::kFacture;
  std::strcpy(reinterpret_cast<char*>(r + CHistAction::kPiece + 1), "FA");
  RecordPut<int32_t>(r, CHistAction::kPiece + 5, 7);
  RecordPut<int32_t>(r, CHistAction::kGroupeLigne, 1);
  RecordPut<double>(r, CHistAction::kPositionLigne, ligne ? 1 : 2);
  return actions.Insert();
}

}  // namespace

// A sale line brings its line's amount, a sale its document's, both
// excluding tax: 150 + 300 in one group.
TEST(RelationClientGather, SaleAmountsExcludingTax) {
  OffscreenApp();
  PartiesDossier dossier;
  CClient clients;
  ASSERT_GE(RelGatherClient(clients, "C1", "R1"), 0);
  ASSERT_TRUE(RelGatherFacture(300, 150));
  CHistAction actions;
  actions.SetLienCalendrier(false);
  ASSERT_GE(RelGatherVente(actions, "C1", sDate(28, 2, 2026), true), 0);
  ASSERT_GE(RelGatherVente(actions, "C1", sDate(28, 2, 2026), false), 0);
  CriteresAction c;
  c.debut = sDate(1, 2, 2026);
  c.fin = sDate(28, 2, 2026);
  const int ordre[] = {3, 0, 1, 2, 4};
  RassemblementRelation r(ordre, false);
  CHistAction lues;
  ASSERT_EQ(RassemblerActions(lues, c, {}, r), 2);
  const auto d = r.Details();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].montant + d[1].montant, 450);
  EXPECT_EQ(d[0].montant * d[1].montant, 150 * 300);
}

TEST(RelationClientGather, ModesPeriodAndUnreadableCustomers) {
  OffscreenApp();
  PartiesDossier dossier;
  CClient clients;
  ASSERT_GE(RelGatherClient(clients, "C1", "R1"), 0);
  ASSERT_GE(RelGatherClient(clients, "C2", "R2"), 0);
  ASSERT_GE(RelGatherClient(clients, "C3", ""), 0);
  CHistAction actions;
  actions.SetLienCalendrier(false);
  ASSERT_GE(RelGatherAction(actions, "C1", sDate(30, 11, 2026), 3, 5), 0);
  ASSERT_GE(RelGatherAction(actions, "C1", sDate(1, 12, 2026), 3, 10), 0);
  ASSERT_GE(RelGatherAction(actions, "C1", sDate(31, 12, 2026), 3, 20), 0);
  // A sale whose document is not there brings no amount.
  ASSERT_GE(RelGatherAction(actions, "C2", sDate(15, 12, 2026), 7, 0, 3), 0);
  ASSERT_GE(RelGatherAction(actions, "C3", sDate(1, 1, 2027), 3, 40), 0);
  ASSERT_GE(RelGatherAction(actions, "C3", sDate(20, 12, 2026), 3, 40), 0);
  // Its customer then goes: the action is left out.
  char code[CClient::kCodeSize] = "C3";
  ASSERT_GE(clients.GetEqual(0, code, sizeof code), 0);
  ASSERT_TRUE(clients.GDataTable::DeleteOne());  // past the in-use check

  CriteresAction c;
  c.debut = sDate(1, 12, 2026);
  c.fin = sDate(31, 12, 2026);
  {
    RassemblementRelation r(nullptr, false);
    CHistAction lues;
    EXPECT_EQ(RassemblerActions(lues, c, {}, r), 3);
    const auto d = r.Details();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].client, "C1");
    EXPECT_EQ(d[0].commercial, "R1");
    EXPECT_EQ(d[1].date, sDate(31, 12, 2026));
    EXPECT_EQ(d[2].client, "C2");
    EXPECT_EQ(d[2].montant, 0);
    EXPECT_EQ(r.Types().size(), 2u);
  }
  {
    // Selection mode: that customer only, whatever the range.
    RassemblementRelation r(nullptr, false);
    CHistAction lues;
    c.clientDe = "C2";
    c.clientA = "C2";
    EXPECT_EQ(RassemblerActions(lues, c, {"C1"}, r), 0);
    c.clientDe.clear();
    c.clientA.clear();
    EXPECT_EQ(RassemblerActions(lues, c, {"C1"}, r), 2);
  }
  {
    // Range mode on the codes, and a cancel after the first action read.
    RassemblementRelation r(nullptr, false);
    CHistAction lues;
    c.clientDe = "C2";
    c.clientA = "C9";
    EXPECT_EQ(RassemblerActions(lues, c, {}, r), 1);
    c.clientDe = "C1";
    RassemblementRelation annule(nullptr, false);
    int lus = 0;
    RassemblerActions(lues, c, {}, annule, [&](const sDate&, const std::string&) { return ++lus < 1; });
    EXPECT_EQ(lus, 1);
    EXPECT_LE(annule.Details().size(), 1u);
  }
}

// The customer, deal and representative pages' criteria: a customer
// without representative and an action without deal are left out once
// their page is active, in both reading modes; a code the table does not
// hold passes; the customer page does not apply to a selection.
TEST(RelationClientGather, PageCriteria) {
  OffscreenApp();
  PartiesDossier dossier;
  CClient clients;
  ASSERT_GE(RelGatherClient(clients, "C1", "R1"), 0);
  ASSERT_GE(RelGatherClient(clients, "C2", ""), 0);
  ASSERT_GE(RelGatherClient(clients, "C3", "R9"), 0);  // R9 not stored
  CRepresentant commerciaux;
  commerciaux.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(commerciaux.GetBuffer()), CRepresentant::kCode, CRepresentant::kCodeSize, "R1");
  ASSERT_GE(commerciaux.Insert(), 0);
  CAffaire affaires;
  affaires.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(affaires.GetBuffer()), CAffaire::kCodeAffaire, CAffaire::kCodeAffaireSize, "AF1");
  ASSERT_GE(affaires.Insert(), 0);
  CHistAction actions;
  actions.SetLienCalendrier(false);
  // One action per customer on the year's last day, C1's with deal AF1,
  // C2's with AF9 (not stored), C3's without deal.
  const std::pair<const char*, const char*> ecrites[] = {{"C1", "AF1"}, {"C2", "AF9"}, {"C3", ""}};
  for (const auto& [client, affaire] : ecrites) {
    ASSERT_GE(RelGatherAction(actions, client, sDate(31, 12, 2026), 1, 10, 0, affaire), 0);
  }
  CriteresAction c;
  c.debut = sDate(1, 12, 2026);
  c.fin = sDate(31, 12, 2026);
  auto clientsDe = [&](const FiltresPagesRelation& pages, const std::vector<std::string>& selection) {
    RassemblementRelation r(nullptr, false);
    CHistAction lues;
    RassemblerActions(lues, c, selection, r, {}, pages);
    std::vector<std::string> codes;
    for (const LigneRelation& l : r.Details()) codes.push_back(l.client);
    std::sort(codes.begin(), codes.end());  // rows come in deal order
    return codes;
  };
  using Codes = std::vector<std::string>;
  const auto refuse = [](auto&) { return false; };
  const auto accepte = [](auto&) { return true; };
  FiltresPagesRelation aucune;
  EXPECT_EQ(clientsDe(aucune, {}), (Codes{"C1", "C2", "C3"}));

  FiltresPagesRelation commercial;
  commercial.commercial = accepte;
  EXPECT_EQ(clientsDe(commercial, {}), (Codes{"C1", "C3"}));
  EXPECT_EQ(clientsDe(commercial, {"C2"}), Codes{});
  // The page refusing R1 itself; R9 is not stored and passes.
  commercial.commercial = [](CRepresentant& t) {
    return std::string(static_cast<const char*>(t.GetBuffer()) + CRepresentant::kCode) != "R1";
  };
  EXPECT_EQ(clientsDe(commercial, {}), Codes{"C3"});

  FiltresPagesRelation affaire;
  affaire.affaire = accepte;
  EXPECT_EQ(clientsDe(affaire, {}), (Codes{"C1", "C2"}));
  EXPECT_EQ(clientsDe(affaire, {"C3"}), Codes{});
  affaire.affaire = refuse;
  EXPECT_EQ(clientsDe(affaire, {}), Codes{"C2"});

  FiltresPagesRelation client;
  client.client = [](CClient& t) {
    return std::string(static_cast<const char*>(t.GetBuffer()) + CClient::kCode) == "C2";
  };
  EXPECT_EQ(clientsDe(client, {}), Codes{"C2"});
  // A selection prints its customer whatever the customer page says.
  EXPECT_EQ(clientsDe(client, {"C1"}), Codes{"C1"});
}
