// The article labels of documents: how many labels a line brings, the
// sheet printed to PDF with the program's label model, and the batch over
// several documents, which marks their labels printed only when printed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintDocumentLabels.h"
#include "data/EAppServices.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace DocumentLabelsTest {

namespace P = dict::Piece;
namespace A = dict::Article;

std::vector<uint8_t> Line(double quantity, uint8_t kind = CLigne::kLigneArticle) {
  std::vector<uint8_t> l(dict::Ligne::kSize, 0);
  l[CLigne::kTypeLigne] = kind;
  RecordPut<double>(l.data(), CLigne::kQuantite, quantity);
  return l;
}

TEST(LineLabelCount, FollowsTheLineTheArticleAndTheFamily) {
  std::vector<uint8_t> article(A::kSize, 0);
  article[A::Option2.offset] = article[A::Option3.offset] = 1;
  std::vector<uint8_t> byNumber(dict::Famille::kSize, 0);
  byNumber[dict::Famille::EtiquettesParNombre.offset] = 1;
  struct Case {
    const char* name;
    uint8_t type;
    std::function<void(std::vector<uint8_t>& line, std::vector<uint8_t>& article)> change;
    int expected;
    bool packages = false;
    bool withFamily = false;
    bool withArticle = true;
  };
  using L = std::vector<uint8_t>;
  const auto quantity = [](double q) { return [q](L& l, L&) { RecordPut<double>(l.data(), CLigne::kQuantite, q); }; };
  const Case cases[] = {
      {"2.5 units", TypePiece::kBonLivraison, quantity(2.5), 3},
      {"2.4 units", TypePiece::kBonLivraison, quantity(2.4), 2},
      {"0.4 unit", TypePiece::kBonLivraison, quantity(0.4), 0},
      {"a return of 3", TypePiece::kBonLivraison, quantity(-3), 0},
      {"10 units in 2 packages", TypePiece::kBonReception,
       [](L& l, L&) { RecordPut<double>(l.data(), CLigne::kQuantite, 10); RecordPut<float>(l.data(), CLigne::kNbColis, 2); }, 2,
       true},
      {"2.5 packages", TypePiece::kBonReception, [](L& l, L&) { RecordPut<float>(l.data(), CLigne::kNbColis, 2.5f); }, 3,
       true},
      {"a text line", TypePiece::kBonLivraison, [](L& l, L&) { l[CLigne::kTypeLigne] = CLigne::kLigneTexte; }, 0},
      {"a subtotal line", TypePiece::kBonLivraison, [](L& l, L&) { l[CLigne::kTypeLigne] = CLigne::kLigneSousTotal; }, 0},
      {"a kit followed by its components", TypePiece::kBonLivraison, [](L& l, L&) { l[CLigne::kAvecComposants] = 1; }, 0},
      {"a kit made by a manufacturing order", TypePiece::kOrdreFabrication,
       [](L& l, L&) { l[CLigne::kAvecComposants] = 1; }, 4},
      {"receipt, not for purchases", TypePiece::kBonReception, [](L&, L& a) { a[A::Option3.offset] = 0; }, 0},
      {"receipt, not for sales", TypePiece::kBonReception, [](L&, L& a) { a[A::Option2.offset] = 0; }, 4},
      {"delivery, not for sales", TypePiece::kBonLivraison, [](L&, L& a) { a[A::Option2.offset] = 0; }, 0},
      {"delivery, not for purchases", TypePiece::kBonLivraison, [](L&, L& a) { a[A::Option3.offset] = 0; }, 4},
      {"the article is missing", TypePiece::kBonLivraison, [](L&, L& a) { a[A::Option2.offset] = 0; }, 4, false, false,
       false},
      {"by number: 3.7 pieces", TypePiece::kBonLivraison,
       [](L& l, L&) { RecordPut<double>(l.data(), CLigne::kQteSaisie, 3.7); }, 3, false, true},
      {"by number: half a piece", TypePiece::kBonLivraison,
       [](L& l, L&) { RecordPut<double>(l.data(), CLigne::kQteSaisie, 0.5); }, 0, false, true},
      {"by number, none entered: the quantity", TypePiece::kBonLivraison, {}, 4, false, true},
      {"a quantity beyond any sheet", TypePiece::kBonLivraison, quantity(1e30), kMaxLabelsPerLine},
  };
  for (const Case& c : cases) {
    L line = Line(4);
    L a = article;
    if (c.change) c.change(line, a);
    EXPECT_EQ(LineLabelCount(c.type, line.data(), c.withArticle ? a.data() : nullptr,
                             c.withFamily ? byNumber.data() : nullptr, c.packages),
              c.expected)
        << c.name;
  }
}

class DocumentLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    // The dossier's own folder holds no label model: the program's.
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_saved = SPrintOption::GetServices();
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    SPrintOption::GetServices().pdfFile = [this](const Chaine&, const Chaine&, QWidget*) {
      return FromQString(Pdf());
    };
    Article("CAFE250", "Cafe moulu 250 g", 6.20, "MALO");
    Article("THE100", "The vert 100 g", 4.75, "");
    CFourn suppliers;
    suppliers.InitBuffer();
    auto* s = static_cast<uint8_t*>(suppliers.GetBuffer());
    RecordPutText(s, dict::Fourn::Code.offset, dict::Fourn::Code.width, "MALO");
    RecordPutText(s, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, "Torrefaction Malo");
    ASSERT_GE(suppliers.Insert(), 0);
  }
  void TearDown() override {
    SPrintOption::GetServices() = m_saved;
    EWistral::ResetCurrentUser();
  }

  static void Article(const char* code, const char* designation, double price, const char* supplier) {
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, code);
    RecordPutText(r, A::Designation.offset, A::Designation.width, designation);
    RecordPutText(r, A::CodeFourn.offset, A::CodeFourn.width, supplier);
    RecordPut<double>(r, A::PxVenteHT0.offset, price);
    r[A::Option2.offset] = r[A::Option3.offset] = 1;
    ASSERT_GE(articles.GDataTable::Insert(), 0);
    if (!*supplier) return;
    CArtFourn prices;
    prices.InitBuffer();
    auto* p = static_cast<uint8_t*>(prices.GetBuffer());
    RecordPutText(p, 0, CArtFourn::kCodeArticleSize, code);
    RecordPutText(p, CArtFourn::kCodeFournisseur, CArtFourn::kCodeFournisseurSize, supplier);
    p[CArtFourn::kPrincipal] = 1;
    ASSERT_GE(prices.GDataTable::Insert(), 0);
  }

  // A delivery note with `cafe` x CAFE250, a text line and `the` x THE100.
  long Document(uint8_t type, int32_t number, double cafe, double the) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, "BL", number);
    const long position = pieces.GDataTable::Insert();
    EXPECT_GE(position, 0);
    CLigne lignes;
    int32_t group = 1;
    for (auto [code, quantity, kind] : {std::tuple{"CAFE250", cafe, CLigne::kLigneArticle},
                                        std::tuple{"", 0.0, CLigne::kLigneTexte},
                                        std::tuple{"THE100", the, CLigne::kLigneArticle}}) {
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, pieces.GetBuffer(), CPiece::kTailleIdentite);
      RecordPut<int32_t>(l, CLigne::kGroupe, group++);
      RecordPut<double>(l, CLigne::kPosition, 1);
      RecordPut<double>(l, CLigne::kQuantite, quantity);
      l[CLigne::kTypeLigne] = static_cast<uint8_t>(kind);
      RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code);
      EXPECT_GE(lignes.GDataTable::Insert(), 0);
    }
    return position;
  }
  static uint8_t LabelsPrinted(long position) {
    CPiece pieces;
    return pieces.RePosPiece(position) ? static_cast<const uint8_t*>(pieces.GetBuffer())[P::EtiquettesImprimees.offset]
                                       : 0xFF;
  }
  static std::vector<uint8_t> Key(long position) {
    CPiece pieces;
    EXPECT_TRUE(pieces.RePosPiece(position));
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    return std::vector<uint8_t>(r, r + CPiece::kTailleIdentite);
  }
  QString Pdf() const { return m_dir.filePath(QStringLiteral("etiquettes.pdf")); }

  // The dialog's next opening: copies, packaging, then the button `answer`.
  static void Answer(int answer, int copies = 1) {
    OnNextModal([answer, copies](QWidget* dialog) {
      auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("ctl%1").arg(CPrintEtiquettesMvt::IDC_COPIES));
      ASSERT_NE(spin, nullptr);
      spin->setValue(copies);
      auto* button = dialog->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(answer));
      ASSERT_NE(button, nullptr);
      button->click();
    });
  }

  // The per-document runs of a batch are noted instead of printed.
  void NoteRuns(int result = 1) {
    SPrintOption::GetServices().createReport = [this, result](const Chaine& title, const ReportCallback& callback,
                                                              SPrintBase* provider, CompositeDoc* composite,
                                                              int mode) {
      auto* run = dynamic_cast<SPrintEtiquettesMvt*>(provider);
      if (run && !dynamic_cast<SPreparePrintEtiquettesMvt*>(provider)) {
        m_runs.push_back(run->m_position);
        delete provider;
        return result;
      }
      return m_saved.createReport(title, callback, provider, composite, mode);
    };
  }

  DocumentsDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<ObjLib> m_library;
  SPrintOption::Services m_saved;
  std::vector<long> m_runs;
};

TEST_F(DocumentLabels, OneDocumentPrintsItsSheetToPdfWithTheProgramModel) {
  ASSERT_FALSE(m_library->GetPath("Articles!Etiquettes", "Standard").IsEmpty());
  const long note = Document(TypePiece::kBonLivraison, 1, 2.5, 1);
  Answer(ID_REPORT_PDF);
  EXPECT_FALSE(PrintDocumentLabels(Key(note).data(), nullptr));
  const QString text = PdfText(Pdf());
  // 3 labels for 2.5 units, 1 for 1, none for the text line.
  EXPECT_EQ(text.count(QStringLiteral("Cafe moulu 250 g")), 3) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("The vert 100 g")), 1) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("Torrefaction Malo")), 3);
  EXPECT_TRUE(text.contains(QStringLiteral("CAFE250")));
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("6[.,]20 €")))) << text.toStdString();
  // A single document keeps its flag.
  EXPECT_EQ(LabelsPrinted(note), 0);
}

TEST_F(DocumentLabels, PackagingCountsPackagesAndCopiesReachTheRun) {
  const long note = Document(TypePiece::kBonLivraison, 1, 10, 3);
  {
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(note));
    pieces.SetKeyRangeLignes();
    CLigne& lignes = *pieces.GetLignes();
    for (long p = lignes.GetFirst(); p >= 0; p = lignes.GetNext()) {
      RecordPut<float>(static_cast<uint8_t*>(lignes.GetBuffer()), CLigne::kNbColis, 2);
      ASSERT_GE(lignes.GDataTable::Update(p), 0);
    }
  }
  int copies = 0;
  bool packaging = false;
  SPrintOption::GetServices().createReport = [&](const Chaine&, const ReportCallback&, SPrintBase* provider,
                                                 CompositeDoc*, int) {
    auto* run = static_cast<SPrintEtiquettesMvt*>(provider);
    copies = run->GetCopies();
    packaging = run->m_colisage;
    EXPECT_EQ(run->CountLabels(run->m_position), 4);
    delete provider;
    return 1;
  };
  OnNextModal([](QWidget* dialog) {
    dialog->findChild<QSpinBox*>(QStringLiteral("ctl%1").arg(CPrintEtiquettesMvt::IDC_COPIES))->setValue(3);
    dialog->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CPrintEtiquettesMvt::IDC_COLISAGE))->setChecked(true);
    dialog->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(ID_REPORT_PREVIEW))->click();
  });
  PrintDocumentLabels(Key(note).data(), nullptr);
  EXPECT_EQ(copies, 3);
  EXPECT_TRUE(packaging);
}

TEST_F(DocumentLabels, AFamilyLabelledByNumberCountsThePiecesEntered) {
  CFamille familles;
  familles.InitBuffer();
  auto* f = static_cast<uint8_t*>(familles.GetBuffer());
  RecordPutText(f, dict::Famille::Code.offset, dict::Famille::Code.width, "VRAC");
  f[dict::Famille::EtiquettesParNombre.offset] = 1;
  ASSERT_GE(familles.GDataTable::Insert(), 0);
  {
    CArticle articles;
    char code[17] = "CAFE250";
    const long position = articles.GetEqual(0, code, sizeof code);
    ASSERT_GE(position, 0);
    RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), A::CodeFam.offset, A::CodeFam.width, "VRAC");
    ASSERT_GE(articles.GDataTable::Update(position), 0);
  }
  // 4 kg of coffee entered as 2 bags; 3 teas without a family.
  const long note = Document(TypePiece::kBonLivraison, 1, 4, 3);
  {
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(note));
    pieces.SetKeyRangeLignes();
    CLigne& lignes = *pieces.GetLignes();
    for (long p = lignes.GetFirst(); p >= 0; p = lignes.GetNext()) {
      RecordPut<double>(static_cast<uint8_t*>(lignes.GetBuffer()), CLigne::kQteSaisie, 2);
      ASSERT_GE(lignes.GDataTable::Update(p), 0);
    }
  }
  SPrintEtiquettesMvt provider;
  EXPECT_EQ(provider.CountLabels(note), 2 + 3);
}

TEST_F(DocumentLabels, CancelPrintsNothing) {
  const long note = Document(TypePiece::kBonLivraison, 1, 1, 1);
  NoteRuns();
  OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("ctl2"))->click(); });
  EXPECT_FALSE(PrintDocumentLabels(Key(note).data(), nullptr));
  EXPECT_TRUE(m_runs.empty());
  EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(DocumentLabels, PrintingTwoNotesMarksThemPreviewingDoesNot) {
  const long first = Document(TypePiece::kBonLivraison, 1, 2, 1);
  const long second = Document(TypePiece::kBonLivraison, 2, 1, 1);
  // Nothing to label: skipped without a run.
  const long empty = Document(TypePiece::kBonLivraison, 3, 0, 0.4);
  NoteRuns();
  const std::vector<int32_t> positions{int32_t(first), int32_t(second), int32_t(empty)};
  Answer(ID_REPORT_PREVIEW);
  EXPECT_TRUE(PrintDocumentLabels(nullptr, &positions));
  EXPECT_EQ(m_runs, (std::vector<long>{first, second}));
  EXPECT_EQ(LabelsPrinted(first), 0);
  EXPECT_EQ(LabelsPrinted(second), 0);
  m_runs.clear();
  Answer(ID_REPORT_PRINT);
  EXPECT_TRUE(PrintDocumentLabels(nullptr, &positions));
  EXPECT_EQ(m_runs, (std::vector<long>{first, second}));
  EXPECT_EQ(LabelsPrinted(first), 1);
  EXPECT_EQ(LabelsPrinted(second), 1);
  EXPECT_EQ(LabelsPrinted(empty), 0);
}

TEST_F(DocumentLabels, ARefusedRunStopsTheBatchAndMarksNothing) {
  const long first = Document(TypePiece::kBonLivraison, 1, 2, 1);
  const long second = Document(TypePiece::kBonLivraison, 2, 1, 1);
  NoteRuns(0);
  const std::vector<int32_t> positions{int32_t(first), int32_t(second)};
  Answer(ID_REPORT_PRINT);
  EXPECT_TRUE(PrintDocumentLabels(nullptr, &positions));
  EXPECT_EQ(m_runs, (std::vector<long>{first}));
  EXPECT_EQ(LabelsPrinted(first), 0);
  EXPECT_EQ(LabelsPrinted(second), 0);
}

TEST_F(DocumentLabels, ABatchPdfGathersTheDocumentsAndSkipsOneGone) {
  const long first = Document(TypePiece::kBonLivraison, 1, 1, 0);
  const long gone = Document(TypePiece::kBonLivraison, 2, 5, 0);
  const long third = Document(TypePiece::kBonReception, 3, 0, 2);
  {
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(gone));
    ASSERT_TRUE(pieces.EDataTable::DeleteOne(gone));
  }
  const std::vector<int32_t> positions{int32_t(first), int32_t(gone), int32_t(third)};
  Answer(ID_REPORT_PDF);
  EXPECT_TRUE(PrintDocumentLabels(nullptr, &positions));
  const QString text = PdfText(Pdf());
  EXPECT_EQ(text.count(QStringLiteral("Cafe moulu 250 g")), 1) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("The vert 100 g")), 2) << text.toStdString();
  EXPECT_EQ(LabelsPrinted(first), 0);
}

TEST_F(DocumentLabels, WithoutTheRightAPrintMarksNothingAPreviewStillShows) {
  const long first = Document(TypePiece::kBonReception, 1, 2, 1);
  const long second = Document(TypePiece::kBonReception, 2, 1, 1);
  const std::vector<int32_t> positions{int32_t(first), int32_t(second)};
  NoteRuns();
  EWistral::SetCurrentUser("VENDEUR", {kCommandEtiquettes}, false);
  {
    EMessageRecorder messages;
    Answer(ID_REPORT_PRINT);
    EXPECT_FALSE(PrintDocumentLabels(nullptr, &positions, nullptr, kCommandEtiquettesListe));
    EXPECT_TRUE(m_runs.empty());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(ToQString(messages.Messages()[0].content),
              ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  }
  EXPECT_EQ(LabelsPrinted(first), 0);
  EXPECT_EQ(LabelsPrinted(second), 0);
  // The same user previews them: nothing to write, the labels shown.
  Answer(ID_REPORT_PREVIEW);
  EXPECT_TRUE(PrintDocumentLabels(nullptr, &positions, nullptr, kCommandEtiquettesListe));
  EXPECT_EQ(m_runs, (std::vector<long>{first, second}));
  // One document printed by the same user marks nothing either: allowed.
  m_runs.clear();
  Answer(ID_REPORT_PRINT);
  EXPECT_FALSE(PrintDocumentLabels(Key(first).data(), nullptr, nullptr, kCommandEtiquettesListe));
  EXPECT_EQ(LabelsPrinted(first), 0);
  // With the right of the list's command the print marks them.
  EWistral::SetCurrentUser("VENDEUR", {kCommandEtiquettesListe}, false);
  m_runs.clear();
  Answer(ID_REPORT_PRINT);
  EXPECT_TRUE(PrintDocumentLabels(nullptr, &positions, nullptr, kCommandEtiquettesListe));
  EXPECT_EQ(m_runs, (std::vector<long>{first, second}));
  EXPECT_EQ(LabelsPrinted(first), 1);
  EXPECT_EQ(LabelsPrinted(second), 1);
}

TEST_F(DocumentLabels, ARunPastTheBoundAsksFirst) {
  // 6,000 and 4,000 labels, then another 1 of tea each.
  const long first = Document(TypePiece::kBonLivraison, 1, 6000, 0);
  const long second = Document(TypePiece::kBonLivraison, 2, 3999, 1);
  const std::vector<int32_t> positions{int32_t(first), int32_t(second)};
  NoteRuns();
  struct Case {
    const char* name;
    int copies;
    bool asks;
    int answer;
    bool prints;
  } cases[] = {
      {"the bound itself", 1, false, 0, true},
      {"past it, no", 2, true, EAppServices::kIdNo, false},
      {"past it, yes", 2, true, EAppServices::kIdYes, true},
  };
  for (const Case& c : cases) {
    m_runs.clear();
    EMessageRecorder messages;
    if (c.answer) messages.QueueAnswer(c.answer);
    Answer(ID_REPORT_PRINT, c.copies);
    EXPECT_EQ(PrintDocumentLabels(nullptr, &positions), c.prints) << c.name;
    ASSERT_EQ(messages.Messages().size(), c.asks ? 1u : 0u) << c.name;
    if (c.asks) {
      EXPECT_TRUE(ToQString(messages.Messages()[0].content).contains(QStringLiteral("20000"))) << c.name;
    }
    EXPECT_EQ(m_runs.size(), c.prints ? 2u : 0u) << c.name;
    EXPECT_EQ(LabelsPrinted(first), c.prints ? 1 : 0) << c.name;
    if (!c.prints) continue;
    // Printed: marked, then cleared for the next case.
    for (long position : {first, second}) {
      CPiece pieces;
      ASSERT_TRUE(pieces.RePosPiece(position));
      static_cast<uint8_t*>(pieces.GetBuffer())[P::EtiquettesImprimees.offset] = 0;
      ASSERT_GE(pieces.GDataTable::Update(position), 0);
    }
  }
  // One document alone past the bound asks the same way.
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kIdNo);
  Answer(ID_REPORT_PDF, 2);
  EXPECT_FALSE(PrintDocumentLabels(Key(first).data(), nullptr));
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_FALSE(QFile::exists(Pdf()));
}

}  // namespace DocumentLabelsTest
