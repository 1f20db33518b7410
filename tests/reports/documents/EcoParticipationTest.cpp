// The furniture eco-participation declaration: the sums per eco code over
// the invoices and tickets of a period, the files of the two organisations
// (compared byte for byte with their golden files), the lines by invoiced
// article, the replacement of an earlier file only once the new one is
// written, and the report's detail lines.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/EcoMobilier.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "reports/documents/CPrintDeclarationEcoMobilier.h"
#include "reports/documents/DeclarationEcoMobilier.h"
#include "reports/documents/EcoParticipationExport.h"
#include "reports/framework/COptionDeclarationEcoMobilier.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace eco_participation_test {

using report_bench::Fields;

std::string Lire(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

std::string Golden(const char* name) {
  return Lire(QString::fromUtf8(TRALON_SOURCE_DIR "/tests/reports/documents/golden/") + QString::fromUtf8(name));
}

// The header line of a layout and its line end, as the file has it.
std::string LigneEnTete(int layout) {
  const Chaine header = eco_export::EnTete(layout);
  return std::string(header.GetString(), header.GetLength()) + "\r\n";
}

class EcoParticipation : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
  }
  void Code(const char* code, int organisation, Fields fields = {}) {
    fields.push_back({"CodeEcoMobilier", code});
    fields.push_back({"Organisme", organisation});
    fields.push_back({"Ident", ++m_ident});
    m_dossier.Add("EcoMobilier", fields);
  }
  // A document of `type` dated `date` with one line of `article`.
  void Vente(uint8_t type, const EDate& date, const char* code, int organisation, const char* article,
             double quantity, double kilograms = 0) {
    const report_bench::Document d = m_dossier.AddDocument(type, "EC", ++m_number, date, "C1");
    m_dossier.Line(d, article, quantity,
                   {{"CodeEcoMobilier", code}, {"CategorieEcoMobilier", organisation}, {"PoidsTotal", kilograms},
                    {"UnitePoids", 1}});
  }
  // The export of January 2026 for `organisation` to `path`; the
  // provider, after its run.
  std::unique_ptr<SPrintDeclarationEcoMobilier> Export(int organisation, const QString& path, bool detail = false) {
    auto provider = std::make_unique<SPrintDeclarationEcoMobilier>();
    provider->m_criteres.debut = EDate(2026, 1, 1);
    provider->m_criteres.fin = EDate(2026, 1, 31);
    provider->m_criteres.organisme = static_cast<int16_t>(organisation);
    provider->m_detail = detail;
    provider->m_chemin = FromQString(path);
    m_failed = PlayDeclarationEcoMobilier(nullptr, *provider);
    return provider;
  }
  QString File(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

  report_bench::Dossier m_dossier;
  QTemporaryDir m_dir;
  int m_ident = 0;
  int m_number = 0;
  bool m_failed = false;
};

TEST_F(EcoParticipation, EcoMobilierFileSumsThePeriodsInvoicesAndTicketsOfItsOrganisationOnly) {
  m_dossier.Add("BaremeEcoMobilier", {{"CodeBareme", "B1"}, {"Organisme", 1}, {"MontantBareme", 1.5}});
  Code("12345678901", 1);
  Code("12345678901", 0);  // the same code under Valdelia
  Code("00000000000", 1, {{"CodeBareme", "B1"}});
  Code("22222222222", 1);
  Code("33333333333", 1);
  // 4 and -1 units, 0.4 kg: 0.0004 t rounds to an empty tonnage.
  Vente(TypePiece::kFacture, EDate(2026, 1, 10), "12345678901", 1, "CH1", 4, 0.3);
  Vente(TypePiece::kFacture, EDate(2026, 1, 11), "12345678901", 1, "CH1", -1, 0.1);
  Vente(TypePiece::kFacture, EDate(2026, 1, 12), "12345678901", 0, "CH1", 7, 50);  // Valdelia's
  // 2.5 units, 34.6 kg: 0,035 t, and the scale's amount.
  Vente(TypePiece::kFacture, EDate(2026, 1, 15), "00000000000", 1, "TB", 2.5, 34.6);
  // The limits: the first day's ticket and the last day's invoice count,
  // the year's last day and the month's first after do not.
  Vente(TypePiece::kTicketCaisse, EDate(2026, 1, 1), "22222222222", 1, "LIT", 1);
  Vente(TypePiece::kFacture, EDate(2026, 1, 31), "22222222222", 1, "LIT", 2);
  Vente(TypePiece::kFacture, EDate(2025, 12, 31), "22222222222", 1, "LIT", 50);
  Vente(TypePiece::kFacture, EDate(2026, 2, 1), "22222222222", 1, "LIT", 100);
  Vente(TypePiece::kCommandeClient, EDate(2026, 1, 20), "22222222222", 1, "LIT", 9);  // not sold yet
  // Sums of nothing: no line.
  Vente(TypePiece::kFacture, EDate(2026, 1, 5), "33333333333", 1, "ARM", 2);
  Vente(TypePiece::kFacture, EDate(2026, 1, 6), "33333333333", 1, "ARM", -2);

  const auto provider = Export(eco_export::kEcoMobilier, File("eco.csv"));
  EXPECT_FALSE(m_failed) << provider->m_message.GetString();
  const std::string written = Lire(File("eco.csv"));
  EXPECT_EQ(written, Golden("eco-mobilier.csv"));
  EXPECT_NE(written.find("12345678901;3;;;\r\n"), std::string::npos) << written;
  EXPECT_EQ(provider->m_lignes, 3);
  EXPECT_NE(std::string(provider->m_message.GetString()).find(" 3 ligne(s)"), std::string::npos);
}

TEST_F(EcoParticipation, ValdeliaFileWritesNoUnitWeightWithoutUnitsAndNoTextAddsAField) {
  Code("12345678901", 0,
       {{"StatutProducteur", "Fabricant"}, {"CategorieDecret", "1"}, {"FonctionDecret", "Assise"},
        {"Produit", "Chaise a;b"}, {"MateriauMajoritaire", "Bois \"massif\""}, {"FamilleValdelia", "F1"}});
  Code("44444444444", 0, {{"FamilleValdelia", "F2\r\nX"}});
  Code("12345678901", 1);  // Eco-Mobilier's, with sales of its own
  Vente(TypePiece::kFacture, EDate(2026, 1, 10), "12345678901", 0, "CH1", 3, 5);
  Vente(TypePiece::kFacture, EDate(2026, 1, 11), "12345678901", 0, "CH1", -3, 5);
  Vente(TypePiece::kFacture, EDate(2026, 1, 11), "12345678901", 1, "CH1", 8, 5);
  // 2.5 units of 31.25 kg: 2 units of 12,5 kg.
  Vente(TypePiece::kTicketCaisse, EDate(2026, 1, 20), "44444444444", 0, "TAB", 2.5, 31.25);

  Export(eco_export::kValdelia, File("valdelia.csv"));
  EXPECT_FALSE(m_failed);
  EXPECT_EQ(Lire(File("valdelia.csv")), Golden("valdelia.csv"));
}

TEST_F(EcoParticipation, DetailedLinesComeByByteOrderOfTheArticlesEachWithItsOwnSums) {
  Code("55555555555", 1);
  Vente(TypePiece::kFacture, EDate(2026, 1, 3), "55555555555", 1, "A9", 1);
  Vente(TypePiece::kFacture, EDate(2026, 1, 4), "55555555555", 1, "A10", 2, 1500);
  Vente(TypePiece::kTicketCaisse, EDate(2026, 1, 5), "55555555555", 1, "A10", 1);
  Vente(TypePiece::kFacture, EDate(2026, 1, 6), "55555555555", 1, "B\"1;x", 1);

  Export(eco_export::kEcoMobilier, File("detail.csv"), true);
  EXPECT_EQ(Lire(File("detail.csv")), LigneEnTete(eco_export::kEcoMobilier) +
                                          "55555555555;3;1,5;\"A10\";\r\n"
                                          "55555555555;1;;\"A9\";\r\n"
                                          "55555555555;1;;\"B\"\"1 x\";\r\n");
  Export(eco_export::kEcoMobilier, File("total.csv"));
  EXPECT_EQ(Lire(File("total.csv")), LigneEnTete(eco_export::kEcoMobilier) + "55555555555;5;1,5;;\r\n");
}

TEST_F(EcoParticipation, NumberFormsOfTheFiles) {
  struct Case {
    double value;
    bool comma;
    const char* text;
  };
  for (const Case& c : {Case{3.0, false, "3"}, Case{2.5, false, "2.5"}, Case{-1, false, "-1"}, Case{12.5, true, "12,5"},
                        Case{0.035, true, "0,035"}, Case{1234567.125, true, "1234567,125"}, Case{-0.0, false, "0"}})
    EXPECT_EQ(std::string(eco_export::Nombre(c.value, c.comma).GetString()), c.text) << c.value;
  // Tonnage rounded half away from zero to 3 decimals.
  struct Ton {
    double tonnes;
    const char* field;
  };
  for (const Ton& t : {Ton{0.0346, "0,035"}, Ton{0.0005, "0,001"}, Ton{-0.0005, "-0,001"}, Ton{0.00049, ""}}) {
    uint8_t record[dict::EcoMobilier::kSize] = {};
    std::memcpy(record + dict::EcoMobilier::CodeEcoMobilier.offset, "1", 1);
    std::memcpy(record + dict::EcoMobilier::Tonnage.offset, &t.tonnes, sizeof t.tonnes);
    Chaine line;
    eco_export::AddLigneEcoMobilier(Chaine(), record, line);
    EXPECT_EQ(std::string(line.GetString()), std::string("1;0;") + t.field + ";;\r\n") << t.tonnes;
  }
}

TEST_F(EcoParticipation, AFailedWriteKeepsTheEarlierFileAndSaysSo) {
  Code("12345678901", 1);
  Vente(TypePiece::kFacture, EDate(2026, 1, 10), "12345678901", 1, "CH1", 4);
  // A folder that does not exist: nothing written, the failure said.
  auto provider = Export(eco_export::kEcoMobilier, m_dir.filePath(QStringLiteral("absent/eco.csv")));
  EXPECT_TRUE(m_failed);
  EXPECT_FALSE(provider->m_ecrit);
  EXPECT_NE(std::string(provider->m_message.GetString()).find("a échoué"), std::string::npos);
  EXPECT_EQ(std::string(provider->m_message.GetString()).find("terminé"), std::string::npos);
  EXPECT_FALSE(QDir(m_dir.filePath(QStringLiteral("absent"))).exists());

  // An existing file is replaced whole...
  const QString path = File("eco.csv");
  {
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier content, longer than the new one............................................\r\n"
                  "and a second line\r\n");
  }
  Export(eco_export::kEcoMobilier, path);
  EXPECT_FALSE(m_failed);
  EXPECT_EQ(Lire(path), LigneEnTete(eco_export::kEcoMobilier) + "12345678901;4;;;\r\n");

  // ...and kept intact when the new one cannot be written whole: a write
  // cut short (the file size limit of the process, which holds for root
  // too), and a read-only folder.
  const std::string before = Lire(path);
  Vente(TypePiece::kFacture, EDate(2026, 1, 11), "12345678901", 1, "CH1", 1);
  auto expectKept = [&](const char* how) {
    EXPECT_TRUE(m_failed) << how;
    EXPECT_EQ(Lire(path), before) << how;
    EXPECT_NE(std::string(provider->m_message.GetString()).find("a échoué"), std::string::npos) << how;
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("eco.csv")}) << how;
  };
  {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{16, limit.rlim_max};
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    provider = Export(eco_export::kEcoMobilier, path);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    expectKept("write cut short");
  }
  if (geteuid() != 0) {
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    provider = Export(eco_export::kEcoMobilier, path);
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    expectKept("read-only folder");
  }
}

TEST_F(EcoParticipation, ReportPlaysOneDetailLinePerCodeOfTheCriteriaWithItsSums) {
  m_dossier.Add("BaremeEcoMobilier", {{"CodeBareme", "B1"}, {"Organisme", 1}, {"MontantBareme", 2}});
  Code("11111111111", 1, {{"CodeBareme", "B1"}});
  Code("22222222222", 1, {{"CodeBareme", "B2"}});
  Code("33333333333", 0, {{"CodeBareme", "B1"}});
  Code("44444444444", 1, {{"CodeBareme", "B1"}});  // nothing sold
  Vente(TypePiece::kFacture, EDate(2026, 1, 10), "11111111111", 1, "A", 2, 500);
  Vente(TypePiece::kFacture, EDate(2026, 1, 10), "22222222222", 1, "A", 3);
  Vente(TypePiece::kFacture, EDate(2026, 1, 10), "33333333333", 0, "A", 4);

  auto run = [&](int organisation, const char* scaleFrom, const char* scaleTo) {
    auto* provider = new SPrintDeclarationEcoMobilier;
    provider->m_criteres.debut = EDate(2026, 1, 1);
    provider->m_criteres.fin = EDate(2026, 1, 31);
    provider->m_criteres.organisme = static_cast<int16_t>(organisation);
    std::strncpy(provider->m_criteres.baremeDe, scaleFrom, sizeof provider->m_criteres.baremeDe);
    std::strncpy(provider->m_criteres.baremeA, scaleTo, sizeof provider->m_criteres.baremeA);
    report_bench::Run report(SPrintDeclarationEcoMobilier::kModele,
                             {{SPrintDeclarationEcoMobilier::sectionDetail,
                               {"EcoMobilier.CodeEcoMobilier", "EcoMobilier.NbUnites", "EcoMobilier.Tonnage"}}});
    EXPECT_EQ(report.Play(provider, &DeclarationEcoMobilierCallback), 0);
    std::string text;
    for (const report_bench::Played& line : report.Stream())
      text += line["EcoMobilier.CodeEcoMobilier"] + " " + line["EcoMobilier.NbUnites"] + " " +
              line["EcoMobilier.Tonnage"] + "|";
    return text;
  };
  EXPECT_EQ(run(-1, "", ""), "11111111111 2 0.5|22222222222 3 0|33333333333 4 0|");
  EXPECT_EQ(run(1, "B1", "B1"), "11111111111 2 0.5|");
  EXPECT_EQ(run(0, "", ""), "33333333333 4 0|");
}

TEST_F(EcoParticipation, TheDeclarationPrintsWithTheModelThatComesWithTheProgram) {
  Code("12345678901", 1, {{"Texte19", "Chaise pliante"}});
  Vente(TypePiece::kFacture, EDate(2026, 1, 10), "12345678901", 1, "CH1", 4, 12);
  auto* provider = new SPrintDeclarationEcoMobilier;
  provider->m_criteres.debut = EDate(2026, 1, 1);
  provider->m_criteres.fin = EDate(2026, 1, 31);
  const QString text =
      report_bench::PlayProgramModel(provider, &DeclarationEcoMobilierCallback, File("eco.pdf"));
  EXPECT_TRUE(text.contains(QStringLiteral("12345678901 Eco-Mobilier Chaise pliante 4,00 0,012"))) << text.toStdString();
}

class EcoParticipationDialogs : public report_bench::DialogTest {};

TEST_F(EcoParticipationDialogs, ExportDialogFixesItsOrganisationAndKeepsItsChoicesUnderItsKey) {
  const QString path = m_dir.filePath(QStringLiteral("valdelia.csv"));
  {
    SPrintDeclarationEcoMobilier provider;
    CExportDeclarationEcoParticipation dialog(&provider, eco_export::kValdelia);
    Show(dialog);
    COptionPrintEcoMobilier* selection = dialog.GetSelectionPage();
    dialog.ActivatePage(selection);
    QCoreApplication::processEvents();
    EXPECT_EQ(selection->GetOrganisationCombo()->currentIndex(), eco_export::kValdelia);
    EXPECT_TRUE(selection->GetOrganisationCombo()->isHidden());
    EXPECT_TRUE(selection->GetOrganisationLabel()->isHidden());
    COptionDeclarationEcoMobilier* general = dialog.GetGeneralPage();
    dialog.ActivatePage(general);
    EXPECT_FALSE(general->GetFileNameEdit()->isHidden());
    EXPECT_FALSE(general->GetShowResultBox()->isHidden());
    EXPECT_TRUE(general->GetModelCombo()->isHidden());
    EXPECT_EQ(dialog.GetPreviewButton()->text(), QStringLiteral("Exporter"));
    // An empty path is refused, the dialog kept open.
    EMessageRecorder messages;
    dialog.OnCommand(ID_REPORT_PREVIEW);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(std::string(messages.Messages()[0].content.GetString()),
              "Veuillez renseigner un chemin de destination");
    EXPECT_EQ(dialog.GetOutputCommand(), 0);
    // The file, the detail and the result: the menu's export closes it.
    general->GetFileNameEdit()->SetText(FromQString(path));
    general->GetByArticleBox()->setChecked(true);
    general->GetShowResultBox()->setChecked(true);
    QAction* file = nullptr;
    for (QAction* action : dialog.GetExportMenu()->actions())
      if (action->data().toInt() == CExportDeclarationEcoParticipation::ID_EXPORT_FILE) file = action;
    ASSERT_TRUE(file);
    file->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.GetOutputCommand(), int(CExportDeclarationEcoParticipation::ID_EXPORT_FILE));
    EXPECT_EQ(provider.m_criteres.organisme, eco_export::kValdelia);
    EXPECT_TRUE(dialog.GetDetail());
    EXPECT_TRUE(dialog.GetShowResult());
    EXPECT_EQ(ToQString(dialog.GetPath()), path);
  }
  // Opened again: the path, the result box and the detail box as left; the
  // report dialog shows the detail box alone of them.
  {
    SPrintDeclarationEcoMobilier provider;
    CExportDeclarationEcoParticipation dialog(&provider, eco_export::kEcoMobilier);
    Show(dialog);
    COptionDeclarationEcoMobilier* general = dialog.GetGeneralPage();
    EXPECT_EQ(ToQString(general->GetFileNameEdit()->GetText()), path);
    EXPECT_TRUE(general->GetShowResultBox()->isChecked());
    EXPECT_TRUE(general->GetByArticleBox()->isChecked());
  }
  SPrintDeclarationEcoMobilier provider;
  CPrintDeclarationEcoMobilier dialog(&provider);
  Show(dialog);
  COptionDeclarationEcoMobilier* general = dialog.GetGeneralPage();
  EXPECT_TRUE(general->GetByArticleBox()->isVisible());
  EXPECT_TRUE(general->GetByArticleBox()->isChecked());
  EXPECT_FALSE(general->GetFileNameEdit()->isVisible());
  EXPECT_FALSE(general->GetShowResultBox()->isVisible());
  EXPECT_FALSE(dialog.GetSelectionPage()->GetOrganisationCombo()->isHidden());
}

}  // namespace eco_participation_test
