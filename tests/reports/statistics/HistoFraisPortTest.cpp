// The shipping-cost history, run on the report bench: which documents each
// command lists, under which shipping cost, with which totals; its dialog
// and its command.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTemporaryDir>
#include <memory>

#include "business/documents/TypePiece.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionJournal.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/statistics/CDlgPrintHistoFraisPort.h"
#include "reports/statistics/SPrintHistoFraisPort.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/statistics/CommandClosing.h"
#include "tests/reports/ReportBench.h"

namespace histo_frais_port_test {

using report_bench::Section;
using H = SPrintHistoFraisPort;

const std::vector<Section> kSections = {
    {H::sectionEntete, {"FraisPort.Code"}},
    {H::sectionPiece, {"Piece.PrefixePiece", "Piece.NumeroPiece", "Piece.FraisPortHT"}},
    {H::sectionPied, {"FraisPort.Code", "Histo Frais de port.NbPieces", "Histo Frais de port.TotalFraisPort"}},
    {H::sectionTotal, {"Histo Frais de port.NbPiecesTotal", "Histo Frais de port.TotalGeneral"}},
};

class HistoFraisPort : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.Add("FraisPort", {{"Code", "FP1"}, {"Nom", "Colis"}});
    m_dossier.Add("FraisPort", {{"Code", "FP2"}, {"Nom", "Express"}});
    m_dossier.Add("FraisPort", {{"Code", "FP3"}, {"Nom", "Affretement"}});
  }
  // A document of `type` numbered `number` (its prefix "D") on `date`.
  void Document(uint8_t type, int32_t number, const EDate& date, const char* code, double frais) {
    m_dossier.AddDocument(type, "D", number, date, "C1", {{"CodeFraisPort", code}, {"FraisPortHT", frais}});
  }
  H* Provider(bool achat = false, bool bons = false) {
    auto* p = new H;
    p->m_achat = achat;
    p->m_bons = bons;
    p->m_debut = EDate(2026, 12, 1);
    p->m_fin = EDate(2026, 12, 31);
    return p;
  }
  int Play(H* provider, std::vector<Section> sections = kSections) {
    m_run = std::make_unique<report_bench::Run>(kFamilleHistoFraisPort, std::move(sections));
    return m_run->Play(provider, &H::Callback);
  }
  // The stream as "0 FP1 | 1 7 | 2 FP1 1 5 | 3 1 5".
  std::string Stream() const {
    std::string text;
    for (const report_bench::Played& s : m_run->Stream()) {
      if (!text.empty()) text += " | ";
      text += std::to_string(s.section);
      switch (s.section) {
        case H::sectionEntete: text += " " + s["FraisPort.Code"]; break;
        case H::sectionPiece: text += " " + s["Piece.NumeroPiece"]; break;
        case H::sectionPied:
          text += " " + s["FraisPort.Code"] + " " + s["Histo Frais de port.NbPieces"] + " " +
                  std::to_string(static_cast<int>(s.Number("Histo Frais de port.TotalFraisPort")));
          break;
        default:
          text += " " + s["Histo Frais de port.NbPiecesTotal"] + " " +
                  std::to_string(static_cast<int>(s.Number("Histo Frais de port.TotalGeneral")));
      }
    }
    return text;
  }

  report_bench::Dossier m_dossier;
  std::unique_ptr<report_bench::Run> m_run;
};

TEST_F(HistoFraisPort, EachCommandListsItsOwnTypeUnderItsTitle) {
  struct Case {
    bool achat, bons;
    uint8_t type;
    const char* word;
  } cases[] = {{false, false, TypePiece::kFacture, "Ventes"},
               {false, true, TypePiece::kBonLivraison, "Bons de Livraison"},
               {true, false, TypePiece::kFactureFournisseur, "Achats"},
               {true, true, TypePiece::kBonReception, "Bons de réception"}};
  int32_t number = 0;
  for (const Case& c : cases) {
    ++number;
    Document(c.type, number, EDate(2026, 12, 10), "FP1", number);
  }
  Document(TypePiece::kTicketCaisse, 5, EDate(2026, 12, 10), "FP1", 9);
  for (const Case& c : cases) {
    EXPECT_EQ(H::TypeOf(c.achat, c.bons), c.type);
    EXPECT_EQ(ToQString(H::TitreOf(c.achat, c.bons)),
              ToQString(Chaine("Historique des frais de port pour les ") + Chaine(c.word)));
    EXPECT_EQ(Play(Provider(c.achat, c.bons)), 1);
    const int n = static_cast<int>(&c - cases) + 1;
    const std::string t = std::to_string(n);
    EXPECT_EQ(Stream(), "0 FP1 | 1 " + t + " | 2 FP1 1 " + t + " | 3 1 " + t) << c.word;
  }
}

TEST_F(HistoFraisPort, ZeroCostsAreLeftOutAndUnattachedDocumentsComeFirstUnlessExcluded) {
  Document(TypePiece::kFacture, 1, EDate(2026, 12, 2), "FP1", 5);
  Document(TypePiece::kFacture, 2, EDate(2026, 12, 3), "FP1", 0);   // no cost: never listed
  Document(TypePiece::kFacture, 3, EDate(2026, 12, 4), "FP2", 0);   // FP2 has only this: no block
  Document(TypePiece::kFacture, 4, EDate(2026, 12, 5), "", 7);      // unattached
  Document(TypePiece::kFacture, 5, EDate(2026, 12, 6), "FP3", 3);
  Document(TypePiece::kFacture, 6, EDate(2026, 12, 7), "FP3", 4);
  EXPECT_EQ(Play(Provider()), 1);
  EXPECT_EQ(Stream(), "0  | 1 4 | 2  1 7 | 0 FP1 | 1 1 | 2 FP1 1 5 | 0 FP3 | 1 5 | 1 6 | 2 FP3 2 7 | 3 4 19")
      << m_run->Text();
  H* exclu = Provider();
  exclu->m_nonRattachees = false;
  EXPECT_EQ(Play(exclu), 1);
  EXPECT_EQ(Stream(), "0 FP1 | 1 1 | 2 FP1 1 5 | 0 FP3 | 1 5 | 1 6 | 2 FP3 2 7 | 3 3 12") << m_run->Text();
}

TEST_F(HistoFraisPort, PeriodBoundsAreInclusivePerCodeAndTheBoundsOpenWhenEmpty) {
  Document(TypePiece::kFacture, 1, EDate(2026, 11, 30), "FP1", 100);
  Document(TypePiece::kFacture, 2, EDate(2026, 12, 1), "FP1", 1);
  Document(TypePiece::kFacture, 3, EDate(2026, 12, 31), "FP2", 2);
  Document(TypePiece::kFacture, 4, EDate(2027, 1, 1), "FP2", 100);
  Document(TypePiece::kFacture, 5, EDate(2026, 12, 31), "FP3", 3);
  EXPECT_EQ(Play(Provider()), 1);
  EXPECT_EQ(Stream(), "0 FP1 | 1 2 | 2 FP1 1 1 | 0 FP2 | 1 3 | 2 FP2 1 2 | 0 FP3 | 1 5 | 2 FP3 1 3 | 3 3 6")
      << m_run->Text();
  // From FP2 with an empty "to": every code from FP2 on.
  H* depuis = Provider();
  depuis->m_codeDe = "FP2";
  EXPECT_EQ(Play(depuis), 1);
  EXPECT_EQ(Stream(), "0 FP2 | 1 3 | 2 FP2 1 2 | 0 FP3 | 1 5 | 2 FP3 1 3 | 3 2 5") << m_run->Text();
  // Designations "B" to "F": "Colis" and "Express", not "Affretement".
  H* libelles = Provider();
  libelles->m_nonRattachees = false;
  libelles->m_libelleDe = "B";
  libelles->m_libelleA = "F";
  EXPECT_EQ(Play(libelles), 1);
  EXPECT_EQ(Stream(), "0 FP1 | 1 2 | 2 FP1 1 1 | 0 FP2 | 1 3 | 2 FP2 1 2 | 3 2 3") << m_run->Text();
}

TEST_F(HistoFraisPort, NothingToListEndsWithoutSectionsAndAFailedSectionStopsBeforeTheTotal) {
  EXPECT_EQ(Play(Provider()), 1);
  EXPECT_TRUE(m_run->Stream().empty()) << m_run->Text();
  EXPECT_TRUE(m_run->Produced());

  Document(TypePiece::kFacture, 1, EDate(2026, 12, 2), "FP1", 5);
  Document(TypePiece::kFacture, 2, EDate(2026, 12, 3), "FP1", 6);
  std::vector<Section> sections = kSections;
  sections[H::sectionPiece].stop = true;
  auto* stopping = new report_bench::Stopping<H>(1);
  stopping->m_debut = EDate(2026, 12, 1);
  stopping->m_fin = EDate(2026, 12, 31);
  EXPECT_EQ(Play(stopping, sections), 0);
  EXPECT_EQ(m_run->Sections(), (std::vector<int>{H::sectionEntete, H::sectionPiece})) << m_run->Text();
  EXPECT_FALSE(m_run->Produced());
}

TEST_F(HistoFraisPort, TheProgramsModelPrintsTheBlocksAndTheirTotals) {
  Document(TypePiece::kBonLivraison, 12, EDate(2026, 12, 2), "FP1", 5.5);
  Document(TypePiece::kBonLivraison, 13, EDate(2026, 12, 3), "FP1", 4);
  QTemporaryDir dir;
  const QString text =
      report_bench::PlayProgramModel(Provider(false, true), &H::Callback, dir.filePath(QStringLiteral("fp.pdf")));
  for (const QString& expected :
       {QStringLiteral("Du 01/12/2026 au 31/12/2026"), QStringLiteral("Frais de port FP1 Colis"),
        QStringLiteral("D12 02/12/2026 C1"), ToQString(Chaine("Total FP1 : 2 pièces 9,50")),
        ToQString(Chaine("Total général : 2 pièces 9,50"))})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
}

class HistoFraisPortDialog : public report_bench::DialogTest {};

TEST_F(HistoFraisPortDialog, TitleExclusionBoxAndTheCodesRangeOpenAtAnEmptyEnd) {
  H provider;
  provider.m_bons = true;
  CDlgPrintHistoFraisPort dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(),
            ToQString(Chaine("Impression Historique des frais de port pour les Bons de Livraison")));
  QCheckBox* exclusion = dialog.GetFraisPortPage()->GetExclusionBox();
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_TRUE(provider.m_nonRattachees);
  EXPECT_EQ(provider.KeyRange().key, 0);
  EXPECT_FALSE(provider.m_bounded);
  // The exclusion box, once the page showed.
  CDlgPrintHistoFraisPort second(&provider);
  Show(second);
  second.ActivatePage(second.GetFraisPortPage());
  QCoreApplication::processEvents();
  exclusion = second.GetFraisPortPage()->GetExclusionBox();
  EXPECT_TRUE(exclusion->isVisible());
  exclusion->setChecked(true);
  second.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_FALSE(provider.m_nonRattachees);
}

TEST_F(HistoFraisPortDialog, EachCommandRunsItsSideAndTheExportIsOffered) {
  struct Case {
    int closing;
    int runs;
    int kind;
  } cases[] = {{ID_REPORT_PREVIEW, 1, -1}, {ID_REPORT_EXPORT, 1, SPrintBase::kOutputExport},
               {ID_REPORT_PDF, 1, SPrintBase::kOutputPdf}, {0, 0, -1}};
  for (const Case& c : cases) {
    const statistics_test::Closed closed =
        statistics_test::CloseWith([] { return RunHistoFraisPort(nullptr, true, true); }, c.closing);
    EXPECT_TRUE(closed.shown) << c.closing;
    EXPECT_EQ(closed.runs, c.runs) << c.closing;
    if (c.kind >= 0) {
      EXPECT_EQ(closed.outputKind, c.kind) << c.closing;
    }
    if (c.closing == ID_REPORT_PDF) {
      EXPECT_EQ(closed.path, ToQString(GetTempPdfPath(H::TitreOf(true, true))));
    }
  }
}

}  // namespace histo_frais_port_test
