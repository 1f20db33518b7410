// The units, standard texts, subscription types and loyalty schemes lists:
// their bounds, the texts' label order, the types' state, their codes and
// labels without case and their lines and sales, the loyalty schemes'
// labels over key 0, the dialogs' pages, and what the program's models
// print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <cstring>
#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "business/parties/CAbonnement.h"
#include "dict/AbtUsage.h"
#include "dict/Adresses.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "dict/Fidelite.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRanges.h"
#include "ui/controls/CDateEdit.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace units_texts_subscription_types_test {

using Strings = std::vector<std::string>;

// A provider of `desc` with its bounds (the texts have no codes).
SPrintList* UtsProvider(const ListReportDesc& desc, const char* codeFrom, const char* codeTo, const char* nameFrom = "",
                        const char* nameTo = "") {
  auto* p = new SPrintList(desc);
  if (desc.codeWidth) {
    p->SetBound(desc.CodeFrom(), desc.codeWidth, codeFrom);
    p->SetBound(desc.CodeTo(), desc.codeWidth, codeTo);
  }
  p->SetBound(desc.NameFrom(), desc.nameWidth, nameFrom);
  p->SetBound(desc.NameTo(), desc.nameWidth, nameTo);
  return p;
}

// What the dialog's apply does after reading the page: the key and range
// of the sort, the record filter.
void UtsApply(SPrintList& p, const EIxIndex* sort) {
  if (sort) p.KeyRange().key = sort->KeyNumber();
  ListKeyRange(p, sort);
  p.Table().SetFilter(&p, 0);
}

// The values of `field` that `p`'s run played in section 0, by `sort`.
Strings UtsPlayed(SPrintList* p, const EIxIndex* sort, const char* field) {
  UtsApply(*p, sort);
  report_bench::Run run(p->Desc().modelFamily, {{0, {field}}});
  EXPECT_EQ(run.Play(p, &ListReportCallback, sort), 0);
  Strings values;
  for (const auto& played : run.Of(0)) values.push_back(played[field]);
  return values;
}

// The text of the PDF that the program's model of `p`'s list prints.
QString UtsPrinted(SPrintList* p) {
  UtsApply(*p, nullptr);
  const ListReportDesc& desc = p->Desc();
  if (!PrepareTempOutput(*p, ID_REPORT_PDF, desc.title, desc.exportEnabled, true)) return QString();
  const QString pdf = ToQString(p->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
  QFile::remove(pdf);
  return text;
}

class UnitsTextsTypesLists : public report_bench::DialogTest {
 protected:
  long Unit(const char* code, const char* name) {
    return m_dossier.Add("Unite", {{"CodeUnite", code}, {"NomUnite", name}});
  }
  long Text(int id, const char* label) { return m_dossier.Add("Textes", {{"ID", id}, {"Libelle", label}}); }
  long Type(const char* code, const char* label, int inactive = 0) {
    return m_dossier.Add("AbtDesc", {{"CodeAbtDesc", code}, {"Libelle", label}, {"Inactif", inactive}});
  }
};

TEST_F(UnitsTextsTypesLists, UnitsCompareCodesAndNamesByBytesAndTakeTheCodeRangeWithItsUpperBound) {
  for (const auto& [code, name] : {std::pair{"XKG", "kilo"}, std::pair{"XL", "Litre"}, std::pair{"XM", "mètre"},
                                   std::pair{"Xm", "MILLI"}})
    Unit(code, name);
  const ListReportDesc& units = UnitsList();
  EXPECT_EQ(FindListCommand(20061), &units);
  const EIxIndex byCode = m_dossier.Sort("Unite", {"CodeUnite"});
  SPrintList* ranged = UtsProvider(units, "XL", "XM");
  UtsApply(*ranged, &byCode);
  EXPECT_EQ(ranged->m_bounded, 1);
  EXPECT_EQ(UtsPlayed(ranged, &byCode, "Unite.CodeUnite"), (Strings{"XL", "XM"}));
  // "Au :" emptied: no range; the filter applies "Du :" ("Xm" after "XM").
  SPrintList* from = UtsProvider(units, "XM", "");
  UtsApply(*from, &byCode);
  EXPECT_EQ(from->m_bounded, 0);
  EXPECT_EQ(UtsPlayed(from, &byCode, "Unite.CodeUnite"), (Strings{"XM", "Xm"}));
  // Names byte by byte: "Litre" < "MILLI" < "kilo" < "mètre".
  EXPECT_EQ(UtsPlayed(UtsProvider(units, "X", "", "Litre", "kilo"), &byCode, "Unite.CodeUnite"),
            (Strings{"XKG", "XL", "Xm"}));
  SPrintList* descending = UtsProvider(units, "X", "");
  descending->m_ascending = 0;
  EXPECT_EQ(UtsPlayed(descending, &byCode, "Unite.CodeUnite"), (Strings{"Xm", "XM", "XL", "XKG"}));
}

TEST_F(UnitsTextsTypesLists, TextsPrintInLabelOrderWithinTheirLabels) {
  const long conditions = Text(901, "XConditions");
  Text(902, "XAvoir");
  const long relance = Text(903, "XRelance");
  Text(904, "Xavant");
  const ListReportDesc& texts = TextsList();
  EXPECT_EQ(texts.CriteriaSize(), 66);
  // Both bounds: a range on key 1, the labels byte by byte.
  SPrintList* ranged = UtsProvider(texts, "", "", "XAvoir", "XRelance");
  UtsApply(*ranged, nullptr);
  EXPECT_EQ(ranged->m_bounded, 1);
  EXPECT_EQ(ranged->KeyRange().key, 1);
  EXPECT_EQ(UtsPlayed(ranged, nullptr, "Textes.Libelle"), (Strings{"XAvoir", "XConditions", "XRelance"}));
  // "Au :" emptied: every label from "Du :" on, in label order.
  SPrintList* from = UtsProvider(texts, "", "", "XC", "");
  UtsApply(*from, nullptr);
  EXPECT_EQ(from->m_bounded, 0);
  EXPECT_EQ(UtsPlayed(from, nullptr, "Textes.Libelle"), (Strings{"XConditions", "XRelance", "Xavant"}));
  // "Du :" emptied: the upper bound still applies.
  const Strings upTo = UtsPlayed(UtsProvider(texts, "", "", "", "XB"), nullptr, "Textes.Libelle");
  ASSERT_FALSE(upTo.empty());
  EXPECT_EQ(upTo.back(), "XAvoir");
  // The selection, in its order.
  SPrintList* selected = UtsProvider(texts, "", "");
  selected->Selection() = {static_cast<int32_t>(relance), static_cast<int32_t>(conditions)};
  selected->m_printSelection = 1;
  EXPECT_EQ(UtsPlayed(selected, nullptr, "Textes.Libelle"), (Strings{"XRelance", "XConditions"}));
}

TEST_F(UnitsTextsTypesLists, ATypeWithoutLinesOrSalesPlaysItsRecordAloneAndTheOthersTheirLinesThenSales) {
  Type("T1", "Dix séances");
  Type("T2", "Sans rien");
  m_dossier.Add("AbtDescLigne", {{"CodeAbtDesc", "T1"}, {"NumGroupe", 1}, {"Position", 1.0}, {"CodeArticle", "A1"}});
  m_dossier.Add("AbtDescLigne", {{"CodeAbtDesc", "T1"}, {"NumGroupe", 1}, {"Position", 2.0}, {"CodeArticle", "A2"}});
  // Sales of every state are printed.
  m_dossier.Add("AbtUsage", {{"NumAbonnement", 7}, {"CodeClient", "C1"}, {"CodeAbtDesc", "T1"},
                             {"DateDebut", EDate(2026, 12, 31)}, {"DateFin", EDate(2027, 12, 31)}});
  m_dossier.Add("AbtUsage", {{"NumAbonnement", 8}, {"CodeClient", "C2"}, {"CodeAbtDesc", "T1"},
                             {"DateDebut", EDate(2025, 1, 1)}, {"DateFin", EDate(2025, 12, 31)}});
  m_dossier.Add("AbtUsage", {{"NumAbonnement", 9}, {"CodeClient", "C3"}, {"CodeAbtDesc", "T3"}});
  const ListReportDesc& types = SubscriptionTypesList();
  SPrintList* p = UtsProvider(types, "", "");
  UtsApply(*p, nullptr);
  report_bench::Run run(types.modelFamily, {{0, {"AbtDesc.CodeAbtDesc"}},
                                            {1, {"AbtDescLigne.CodeArticle"}},
                                            {2, {"AbtUsage.NumAbonnement"}}});
  EXPECT_EQ(run.Play(p, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 T1 | 1 A1 | 1 A2 | 2 7 | 2 8 | 0 T2");
}

TEST_F(UnitsTextsTypesLists, TypesKeepTheirStateAndCompareCodesAndLabelsWithoutCase) {
  Type("ab", "Cure", 0);
  Type("AB2", "cure longue", 1);
  Type("AC", "Annuel", 0);
  Type("B1", "CURE", 1);
  const ListReportDesc& types = SubscriptionTypesList();
  const EIxIndex byCode = m_dossier.Sort("AbtDesc", {"CodeAbtDesc"});
  const struct {
    const char* codeFrom;
    const char* codeTo;
    const char* labelFrom;
    const char* labelTo;
    int state;
    Strings codes;
  } cases[] = {
      {"", "", "", "", 0, {"AB2", "AC", "B1", "ab"}},
      {"", "", "", "", 1, {"AC", "ab"}},           // active types
      {"", "", "", "", 2, {"AB2", "B1"}},          // inactive types
      {"AA", "ab9", "", "", 0, {"AB2", "ab"}},    // "ab" and "AB2" between "AA" and "ab9", case ignored
      {"", "", "CURE", "cure", 0, {"B1", "ab"}},  // "Cure", "CURE"; not "cure longue"
      {"", "", "cure", "CURE LONGUE", 2, {"AB2", "B1"}},
  };
  for (const auto& c : cases) {
    SPrintList* p = UtsProvider(types, c.codeFrom, c.codeTo, c.labelFrom, c.labelTo);
    p->SetState(c.state);
    // Codes without case take no byte range.
    UtsApply(*p, &byCode);
    EXPECT_EQ(p->m_bounded, 0);
    EXPECT_EQ(UtsPlayed(p, &byCode, "AbtDesc.CodeAbtDesc"), c.codes) << c.codeFrom << " " << c.labelFrom << " " << c.state;
  }
}

TEST_F(UnitsTextsTypesLists, TheTextsDialogHasItsLabelsPageAloneAndHandsItsBoundsToTheList) {
  const long avoir = Text(911, "YAvoir");
  const long conditions = Text(912, "YConditions");
  Text(913, "YRelance");
  auto* provider = new SPrintList(TextsList());
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.GetPageCount(), 1);
    EXPECT_EQ(dialog.GetGeneralPage(), nullptr);
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetRangeCount(), 1);
    page->GetFrom(0)->SetData(avoir);
    page->GetTo(0)->SetData(conditions);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  const ListReportDesc& texts = TextsList();
  EXPECT_EQ(provider->Bound(texts.NameFrom(), texts.nameWidth), Chaine("YAvoir"));
  EXPECT_EQ(provider->Bound(texts.NameTo(), texts.nameWidth), Chaine("YConditions"));
  EXPECT_EQ(provider->m_bounded, 1);
  report_bench::Run run(texts.modelFamily, {{0, {"Textes.Libelle"}}});
  EXPECT_EQ(run.Play(provider, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 YAvoir | 0 YConditions");
}

TEST_F(UnitsTextsTypesLists, TheTypesDialogHandsItsStateAndBoundsToTheList) {
  const long first = Type("T1", "Actif un");
  Type("T2", "Inactif", 1);
  const long third = Type("T3", "Actif deux");
  Type("T4", "Actif trois");
  const ListReportDesc& types = SubscriptionTypesList();
  auto* provider = new SPrintList(types);
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression des Types d'Abonnements"_qs);
    EXPECT_TRUE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    dialog.ActivatePage(page);
    QComboBox* states = page->GetStateCombo();
    ASSERT_TRUE(states);
    ASSERT_EQ(states->count(), 3);
    EXPECT_EQ(states->itemText(0), u"Tous"_qs);
    states->setCurrentIndex(states->findData(1));
    page->GetFrom(0)->SetData(first);
    page->GetTo(0)->SetData(third);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(provider->State(), 1);
  EXPECT_EQ(provider->Bound(types.CodeTo(), types.codeWidth), Chaine("T3"));
  report_bench::Run run(types.modelFamily, {{0, {"AbtDesc.CodeAbtDesc"}}});
  EXPECT_EQ(run.Play(provider, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 T1 | 0 T3");
}

TEST_F(UnitsTextsTypesLists, TheProgramModelsPrintTheUnitsAndTheTypesWithTheirLinesAndSales) {
  Unit("ZKG", "Kilogramme");
  Unit("ZL", "Litre");
  const QString unitsText = UtsPrinted(UtsProvider(UnitsList(), "ZL", "ZL"));
  EXPECT_TRUE(unitsText.contains(u"Liste des unités"_qs)) << unitsText.toStdString();
  EXPECT_TRUE(unitsText.contains(u"ZL Litre"_qs)) << unitsText.toStdString();
  EXPECT_FALSE(unitsText.contains(u"Kilogramme"_qs)) << unitsText.toStdString();

  Type("ZT", "Dix séances");
  m_dossier.Add("AbtDescLigne",
                {{"CodeAbtDesc", "ZT"}, {"NumGroupe", 1}, {"Position", 1.0}, {"CodeArticle", "ZSEANCE"},
                 {"Designation", "Séance de sport"}});
  m_dossier.Add("AbtUsage", {{"NumAbonnement", 41}, {"CodeClient", "ZCLIENT"}, {"CodeAbtDesc", "ZT"}});
  const QString typesText = UtsPrinted(UtsProvider(SubscriptionTypesList(), "ZT", "ZT"));
  EXPECT_TRUE(typesText.contains(u"Liste des types d'abonnements"_qs)) << typesText.toStdString();
  EXPECT_TRUE(typesText.contains(u"ZT Dix séances"_qs)) << typesText.toStdString();
  EXPECT_TRUE(typesText.contains(u"ZSEANCE Séance de sport"_qs)) << typesText.toStdString();
  EXPECT_TRUE(typesText.contains(u"N° 41 ZCLIENT"_qs)) << typesText.toStdString();
}

using Sold = SubscriptionsSoldCriteria;

// The subscriptions sold of `p`'s criteria: numbers, types, customers,
// state and period.
struct SoldBounds {
  uint32_t numberFrom = 0, numberTo = 0;
  const char* typeFrom = "";
  const char* typeTo = "";
  const char* customerFrom = "";
  const char* customerTo = "";
  int state = 0;
  EDate start, end;
};
SPrintList* SoldProvider(const SoldBounds& b) {
  auto* p = new SPrintList(SubscriptionsSoldList());
  uint8_t* c = p->Criteria().data();
  std::memcpy(c + Sold::numberFrom, &b.numberFrom, 4);
  std::memcpy(c + Sold::numberTo, &b.numberTo, 4);
  p->SetBound(Sold::typeFrom, Sold::typeWidth, b.typeFrom);
  p->SetBound(Sold::typeTo, Sold::typeWidth, b.typeTo);
  p->SetBound(Sold::customerFrom, Sold::customerWidth, b.customerFrom);
  p->SetBound(Sold::customerTo, Sold::customerWidth, b.customerTo);
  c[Sold::state] = static_cast<uint8_t>(b.state);
  std::memcpy(c + Sold::periodStart, &b.start, 4);
  std::memcpy(c + Sold::periodEnd, &b.end, 4);
  return p;
}

class SubscriptionsSoldRuns : public report_bench::DialogTest {
 protected:
  // A subscription of `type` to `customer` valid from `start` to `end`,
  // `left` of its 10 uses left.
  long Sale(int number, const char* customer, const char* type, const EDate& start, const EDate& end, int left = 5) {
    return m_dossier.Add("AbtUsage", {{"NumAbonnement", number}, {"CodeClient", customer}, {"CodeAbtDesc", type},
                                      {"DateDebut", start}, {"DateFin", end}, {"NbPassages", 10},
                                      {"NbPassagesRestants", left}});
  }
  static Strings Numbers(SPrintList* p) { return UtsPlayed(p, nullptr, "AbtUsage.NumAbonnement"); }
};

TEST_F(SubscriptionsSoldRuns, TheSubscriptionsOfThePeriodAreThoseRunningInIt) {
  Sale(1, "C1", "T1", EDate(2026, 12, 15), EDate(2027, 1, 10));  // from before the period to inside it
  Sale(2, "C1", "T1", EDate(2026, 1, 1), EDate(2026, 12, 31));   // ended the day before the period
  Sale(3, "C1", "T1", EDate(2027, 1, 31), EDate(2027, 12, 31));  // starts on its last day
  Sale(4, "C1", "T1", EDate(2027, 2, 1), EDate(2027, 12, 31));   // starts the day after
  Sale(5, "C1", "T1", EDate(2026, 6, 1), EDate(2027, 6, 1));     // runs across it
  SoldBounds january;
  january.start = EDate(2027, 1, 1);
  january.end = EDate(2027, 1, 31);
  EXPECT_EQ(Numbers(SoldProvider(january)), (Strings{"1", "3", "5"}));
  // No valid period: every subscription.
  EXPECT_EQ(Numbers(SoldProvider(SoldBounds{})), (Strings{"1", "2", "3", "4", "5"}));
  const ListReportDesc& sold = SubscriptionsSoldList();
  EXPECT_EQ(sold.CriteriaSize(), 73);
  EXPECT_EQ(FindListCommand(20748), &sold);
  // No browse list prints the subscriptions sold.
  EXPECT_EQ(FindListReport(dict::AbtUsage::kTableId), nullptr);
}

TEST_F(SubscriptionsSoldRuns, NumbersZeroAreNoBoundAndCodesCompareWithoutCase) {
  const EDate start(2027, 1, 1), end(2099, 12, 31);
  Sale(8, "dupont", "cure", start, end);
  Sale(9, "DURAND", "CURE", start, end);
  Sale(10, "Martin", "Annuel", start, end, 0);   // ended: no use left
  Sale(11, "moreau", "annuel", start, end, 10);  // new: every use left
  const struct {
    uint32_t numberFrom, numberTo;
    const char* type;      // both type bounds
    const char* customer;  // "from-to" of the customers, or empty
    int state;
    Strings numbers;
  } cases[] = {
      {0, 0, "", "", 0, {"8", "9", "10", "11"}},
      {9, 0, "", "", 0, {"9", "10", "11"}},
      {0, 9, "", "", 0, {"8", "9"}},
      {9, 10, "", "", 0, {"9", "10"}},
      {0, 0, "CURE", "", 0, {"8", "9"}},
      {0, 0, "", "DUPONT-durand", 0, {"8", "9"}},
      {0, 0, "", "", CAbtUsage::etatNouveau, {"11"}},
      {0, 0, "", "", CAbtUsage::etatEnCours, {"8", "9"}},
      {0, 0, "", "", CAbtUsage::etatTermine, {"10"}},
      {0, 0, "", "", CAbtUsage::etatPerime, {}},
  };
  for (const auto& c : cases) {
    SoldBounds b;
    b.numberFrom = c.numberFrom;
    b.numberTo = c.numberTo;
    b.typeFrom = b.typeTo = c.type;
    const std::string customers = c.customer;
    const std::string customerFrom = customers.substr(0, customers.find('-'));
    const std::string customerTo = customers.empty() ? "" : customers.substr(customers.find('-') + 1);
    b.customerFrom = customerFrom.c_str();
    b.customerTo = customerTo.c_str();
    b.state = c.state;
    EXPECT_EQ(Numbers(SoldProvider(b)), c.numbers) << c.numberFrom << " " << c.numberTo << " " << c.type << " "
                                                   << c.customer << " " << c.state;
  }
}

TEST_F(SubscriptionsSoldRuns, TheDialogHandsThePeriodAndItsBoundsToTheListAndKeepsThePeriod) {
  Sale(21, "C1", "T1", EDate(2026, 11, 1), EDate(2026, 11, 30));
  const long second = Sale(22, "C1", "T1", EDate(2026, 12, 1), EDate(2027, 11, 30));
  Sale(23, "C1", "T1", EDate(2026, 12, 31), EDate(2027, 12, 31));
  const ListReportDesc& sold = SubscriptionsSoldList();
  auto* provider = new SPrintList(sold);
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression des Abonnements Vendus"_qs);
    auto* period = dynamic_cast<COptionPeriode*>(dialog.GetGeneralPage());
    ASSERT_TRUE(period);
    period->GetStartEdit()->SetDate(EDate(2026, 12, 1));
    period->GetEndEdit()->SetDate(EDate(2026, 12, 31));
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    dialog.ActivatePage(page);
    ASSERT_EQ(page->GetStateCombo()->count(), 5);
    page->GetTo(0)->SetData(second);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  uint32_t to = 0;
  std::memcpy(&to, provider->CriteriaData() + Sold::numberTo, 4);
  EXPECT_EQ(to, 22u);
  EDate start;
  std::memcpy(&start, provider->CriteriaData() + Sold::periodStart, 4);
  EXPECT_EQ(start, EDate(2026, 12, 1));
  EXPECT_EQ(Numbers(provider), (Strings{"22"}));
  // The period is kept under the list's own key.
  EXPECT_EQ(ToQString(ReportKey(Chaine(sold.modelFamily))["Date Début"].Get(Chaine())), u"01/12/2026"_qs);
  EXPECT_EQ(ToQString(ReportKey(Chaine(sold.modelFamily))["Date Fin"].Get(Chaine())), u"31/12/2026"_qs);
}

TEST_F(SubscriptionsSoldRuns, TheProgramModelPrintsTheSubscriptionsOfThePeriod) {
  Sale(31, "ZDUPONT", "ZCURE", EDate(2027, 1, 1), EDate(2027, 12, 31));
  Sale(32, "ZDURAND", "ZCURE", EDate(2025, 1, 1), EDate(2025, 12, 31));
  SoldBounds year;
  year.start = EDate(2027, 1, 1);
  year.end = EDate(2027, 12, 31);
  const QString text = UtsPrinted(SoldProvider(year));
  EXPECT_TRUE(text.contains(u"Liste des abonnements vendus"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"31 ZDUPONT ZCURE"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"ZDURAND"_qs)) << text.toStdString();
}

class DealsAndAddressesLists : public report_bench::DialogTest {
 protected:
  long Deal(const char* code, const char* label, const EDate& created) {
    return m_dossier.Add("Affaire", {{"CodeAffaire", code}, {"Libelle", label}, {"DateCreation", created}});
  }
  long Address(const char* party, const char* street) {
    return m_dossier.Add("Adresses", {{"TypeTiers", 1}, {"CodeTiers", party}, {"Adresse", street}});
  }
};

TEST_F(DealsAndAddressesLists, DealsTakeTheirRangeOnCodeOrNameAndTheFilterEveryBound) {
  Deal("A1", "Cuisine", EDate(2026, 12, 31));
  Deal("A2", "Salle de bains", EDate(2027, 1, 1));
  Deal("A3", "Bureau", EDate(2026, 11, 30));
  Deal("A4", "Terrasse", EDate(2027, 1, 31));
  const ListReportDesc& deals = DealsList();
  const EIxIndex byCode = m_dossier.Sort("Affaire", {"CodeAffaire"});
  // "Au :" on the last deal: the range from "Du :" covers every deal from
  // there; the filter applies the names too.
  SPrintList* ranged = UtsProvider(deals, "A2", "A4", "C", "Z");
  UtsApply(*ranged, &byCode);
  EXPECT_EQ(ranged->m_bounded, 1);
  EXPECT_EQ(UtsPlayed(ranged, &byCode, "Affaire.CodeAffaire"), (Strings{"A2", "A4"}));
  // A sort on the creation date: no range, the four bounds by the filter.
  const EIxIndex byDate = m_dossier.Sort("Affaire", {"DateCreation"});
  SPrintList* dated = UtsProvider(deals, "A1", "A3", "Bureau", "Cuisine");
  UtsApply(*dated, &byDate);
  EXPECT_EQ(dated->m_bounded, 0);
  EXPECT_EQ(UtsPlayed(dated, &byDate, "Affaire.CodeAffaire"), (Strings{"A3", "A1"}));
  // "&Ordre croissant" cleared: the last code first.
  SPrintList* descending = UtsProvider(deals, "", "");
  descending->m_ascending = 0;
  EXPECT_EQ(UtsPlayed(descending, &byCode, "Affaire.CodeAffaire"), (Strings{"A4", "A3", "A2", "A1"}));
  // The program's model prints the deal's code and name.
  const QString text = UtsPrinted(UtsProvider(deals, "A4", "A4"));
  // (The PDF's text joins "ff" into one ligature.)
  EXPECT_TRUE(text.contains(u"Liste des a"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"A4 Terrasse"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"Cuisine"_qs)) << text.toStdString();
}

TEST_F(DealsAndAddressesLists, TheDealsPageHandsItsBoundsToTheList) {
  const long first = Deal("B1", "Cuisine", EDate(2027, 1, 1));
  const long second = Deal("B2", "Salon", EDate(2027, 1, 1));
  Deal("B3", "Terrasse", EDate(2027, 1, 1));
  auto* provider = new SPrintList(DealsList());
  {
    CPrintListDlg dialog(provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression Liste des affaires"_qs);
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    dialog.ActivatePage(page);
    page->GetFrom(0)->SetData(first);
    page->GetTo(1)->SetData(second);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  const ListReportDesc& deals = DealsList();
  EXPECT_EQ(provider->Bound(deals.CodeFrom(), deals.codeWidth), Chaine("B1"));
  EXPECT_EQ(provider->Bound(deals.NameTo(), deals.nameWidth), Chaine("Salon"));
  report_bench::Run run(deals.modelFamily, {{0, {"Affaire.CodeAffaire"}}});
  EXPECT_EQ(run.Play(provider, &ListReportCallback), 0);
  EXPECT_EQ(run.Text(), "0 B1 | 0 B2");
}

TEST_F(DealsAndAddressesLists, AddressesPrintTheSelectionInItsOrderOrTheWholeTable) {
  const long first = Address("C1", "1 rue des Lilas");
  const long second = Address("C2", "2 avenue des Roses");
  const long third = Address("C3", "3 place des Tulipes");
  Address("C4", "4 chemin des Iris");
  const ListReportDesc& addresses = AddressesList();
  EXPECT_EQ(FindListReport(dict::Adresses::kTableId), &addresses);
  EXPECT_EQ(FindListCommand(0), nullptr);
  EXPECT_EQ(addresses.CriteriaSize(), 0);
  SPrintList* selected = UtsProvider(addresses, "", "");
  selected->Selection() = {static_cast<int32_t>(third), static_cast<int32_t>(first), static_cast<int32_t>(second)};
  selected->m_printSelection = 1;
  EXPECT_EQ(UtsPlayed(selected, nullptr, "Adresses.CodeTiers"), (Strings{"C3", "C1", "C2"}));
  const EIxIndex byStreet = m_dossier.Sort("Adresses", {"Adresse"});
  SPrintList* descending = UtsProvider(addresses, "", "");
  descending->m_ascending = 0;
  EXPECT_EQ(UtsPlayed(descending, &byStreet, "Adresses.CodeTiers"), (Strings{"C4", "C3", "C2", "C1"}));
  // No command: no right asked, the dialog its general page alone.
  auto provider = std::make_unique<SPrintList>(addresses);
  CPrintListDlg dialog(provider.get());
  Show(dialog);
  EXPECT_EQ(dialog.GetPageCount(), 1);
  EXPECT_TRUE(ListRightGranted(0, nullptr));
}

class LoyaltySchemesLists : public report_bench::DialogTest {
 protected:
  long Scheme(int code, const char* label) {
    return m_dossier.Add("Fidelite", {{"CodeFidelite", code}, {"Libelle", label}});
  }
  // The labels of `p`'s run that start with `prefix` (the dossier may hold
  // other schemes).
  static Strings Mine(SPrintList* p, const std::string& prefix) {
    Strings mine;
    for (const std::string& label : UtsPlayed(p, nullptr, "Fidelite.Libelle"))
      if (label.rfind(prefix, 0) == 0) mine.push_back(label);
    return mine;
  }
  // The labels starting with `prefix` that `run` played in section 0.
  static Strings Mine(report_bench::Run& run, const std::string& prefix) {
    Strings mine;
    for (auto& played : run.Of(0))
      if (played["Fidelite.Libelle"].rfind(prefix, 0) == 0) mine.push_back(played["Fidelite.Libelle"]);
    return mine;
  }
};

TEST_F(LoyaltySchemesLists, SchemesPlayInKeyZeroOrderWithinTheirLabelsByBytes) {
  Scheme(701, "LOr");
  Scheme(702, "LArgent");
  const long bronze = Scheme(703, "LBronze");
  Scheme(704, "Lbleu");
  Scheme(705, "LPlatine");
  const ListReportDesc& schemes = LoyaltySchemesList();
  EXPECT_EQ(FindListCommand(20319), &schemes);
  EXPECT_EQ(FindListReport(dict::Fidelite::kTableId), &schemes);
  EXPECT_EQ(schemes.CriteriaSize(), 66);
  EXPECT_EQ(schemes.ReportTitle(), Chaine("Impression Fidélités"));
  // Both bounds set: still no key range, key 0, the filter applies them
  // byte by byte ("Lbleu" after "LPlatine").
  SPrintList* ranged = UtsProvider(schemes, "", "", "LBronze", "LPlatine");
  UtsApply(*ranged, nullptr);
  EXPECT_EQ(ranged->m_bounded, 0);
  EXPECT_EQ(ranged->KeyRange().key, 0);
  EXPECT_EQ(Mine(ranged, "L"), (Strings{"LOr", "LBronze", "LPlatine"}));
  // Each bound alone, inclusive; a prefix is lower.
  EXPECT_EQ(Mine(UtsProvider(schemes, "", "", "LP", ""), "L"), (Strings{"Lbleu", "LPlatine"}));
  EXPECT_EQ(Mine(UtsProvider(schemes, "", "", "", "LBronze"), "L"), (Strings{"LArgent", "LBronze"}));
  // The browse list's selection is handed over, but with no box to tick it
  // is never printed: the whole table.
  SPrintList* selected = UtsProvider(schemes, "", "");
  selected->Selection() = {static_cast<int32_t>(bronze)};
  EXPECT_EQ(Mine(selected, "L"), (Strings{"LOr", "LArgent", "LBronze", "Lbleu", "LPlatine"}));
}

TEST_F(LoyaltySchemesLists, TheDialogHasItsLabelsPageAloneWithoutSelectionAndHandsItsBounds) {
  Scheme(711, "MOr");
  Scheme(712, "MArgent");
  const long bronze = Scheme(713, "MBronze");
  // Left as it opened: "Du :" on the first label, "Au :" on the last, so
  // every scheme.
  auto* opened = new SPrintList(LoyaltySchemesList());
  {
    CPrintListDlg dialog(opened);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression Fidélités"_qs);
    EXPECT_EQ(dialog.GetPageCount(), 1);
    EXPECT_EQ(dialog.GetGeneralPage(), nullptr);
    EXPECT_FALSE(dialog.IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetSelectionBox(), nullptr);
    EXPECT_EQ(page->GetRangeCount(), 1);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(opened->m_printSelection, 0);
  EXPECT_EQ(opened->m_bounded, 0);
  report_bench::Run all(LoyaltySchemesList().modelFamily, {{0, {"Fidelite.Libelle"}}});
  EXPECT_EQ(all.Play(opened, &ListReportCallback), 0);
  EXPECT_EQ(Mine(all, "M"), (Strings{"MOr", "MArgent", "MBronze"}));
  // "Du :" on a later label: the schemes below it are left out though the
  // table is read in key 0 order.
  auto* later = new SPrintList(LoyaltySchemesList());
  {
    CPrintListDlg dialog(later);
    Show(dialog);
    auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    page->GetFrom(0)->SetData(bronze);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  const ListReportDesc& schemes = LoyaltySchemesList();
  EXPECT_EQ(later->Bound(schemes.NameFrom(), schemes.nameWidth), Chaine("MBronze"));
  EXPECT_EQ(later->KeyRange().key, 0);
  report_bench::Run run(schemes.modelFamily, {{0, {"Fidelite.Libelle"}}});
  EXPECT_EQ(run.Play(later, &ListReportCallback), 0);
  EXPECT_EQ(Mine(run, "M"), (Strings{"MOr", "MBronze"}));
}

TEST_F(LoyaltySchemesLists, AUserWithoutTheRightGetsTheMessageAndNoDialog) {
  EWistral::SetCurrentUser("vendeur", {});
  const int before = static_cast<int>(m_dossier.Messages().Messages().size());
  RunListReport(LoyaltySchemesList(), nullptr, nullptr);
  EXPECT_EQ(static_cast<int>(m_dossier.Messages().Messages().size()), before + 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EWistral::ResetCurrentUser();
}

TEST_F(LoyaltySchemesLists, TheProgramModelPrintsTheTitleAndTheSchemes) {
  Scheme(721, "NCarte Or");
  Scheme(722, "NCarte Argent");
  const QString text = UtsPrinted(UtsProvider(LoyaltySchemesList(), "", "", "NCarte Or", "NCarte Or"));
  EXPECT_TRUE(text.contains(u"Impression Fidélités"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"721 NCarte Or"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"Argent"_qs)) << text.toStdString();
}

}  // namespace units_texts_subscription_types_test
