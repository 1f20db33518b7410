// The print of the declarations of exchanges of goods: the batch of a
// period and a flow (one run per declaration, in date order, each with its
// kind's model family), the lines each run plays, the print of one
// declaration, and the batch's dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <memory>
#include <string>
#include <vector>

#include "data/EAppServices.h"
#include "framework/orvasse/EDate.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/documents/PrintDEB.h"
#include "reports/framework/COptionDEB.h"
#include "reports/framework/ReportKeys.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"

namespace deb_print_test {

struct SentDEB {
  long position;
  std::string family;
};

class DebPrint : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    m_saved = SPrintOption::GetServices();
    // Each declaration's run of a batch is noted, not printed; the batch
    // and the other runs run.
    SPrintOption::GetServices().createReport = [this](const Chaine& title, const ReportCallback& callback,
                                                      SPrintBase* provider, CompositeDoc* composite, int mode) {
      if (composite && !dynamic_cast<SPreparePrintAllDEB*>(provider)) {
        auto* run = dynamic_cast<SPrintAllDEB*>(provider);
        m_sent.push_back({run ? run->m_position : -1, provider->GetModelFamily().GetString()});
        delete provider;
        return 1;
      }
      return m_saved.createReport(title, callback, provider, composite, mode);
    };
  }
  void TearDown() override { SPrintOption::GetServices() = m_saved; }

  // A declaration's header; its position.
  long Declaration(int flow, int number, const EDate& date, bool detailed) {
    return m_dossier.Add("EDEB", {{"ExpeditionIntroductionFlux", flow},
                                  {"CompteNumeroDeclarationFlux", number},
                                  {"DateDeclaration", date},
                                  {"NiveauObligation", 3},
                                  {"JourDernierPeriodeDeclare", date},
                                  {"DeclarationDetaille", detailed ? 1 : 0}});
  }
  void Line(int flow, int number, int line) {
    m_dossier.Add("LDEB", {{"EnteteFlux", flow}, {"NumeroDeclaration", number}, {"NumeroLigne", line},
                           {"CCNC8", "94036010"}});
  }
  // The batch of January 2026 for `flow`, as its command starts it.
  void Batch(int flow, const EDate& end = EDate(2026, 1, 31)) {
    auto* provider = new SPreparePrintAllDEB;
    provider->m_dateDebut = EDate(2026, 1, 1);
    provider->m_dateFin = end;
    provider->m_flux = static_cast<uint8_t>(flow);
    provider->m_familleDetaille = deb_print::kFamilleDetaillee;
    provider->m_familleSimplifie = deb_print::kFamilleSimplifiee;
    provider->SetDocumentTitle("Impression de la D.E.B.");
    provider->SetModelFamily(deb_print::kFamilleSimplifiee);
    ASSERT_TRUE(StartPrintAllDEB(provider, ID_REPORT_PREVIEW));
  }

  SPrintOption::Services m_saved;
  std::vector<SentDEB> m_sent;
};

TEST_F(DebPrint, BatchRunsEachDeclarationOfTheFlowAndPeriodInDateOrderWithItsFamily) {
  const long simplified = Declaration(1, 1, EDate(2026, 1, 31), false);
  const long detailed = Declaration(1, 2, EDate(2026, 1, 1), true);
  const long arrival = Declaration(0, 1, EDate(2026, 1, 15), true);
  Declaration(1, 3, EDate(2026, 2, 1), false);    // the month after
  Declaration(1, 4, EDate(2025, 12, 31), true);  // the year before
  ASSERT_NO_FATAL_FAILURE(Batch(1));
  ASSERT_EQ(m_sent.size(), 2u);
  EXPECT_EQ(m_sent[0].position, detailed);
  EXPECT_EQ(m_sent[0].family, deb_print::kFamilleDetaillee);
  EXPECT_EQ(m_sent[1].position, simplified);
  EXPECT_EQ(m_sent[1].family, deb_print::kFamilleSimplifiee);
  m_sent.clear();
  ASSERT_NO_FATAL_FAILURE(Batch(0));
  ASSERT_EQ(m_sent.size(), 1u);
  EXPECT_EQ(m_sent[0].position, arrival);
  EXPECT_EQ(m_sent[0].family, deb_print::kFamilleDetaillee);
  // A period without a declaration of the flow: no run.
  m_sent.clear();
  ASSERT_NO_FATAL_FAILURE(Batch(0, EDate(2026, 1, 14)));
  EXPECT_TRUE(m_sent.empty());
}

TEST_F(DebPrint, EachRunPlaysTheLinesOfItsOwnDeclaration) {
  const long first = Declaration(1, 1, EDate(2026, 1, 5), false);
  const long empty = Declaration(1, 2, EDate(2026, 1, 6), false);
  Declaration(0, 1, EDate(2026, 1, 7), false);
  Line(1, 1, 2);
  Line(1, 1, 1);
  Line(0, 1, 1);  // the introduction numbered 1
  Line(1, 3, 1);  // a declaration without header
  auto play = [&](long position) {
    auto* provider = new SPrintAllDEB;
    provider->SetModelFamily(deb_print::kFamilleSimplifiee);
    provider->m_position = position;
    report_bench::Run run(deb_print::kFamilleSimplifiee,
                          {{deb_print::sectionDetail, {"EDEB.CompteNumeroDeclarationFlux", "LDEB.NumeroLigne"}}});
    run.Play(provider, &PlayAllDEB);
    return run.Text();
  };
  EXPECT_EQ(play(first), "1 1 1 | 1 1 2");
  EXPECT_EQ(play(empty), "");
  EXPECT_EQ(play(-1), "");
}

TEST_F(DebPrint, TheSinglePrintTakesTheFamilyOfItsDeclarationsKind) {
  const long simplified = Declaration(1, 1, EDate(2026, 1, 5), false);
  const long detailed = Declaration(1, 2, EDate(2026, 1, 6), true);
  Line(1, 2, 1);
  Line(1, 2, 2);
  Line(1, 1, 1);
  ReportKey(deb_print::kFamilleSimplifiee)["Modele"].Set(Chaine("Dernier"));
  std::unique_ptr<SPrintDEB> single(NewPrintDEB(simplified));
  ASSERT_TRUE(single);
  EXPECT_EQ(ToQString(single->GetModelFamily()), ToQString(Chaine(deb_print::kFamilleSimplifiee)));
  // The simplified family was used last: the detailed declaration keeps
  // its own.
  auto* provider = NewPrintDEB(detailed);
  ASSERT_TRUE(provider);
  EXPECT_EQ(ToQString(provider->GetModelFamily()), ToQString(Chaine(deb_print::kFamilleDetaillee)));
  EXPECT_EQ(provider->GetCopies(), 1);
  // Its own lines, with the period's month computed.
  report_bench::Run run(deb_print::kFamilleDetaillee,
                        {{deb_print::sectionDetail, {"LDEB.NumeroLigne", "EDEB.MoisZeroChiffresDeux"}}});
  run.Play(provider, &PlayCurrentDEB);
  EXPECT_EQ(run.Text(), "1 1 01 | 1 2 01");
  EXPECT_EQ(NewPrintDEB(9999), nullptr);
}

TEST_F(DebPrint, DialogPrintsDispatchesUnlessIntroductionIsChosen) {
  Declaration(1, 1, EDate(2026, 1, 10), false);
  const long arrival = Declaration(0, 1, EDate(2026, 1, 10), false);
  for (bool arrivals : {false, true}) {
    auto* provider = new SPreparePrintAllDEB;
    provider->m_familleDetaille = deb_print::kFamilleDetaillee;
    provider->m_familleSimplifie = deb_print::kFamilleSimplifiee;
    provider->SetModelFamily(deb_print::kFamilleSimplifiee);
    int answer = 0;
    {
      CPrintDEB dialog(provider);
      Show(dialog);
      EXPECT_TRUE(dialog.GetPage()->GetDispatchesButton()->isChecked());
      dialog.GetPage()->GetStartEdit()->SetDate(EDate(2026, 1, 1));
      dialog.GetPage()->GetEndEdit()->SetDate(EDate(2026, 1, 31));
      if (arrivals) dialog.GetPage()->GetArrivalsButton()->click();
      dialog.OnCommand(ID_REPORT_PREVIEW);
      answer = dialog.GetOutputCommand();
    }
    EXPECT_EQ(provider->m_flux, arrivals ? 0 : 1);
    m_sent.clear();
    ASSERT_TRUE(StartPrintAllDEB(provider, answer));
    ASSERT_EQ(m_sent.size(), 1u) << arrivals;
    if (arrivals) {
      EXPECT_EQ(m_sent[0].position, arrival);
    }
  }
  // Cancelled: nothing started.
  EXPECT_FALSE(StartPrintAllDEB(new SPreparePrintAllDEB, 0));
}

// A model of `family` named `name` in `folder`'s "Modeles".
void WriteModel(const QString& folder, const char* file, const char* family, const char* name) {
  QDir().mkpath(folder + QStringLiteral("/Modeles"));
  QFile out(folder + QStringLiteral("/Modeles/") + QString::fromUtf8(file));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The family's text in the program's character set, the file in UTF-8.
  out.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"") +
            ToQString(Chaine(family)).toUtf8() + "\" name=\"" + name +
            "\" margin=\"10\">\n  <section number=\"1\" height=\"7\"></section>\n</model>\n");
}

TEST_F(DebPrint, EachFamilysModelIsRememberedAndTheModelButtonAsksWithItsRight) {
  WriteModel(m_dir.path(), "deb-s.xml", deb_print::kFamilleSimplifiee, "Simple");
  WriteModel(m_dir.path(), "deb-d.xml", deb_print::kFamilleDetaillee, "Complet");
  ObjLib library(FromQString(m_dir.path()), "FR");
  SPrintOption::GetServices().modelLibrary = [&library] { return &library; };
  SPreparePrintAllDEB provider;
  provider.m_familleDetaille = deb_print::kFamilleDetaillee;
  provider.m_familleSimplifie = deb_print::kFamilleSimplifiee;
  provider.SetModelFamily(deb_print::kFamilleSimplifiee);
  CPrintDEB dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.GetPage()->GetSimplifiedCombo()->currentText(), QStringLiteral("Simple"));
  EXPECT_EQ(dialog.GetPage()->GetDetailedCombo()->currentText(), QStringLiteral("Complet"));
  {
    // Without the right of the command, the button asks nothing.
    EWistral::SetCurrentUser("U1", {});
    EMessageRecorder messages;
    dialog.OnModelButton();
    EXPECT_TRUE(messages.Messages().empty());
    EWistral::ResetCurrentUser();
  }
  {
    EMessageRecorder messages;
    messages.QueueAnswer(2);  // cancel
    dialog.OnModelButton();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(std::string(messages.Messages()[0].content.GetString()), "Paramétrer le modèle détaillé ?");
  }
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(std::string(provider.m_modeleDetaille.GetString()), "Complet");
  EXPECT_EQ(std::string(provider.m_modeleSimplifie.GetString()), "Simple");
  EXPECT_EQ(ToQString(provider.m_cheminDetaille), ToQString(library.GetPath(deb_print::kFamilleDetaillee, "Complet")));
  EXPECT_EQ(std::string(ReportKey(deb_print::kFamilleDetaillee)["Modele"].Get(Chaine()).GetString()), "Complet");
  EXPECT_EQ(std::string(ReportKey(deb_print::kFamilleSimplifiee)["Modele"].Get(Chaine()).GetString()), "Simple");
}

TEST_F(DebPrint, EachKindPrintsWithTheModelThatComesWithTheProgram) {
  for (bool detailed : {false, true}) {
    const long position = Declaration(1, detailed ? 2 : 1, EDate(2026, 1, 5), detailed);
    m_dossier.Add("LDEB", {{"EnteteFlux", 1}, {"NumeroDeclaration", detailed ? 2 : 1}, {"NumeroLigne", 1},
                           {"CCNC8", "94036010"}, {"NumeroTVAUEIntra", "DE123456789"}, {"MontantNetUnitesWhole", 1520}});
    SPrintDEB* provider = NewPrintDEB(position);
    ASSERT_TRUE(provider);
    const QString text = report_bench::PlayProgramModel(provider, &PlayCurrentDEB, m_dir.filePath(QStringLiteral("deb.pdf")));
    EXPECT_TRUE(text.contains(ToQString(Chaine(detailed ? "biens détaillée" : "biens simpli")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DE123456789"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1520"))) << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("94036010")), detailed) << text.toStdString();
  }
}

// The declaration window prints its declaration before it is validated:
// a header not stored, the lines stored under its flow and number.
TEST_F(DebPrint, AHeaderNotStoredPrintsTheLinesOfItsFlowAndNumber) {
  const long position = Declaration(1, 4, EDate(2026, 1, 5), true);
  m_dossier.Add("LDEB", {{"EnteteFlux", 1}, {"NumeroDeclaration", 4}, {"NumeroLigne", 1},
                         {"CCNC8", "94036010"}, {"NumeroTVAUEIntra", "DE987654321"}});
  m_dossier.Add("LDEB", {{"EnteteFlux", 1}, {"NumeroDeclaration", 5}, {"NumeroLigne", 1},
                         {"CCNC8", "94036010"}, {"NumeroTVAUEIntra", "DE111111111"}});
  CEDEB headers;
  ASSERT_GE(headers.RePos(position), 0);
  const auto* h = static_cast<const uint8_t*>(headers.GetBuffer());
  const std::vector<uint8_t> header(h, h + dict::EDEB::kSize);
  ASSERT_TRUE(headers.DeleteOne(position));
  EXPECT_EQ(NewPrintDEB(static_cast<const uint8_t*>(nullptr)), nullptr);
  SPrintDEB* provider = NewPrintDEB(header.data());
  ASSERT_TRUE(provider);
  EXPECT_EQ(std::string(provider->GetModelFamily().GetString()), deb_print::kFamilleDetaillee);
  const QString text = report_bench::PlayProgramModel(provider, &PlayCurrentDEB, m_dir.filePath(QStringLiteral("w.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("DE987654321"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("DE111111111"))) << "another declaration's line";
}

TEST_F(DebPrint, TheSinglePrintsCopiesRunFromOneToNinetyNine) {
  const long position = Declaration(1, 1, EDate(2026, 1, 5), true);
  std::unique_ptr<SPrintDEB> provider(NewPrintDEB(position));
  ASSERT_TRUE(provider);
  CPrintDEBDlg dialog(provider.get());
  Show(dialog);
  QSpinBox* copies = dialog.GetCopiesEdit();
  EXPECT_EQ(copies->value(), 1);
  EXPECT_EQ(copies->minimum(), 0);
  EXPECT_EQ(copies->maximum(), 99);
  copies->setValue(120);
  EXPECT_EQ(provider->m_copies, 99);
  // None is refused, the dialog kept open.
  copies->setValue(0);
  EXPECT_EQ(provider->m_copies, 0);
  {
    EMessageRecorder messages;
    EXPECT_FALSE(dialog.ApplyOptions());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(dialog.GetOutputCommand(), 0);
  }
  copies->setValue(5);
  EXPECT_EQ(provider->m_copies, 5);
  EXPECT_TRUE(dialog.ApplyOptions());
}

}  // namespace deb_print_test
