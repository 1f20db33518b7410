// The bulk update of periodic invoicing: which entries each scope and
// range reaches, the summary, the refused ranges, the confirmation whose
// No writes nothing, and a failed entry that stops the run with it and
// the entries after it unchanged.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CStatut.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "dict/FamCli.h"
#include "framework/qt/QtText.h"
#include "management/periodic/CMajFactPeriodique.h"
#include "management/periodic/PeriodiqueTextes.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/management/editor/EditorFixture.h"
#include "ui/controls/GEditCombo.h"

namespace maj_fact_periodique_test {
namespace {

using F = CFactPeriode;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
constexpr int kPxMAJ = dict::FactPeriode::PxMAJ.offset, kPromotions = dict::FactPeriode::Promotions.offset;

class MajFactPeriodiqueTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    for (const char* f : {"F1", "F2", "F3"}) Famille(f);
    Client("A1", "F1");
    Client("A2", "F1");
    Client("B1", "F2");
    Client("C9", "F3");
    Client("D1", "FX");  // a family that does not exist
    // Families F1 and F2 have entries; F3 none.
    for (const char* f : {"F1", "F2"}) Entree(F::genreFamille, f, "M", 1);
    for (const char* c : {"A1", "A2", "B1", "C9", "D1"}) Entree(F::genreClient, c, "M", 1);
    Entree(F::genreClient, "A1", "N", 2);
  }
  static void Famille(const char* code) {
    GDataTable familles(dict::FamCli::kTableId);
    familles.InitBuffer();
    RecordPutText(R(familles), dict::FamCli::Code.offset, dict::FamCli::Code.width, code);
    RecordPutText(R(familles), dict::FamCli::Libelle.offset, dict::FamCli::Libelle.width, code);
    ASSERT_GE(familles.Insert(), 0);
  }
  static void Client(const char* code, const char* famille) {
    CClient clients;
    const long pos = PartiesDossier::AddClient(clients, code, "", "", CStatut::statutClient);
    ASSERT_GE(pos, 0);
    ASSERT_GE(clients.RePos(pos), 0);
    RecordPutText(R(clients), CClient::kCodeFamille, CClient::kCodeFamilleSize, famille);
    ASSERT_GE(clients.Update(pos), 0);
  }
  static void Entree(uint8_t genre, const char* code, const char* prefixe, int32_t numero) {
    CFactPeriode t;
    t.InitBuffer();
    uint8_t* r = R(t);
    r[F::kGenreTiers] = genre;
    RecordPutText(r, F::kCodeTiers, F::kCodeTiersSize, code);
    r[F::kPeriodicite] = F::mensuelle;
    RecordPut(r, F::kDateDebut, EDate(2026, 1, 1));
    RecordPut(r, F::kDateFin, EDate(2026, 12, 31));
    r[F::kRang] = F::kRangJourFixe;
    r[F::kJourFixe] = 15;
    r[F::kTypePiece] = TypePiece::kDevis;
    RecordPutText(r, F::kPrefixePiece, 4, prefixe);
    RecordPut<int32_t>(r, F::kNumeroPiece, numero);
    ASSERT_GE(t.Insert(), 0);
  }
  // "kind:code/prefix" of the entries whose flag at `offset` is on, in
  // key order.
  static std::vector<std::string> Actives(int offset) {
    CFactPeriode t;
    std::vector<std::string> out;
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext())
      if (R(t)[offset])
        out.push_back(std::string(R(t)[F::kGenreTiers] ? "F:" : "C:") +
                      parties::Texte(R(t), F::kCodeTiers, F::kCodeTiersSize).GetString() + "/" +
                      parties::Texte(R(t), F::kPrefixePiece, 4).GetString());
    return out;
  }
  static std::vector<std::string> Trie(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

// Each scope and range reaches its entries and only them; the families'
// entries are changed before their customers'.
TEST_F(MajFactPeriodiqueTest, EachScopeReachesItsEntries) {
  using V = std::vector<std::string>;
  const struct {
    const char* what;
    ChoixMajFactPeriodique choix;
    V changed;
  } cases[] = {
      {"every customer", {true, true, true, false, false, true, {}, {}},
       {"C:A1/M", "C:A1/N", "C:A2/M", "C:B1/M", "C:C9/M", "C:D1/M"}},
      {"a range of customers", {true, true, true, true, false, true, "A2", "C9"}, {"C:A2/M", "C:B1/M", "C:C9/M"}},
      {"equal codes: that customer alone", {true, true, true, true, false, true, "A1", "A1"}, {"C:A1/M", "C:A1/N"}},
      {"the customers of a range of families", {true, true, true, false, true, true, "F2", "F3"},
       {"C:B1/M", "C:C9/M"}},
      {"families with their customers", {true, true, false, false, true, true, "F1", "F3"},
       {"C:A1/M", "C:A1/N", "C:A2/M", "C:B1/M", "F:F1/M", "F:F2/M"}},
      {"families alone", {true, true, false, false, true, false, "F1", "F3"}, {"F:F1/M", "F:F2/M"}},
      {"equal family codes", {true, true, false, false, true, true, "F2", "F2"}, {"C:B1/M", "F:F2/M"}},
      {"every family with customers", {true, true, false, false, false, true, {}, {}},
       {"C:A1/M", "C:A1/N", "C:A2/M", "C:B1/M", "F:F1/M", "F:F2/M"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Every flag off before each case.
      CFactPeriode t;
      for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) {
        R(t)[kPxMAJ] = 0;
        R(t)[kPromotions] = 0;
        ASSERT_GE(t.Update(p), 0);
      }
    }
    Chaine echec;
    EXPECT_EQ(CMajFactPeriodique::Executer(c.choix, nullptr, &echec), static_cast<long>(c.changed.size()));
    EXPECT_EQ(Trie(Actives(kPxMAJ)), c.changed);
    EXPECT_TRUE(Actives(kPromotions).empty());
  }
  // Families before customers, each group from the last key.
  ChoixMajFactPeriodique familles{true, true, false, false, false, true, {}, {}};
  const std::vector<long> ordre = CMajFactPeriodique::EntreesChoisies(familles);
  std::vector<std::string> codes;
  CFactPeriode t;
  for (long p : ordre) {
    ASSERT_EQ(t.RePos(p), p);
    codes.push_back(parties::Texte(R(t), F::kCodeTiers, F::kCodeTiersSize).GetString());
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"F2", "F1", "B1", "A2", "A1", "A1"}));

  // Switching the promotions off touches only that flag.
  ChoixMajFactPeriodique off{false, false, true, true, false, true, "A1", "A1"};
  ASSERT_GE(CMajFactPeriodique::Executer({false, true, true, false, false, true, {}, {}}), 0);
  ASSERT_GE(CMajFactPeriodique::Executer(off), 0);
  EXPECT_EQ(Trie(Actives(kPromotions)), (V{"C:A2/M", "C:B1/M", "C:C9/M", "C:D1/M"}));
}

// The write of the third chosen entry fails: the two before it are
// changed, it and the later ones are left as they were, and the run
// names its party.
TEST_F(MajFactPeriodiqueTest, AFailedEntryStopsTheRunWithTheRestUnchanged) {
  const ChoixMajFactPeriodique choix{true, true, true, false, false, true, {}, {}};
  int ecrites = 0;
  Chaine echec;
  const long faites = CMajFactPeriodique::Executer(choix, nullptr, &echec, [&](CFactPeriode& t, long pos) {
    return ++ecrites == 3 ? -1 : t.Update(pos);
  });
  EXPECT_EQ(faites, -1);
  // Reverse key order: D1, C9, then B1 fails.
  EXPECT_EQ(echec, Chaine("B1"));
  EXPECT_EQ(Trie(Actives(kPxMAJ)), (std::vector<std::string>{"C:C9/M", "C:D1/M"}));
  CFactPeriode t;
  EXPECT_FALSE(t.IsInTransaction());
}

// The summary's four lines for a customer range and for every family.
TEST_F(MajFactPeriodiqueTest, TheSummarySaysWhatWillBeDone) {
  std::vector<Chaine> l = CMajFactPeriodique::Recapitulatif({true, false, true, true, false, true, "A1", "B1"});
  EXPECT_EQ(l[0], Chaine("1) L'opération de mise à jour de l'option \"Actualiser les prix de la pièce\""));
  EXPECT_EQ(l[1], Chaine("2) Désactiver l'option"));
  EXPECT_EQ(l[2], Chaine("3) Mettre à jour les clients"));
  EXPECT_EQ(l[3], Chaine("4) Les clients ayant : - le code compris entre 'A1' et 'B1'"));
  l = CMajFactPeriodique::Recapitulatif({false, true, false, false, false, true, {}, {}});
  EXPECT_EQ(l[0], Chaine("1) L'opération de mise à jour de l'option \"Appliquer les promotions ou soldes\""));
  EXPECT_EQ(l[2], Chaine("3) Mettre à jour les familles clients et leurs clients associés"));
  EXPECT_EQ(l[3], Chaine("4) Toutes les familles clients"));
}

// Through the pages: a customer range refused empty (5678) and inverted
// (5679); on the summary, No to 5654 keeps the wizard there with nothing
// written; Yes ends it.
TEST_F(MajFactPeriodiqueTest, TheWizardRefusesBadRangesAndWritesNothingBeforeYes) {
  CMajFactPeriodique w;
  w.show();
  ASSERT_TRUE(w.PressNext());  // option
  ASSERT_TRUE(w.PressNext());  // customers or families
  ASSERT_TRUE(w.PressNext());  // which ones
  w.m_choix.selectionClients = true;
  ASSERT_TRUE(w.PressNext());
  auto* page = dynamic_cast<CWizBornesFP*>(w.GetActivePage());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->GetTemplateId(), static_cast<unsigned>(CWizBornesFP::IDD_CLIENTS));
  const struct {
    const char* du;
    const char* au;
    unsigned message;
  } refus[] = {{"", "", 5678}, {"B1", "A1", 5679}};
  for (const auto& r : refus) {
    SCOPED_TRACE(r.message);
    EMessageRecorder messages;
    page->GetDu()->setText(ToQString(Chaine(r.du)));
    page->GetAu()->setText(ToQString(Chaine(r.au)));
    EXPECT_FALSE(w.PressNext());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, TextePeriodique(r.message));
    EXPECT_TRUE(messages.Messages()[0].content.Find("borne") >= 0);
    EXPECT_EQ(w.GetActivePage(), page);
  }
  page->GetDu()->setText(QStringLiteral("A1"));
  page->GetAu()->setText(QStringLiteral("A1"));
  ASSERT_TRUE(w.PressNext());
  auto* fin = dynamic_cast<CWizFinishFP*>(w.GetActivePage());
  ASSERT_NE(fin, nullptr);
  EXPECT_EQ(FromQString(fin->GetTexte(3)->text()), Chaine("4) Les clients ayant : - le code compris entre 'A1' et 'A1'"));
  {
    EMessageRecorder no;
    no.QueueAnswer(EAppServices::kIdNo);
    EXPECT_FALSE(w.PressFinish());
    ASSERT_EQ(no.Messages().size(), 1u);
    EXPECT_EQ(no.Messages()[0].content, Chaine("Confirmez-vous l'opération ?"));
    EXPECT_EQ(no.Messages()[0].defaultButton, EAppServices::kTaskButtonNo);
  }
  EXPECT_EQ(w.GetActivePage(), fin);
  EXPECT_FALSE(w.IsFinished());
  EXPECT_TRUE(Actives(kPxMAJ).empty());
  {
    EMessageRecorder yes;
    yes.QueueAnswer(EAppServices::kIdYes);
    EXPECT_TRUE(w.PressFinish());
  }
  EXPECT_TRUE(w.IsFinished());
  EXPECT_TRUE(Actives(kPxMAJ).empty());
  EXPECT_EQ(CMajFactPeriodique::Executer(w.m_choix), 2);
  EXPECT_EQ(Trie(Actives(kPxMAJ)), (std::vector<std::string>{"C:A1/M", "C:A1/N"}));
}

}  // namespace
}  // namespace maj_fact_periodique_test
