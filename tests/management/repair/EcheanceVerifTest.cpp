// The due-date repair's verdict on one document, without a dossier.
#include <gtest/gtest.h>

#include "management/repair/EcheanceVerif.h"

namespace {

EcheanceVerif Ech(int32_t record, double amount, int32_t pointage = 0, double paid = 0, int32_t ip = 0, double is = 0) {
  EcheanceVerif e;
  e.record = record;
  e.amount = amount;
  e.pointage = pointage;
  e.paid = paid;
  e.ip = ip ? ip : record;
  e.is = is ? is : record;
  e.date = 20261231;
  e.mode = "CHQ";
  e.payCurrency = e.docCurrency = "EUR";
  return e;
}

PaiementVerif Pai(double amount, int32_t pointage, int32_t ip, double is = 1) {
  PaiementVerif p;
  p.amount = amount;
  p.pointage = pointage;
  p.ip = ip;
  p.is = is;
  p.mode = "CB";
  p.payCurrency = p.docCurrency = "EUR";
  return p;
}

DocumentVerif Doc(double total, double stillDue) {
  DocumentVerif d;
  d.caption = "Facture N° FA 12";
  d.dateText = "31/12/2026";
  d.total = total;
  d.stillDue = stillDue;
  d.currency = "EUR";
  d.mode = "ESP";
  return d;
}

}  // namespace

TEST(EcheanceVerif, Tolerance) {
  EXPECT_TRUE(EcheanceMontantsEgaux(10.0, 10.004));
  EXPECT_TRUE(EcheanceMontantsEgaux(10.004, 10.0));
  EXPECT_FALSE(EcheanceMontantsEgaux(10.0, 10.01));
  EXPECT_FALSE(EcheanceMontantsEgaux(10.01, 10.0));
  EXPECT_FALSE(EcheanceMontantsEgaux(0.29, 0.3));
}

TEST(EcheanceVerif, CountedOnlyOrNeverChanged) {
  const VerdictEcheances none = JugerEcheances(Doc(100, 100));
  EXPECT_EQ(none.issue, VerdictEcheances::issueNoDueDate);
  EXPECT_TRUE(none.summaryLine.IsEmpty());

  DocumentVerif one = Doc(100, 100);
  one.echeances = {Ech(1, 70)};  // differs from the total: left alone all the same
  one.echeances[0].mode = "";
  one.liens = {{5, 9, 9, 1, 1, 70}};
  const VerdictEcheances single = JugerEcheances(one);
  EXPECT_EQ(single.issue, VerdictEcheances::issueSingle);
  EXPECT_FALSE(single.echeances[0].modified);
  EXPECT_TRUE(single.liensSupprimes.empty());
  EXPECT_TRUE(single.summaryLine.IsEmpty());
  EXPECT_TRUE(single.detailLines.IsEmpty());
}

TEST(EcheanceVerif, RegeneratedFromPointedPayments) {
  DocumentVerif doc = Doc(100, 0);
  doc.echeances = {Ech(1, 50), Ech(2, 50)};
  doc.paiements = {Pai(60, 11, 1), Pai(40, 12, 2)};
  const VerdictEcheances v = JugerEcheances(doc);
  EXPECT_EQ(v.issue, VerdictEcheances::issueRegenerated);
  EXPECT_EQ(v.paiementsDepointes, 2);
  EXPECT_EQ(v.corrigees, 2);
  EXPECT_TRUE(v.summaryLine.IsEmpty());
  EXPECT_STREQ(v.detailLines,
               "Facture N° FA 12\t31/12/2026\t100.00\t100.00\t0.00\t100.00\t2\t2\n"
               "\tEchéances entièrement regénérées, selon les 2 paiements.\n");
}

TEST(EcheanceVerif, AcceptedDueDatesTakeTheirPaymentsCodes) {
  DocumentVerif doc = Doc(100, 0);
  doc.echeances = {Ech(1, 60, 11, 60), Ech(2, 40, 12, 40)};
  doc.echeances[0].mode = "";
  doc.echeances[1].payCurrency = "";
  doc.paiements = {Pai(60, 11, 1), Pai(40, 12, 2)};
  doc.paiements[1].payCurrency = "CHF";
  const VerdictEcheances v = JugerEcheances(doc);
  EXPECT_EQ(v.issue, VerdictEcheances::issueAccepted);
  EXPECT_STREQ(v.echeances[0].mode, "CB");
  EXPECT_STREQ(v.echeances[1].payCurrency, "CHF");
  EXPECT_TRUE(v.echeances[0].modified && v.echeances[1].modified);
  EXPECT_EQ(v.corrigees, 2);
  EXPECT_TRUE(v.summaryLine.IsEmpty());
}

// No due date pointed: every link goes, each with its remark.
TEST(EcheanceVerif, LinksOfAnUnpointedDocumentAreDeleted) {
  DocumentVerif doc = Doc(100, 100);
  doc.echeances = {Ech(1, 30), Ech(2, 30), Ech(3, 40)};
  doc.liens = {{7, 9, 1, 1, 1, 30}, {8, 9, 1, 2, 2, 30}};
  const VerdictEcheances v = JugerEcheances(doc);
  EXPECT_EQ(v.liensSupprimes, (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(v.liensConserves, 0);
  EXPECT_NE(v.remarks.Find("Echlink supprimé (aucune échéance pointée)\tEchlink supprimé (aucune échéance pointée)\t"),
            -1);
}

// Two due dates of one identity: the first whose pointage is the payment's
// is retained, the other dropped; the repair deletes it.
TEST(EcheanceVerif, OnlyTheFirstMatchingDueDateOfALinkIsRetained) {
  DocumentVerif doc = Doc(100, 0);
  doc.echeances = {Ech(1, 100, 12, 100, 4, 1.5), Ech(2, 100, 11, 100, 4, 1.5), Ech(3, 100, 11, 100, 4, 1.5)};
  doc.paiements = {Pai(100, 11, 9, 2)};
  // fields: record, payment IP and IS, due-date IP and IS, amount
  doc.liens = {{20, 9, 2, 4, 1.5, 100}, {21, 8, 5, 4, 1.5, 100}};
  const VerdictEcheances v = JugerEcheances(doc);
  EXPECT_EQ(v.issue, VerdictEcheances::issueRepaired);
  EXPECT_FALSE(v.echeances[0].retained);
  EXPECT_TRUE(v.echeances[1].retained);
  EXPECT_FALSE(v.echeances[2].retained);
  EXPECT_EQ(v.liensConserves, 1);
  // the second link's payment is gone
  EXPECT_EQ(v.liensSupprimes, (std::vector<int32_t>{21}));
  EXPECT_NE(v.remarks.Find("Paiement IP=8 IS=5.000000 introuvable\t"), -1) << v.remarks.GetString();
  EXPECT_EQ(v.supprimees, 2);
  EXPECT_STREQ(v.summaryLine,
               "Facture N° FA 12\t31/12/2026\t100.00\t100.00\t300.00\t300.00\t3\t1\tLes échéances sont corrigées\t2\t1\t"
               "Paiement IP=8 IS=5.000000 introuvable\t\n");
}

// Unpointed due dates none of which makes the total, the whole amount
// still due: a verdict that would delete them all fails instead.
TEST(EcheanceVerif, ADocumentStillDueNeverLosesAllItsDueDates) {
  DocumentVerif doc = Doc(100, 100);
  doc.echeances = {Ech(1, 30), Ech(2, 30), Ech(3, 40)};
  doc.echeances[1].date = 20270131;  // not one date: no merge
  const VerdictEcheances v = JugerEcheances(doc);
  EXPECT_EQ(v.issue, VerdictEcheances::issueFailed);
  EXPECT_EQ(v.supprimees, 0);
  EXPECT_STREQ(v.detailLines,
               "Facture N° FA 12\t31/12/2026\t100.00\t0.00\t0.00\t100.00\t3\t0\n"
               "\tPaiements:\n"
               "\tEchéances:\t(-)30.00 (0 0.00: CHQ)\t(-)30.00 (0 0.00: CHQ)\t(-)40.00 (0 0.00: CHQ)\n\n");
}

TEST(EcheanceVerif, Verdicts) {
  struct Case {
    const char* name;
    double total, stillDue;
    std::vector<EcheanceVerif> echeances;
    std::vector<PaiementVerif> paiements;
    VerdictEcheances::Issue issue;
    const char* verdict;
    int supprimees;
  };
  EcheanceVerif autreDate = Ech(2, 50);
  autreDate.date = 20270131;
  const Case cases[] = {
      {"one date, unpaid: merged", 100, 0, {Ech(1, 50), Ech(2, 50)}, {}, VerdictEcheances::issueRepaired,
       "Les échéances ont été regroupées\t", 1},
      {"a due date of the remainder within 0.004", 100, 0, {Ech(1, 99.996), autreDate, Ech(3, 50)}, {Pai(100, 0, 1)},
       VerdictEcheances::issueRepaired, "Les échéances sont corrigées\t", 2},
      {"0.01 off the remainder: no match", 100, 40, {Ech(1, 60.01), autreDate}, {Pai(60, 0, 1)},
       VerdictEcheances::issueFailed, nullptr, 0},
      {"paid due dates match the payments", 100, 0, {Ech(1, 70, 0, 70), Ech(2, 30, 0, 30), Ech(3, 30, 0, 30)},
       {Pai(70, 0, 1), Pai(30, 0, 2)}, VerdictEcheances::issueRepaired, "Paiements cohérents avec pièce\t", 1},
      {"unpointed due dates make the total, a twin dropped", 100, 0, {Ech(1, 60), Ech(2, 40, 0, 0, 2, 2), Ech(3, 40, 0, 0, 2, 2)}, {},
       VerdictEcheances::issueRepaired, "OK après prise en compte des échéances non pointées\t", 1},
  };
  for (const Case& c : cases) {
    DocumentVerif doc = Doc(c.total, c.stillDue);
    doc.echeances = c.echeances;
    doc.paiements = c.paiements;
    const VerdictEcheances v = JugerEcheances(doc);
    EXPECT_EQ(v.issue, c.issue) << c.name << ": " << v.verdict.GetString();
    if (c.verdict) {
      EXPECT_STREQ(v.verdict, c.verdict) << c.name;
    }
    EXPECT_EQ(v.supprimees, c.supprimees) << c.name;
    if (c.issue == VerdictEcheances::issueFailed) {
      EXPECT_FALSE(v.detailLines.IsEmpty()) << c.name;
    }
  }
}
