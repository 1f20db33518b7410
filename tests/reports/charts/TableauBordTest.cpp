// The dashboard: its years, rows, columns and evolutions, the figures of
// the dossiers chosen beside the open one, and the choice kept in
// "Tableaub.ini".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QTemporaryDir>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "data/CFolder.h"
#include "dict/TableauBord.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "reports/charts/CTableauBordView.h"
#include "reports/charts/SPrintTableauBord.h"
#include "tests/fixtures/PdfText.h"
#include "tests/data/TralonDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

using namespace tableau_bord;
namespace fs = std::filesystem;

Record Year(int16_t year, double ca, double marge = 0, double caTtc = 0) {
  Record r;
  r.year = year;
  r.ca.fill(ca);
  r.marge.fill(marge);
  r.caTtc.fill(caTtc);
  return r;
}

TEST(TableauBord, TheFourMostRecentYearsTheirColumnsAndEvolutions) {
  std::vector<Record> six;
  for (int16_t y = 2019; y <= 2024; ++y) six.push_back(Year(y, y == 2024 ? 150 : y == 2023 ? 120 : 0));
  const std::vector<tableau_bord::Year> years = LoadYears(six, 7, false);
  ASSERT_EQ(years.size(), 4u);
  EXPECT_EQ(years[0].year, 2024);
  EXPECT_EQ(years[3].year, 2021);
  const Flags flags;
  std::vector<std::string> titles;
  for (const Column& c : Columns(years, flags)) titles.push_back(FromQString(c.title).GetString());
  EXPECT_EQ(titles, (std::vector<std::string>{"C.A. 2021", "C.A. 2022", "Evolution (%) 2022", "C.A. 2023",
                                              "Evolution (%) 2023", "C.A. 2024", "Evolution (%) 2024"}));
  EXPECT_DOUBLE_EQ(Evolution(years, 0, 3, flags), 25);
  EXPECT_EQ(Evolution(years, 1, 3, flags), 0) << "next to a year of 0";
  EXPECT_EQ(Evolution(years, 3, 3, flags), 0) << "no older year";
  EXPECT_DOUBLE_EQ(Value(years, 0, kTotalRow, flags), 12 * 150);

  const auto one = LoadYears({Year(2024, 10)}, 7, false);
  ASSERT_EQ(Columns(one, flags).size(), 1u);
  EXPECT_FALSE(Columns(one, flags)[0].evolution);
}

TEST(TableauBord, ThousandsRoundTheTurnoverAndTheMarginOnly) {
  Record r = Year(2024, 0);
  r.ca[0] = 1499;
  r.ca[1] = 1500;
  r.marge[0] = -1500;
  r.caTtc[0] = 1499.4;
  // July: row 5 holds January, row 6 February.
  const auto years = LoadYears({r}, 7, true);
  EXPECT_EQ(years[0].ca[5], 1);
  EXPECT_EQ(years[0].ca[6], 2);
  EXPECT_EQ(years[0].marge[5], -2);
  EXPECT_DOUBLE_EQ(years[0].caTtc[5], 1.4994);
  EXPECT_DOUBLE_EQ(years[0].ca[kTotalRow], 3);
}

TEST(TableauBord, WithTheTurnoverIncludingTaxTheEvolutionsStillCompareItExcludingTax) {
  const auto years = LoadYears({Year(2023, 100, 10, 120), Year(2024, 150, 30, 240)}, 7, false);
  EXPECT_DOUBLE_EQ(Value(years, 0, 0, Flags{false, false, true}), 240);
  EXPECT_DOUBLE_EQ(Evolution(years, 0, 0, Flags{false, false, true}), 50);
  EXPECT_DOUBLE_EQ(Evolution(years, 0, 0, Flags{false, true, true}), 200);
  EXPECT_EQ(FromQString(Columns(years, Flags{false, true, true})[0].title), "Marge 2023");
  EXPECT_EQ(FromQString(Columns(years, Flags{false, false, true})[0].title), "C.A. TTC 2023");
}

TEST(TableauBord, RowElevenIsTheCurrentMonthAndRowZeroTheNext) {
  struct Case {
    int month;
    int row0, row11;
  };
  for (const Case& c : {Case{1, 2, 1}, Case{7, 8, 7}, Case{12, 1, 12}}) {
    EXPECT_EQ(MonthOfRow(0, c.month), c.row0) << c.month;
    EXPECT_EQ(MonthOfRow(11, c.month), c.row11) << c.month;
  }
  EXPECT_EQ(FromQString(RowTitle(0, QDate(2024, 1, 15))), Chaine("Février"));
  EXPECT_EQ(FromQString(RowTitle(11, QDate(2024, 1, 15))), "Janvier");
  EXPECT_EQ(FromQString(RowTitle(kTotalRow, QDate(2024, 1, 15))), "Total");
  Record r = Year(2024, 0);
  for (int m = 0; m < 12; ++m) r.ca[m] = m + 1;
  const auto years = LoadYears({r}, 1, false);
  EXPECT_EQ(years[0].ca[0], 2);
  EXPECT_EQ(years[0].ca[11], 1);
}

TEST(TableauBord, DossiersAddedTogetherKeepTheYearsTheyAllHave) {
  const auto merged = Merge({{Year(2022, 1), Year(2023, 2), Year(2024, 3)}, {Year(2023, 10), Year(2024, 20)}, {}});
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].year, 2023);
  EXPECT_EQ(merged[0].ca[0], 12);
  EXPECT_EQ(merged[1].ca[0], 23);
}

// Dossiers "A" and "B" of an installation, "A" open.
class TableauBordDossiers : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    SpecialZelkPath::Set(6, Chaine(m_root.Path().c_str()));
    MakeDossier("B", {Year(2023, 10), Year(2024, 20)});
    MakeDossier("A", {Year(2024, 1)});
    m_open = std::make_unique<TralonDossier>(m_root.Path() + "/A/Fenk.0", false);
    ASSERT_TRUE(m_open->IsOpen());
    SetAccessCheck([this](const Dossier& d) { return m_readable.count(d.name.GetString()) != 0; });
  }
  void TearDown() override {
    SetAccessCheck(nullptr);
    m_open.reset();
    SpecialZelkPath::Reset();
  }
  void MakeDossier(const char* name, const std::vector<Record>& years) {
    const std::string folder = m_root.Path() + "/" + name;
    {
      TralonDossier dossier(folder + "/Fenk.0", true);
      ASSERT_TRUE(dossier.IsOpen());
      for (const Record& y : years) {
        EDataTable table(dict::TableauBord::kTableId, dossier.Schema());
        table.InitBuffer();
        auto* r = static_cast<uint8_t*>(table.GetBuffer());
        RecordPut<int16_t>(r, dict::TableauBord::Type.offset, kKindShown);
        RecordPut<int16_t>(r, dict::TableauBord::Annee.offset, y.year);
        for (int m = 0; m < 12; ++m) RecordPut<double>(r, dict::TableauBord::MoisSerie.At(m), y.ca[m]);
        ASSERT_GE(table.Insert(), 0);
      }
    }
    CFolder params;
    ASSERT_TRUE(params.Create(Chaine(folder.c_str()), Chaine(name), 1, 0, ""));
  }
  Chaine Path(const char* name) const {
    return Chaine((m_root.Path() + "/" + name + "/" + name + ".fenk").c_str());
  }
  std::string ChoiceFile() const { return m_root.Path() + "/A/Fenk.0/" + kChoiceFile; }

  TempFolder m_root;
  TempFolder m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.Path().c_str()};
  std::unique_ptr<TralonDossier> m_open;
  std::set<std::string> m_readable{"B"};
};

TEST_F(TableauBordDossiers, WithoutAChoiceOnlyTheOpenDossierIsShown) {
  CTableauBordView view(Path("A"), QDate(2024, 7, 1));
  EXPECT_FALSE(view.GetCombo()->isEnabled());
  ASSERT_EQ(view.GetCombo()->count(), 1);
  EXPECT_EQ(view.GetCombo()->currentText(), u"A"_qs);
  ASSERT_EQ(view.GetYears().size(), 1u);
  EXPECT_EQ(view.GetYears()[0].ca[0], 1);
  EXPECT_EQ(view.GetGrid()->model()->columnCount(), 1);
  EXPECT_EQ(view.GetGrid()->model()->rowCount(), kRows);
}

// The grid's column widths are kept from one window to the next; its
// fonts are those of the dashboard.
TEST_F(TableauBordDossiers, TheGridKeepsItsColumnWidths) {
  {
    CTableauBordView view(Path("A"), QDate(2024, 7, 1));
    EXPECT_EQ(view.GetGrid()->font().family(), u"Verdana"_qs);
    EXPECT_EQ(view.GetGrid()->horizontalHeader()->font().weight(), QFont::DemiBold);
    view.GetGrid()->setColumnWidth(0, 137);
  }
  CTableauBordView again(Path("A"), QDate(2024, 7, 1));
  EXPECT_EQ(again.GetGrid()->columnWidth(0), 137);
}

TEST_F(TableauBordDossiers, TheChosenDossiersAreOfferedAloneOrTogether) {
  // The open dossier is never offered in the selection.
  CSelectionDossier dialog(Path("A"));
  ASSERT_EQ(dialog.GetList()->count(), 1);
  EXPECT_EQ(dialog.GetList()->item(0)->text(), u"B"_qs);
  dialog.GetList()->item(0)->setCheckState(Qt::Checked);
  dialog.accept();
  ASSERT_TRUE(fs::exists(ChoiceFile()));

  CTableauBordView view(Path("A"), QDate(2024, 7, 1));
  QComboBox* combo = view.GetCombo();
  ASSERT_TRUE(combo->isEnabled());
  ASSERT_EQ(combo->count(), 3);  // every dossier, A, B
  EXPECT_EQ(combo->currentText(), u"A"_qs);
  combo->setCurrentIndex(combo->findText(u"B"_qs));
  ASSERT_EQ(view.GetYears().size(), 2u);
  EXPECT_EQ(view.GetYears()[0].ca[0], 20);
  // Together: 2024 only, the year both have.
  combo->setCurrentIndex(0);
  ASSERT_EQ(view.GetYears().size(), 1u);
  EXPECT_EQ(view.GetYears()[0].ca[0], 21);

  // A dossier the user may not read any more is offered no more.
  m_readable.clear();
  {
    CTableauBordView refused(Path("A"), QDate(2024, 7, 1));
    EXPECT_FALSE(refused.GetCombo()->isEnabled());
    EXPECT_EQ(refused.GetCombo()->count(), 1);
    EXPECT_EQ(CSelectionDossier(Path("A")).GetList()->count(), 0);
  }
  EXPECT_TRUE(fs::exists(ChoiceFile())) << "kept for when the dossier can be read again";
  m_readable = {"B"};

  // Nothing chosen any more: the file goes.
  CSelectionDossier again(Path("A"));
  ASSERT_EQ(again.GetList()->item(0)->checkState(), Qt::Checked);
  again.GetList()->item(0)->setCheckState(Qt::Unchecked);
  again.accept();
  EXPECT_FALSE(fs::exists(ChoiceFile()));
}

TEST_F(TableauBordDossiers, AChoiceFileOfAnotherDossierIsIgnoredThenDeleted) {
  SaveChosenDossiers(Chaine((m_root.Path() + "/A/Fenk.0").c_str()), 12345, {67890});
  ASSERT_TRUE(fs::exists(ChoiceFile()));
  CTableauBordView view(Path("A"), QDate(2024, 7, 1));
  EXPECT_FALSE(view.GetCombo()->isEnabled());
  EXPECT_EQ(view.GetCombo()->count(), 1);
  EXPECT_FALSE(fs::exists(ChoiceFile()));
}

}  // namespace

namespace {

// The dashboard print: one section per year of the range, then the total,
// the evolution and the distribution when there are several years.
class TableauBordPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dir.isValid());
    QFile model(m_dir.filePath(QStringLiteral("tableau.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="TableauB" name="Tableau" margin="10">
  <section number="0" height="40"><text x="0" y="0" w="60" h="5">Annee {TableauBord.Annee} {TableauBord.NomSocieteDossier}</text>
    <chart x="0" y="6" w="80" h="30" type="bar" source="Graphique Tableau de Bord"/></section>
  <section number="1" height="40"><text x="0" y="0" w="60" h="5">Total {TableauBord.MoisSerie}</text>
    <chart x="0" y="6" w="80" h="30" type="bar" source="Graphique Total"/></section>
  <section number="2" height="40"><chart x="0" y="0" w="80" h="30" type="line" source="Graphique Evolution"/></section>
  <section number="3" height="6"><text x="0" y="0" w="60" h="5">Evolution</text></section>
  <section number="4" height="40"><chart x="0" y="0" w="80" h="30" type="pie" source="Graphique Répartition"/></section>
</model>
)");
  }
  // The sections played, each with the year it showed (section 0).
  QStringList Run(int from, int to, bool thousands) {
    auto* provider = new SPrintTableauBord;
    provider->m_records = {Year(2013, 1), Year(2014, 1000), Year(2015, 1499), Year(2016, 2000)};
    provider->m_company = "Boutique";
    provider->m_start = EDate(from, 1, 1);
    provider->m_end = EDate(to, 12, 31);
    provider->m_thousands = thousands;
    provider->SetModelPath(FromQString(m_dir.filePath(QStringLiteral("tableau.xml"))));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    provider->SetPrefOutputPathName(FromQString(m_dir.filePath(QStringLiteral("tableau.pdf"))));
    provider->SetTraceOutput(FromQString(m_dir.filePath(QStringLiteral("trace.txt"))));
    provider->m_outputCommand = ID_REPORT_PDF;
    QFile::remove(m_dir.filePath(QStringLiteral("trace.txt")));
    provider->RunReport(nullptr, &SPrintTableauBord::Callback, "Tableau");
    QFile file(m_dir.filePath(QStringLiteral("trace.txt")));
    QStringList sections;
    if (!file.open(QIODevice::ReadOnly)) return sections;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
      sections << line.section(u'\t', 0, 1);
    return sections;
  }

  TralonDossier m_dossier;
  QTemporaryDir m_dir;
};

TEST_F(TableauBordPrint, SeveralYearsGetTheirSectionsThenTheComparisons) {
  const QStringList three = Run(2014, 2016, false);
  ASSERT_EQ(three.size(), 7) << three.join(u'|').toStdString();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(three[i].startsWith(u"0\t"_qs)) << three[i].toStdString();
  EXPECT_TRUE(three[0].contains(u"2014"_qs)) << three[0].toStdString();
  EXPECT_TRUE(three[2].contains(u"2016"_qs)) << three[2].toStdString();
  for (int i = 3; i < 7; ++i) EXPECT_EQ(three[i].section(u'\t', 0, 0), QString::number(i - 2));
  const QString text = PdfText(m_dir.filePath(QStringLiteral("tableau.pdf")));
  EXPECT_TRUE(text.contains(u"Annee 2015 Boutique"_qs)) << text.toStdString();

  // One year: its section alone.
  const QStringList one = Run(2015, 2015, true);
  ASSERT_EQ(one.size(), 1) << one.join(u'|').toStdString();
  EXPECT_TRUE(one[0].startsWith(u"0\t"_qs));
  // No year in the range: nothing.
  EXPECT_TRUE(Run(2020, 2021, false).isEmpty());
}

}  // namespace
