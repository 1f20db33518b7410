// The range pages of the reference lists, run as their table; the pages
// with rules of their own (departments of the company's country, variant
// axes, countries printed by selection, eco-participation, shipping costs)
// and the price grids' general page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <map>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Depart.h"
#include "dict/Societe.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/SPrintOption.h"
#include "tests/reports/framework/PageTestBase.h"
#include "tests/fixtures/PdfText.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/GEditCombo.h"

namespace reference_range_pages_test {

namespace {

bool IsText(int16_t type) { return type == 0 || type == 7; }

QString Bound(const GEditCombo* combo) { return ToQString(COptionRanges::GetBound(combo)); }

DRubricTable* Table(uint32_t id) {
  return dynamic_cast<DRubricTable*>(ESchema::GetCurrent()->GetDico()->GetItem(id));
}

// The text field a combo on `key` of `table` shows: the key's first text
// segment.
const DVariable* KeyText(uint32_t table, int key) {
  const DKey* k = Table(table) ? Table(table)->GetKey(key) : nullptr;
  for (int i = 0; k && i < k->GetNbSegments(); ++i)
    if (k->GetSegment(i).variable && IsText(k->GetSegment(i).variable->GetType())) return k->GetSegment(i).variable;
  return nullptr;
}

class ReferencePages : public PageTestBase {
 protected:
  void SetUp() override {
    PageTestBase::SetUp();
    m_company.InitBuffer();
    m_dossier.App().SetSociete(&m_company);
  }
  void TearDown() override { m_dossier.App().SetSociete(nullptr); }

  // Two records in `table` whose text on each key of the page's ranges
  // runs the other way ("B2"/"A1" by code, "Alpha"/"Zeta" by label).
  static void Fill(uint32_t table, const std::vector<int>& keys,
                   const std::vector<std::pair<const char*, const char*>>& texts = {{"B2", "Zeta"}, {"A1", "Alpha"}}) {
    EDataTable data(table, nullptr);
    if (data.GetFirst() >= 0) return;
    for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
      data.InitBuffer();
      auto* record = static_cast<uint8_t*>(data.GetBuffer());
      // Keys the page does not use still need distinct values.
      for (int k = 0; k < Table(table)->GetNbKeys(); ++k) {
        const DKey* key = Table(table)->GetKey(k);
        if (key && key->GetNbSegments() && key->GetSegment(0).variable)
          record[key->GetSegment(0).variable->GetOffset()] = static_cast<uint8_t>('a' + row);
      }
      for (int key : keys) {
        const DVariable* text = KeyText(table, key);
        // A numeric code keeps the distinct value given above.
        if (!text) continue;
        std::memset(record + text->GetOffset(), 0, text->GetSize());
        std::strncpy(reinterpret_cast<char*>(record + text->GetOffset()),
                     key == 0 ? texts[row].first : texts[row].second, text->GetSize() - 1);
      }
      ASSERT_GE(data.Insert(), 0) << table;
    }
  }
  std::unique_ptr<CPrintDlg> Open(int table, CPrintDefaultPage* page) {
    m_provider = std::make_unique<SPrintOption>();
    auto dialog = std::make_unique<CPrintDlg>(table, m_provider.get());
    dialog->SetReportName("Impression Liste");
    dialog->AddOptionPage(page);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }

  CSociete m_company;
  std::unique_ptr<SPrintOption> m_provider;
};

TEST_F(ReferencePages, AnUntouchedPageCoversEveryRecordOfItsTable) {
  for (const ReferenceRangePage& line : ReferenceRangePages()) {
    if (line.page == ReferenceRange::Departements) continue;  // in the company's country: below
    SCOPED_TRACE(line.className);
    const COptionRanges::Page& layout = line.layout;
    std::map<uint32_t, std::vector<int>> keys;
    for (const COptionRanges::Range& range : layout.ranges) keys[range.table].push_back(range.key);
    for (const auto& [table, used] : keys) Fill(table, used);
    RecordPut<int16_t>(static_cast<uint8_t*>(m_company.GetBuffer()), CSociete::kNbGammes, 3);
    auto* page = new COptionRanges(layout);
    auto dialog = Open(static_cast<int>(layout.ranges[0].table), page);
    ASSERT_EQ(page->GetRangeCount(), static_cast<int>(layout.ranges.size()));
    for (int r = 0; r < page->GetRangeCount(); ++r) {
      const COptionRanges::Range& range = layout.ranges[r];
      EXPECT_EQ(page->GetFrom(r)->objectName(), QStringLiteral("ctl%1").arg(range.fromId));
      EXPECT_EQ(page->GetTo(r)->objectName(), QStringLiteral("ctl%1").arg(range.toId));
      ASSERT_NE(page->GetFrom(r)->GetData(), nullptr) << r;
      EXPECT_EQ(page->GetFrom(r)->GetData()->GetRubric(), Table(range.table)) << r;
      // A numeric code (transport modes, natures) is no text bound.
      if (!KeyText(range.table, range.key)) continue;
      EXPECT_EQ(Bound(page->GetFrom(r)), QString()) << r;
      // As far as the field holds it.
      const QString last = (range.key == 0 ? QStringLiteral("B2") : QStringLiteral("Zeta"))
                               .left(KeyText(range.table, range.key)->GetSize() - 1);
      EXPECT_EQ(Bound(page->GetTo(r)), range.toAtLast ? last : QString()) << r;
    }
  }
}

TEST_F(ReferencePages, AnEmptyPriceGridTableLeavesEveryBoundEmpty) {
  auto* page = new COptionPrintGrillesTarifs;
  auto dialog = Open(16654, page);
  for (int r = 0; r < page->GetRangeCount(); ++r) {
    EXPECT_EQ(Bound(page->GetFrom(r)), QString()) << r;
    EXPECT_EQ(Bound(page->GetTo(r)), QString()) << r;
    EXPECT_TRUE(page->GetTo(r)->text().isEmpty()) << r;
  }
}

TEST_F(ReferencePages, NamedPagesAreTheirLines) {
  const COptionBanque bank;
  ASSERT_EQ(bank.GetRangeCount(), 2);
  EXPECT_EQ(bank.GetRange(1).key, 1);
  EXPECT_EQ(bank.GetRange(1).variable, 23611u);
  EXPECT_EQ(bank.GetGroup(1)->title(), QStringLiteral("&Noms "));
  EXPECT_EQ(bank.GetTemplateId(), 4287u);
  const COptionPrintPromotion promotions;
  EXPECT_FALSE(promotions.GetRange(0).toAtLast);
  EXPECT_TRUE(promotions.GetRange(1).toAtLast);
}

TEST_F(ReferencePages, TheBankNamesRunOnTheSecondKey) {
  Fill(1161, {0, 1});
  auto* page = new COptionBanque;
  auto dialog = Open(1161, page);
  EXPECT_EQ(page->GetTo(1)->GetData()->CurKey(), 1);
  EXPECT_EQ(Bound(page->GetTo(1)), QStringLiteral("Zeta"));
  EXPECT_EQ(Bound(page->GetTo(0)), QStringLiteral("B2"));
}

TEST_F(ReferencePages, DepartmentsAreThoseOfTheCompanysCountry) {
  auto insert = [](int16_t country, const char* code, const char* name) {
    EDataTable data(dict::Depart::kTableId, nullptr);
    data.InitBuffer();
    auto* record = static_cast<uint8_t*>(data.GetBuffer());
    std::memcpy(record + dict::Depart::IDPays.offset, &country, sizeof country);
    std::strcpy(reinterpret_cast<char*>(record + dict::Depart::CodeDepartement.offset), code);
    std::strcpy(reinterpret_cast<char*>(record + dict::Depart::NomDepartement.offset), name);
    ASSERT_GE(data.Insert(), 0);
  };
  insert(1, "01", "Ain");
  insert(1, "75", "Paris");
  insert(2, "99", "Zurich");
  struct Case {
    int16_t country;
    const char* firstCode;
    const char* lastCode;
    const char* firstName;
    const char* lastName;
  };
  const Case cases[] = {{1, "01", "75", "Ain", "Paris"}, {2, "99", "99", "Zurich", "Zurich"}, {3, "", "", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    RecordPut<int16_t>(static_cast<uint8_t*>(m_company.GetBuffer()), dict::Societe::PaysSociete.offset, c.country);
    auto* page = new COptionDepartements;
    auto dialog = Open(dict::Depart::kTableId, page);
    EXPECT_EQ(Bound(page->GetFrom(COptionDepartements::rangeCode)), QString::fromLatin1(c.firstCode));
    EXPECT_EQ(Bound(page->GetTo(COptionDepartements::rangeCode)), QString::fromLatin1(c.lastCode));
    EXPECT_EQ(Bound(page->GetFrom(COptionDepartements::rangeName)), QString::fromLatin1(c.firstName));
    EXPECT_EQ(Bound(page->GetTo(COptionDepartements::rangeName)), QString::fromLatin1(c.lastName));
    // Countries: the from bound without a value.
    EXPECT_EQ(Bound(page->GetFrom(COptionDepartements::rangeCountry)), QString());
    const auto* code = static_cast<const EEditComboCountry*>(page->GetTo(COptionDepartements::rangeCode));
    ASSERT_NE(code->m_country, nullptr);
    EXPECT_EQ(*code->m_country, c.country);
  }
}

TEST_F(ReferencePages, OnlyTheAxesInUseAreShownUnderTheirNames) {
  ESchema::GetCurrent()->GetDico()->GetItem(20002)->SetNativeHeader("Tailles");
  for (int16_t axes : {1, 2, 3}) {
    SCOPED_TRACE(axes);
    RecordPut<int16_t>(static_cast<uint8_t*>(m_company.GetBuffer()), CSociete::kNbGammes, axes);
    auto* page = new COptionGammes;
    auto dialog = Open(1116, page);
    EXPECT_EQ(page->GetGroup(0)->title(), QStringLiteral("Tailles"));
    EXPECT_EQ(page->GetGroup(0)->objectName(), QStringLiteral("ctl27483"));
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(page->GetGroup(axis)->isVisible(), axis < axes) << axis;
    EXPECT_EQ(page->GetDicoTable(), Table(1116));
  }
  const COptionGammes alone;
  EXPECT_EQ(alone.GetDicoTable(), Table(1116));
}

TEST_F(ReferencePages, PrintingTheSelectionOfCountriesGreysTheNames) {
  Fill(1991, {1});
  for (bool offers : {false, true}) {
    CPrintDefaultPage* page = offers ? static_cast<CPrintDefaultPage*>(new COptionNaturesOffres) : new COptionPays;
    m_provider = std::make_unique<SPrintOption>();
    m_provider->Selection() = {1};
    CPrintDlg dialog(offers ? 19410 : 1991, m_provider.get());
    dialog.AddOptionPage(page);
    dialog.show();
    QCoreApplication::processEvents();
    auto* ranges = static_cast<COptionRanges*>(page);
    ASSERT_TRUE(page->GetSelectionBox()->isVisible());
    EXPECT_EQ(m_provider->m_printSelection, 1);
    EXPECT_FALSE(ranges->GetFrom(0)->isEnabled());
    EXPECT_FALSE(ranges->GetTo(0)->isEnabled());
    page->GetSelectionBox()->click();
    EXPECT_EQ(m_provider->m_printSelection, 0);
    EXPECT_TRUE(ranges->GetFrom(0)->isEnabled());
    EXPECT_TRUE(ranges->GetTo(0)->isEnabled());
    page->GetSelectionBox()->click();
    EXPECT_FALSE(ranges->GetTo(0)->isEnabled());
  }
}

TEST_F(ReferencePages, ScalesHideTheArticleCodesAndHistoryShowsTheExclusion) {
  for (bool scales : {false, true}) {
    auto* page = new COptionPrintEcoMobilier;
    page->m_hideArticleCodes = scales;
    auto dialog = Open(scales ? 28045 : 27941, page);
    EXPECT_EQ(page->GetGroup(COptionPrintEcoMobilier::rangeArticleCode)->isVisible(), !scales);
    EXPECT_TRUE(page->GetGroup(COptionPrintEcoMobilier::rangeScale)->isVisible());
    QComboBox* organisation = page->GetOrganisationCombo();
    ASSERT_EQ(organisation->count(), 2);
    EXPECT_EQ(organisation->currentText(), QStringLiteral("Valdelia"));
    EXPECT_EQ(organisation->itemText(1), QStringLiteral("Eco-Mobilier"));
    EXPECT_TRUE(organisation->isVisible());
  }
  for (bool history : {false, true}) {
    auto* page = new COptionFraisPort;
    page->m_showExclusion = history;
    auto dialog = Open(1522, page);
    EXPECT_EQ(page->GetExclusionBox()->isVisible(), history);
  }
}

TEST_F(ReferencePages, PriceGridsGeneralPageWritesTheCallersFlag) {
  uint8_t byFamily = 1;
  auto* page = new COptionFicheGrillesTarifs;
  page->m_byFamily = &byFamily;
  auto dialog = Open(16654, page);
  EXPECT_TRUE(page->GetByFamilyBox()->isChecked());
  page->GetByFamilyBox()->click();
  EXPECT_EQ(byFamily, 0);
  auto* unbound = new COptionFicheGrillesTarifs;
  auto other = Open(16654, unbound);
  EXPECT_FALSE(unbound->GetByFamilyBox()->isEnabled());
}

TEST_F(ReferencePages, EachReferenceListPrintsTheRecordsOfItsRange) {
  struct Case {
    ReferenceRange page;
    const char* from;
    QStringList printed;
    QStringList left;
  };
  const QStringList codes{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")};
  const Case cases[] = {
      {ReferenceRange::PrintDEEE, "Beta", {QStringLiteral("Beta"), QStringLiteral("Gamma")}, {QStringLiteral("Alpha")}},
      {ReferenceRange::PrintEcoMobilier, "Beta", {QStringLiteral("Beta"), QStringLiteral("Gamma")},
       {QStringLiteral("Alpha")}},
      {ReferenceRange::PrintGrillesTarifs, "B2", {QStringLiteral("B2"), QStringLiteral("C3")}, {QStringLiteral("A1")}},
      {ReferenceRange::PrintNC8, "", codes, {}},
      // The promotions' code range has no upper bound at the start.
      {ReferenceRange::PrintPromotion, "B2", {QStringLiteral("B2"), QStringLiteral("C3")}, {QStringLiteral("A1")}},
  };
  for (const Case& c : cases) {
    const COptionRanges::Page& layout = ReferenceRangeLayout(c.page);
    const COptionRanges::Range& range = layout.ranges[0];
    SCOPED_TRACE(range.table);
    Fill(range.table, {range.key}, {{"C3", "Gamma"}, {"A1", "Alpha"}, {"B2", "Beta"}});
    const DVariable* field = KeyText(range.table, range.key);
    const QString rubric = ToQString(Table(range.table)->GetName());
    const QString model = m_dir.filePath(QStringLiteral("liste%1.xml").arg(range.table));
    QFile out(model);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("<model family=\"Tests!Liste\" name=\"Liste\" margin=\"10\"><section number=\"0\" "
                             "height=\"7\"><text x=\"0\" y=\"0\" w=\"100\" h=\"6\">{%1.%2}</text></section></model>")
                  .arg(rubric, ToQString(field->GetName()))
                  .toUtf8());
    out.close();

    // The list's two pages, the range typed on the second.
    auto* provider = new SPrintOption;
    CPrintDlg dialog(static_cast<int>(range.table), provider);
    dialog.SetReportName("Impression Liste");
    dialog.AddOptionPage(new COptionDefault);
    auto* page = new COptionRanges(layout);
    dialog.AddOptionPage(page);
    dialog.show();
    dialog.ActivatePage(page);
    QCoreApplication::processEvents();
    // Typed, then the field left for the PDF button.
    QTest::keyClicks(page->GetFrom(0), QString::fromLatin1(c.from));
    page->GetFrom(0)->OnKillFocus(dialog.GetPreviewButton());
    EXPECT_EQ(ToQString(COptionRanges::GetBound(page->GetFrom(0))), QString::fromLatin1(c.from));
    dialog.OnCommand(ID_REPORT_PDF);
    // What the list's dialog does with them: an inclusive range on the key.
    const std::vector<uint8_t> low =
        CPrintDlg::MakeKeyBound(COptionRanges::GetBound(page->GetFrom(0)), field->GetName(), Table(range.table), false);
    const std::vector<uint8_t> high =
        CPrintDlg::MakeKeyBound(COptionRanges::GetBound(page->GetTo(0)), field->GetName(), Table(range.table), true);
    provider->m_bounded = 1;
    provider->KeyRange().key = range.key;
    std::memcpy(provider->KeyRange().low, low.data(), low.size());
    provider->KeyRange().lowLength = static_cast<int>(low.size());
    std::memcpy(provider->KeyRange().high, high.data(), high.size());
    provider->KeyRange().highLength = static_cast<int>(high.size());
    provider->SetModelPath(FromQString(model));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    const QString pdf = m_dir.filePath(QStringLiteral("liste%1.pdf").arg(range.table));
    provider->SetPrefOutputPathName(FromQString(pdf));
    provider->RunReport(nullptr, [table = range.table](SReport* handle) {
      EDataTable data(table, nullptr);
      return PlayTableList(handle, data);
    }, "Liste");
    const QString text = PdfText(pdf);
    EXPECT_EQ(text, c.printed.join(u' ')) << text.toStdString();
    for (const QString& left : c.left) EXPECT_FALSE(text.contains(left)) << left.toStdString();
  }
}

}  // namespace

}  // namespace reference_range_pages_test
