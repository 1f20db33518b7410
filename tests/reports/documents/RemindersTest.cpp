// The reminders of orders and quotes: which documents are due, the new
// delivery dates and the printed flag they write (and when they write
// nothing), the documents that cannot be written, the right of the
// command, the dialog's pages, and the reminders printed with the
// program's document model.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QSpinBox>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/documents/PrintRelance.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/ReportHelpers.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EEditNoPiece.h"

namespace reminders_test {

namespace P = dict::Piece;
namespace L = dict::Ligne;
using report_bench::Document;

EDate DaysAgo(int days) {
  EDate date = Today();
  date -= days;
  return date;
}

// One document's run that the reminders handed to the engine.
struct Sent {
  long position;
  int copies;
  int command;
};

class Reminders : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    for (const char* code : {"A1", "A2"}) m_dossier.Article(code);
    m_dossier.Customer("C1", "Martin");
    m_dossier.Customer("C2", "Bernard");
    m_dossier.Supplier("F1", "Moulin");
    // The orders' model the reminders are printed with.
    QDir().mkpath(m_dir.filePath(QStringLiteral("Modeles")));
    QFile model(m_dir.filePath(QStringLiteral("Modeles/commande.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"Pieces de Vente!Commande HT\" "
                "name=\"Std\" margin=\"10\">\n  <section number=\"0\" height=\"7\"><text x=\"0\" y=\"0\" "
                "w=\"190\" h=\"6\">{Piece.PrefixePiece} {Piece.NumeroPiece}</text></section>\n</model>\n");
    model.close();
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_saved = SPrintOption::GetServices();
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    // The selection's own run goes to the engine; each document's run is
    // noted, and printed only when `m_engine` is on.
    SPrintOption::GetServices().createReport = [this](const Chaine& title, const ReportCallback& callback,
                                                      SPrintBase* provider, CompositeDoc* composite, int mode) {
      auto* run = dynamic_cast<SPrintRelanceCmde*>(provider);
      if (run && !dynamic_cast<SPreparePrintRelanceCmde*>(provider)) {
        m_sent.push_back({run->m_position, run->m_nbCopies, run->m_outputCommand});
        if (!m_engine) {
          delete provider;
          return 1;
        }
      }
      return m_saved.createReport(title, callback, provider, composite, mode);
    };
  }
  void TearDown() override {
    SPrintOption::GetServices() = m_saved;
    EWistral::ResetCurrentUser();
  }

  Document Order(int number, const char* party = "C1", report_bench::Fields fields = {}) {
    return m_dossier.AddDocument(TypePiece::kCommandeClient, "CC", number, DaysAgo(60), party, fields);
  }
  // A line of `quantity` due `days` ago.
  long Line(const Document& d, int days, double quantity = 2, report_bench::Fields fields = {}) {
    fields.push_back({"DateLivraison", DaysAgo(days)});
    return m_dossier.Line(d, "A1", quantity, fields);
  }
  static long Position(const Document& d) {
    CPiece pieces;
    char prefix[4] = {};
    std::strncpy(prefix, d.prefix.c_str(), 3);
    return pieces.GetPiece(d.type, prefix, d.number);
  }
  static std::vector<uint8_t> Header(const Document& d) {
    CPiece pieces;
    char prefix[4] = {};
    std::strncpy(prefix, d.prefix.c_str(), 3);
    EXPECT_GE(pieces.GetPiece(d.type, prefix, d.number), 0);
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    return std::vector<uint8_t>(r, r + CPiece::kTailleRecord);
  }
  static QString Caption(const Document& d) {
    CPiece pieces;
    EXPECT_TRUE(pieces.RePosPiece(Position(d)));
    return ToQString(pieces.GetTitrePiece(false));
  }
  static EDate DeliveryOf(long line) {
    EDataTable lines(L::kTableId, nullptr);
    EXPECT_GE(lines.RePos(line), 0);
    return RecordGet<EDate>(static_cast<const uint8_t*>(lines.GetBuffer()), L::DateLivraison.offset);
  }

  // The reminders of `type` as the dialog leaves them: reminder and new
  // date today, no least number of days.
  static std::unique_ptr<SPreparePrintRelanceCmde> Provider(uint8_t type = TypePiece::kCommandeClient) {
    auto provider = std::make_unique<SPreparePrintRelanceCmde>(type);
    provider->m_dateRelance = provider->m_nouvelleDate = provider->m_dateValidite = Today();
    return provider;
  }
  // Runs the reminders of `provider` with the output `command`, no dialog.
  void Remind(std::unique_ptr<SPreparePrintRelanceCmde> provider, int command) {
    provider->m_answer = provider->m_outputCommand = command;
    if (provider->GetModelPath().IsEmpty()) {
      provider->SetModelFamily("Pieces de Vente!Commande HT");
      provider->SetModelName("Std");
      provider->SetModelPath(m_library->GetPath(provider->GetModelFamily(), provider->GetModelName()));
    }
    if (command == ID_REPORT_PDF) {
      provider->SetOutputKind(SPrintBase::kOutputPdf);
      provider->SetPrinterId(SPrintOption::kPrinterPdf);
      provider->SetPrefOutputPathName(FromQString(Pdf()));
    }
    SPreparePrintRelanceCmde* run = provider.release();
    run->StartComposite("Relances");
    run->RunReport(nullptr, PrintRelanceCallback, "Relances", run->GetComposite());
  }
  std::vector<long> Positions() const {
    std::vector<long> positions;
    for (const Sent& s : m_sent) positions.push_back(s.position);
    return positions;
  }
  QString Pdf() const { return m_dir.filePath(QStringLiteral("relances.pdf")); }

  std::unique_ptr<ObjLib> m_library;
  SPrintOption::Services m_saved;
  std::vector<Sent> m_sent;
  bool m_engine = false;
};

TEST_F(Reminders, AnOrderIsDueByItsLateLines) {
  const Document delivered = Order(1), nine = Order(2), ten = Order(3), closed = Order(4, "C1", {{"Cloture", 1}}),
                 text = Order(5), coming = Order(6);
  Line(delivered, 400, 2, {{"QteLivree", 2}});  // nothing left, however late
  Line(nine, 9);
  Line(ten, 10);
  Line(closed, 30);
  Line(text, 30, 2, {{"TypeLigne", int(CLigne::kLigneTexte)}});
  Line(coming, -1);
  struct Case {
    int days;
    std::vector<Document> due;
  } cases[] = {{10, {ten}}, {0, {nine, ten}}};
  for (const Case& c : cases) {
    m_sent.clear();
    auto provider = Provider();
    provider->m_joursMini = c.days;
    Remind(std::move(provider), ID_REPORT_PREVIEW);
    std::vector<long> expected;
    for (const Document& d : c.due) expected.push_back(Position(d));
    EXPECT_EQ(Positions(), expected) << c.days << " days at least";
  }
}

TEST_F(Reminders, AQuoteIsDueUnderWayAndPastItsValidity) {
  struct Case {
    int number;
    int state;
    int validFor;  // days from today
    bool due;
  } cases[] = {
      {1, CPiece::kDevisEnCours, -1, true},  {2, CPiece::kDevisEnCours, 0, false},  // the limit itself
      {3, CPiece::kDevisEnCours, 5, false},  {4, 3, -30, false},                     // refused
      {5, 2, -30, false},                    {6, CPiece::kDevisEnPreparation, -30, false},
  };
  std::vector<long> expected;
  for (const Case& c : cases) {
    EDate validity = Today();
    validity += c.validFor;
    const Document quote = m_dossier.AddDocument(TypePiece::kDevis, "DE", c.number, DaysAgo(60), "C1",
                                                 {{"EtatDevis", c.state}, {"DateFollow", validity}});
    m_dossier.Line(quote, "A1", 1);
    if (c.due) expected.push_back(Position(quote));
  }
  Remind(Provider(TypePiece::kDevis), ID_REPORT_PREVIEW);
  EXPECT_EQ(Positions(), expected);
}

TEST_F(Reminders, NewDatesWhateverTheOutputThePrintedFlagOnPaperOnce) {
  const Document order = Order(1);
  const long late = Line(order, 12), later = Line(order, 20), coming = Line(order, -3);
  const int commands[] = {ID_REPORT_PREVIEW, ID_REPORT_EXPORT, ID_REPORT_PRINT};
  for (int i = 0; i < 3; ++i) {
    m_sent.clear();
    auto provider = Provider();
    provider->m_appliquerDate = true;
    provider->m_nouvelleDate = Today() + (i + 1);
    // The lines given a date not yet passed are late again only for a
    // reminder date after it.
    provider->m_dateRelance = Today() + i;
    Remind(std::move(provider), commands[i]);
    EXPECT_EQ(Positions(), std::vector<long>{Position(order)}) << commands[i];
    EXPECT_EQ(DeliveryOf(late), Today() + (i + 1)) << commands[i];
    EXPECT_EQ(DeliveryOf(later), Today() + (i + 1)) << commands[i];
    // A print on paper marks it printed; a preview or an export does not.
    EXPECT_EQ(Header(order)[P::Imprime.offset], commands[i] == ID_REPORT_PRINT ? 1 : 0) << commands[i];
  }
  EXPECT_EQ(DeliveryOf(coming), DaysAgo(-3)) << "a line not late keeps its date";
}

TEST_F(Reminders, ASecondPrintDoesNotWriteTheDocumentAgain) {
  const Document order = Order(1);
  Line(order, 12);
  Remind(Provider(), ID_REPORT_PRINT);
  ASSERT_EQ(Header(order)[P::Imprime.offset], 1);
  // Held in a window of this station: a print that had to write into it
  // would leave it out; printed already, it is printed again.
  CPiece window;
  ASSERT_FALSE(window.IsPieceVerrouillee(nullptr, Position(order), false, false));
  m_sent.clear();
  EMessageRecorder messages;
  Remind(Provider(), ID_REPORT_PRINT);
  EXPECT_EQ(Positions(), std::vector<long>{Position(order)});
  EXPECT_TRUE(messages.Messages().empty());
  window.Unlock();
}

TEST_F(Reminders, ADocumentThatCannotBeWrittenIsNamedAndTheOthersPrint) {
  const Document held = Order(1, "C1"), refused = Order(2, "C2"), free = Order(3, "C2");
  const long heldLine = Line(held, 15);
  const long refusedFirst = Line(refused, 15), refusedSecond = Line(refused, 16);
  const long freeLine = Line(free, 15);
  // The first order is open in a window; the second line of the second
  // order cannot be saved (after its first line was).
  CPiece window;
  ASSERT_FALSE(window.IsPieceVerrouillee(nullptr, Position(held), false, false));
  // (Two of its lines may not hold the same delivery date.)
  std::vector<uint8_t> key(CPiece::kTailleIdentite, 0);
  {
    EDataTable lines(L::kTableId, nullptr);
    ASSERT_GE(lines.RePos(refusedSecond), 0);
    std::memcpy(key.data(), lines.GetBuffer(), key.size());
  }
  const EDate newDate = Today() + 7;
  auto hex = [](const void* bytes, size_t size) {
    return QByteArray(static_cast<const char*>(bytes), int(size)).toHex().toStdString();
  };
  const std::string date = std::to_string(L::DateLivraison.offset + 1);
  ASSERT_TRUE(m_dossier.Sql("CREATE UNIQUE INDEX refus_relance ON \"" + std::string(L::kFile) + "\"(substr(rec, 1, " +
                            std::to_string(key.size()) + ")) WHERE substr(rec, 1, " + std::to_string(key.size()) +
                            ") = X'" + hex(key.data(), key.size()) + "' AND substr(rec, " + date + ", 4) = X'" +
                            hex(&newDate.GetSDate(), 4) + "'"));
  EMessageRecorder messages;
  auto provider = Provider();
  provider->m_appliquerDate = true;
  provider->m_nouvelleDate = newDate;
  Remind(std::move(provider), ID_REPORT_PRINT);
  EXPECT_EQ(Positions(), std::vector<long>{Position(free)});
  EXPECT_EQ(DeliveryOf(freeLine), Today() + 7);
  EXPECT_EQ(Header(free)[P::Imprime.offset], 1);
  // Nothing of the two others changed, the first line of the refused one
  // included.
  EXPECT_EQ(DeliveryOf(heldLine), DaysAgo(15));
  EXPECT_EQ(DeliveryOf(refusedFirst), DaysAgo(15));
  EXPECT_EQ(DeliveryOf(refusedSecond), DaysAgo(16));
  EXPECT_EQ(Header(held)[P::Imprime.offset], 0);
  EXPECT_EQ(Header(refused)[P::Imprime.offset], 0);
  ASSERT_EQ(messages.Messages().size(), 1u);
  const QString text = ToQString(messages.Messages()[0].content);
  EXPECT_TRUE(text.contains(Caption(held))) << text.toStdString();
  EXPECT_TRUE(text.contains(Caption(refused))) << text.toStdString();
  EXPECT_FALSE(text.contains(Caption(free))) << text.toStdString();
  window.Unlock();
  EXPECT_TRUE(m_dossier.Sql("DROP INDEX refus_relance"));
}

TEST_F(Reminders, WithoutTheRightOfTheCommandNothingIsWritten) {
  const Document order = Order(1);
  const long line = Line(order, 12);
  EWistral::SetCurrentUser("VENDEUR", {kCommandeRelanceDevis}, false);
  struct Case {
    int command;
    bool newDates;
    bool refused;
  } cases[] = {{ID_REPORT_PRINT, false, true}, {ID_REPORT_PREVIEW, true, true}, {ID_REPORT_PREVIEW, false, false}};
  for (const Case& c : cases) {
    m_sent.clear();
    EMessageRecorder messages;
    OnNextModal([&c](QWidget* widget) {
      auto* dialog = static_cast<CPrintRelance*>(widget);
      if (c.newDates) dialog->GetGeneralPage()->NewDateBox()->click();
      dialog->OnCommand(c.command);
    });
    RunRelancePieces(nullptr, TypePiece::kCommandeClient);
    EXPECT_EQ(m_sent.size(), c.refused ? 0u : 1u) << c.command << " " << c.newDates;
    EXPECT_EQ(messages.Messages().size(), c.refused ? 1u : 0u);
    if (c.refused && !messages.Messages().empty()) {
      EXPECT_EQ(ToQString(messages.Messages()[0].content),
                ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
    }
    EXPECT_EQ(DeliveryOf(line), DaysAgo(12));
    EXPECT_EQ(Header(order)[P::Imprime.offset], 0);
  }
}

TEST_F(Reminders, TheDialogsPagesAndWhatTheyGiveTheRun) {
  {
    SPreparePrintRelanceCmde provider(TypePiece::kCommandeFournisseur);
    CPrintRelance dialog(&provider);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), ToQString(Chaine("Impression Relances des Commandes Fournisseurs")));
    EXPECT_TRUE(dialog.GetSupplierPage());
    EXPECT_FALSE(dialog.GetCustomerPage());
    EXPECT_EQ(dialog.GetGeneralPage()->Group()->title(), ToQString(Chaine("Réception des commandes : ")));
    EXPECT_EQ(provider.m_dateRelance, Today());
    EXPECT_EQ(provider.m_nouvelleDate, Today());
  }
  SPreparePrintRelanceCmde provider(TypePiece::kDevis);
  CPrintRelance dialog(&provider);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), ToQString(Chaine("Impression Relances des Devis")));
  ASSERT_TRUE(dialog.GetCustomerPage());
  auto* quotes = static_cast<COptionRelanceDevis*>(dialog.GetGeneralPage());
  EXPECT_EQ(provider.m_dateValidite, Today());
  quotes->ValidityEdit()->SetDate(EDate(2024, 2, 29));
  // The "Pièces" page: the document's copies, and numbers bounding the
  // documents read.
  COptionPieceRelance* pieces = dialog.GetPiecesPage();
  dialog.ActivatePage(pieces);
  pieces->DocumentCopiesBox()->click();
  provider.m_dates.first = SNoPiece{{'D', 'E'}, 10};
  provider.m_dates.last = SNoPiece{{'D', 'E'}, 20};
  dialog.OnCommand(ID_REPORT_PREVIEW);
  ASSERT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
  EXPECT_EQ(provider.m_dateValidite, EDate(2024, 2, 29));
  EXPECT_TRUE(provider.m_exemplairesPiece);
  EXPECT_TRUE(provider.m_criteria.optionsShown);
  EXPECT_EQ(provider.m_criteria.last.numero, 20);
  EXPECT_EQ(provider.m_criteria.type, TypePiece::kDevis);
}

TEST_F(Reminders, TheKeyRangeReadsTheTypeAndTheBoundsGiven) {
  const Document a = m_dossier.AddDocument(TypePiece::kCommandeClient, "CC", 1, DaysAgo(40), "C1");
  const Document b = m_dossier.AddDocument(TypePiece::kCommandeClient, "CC", 2, DaysAgo(40), "C2");
  const Document quote = m_dossier.AddDocument(TypePiece::kDevis, "CC", 3, DaysAgo(40), "C1");
  for (const Document& d : {a, b, quote}) Line(d, 12);
  const EIxIndex byParty = m_dossier.Sort("Piece", {"TypePiece", "CodeTiers"});
  auto provider = Provider();
  std::strcpy(provider->m_criteria.customer.codeDe, "C2");
  provider->KeyRange().key = byParty.KeyNumber();
  CPrintRelance::KeyRangeOf(&byParty, *provider, &report_bench::Table("Piece"));
  EXPECT_EQ(provider->m_bounded, 1);
  Remind(std::move(provider), ID_REPORT_PREVIEW);
  EXPECT_EQ(Positions(), std::vector<long>{Position(b)});
}

TEST_F(Reminders, PrintedWithTheProgramsOrderModel) {
  const QString model = report_bench::ProgramModel(QStringLiteral("Pieces de Vente!Commande HT"));
  ASSERT_FALSE(model.isEmpty());
  const Document first = Order(4101, "C1"), second = Order(4202, "C2"), none = Order(4303, "C2");
  Line(first, 12);
  Line(second, 30, 5, {{"QteLivree", 2}});
  Line(none, -2);
  m_engine = true;
  auto provider = Provider();
  provider->SetModelName("Standard");
  provider->SetModelPath(FromQString(model));
  Remind(std::move(provider), ID_REPORT_PDF);
  const QString text = report_bench::PdfText(Pdf());
  EXPECT_TRUE(text.contains(QStringLiteral("4101"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("4202"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("4303"))) << text.toStdString();
  EXPECT_EQ(Header(first)[P::Imprime.offset], 0) << "a PDF marks nothing printed";
}

}  // namespace reminders_test
