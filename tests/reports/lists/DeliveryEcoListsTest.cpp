// The delivery conditions list (labels on their first 32 characters, the
// range of the sort on the codes or labels) and the two eco-participation
// lists (the organisation, -1 for every one, never taken for "Valdelia";
// the code key's range), and what the program's models print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <string>
#include <vector>

#include "dict/BaremeEcoMobilier.h"
#include "dict/CondLiv.h"
#include "dict/EcoMobilier.h"
#include "dict/ModeTransport.h"
#include "dict/NatTrans.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/lists/ListReport.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/GEditCombo.h"

namespace delivery_eco_lists_test {

using Strings = std::vector<std::string>;

class DeliveryEcoLists : public report_bench::DialogTest {
 protected:
  long Terms(const char* code, const std::string& label) {
    return m_dossier.Add("CondLiv", {{"CodeConditionLivraison", code}, {"Libelle", label}});
  }
  long Scale(const char* code, int organisation) {
    return m_dossier.Add("BaremeEcoMobilier", {{"CodeBareme", code}, {"Organisme", organisation}});
  }
  long Code(int ident, const char* code, int organisation, const char* scale) {
    return m_dossier.Add("EcoMobilier", {{"Ident", ident},
                                         {"CodeEcoMobilier", code},
                                         {"Organisme", organisation},
                                         {"CodeBareme", scale}});
  }
  // The values of `field` starting with `prefix` that `p`'s run played in
  // section 0, by `sort` when given.
  static Strings Played(SPrintList* p, const std::string& field, const std::string& prefix,
                        const EIxIndex* sort = nullptr) {
    report_bench::Run run(p->Desc().modelFamily, {{0, {field}}});
    EXPECT_EQ(run.Play(p, &ListReportCallback, sort), 0);
    Strings values;
    for (auto& played : run.Of(0))
      if (played[field].rfind(prefix, 0) == 0) values.push_back(played[field]);
    return values;
  }
};

TEST_F(DeliveryEcoLists, DeliveryTermsCompareTheFirst32CharactersAndTheLabelSortTakesTheRange) {
  const ListReportDesc& terms = DeliveryTermsList();
  EXPECT_EQ(FindListCommand(20065), &terms);
  EXPECT_EQ(FindListReport(dict::CondLiv::kTableId), &terms);
  EXPECT_EQ(terms.CriteriaSize(), 76);
  EXPECT_EQ(terms.ReportTitle(), Chaine("Aperçu Liste des conditions de livraisons (D.E.B.)"));
  const std::string thirtyTwo(32, 'Q');
  Terms("QA1", "QAller");
  Terms("QB2", thirtyTwo + "plus loin");
  Terms("QC3", "QRendu");
  Terms("QD4", "QZone");
  const EIxIndex byCode = m_dossier.Sort("CondLiv", {"CodeConditionLivraison"});
  const EIxIndex byLabel = m_dossier.Sort("CondLiv", {"Libelle"});
  struct Case {
    const EIxIndex* sort;
    const char *codeFrom, *codeTo;
    std::string labelFrom, labelTo;
    bool bounded;
    Strings codes;
  };
  const Case cases[] = {
      // A label longer than 32 characters equals its first 32: inside a
      // range that ends there.
      {&byLabel, "", "", "QAller", thirtyTwo, true, {"QA1", "QB2"}},
      {&byLabel, "", "", thirtyTwo, thirtyTwo, true, {"QB2"}},
      // Sorted by label with "Au :" on the last label: the label range,
      // the code bounds by the filter.
      {&byLabel, "QB2", "QC3", "QAller", "QZone", true, {"QB2", "QC3"}},
      // "Au :" empty: no range, "Du :" by the filter.
      {&byCode, "QC3", "", "", "", false, {"QC3", "QD4"}},
      {&byCode, "QA1", "QC3", "", "", true, {"QA1", "QB2", "QC3"}},
  };
  for (const Case& c : cases) {
    auto* p = new SPrintList(terms);
    p->SetBound(terms.CodeFrom(), terms.codeWidth, c.codeFrom);
    p->SetBound(terms.CodeTo(), terms.codeWidth, c.codeTo);
    p->SetBound(terms.NameFrom(), terms.nameWidth, Chaine(c.labelFrom.c_str()));
    p->SetBound(terms.NameTo(), terms.nameWidth, Chaine(c.labelTo.c_str()));
    p->KeyRange().key = c.sort->KeyNumber();
    ListKeyRange(*p, c.sort);
    p->Table().SetFilter(p, 0);
    EXPECT_EQ(p->m_bounded != 0, c.bounded) << c.codeFrom << ".." << c.codeTo;
    EXPECT_EQ(Played(p, "CondLiv.CodeConditionLivraison", "Q", c.sort), c.codes) << c.codeFrom << ".." << c.codeTo;
  }
}

TEST_F(DeliveryEcoLists, EcoListsTakeOneOrganisationOrEveryOneAndTheCodeKeyTheRange) {
  const ListReportDesc& scales = EcoScalesList();
  const ListReportDesc& codes = EcoArticleCodesList();
  EXPECT_EQ(FindListCommand(20802), &scales);
  EXPECT_EQ(FindListCommand(20794), &codes);
  EXPECT_EQ(FindListReport(dict::BaremeEcoMobilier::kTableId), &scales);
  EXPECT_EQ(FindListReport(dict::EcoMobilier::kTableId), &codes);
  EXPECT_EQ(scales.CriteriaSize(), 10);
  EXPECT_EQ(codes.CriteriaSize(), 34);
  EXPECT_EQ(scales.ReportTitle(), Chaine("EcoParticipation!Bar"));
  EXPECT_EQ(codes.ReportTitle(), Chaine("EcoParticipation!Art"));
  Scale("SV1", 0);
  Scale("SE2", 1);
  Scale("SE3", 1);
  Code(901, "CV1", 0, "SV1");
  Code(902, "CE2", 1, "SE2");
  Code(903, "CE3", 1, "SE3");
  Code(904, "CE4", 1, "SE2");
  // A fresh provider covers every organisation.
  EXPECT_EQ(SPrintList(scales).State(), -1);
  const int scaleKey = dict::BaremeEcoMobilier::Key1.number, byOrganisation = dict::BaremeEcoMobilier::Key0.number;
  const int codeKey = dict::EcoMobilier::Key3.number, byIdent = dict::EcoMobilier::Key0.number;
  struct Case {
    const ListReportDesc* desc;
    int key, organisation;
    const char *codeFrom, *codeTo, *scaleFrom, *scaleTo;
    bool bounded;
    Strings played;
  };
  const Case cases[] = {
      {&scales, scaleKey, 1, "", "", "", "", false, {"SE2", "SE3"}},
      {&scales, scaleKey, -1, "", "", "", "", false, {"SE2", "SE3", "SV1"}},
      {&scales, scaleKey, 0, "", "", "", "", false, {"SV1"}},
      // The code key with "Au :": a range; with "Du :" alone the filter.
      {&scales, scaleKey, -1, "SE3", "SV1", "", "", true, {"SE3", "SV1"}},
      {&scales, scaleKey, -1, "SE3", "", "", "", false, {"SE3", "SV1"}},
      // Another key: no range, the bounds by the filter, that key's order.
      {&scales, byOrganisation, -1, "SE3", "SV1", "", "", false, {"SV1", "SE3"}},
      {&codes, codeKey, 1, "", "", "", "", false, {"CE2", "CE3", "CE4"}},
      {&codes, codeKey, -1, "", "", "", "", false, {"CE2", "CE3", "CE4", "CV1"}},
      {&codes, codeKey, -1, "CE3", "CV1", "", "", true, {"CE3", "CE4", "CV1"}},
      {&codes, byIdent, -1, "CE2", "CE4", "SE2", "SE2", false, {"CE2", "CE4"}},
      {&codes, codeKey, 0, "", "", "SE2", "", false, {"CV1"}},
  };
  for (const Case& c : cases) {
    const ListReportDesc& s = *c.desc;
    auto* p = new SPrintList(s);
    p->SetBound(s.CodeFrom(), s.codeWidth, c.codeFrom);
    p->SetBound(s.CodeTo(), s.codeWidth, c.codeTo);
    p->SetBound(s.NameFrom(), s.nameWidth, c.scaleFrom);
    p->SetBound(s.NameTo(), s.nameWidth, c.scaleTo);
    p->SetState(c.organisation);
    p->KeyRange().key = c.key;
    COptionPrintEcoMobilier page;
    s.keyRange(*p, page);
    p->Table().SetFilter(p, 0);
    const std::string field = &s == &scales ? "BaremeEcoMobilier.CodeBareme" : "EcoMobilier.CodeEcoMobilier";
    EXPECT_EQ(p->m_bounded != 0, c.bounded) << field << " " << c.organisation << " " << c.codeFrom;
    EXPECT_EQ(Played(p, field, &s == &scales ? "S" : "C"), c.played) << field << " " << c.organisation << " "
                                                                      << c.codeFrom << ".." << c.codeTo;
  }
}

TEST_F(DeliveryEcoLists, TheScalesDialogHidesTheArticleCodesAndAPageOpenedKeepsItsOrganisation) {
  Scale("TV1", 0);
  Scale("TE2", 1);
  const long high = Scale("TW9", 0);
  const ListReportDesc& scales = EcoScalesList();
  {
    // The criteria page never shown: every organisation.
    auto* p = new SPrintList(scales);
    CPrintListDlg dialog(p);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Impression des barèmes de l'éco-participation sur mobilier"_qs);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(p->State(), -1);
    delete p;
  }
  auto* p = new SPrintList(scales);
  {
    CPrintListDlg dialog(p);
    Show(dialog);
    auto* page = dynamic_cast<COptionPrintEcoMobilier*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    dialog.ActivatePage(page);
    EXPECT_FALSE(page->GetGroup(COptionPrintEcoMobilier::rangeArticleCode)->isVisibleTo(page));
    ASSERT_EQ(page->GetOrganisationCombo()->count(), 2);
    EXPECT_EQ(page->GetOrganisationCombo()->itemText(0), u"Valdelia"_qs);
    EXPECT_EQ(page->GetOrganisationCombo()->currentIndex(), 0);
    auto* keys = dialog.GetGeneralPage()->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CPrintDefaultPage::IDC_SORT));
    ASSERT_TRUE(keys);
    keys->setCurrentIndex(dict::BaremeEcoMobilier::Key1.number);
    page->GetTo(COptionPrintEcoMobilier::rangeScale)->SetData(high);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  // Confirmed untouched: "Valdelia", not every organisation.
  EXPECT_EQ(p->State(), 0);
  EXPECT_EQ(p->Bound(scales.CodeTo(), scales.codeWidth), Chaine("TW9"));
  EXPECT_EQ(p->KeyRange().key, dict::BaremeEcoMobilier::Key1.number);
  EXPECT_EQ(p->m_bounded, 1);
  EXPECT_EQ(Played(p, "BaremeEcoMobilier.CodeBareme", "T"), (Strings{"TV1", "TW9"}));
}

TEST_F(DeliveryEcoLists, TheProgramModelsPrintTheTitlesAndTheRecords) {
  Terms("PEXW", "Ex Works");
  Terms("PFCA", "Franco transporteur");
  Code(951, "PCODE1", 1, "PB1");
  Code(952, "PCODE2", 0, "PB2");
  const ListReportDesc& terms = DeliveryTermsList();
  auto* p = new SPrintList(terms);
  p->SetBound(terms.CodeFrom(), terms.codeWidth, "PEXW");
  p->SetBound(terms.CodeTo(), terms.codeWidth, "PEXW");
  p->Table().SetFilter(p, 0);
  ASSERT_TRUE(PrepareTempOutput(*p, ID_REPORT_PDF, terms.title, false, true));
  QString pdf = ToQString(p->GetPrefOutputPathName());
  QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(u"Liste des conditions de livraisons (D.E.B.)"_qs)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"PEXW Ex Works"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"Franco"_qs)) << text.toStdString();
  const ListReportDesc& codes = EcoArticleCodesList();
  p = new SPrintList(codes);
  p->SetState(1);
  p->Table().SetFilter(p, 0);
  ASSERT_TRUE(PrepareTempOutput(*p, ID_REPORT_PDF, codes.title, false, true));
  pdf = ToQString(p->GetPrefOutputPathName());
  text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(u"Impression des codes article de l'éco-participation sur mobilier"_qs))
      << text.toStdString();
  EXPECT_TRUE(text.contains(u"PCODE1 PB1"_qs)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"PCODE2"_qs)) << text.toStdString();
}

TEST_F(DeliveryEcoLists, TransportModesAndNaturesCompareTheirCodesAsNumbers) {
  const ListReportDesc& modes = TransportModesList();
  const ListReportDesc& natures = TransactionNaturesList();
  EXPECT_EQ(FindListCommand(20103), &modes);
  EXPECT_EQ(FindListCommand(20104), &natures);
  EXPECT_EQ(FindListReport(dict::ModeTransport::kTableId), &modes);
  EXPECT_EQ(FindListReport(dict::NatTrans::kTableId), &natures);
  EXPECT_EQ(modes.CriteriaSize(), 74);
  EXPECT_EQ(natures.CriteriaSize(), 70);
  EXPECT_EQ(modes.ReportTitle(), Chaine("Mode de Transports"));
  EXPECT_EQ(natures.ReportTitle(), Chaine("NatureTransactions"));
  for (const auto& [code, label] : {std::pair{10, "Route"}, std::pair{9, "Mer"}, std::pair{200, "Air"},
                                    std::pair{70000, "Installations fixes"}})
    m_dossier.Add("ModeTransport", {{"Code", code}, {"Libelle", label}});
  const std::string shared(32, 'N');
  for (const auto& [code, label] : {std::pair{11, shared + "achat"}, std::pair{12, shared + "vente"},
                                    std::pair{21, std::string("Retour")}})
    m_dossier.Add("NatTrans", {{"Code", code}, {"Libelle", label}});
  struct Case {
    const ListReportDesc* desc;
    int key;
    uint32_t from, to;
    std::string labelFrom, labelTo;
    bool bounded;
    Strings labels;
  };
  const Case cases[] = {
      // Numbers: 9 before 10, 70000 past 16 bits.
      {&modes, 0, 0, 0, "", "", false, {"Mer", "Route", "Air", "Installations fixes"}},
      {&modes, 0, 9, 200, "", "", true, {"Mer", "Route", "Air"}},
      // "Au :" 0: no range, "Du :" by the filter.
      {&modes, 0, 10, 0, "", "", false, {"Route", "Air", "Installations fixes"}},
      // By label with a code range: the label key's order, the codes by
      // the filter.
      {&modes, 1, 10, 200, "", "", false, {"Air", "Route"}},
      {&modes, 1, 0, 0, "Installations fixes", "Route", true, {"Installations fixes", "Mer", "Route"}},
      // A label keeps 32 characters, a bound too: two labels alike on
      // their first 32 are equal, whatever follows in the bounds.
      {&natures, 1, 0, 0, shared + "vente", shared + "achat", true, {shared, shared}},
      {&natures, 0, 12, 21, "", "", true, {shared, "Retour"}},
      {&natures, 0, 0, 0, "", shared + "zzz", false, {shared, shared}},
  };
  for (const Case& c : cases) {
    const ListReportDesc& s = *c.desc;
    auto* p = new SPrintList(s);
    p->SetNumber(s.CodeFrom(), s.codeWidth, c.from);
    p->SetNumber(s.CodeTo(), s.codeWidth, c.to);
    p->SetBound(s.NameFrom(), s.nameWidth, Chaine(c.labelFrom.c_str()));
    p->SetBound(s.NameTo(), s.nameWidth, Chaine(c.labelTo.c_str()));
    p->KeyRange().key = c.key;
    ListKeyRange(*p, nullptr);
    p->Table().SetFilter(p, 0);
    const std::string field = &s == &modes ? "ModeTransport.Libelle" : "NatTrans.Libelle";
    EXPECT_EQ(p->m_bounded != 0, c.bounded) << field << " " << c.key << " " << c.from << ".." << c.to;
    Strings labels = Played(p, field, "");
    EXPECT_EQ(labels, c.labels) << field << " " << c.key << " " << c.from << ".." << c.to << " " << c.labelFrom;
  }
}

TEST_F(DeliveryEcoLists, TheTransportModesDialogHandsTheNumbersOfItsCombosAndTheModelPrintsThem) {
  const long sea = m_dossier.Add("ModeTransport", {{"Code", 9}, {"Libelle", "Mer"}});
  const long road = m_dossier.Add("ModeTransport", {{"Code", 10}, {"Libelle", "Route"}});
  m_dossier.Add("ModeTransport", {{"Code", 3}, {"Libelle", "Rail"}});
  const ListReportDesc& modes = TransportModesList();
  auto* p = new SPrintList(modes);
  {
    CPrintListDlg dialog(p);
    Show(dialog);
    auto* keys = dialog.GetGeneralPage()->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CPrintDefaultPage::IDC_SORT));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->count(), 2);
    auto* page = dynamic_cast<COptionModeTrans*>(dialog.GetCriteriaPage());
    ASSERT_TRUE(page);
    dialog.ActivatePage(page);
    // "Au :" on the last mode; the modes shown in figures.
    EXPECT_EQ(page->GetTo(0)->text(), QStringLiteral("10"));
    page->GetFrom(0)->SetData(sea);
    page->GetTo(0)->SetData(road);
    EXPECT_EQ(page->GetFrom(0)->text(), QStringLiteral("9"));
    dialog.OnCommand(ID_REPORT_PDF);
  }
  EXPECT_EQ(p->Number(modes.CodeFrom(), modes.codeWidth), 9u);
  EXPECT_EQ(p->Number(modes.CodeTo(), modes.codeWidth), 10u);
  EXPECT_EQ(p->m_bounded, 1);
  ASSERT_TRUE(PrepareTempOutput(*p, ID_REPORT_PDF, modes.title, false, true));
  const QString pdf = ToQString(p->GetPrefOutputPathName());
  const QString text = report_bench::PlayProgramModel(p, &ListReportCallback, pdf);
  QFile::remove(pdf);
  EXPECT_TRUE(text.contains(u"Liste des modes de Transport (D.E.B.)"_qs)) << text.toStdString();
  EXPECT_TRUE(text.indexOf(u"9 Mer"_qs) >= 0 && text.indexOf(u"9 Mer"_qs) < text.indexOf(u"10 Route"_qs))
      << text.toStdString();
  EXPECT_FALSE(text.contains(u"Rail"_qs)) << text.toStdString();
}

}  // namespace delivery_eco_lists_test
