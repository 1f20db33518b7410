// The back office on its demonstration dossier at a real screen (an X
// server at 1366x768 with a window manager), each case driven only by
// clicks where the widgets show and keys typed into whatever has the
// focus; what the windows draw is read as a person reads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <tuple>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/parties/CFourn.h"
#include "dict/Collection.h"
#include "dict/Pays.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "dict/Villes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "reports/framework/COptionCodesPostaux.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "dict/Fidelite.h"
#include "management/app/CTralonApp.h"
#include "dict/Fourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/documents/TypePiece.h"
#include "management/stock/CStockView.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "management/app/CMainFrame.h"
#include "management/editor/COuvrirPiecesView.h"
#include "management/recordviews/CArtComposants.h"
#include "management/recordviews/CArticleView.h"
#include "ui/grid/CGridCtrl.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "ui/browse/CCliSearchPanel.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/KorvaneRun.h"
#include "tests/fixtures/PdfText.h"
#include "business/parties/CBanque.h"
#include "business/documents/CModeRegl.h"
#include "dict/ModeRegl.h"
#include "dict/NAF.h"
#include "dict/EcoMobilier.h"
#include "dict/ModeTransport.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "dict/Banque.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "reports/lists/ListReport.h"
#include "business/company/CTextes.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CAffaire.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRanges.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GEditCombo.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <tuple>
#include <QFile>
#include <QFileInfo>

namespace back_office_screen_test {

namespace {

using e2e::Driver;

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/e2e-back-office-XXXXXX");

class BackOfficeAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_qs) << "run through on-screen.sh";
    e2e::WorkAtScreen();
  }
  // A sales document stored as the editor stores its header: `type`,
  // number `number`, to the customer `code` named `name`.
  static void AddDocument(uint8_t type, int32_t number, const char* code, const char* name) {
    CPiece pieces;
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[CPiece::kTypePiece] = type;
    std::memcpy(r + CPiece::kPrefixePiece, "FC", 2);
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, number);
    RecordPutText(r, CPiece::kCodeTiers, 11, code);
    RecordPutText(r, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width, name);
    EDate today;
    today.Today();
    RecordPut<EDate>(r, CPiece::kDatePiece, today);
    ASSERT_GE(pieces.Insert(), 0);
  }
  static void AddSupplier(const char* code, const char* name) {
    CFourn suppliers;
    suppliers.InitBuffer();
    auto* r = static_cast<uint8_t*>(suppliers.GetBuffer());
    RecordPutText(r, CFourn::kCode, dict::Fourn::Code.width, code);
    RecordPutText(r, CFourn::kNom, dict::Fourn::Nom.width, name);
    ASSERT_GE(suppliers.Insert(), 0);
  }
  // A new document from the list of `listCommand` (Insert), made out to
  // `party`, on its lines page.
  static void NewDocument(Driver& user, int listCommand, const QString& party, QTableView*& list,
                          QMdiSubWindow*& window) {
    QMdiSubWindow* documents = user.Command(listCommand);
    ASSERT_NE(documents, nullptr);
    list = user.Find<QTableView>(documents, COuvrirPiecesView::IDC_GRID);
    ASSERT_NE(list, nullptr);
    user.Key(list, Qt::Key_Insert);
    ASSERT_TRUE(e2e::WaitFor([&] { return user.ActiveWindow() != documents; }));
    window = user.ActiveWindow();
    auto* tabs = user.Find<QTabWidget>(window, 100);
    ASSERT_NE(tabs, nullptr);
    user.Type(user.Find(window, 25514), party);
    e2e::ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
  }
  // The record window of the article `code`, opened from its list by
  // Return on its row.
  static CArticleView* OpenArticle(Driver& user, const QString& code) {
    QMdiSubWindow* list = user.Command(5596);
    auto* grid = user.First<CGridCtrl>(list);
    EXPECT_TRUE(grid);
    if (!grid) return nullptr;
    user.WaitForRows(grid);
    const int row = user.FindRow(grid, code);
    EXPECT_GE(row, 0) << code.toStdString();
    if (row < 0) return nullptr;
    e2e::ClickCell(grid, row, 0);
    user.Key(grid, Qt::Key_Return);
    return user.WaitForWindow<CArticleView>(list);
  }
  // The message box shown now, answered by `button`; empty when none.
  static QString ShownMessage(Driver& user, QMessageBox::StandardButton button) {
    e2e::Settle();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return {};
    const QString text = e2e::MessageText(modal);
    user.Answer(modal, button);
    return text.isEmpty() ? e2e::Describe(modal) : text;
  }
  e2e::KorvaneRun m_korvane{g_tmp.Path() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The sales list's search pane, typed into as a person does: a criterion
// left by Return or by Tab keeps the documents it names, emptied it keeps
// them all; the number typed shows in its box.
TEST_F(BackOfficeAtScreen, TheSearchPaneKeepsTheInvoicesOfWhatIsTyped) {
  m_korvane.Session([&](Driver& user) {
    AddDocument(TypePiece::kFacture, 1, "MARTIN", "Sophie Martin");
    AddDocument(TypePiece::kFacture, 2, "MARTIN", "Sophie Martin");
    AddDocument(TypePiece::kFacture, 3, "BERNARD", "Boulangerie Bernard");
    QMdiSubWindow* list = user.Command(6217);
    ASSERT_NE(list, nullptr);
    auto* grid = user.Find<QTableView>(list, COuvrirPiecesView::IDC_GRID);
    ASSERT_NE(grid, nullptr);
    user.WaitForRows(grid, 3);
    struct Case {
      int group, control;
      QString typed;  // after what the box held, selected
      std::vector<std::string> numbers;
      QString shown;  // what the box then shows; empty: the text typed
    } cases[] = {
        {CCliSearchPanel::kGroupeCode, CCliSearchPanel::IDC_CODE, u"BERNARD\n"_qs, {"3"}, {}},
        {CCliSearchPanel::kGroupeCode, CCliSearchPanel::IDC_CODE, u"MAR\t"_qs, {"1", "2"}, {}},
        {CCliSearchPanel::kGroupeCode, CCliSearchPanel::IDC_CODE, u"\b\t"_qs, {"3", "1", "2"}, {}},  // by their customers' codes
        {CCliSearchPanel::kGroupeNom, CCliSearchPanel::IDC_NOM, u"Boul\n"_qs, {"3"}, {}},
        // From the number typed on, in the list's order.
        {CSearchPanel::kGroupeNumero, CCliSearchPanel::IDC_NUMERO, u"FC 2\n"_qs, {"2", "3"},
         u"Préfixe: FC N°:2"_qs},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed.toStdString());
      auto* header = list->findChild<QToolButton*>(QStringLiteral("group%1").arg(c.group));
      ASSERT_NE(header, nullptr);
      if (!header->isChecked()) user.Click(header);
      auto* edit = user.Find<QLineEdit>(list, c.control);
      ASSERT_NE(edit, nullptr);
      // A click in the box, what it holds selected, then the keys.
      ASSERT_TRUE(e2e::ClickAt(edit));
      if (!edit->text().isEmpty() && c.control != CCliSearchPanel::IDC_NUMERO) e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
      e2e::TypeKeys(c.typed);
      std::vector<std::string> numbers;
      e2e::WaitFor([&] {
        numbers.clear();
        for (const QStringList& row : e2e::DrawnRows(grid)) numbers.push_back(row.value(1).toStdString());
        return numbers == c.numbers;
      });
      EXPECT_EQ(numbers, c.numbers);
      EXPECT_EQ(edit->text().toStdString(), (c.shown.isEmpty() ? c.typed.chopped(1).remove(u'\b') : c.shown).toStdString());
    }
  });
}

// A supplier order of three lines: the lines page's totals follow each
// line as it is typed, and the order closed by its title bar's button and
// saved with Yes is listed at its total.
TEST_F(BackOfficeAtScreen, ASupplierOrderIsStoredAtTheTotalOfItsLines) {
  m_korvane.Session([&](Driver& user) {
    AddSupplier("MOULIN", "Moulins de Savoie");
    QTableView* list = nullptr;
    QMdiSubWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewDocument(user, 6233, u"MOULIN"_qs, list, window));
    auto* tabs = user.Find<QTabWidget>(window, 100);
    auto* lines = user.Find<QTableView>(tabs->currentWidget(), 26742);
    ASSERT_NE(lines, nullptr);
    const QString totalLabels[] = {u"Total HT :"_qs, u"Total Taxes :"_qs, u"Total TTC :"_qs};
    const auto totals = [&] {
      QStringList shown;
      for (const QString& label : totalLabels)
        if (auto* figure = qobject_cast<QLabel*>(user.Labelled(tabs->currentWidget(), label))) shown << figure->text();
      return shown.join(u" / "_qs).toStdString();
    };
    EXPECT_EQ(totals(), "0,00 / 0,00 / 0,00");
    struct Line {
      QString code, quantity, price;
      std::string totals;
    } typed[] = {{u"CAFE250"_qs, u"10"_qs, u"3,20"_qs, "32,00 / 0,00 / 32,00"},
                 {u"CONFITURE"_qs, u"12"_qs, u"6,10"_qs, "105,20 / 0,00 / 105,20"},
                 {u"HUILE1L"_qs, u"6"_qs, u"2,40"_qs, "119,60 / 0,00 / 119,60"}};
    ASSERT_TRUE(user.Focus(lines));
    for (const Line& line : typed) {
      // The code found by Return, then its quantity and its price.
      e2e::TypeKeys(line.code + u"\n"_qs);
      e2e::TypeKeys(u"\t"_qs + line.quantity + u"\t\t\t"_qs + line.price);
      e2e::PressKey(Qt::Key_Down);
      e2e::WaitFor([&] { return totals() == line.totals; });
      EXPECT_EQ(totals(), line.totals) << line.code.toStdString();
    }
    const QString question = user.Message([&] { user.Close(window); }, QMessageBox::Yes);
    EXPECT_EQ(question, u"Voulez-vous enregistrer la pièce ?"_qs);
    user.Key(list, Qt::Key_F5);
    const std::vector<QStringList> rows = user.WaitForRows(list, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].join(u'|').toStdString(),
              (u"CF|1|"_qs + QDate::currentDate().toString(u"dd/MM/yyyy"_qs) + u"|MOULIN|Moulins de Savoie||119,60|"_qs).toStdString());
  });
}

// Escape in a grid cell being typed into cancels that cell's typing only:
// the record window stays, asks nothing, and a second Escape, with nothing
// changed, closes it.
TEST_F(BackOfficeAtScreen, EscapeInACellCancelsTheCellOnly) {
  m_korvane.Session([&](Driver& user) {
    CArticleView* view = OpenArticle(user, u"CAFE250"_qs);
    ASSERT_TRUE(view);
    QWidget* page = user.Find(view, u"page4121"_qs);
    ASSERT_TRUE(page);
    user.ShowPage(page);
    auto* grid = user.Find<QAbstractItemView>(page, CArtComposants::IDC_GRILLE);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(e2e::ClickCell(grid, 0, 0));
    e2e::TypeKeys(u"BAG"_qs);
    ASSERT_TRUE(e2e::WaitFor([&] { return grid->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != grid; }))
        << "typing opened no editor in the cell";
    e2e::PressKey(Qt::Key_Escape);
    EXPECT_EQ(ShownMessage(user, QMessageBox::Cancel).toStdString(), "");
    EXPECT_TRUE(view->isVisible()) << "the article's window closed";
    EXPECT_EQ(e2e::DrawnRows(grid).front().value(0).trimmed().toStdString(), "");
    e2e::PressKey(Qt::Key_Escape);
    EXPECT_EQ(ShownMessage(user, QMessageBox::No).toStdString(), "");
    EXPECT_TRUE(e2e::WaitFor([&] { return !view->isVisible(); })) << "the unchanged article stayed open";
  });
}

// An invoice's payments typed as a person does: Down after a payment
// starts the next on its mode, letters typed into its amount are refused in
// sight, and a payment still in its cell's editor when the invoice is
// closed shows in the grid behind the save question.
TEST_F(BackOfficeAtScreen, PaymentsTypedShowBehindTheSaveQuestion) {
  m_korvane.Session([&](Driver& user) {
    QTableView* list = nullptr;
    QMdiSubWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewDocument(user, 6217, u"MARTIN"_qs, list, window));
    auto* tabs = user.Find<QTabWidget>(window, 100);
    auto* lines = user.Find<QTableView>(tabs->currentWidget(), 26742);
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(user.Focus(lines));
    e2e::TypeKeys(u"CAFE250\n\t4"_qs);
    e2e::PressKey(Qt::Key_Down);
    e2e::ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(4).center());
    auto* payments = user.Find<QTableView>(tabs->currentWidget(), 25260);
    ASSERT_NE(payments, nullptr);
    // The mode, the date, the amount.
    const int mode = 0, amount = 2;
    ASSERT_TRUE(e2e::ClickCell(payments, 0, mode));
    e2e::TypeKeys(u"ES"_qs);
    ASSERT_TRUE(e2e::ClickCell(payments, 0, amount));
    e2e::TypeKeys(u"10"_qs);
    e2e::PressKey(Qt::Key_Down);
    // The next payment from its mode: Tab to its amount, where letters are
    // refused with the cell framed.
    e2e::TypeKeys(u"CB\t\tx"_qs);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && payments->isAncestorOf(editor));
    EXPECT_TRUE(editor->property(EGridWnd::kRefusedKey).toBool()) << "the letter went without a sign";
    e2e::TypeKeys(u"5"_qs);
    EXPECT_FALSE(editor->property(EGridWnd::kRefusedKey).toBool());
    std::vector<QStringList> behind;
    user.Modal([&] { user.Close(window); },
               [&](QWidget* box) {
                 behind = e2e::DrawnRows(payments);
                 user.Answer(box, QMessageBox::Yes);
               });
    ASSERT_GE(behind.size(), 2u);
    EXPECT_EQ(behind[0].value(mode).toStdString() + " " + behind[0].value(amount).toStdString(), "ES 10,00");
    EXPECT_EQ(behind[1].value(mode).toStdString() + " " + behind[1].value(amount).toStdString(), "CB 5,00");
  });
}

// The banks list from "Impressions > Données > Banques...": the criteria
// page shown by a click on its tab, a code typed into "Du :", "Générer un
// PDF" from the output button's menu; the PDF in the user's private
// temporary folder lists the banks from that code on, under the list's
// title.
TEST_F(BackOfficeAtScreen, TheBanksListFromItsMenuWritesThePdfOfTheBanksChosen) {
  m_korvane.Session([&](Driver& user) {
    CBanque banks;
    for (const auto& [code, name] : {std::pair{"C", "Crédit du Centre"}, std::pair{"D", "Dupont et Fils"}}) {
      banks.InitBuffer();
      auto* r = static_cast<uint8_t*>(banks.GetBuffer());
      RecordPutText(r, CBanque::kCode, dict::Banque::Code.width, code);
      RecordPutText(r, dict::Banque::NomBanque.offset, dict::Banque::NomBanque.width, name);
      ASSERT_GE(banks.Insert(), 0);
    }
    const QString pdf = ToQString(GetFreshTempPdfPath("Liste des banques"));
    ASSERT_FALSE(pdf.isEmpty());
    user.Modal([&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Banques..."_qs}); }, [&](QWidget* modal) {
      auto* dialog = dynamic_cast<CPrintListDlg*>(modal);
      ASSERT_TRUE(dialog) << e2e::Describe(modal).toStdString();
      EXPECT_EQ(dialog->windowTitle(), u"Impression Liste des banques"_qs);
      user.ShowPage(dialog->GetCriteriaPage());
      user.Type(user.Find(dialog->GetCriteriaPage(), 25678), u"D"_qs);
      ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(dialog->GetPreviewButton()); }, u"Générer un PDF"_qs));
    });
    ASSERT_TRUE(e2e::WaitFor([&] { return QFileInfo(pdf).size() > 0; })) << pdf.toStdString() << " was not written";
    const QString text = PdfText(pdf);
    QFile::remove(pdf);
    EXPECT_TRUE(text.contains(u"Liste des banques"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"D Dupont et Fils"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Crédit du Centre"_qs)) << text.toStdString();
    // From the banks list: the row of "C" clicked, "Imprimer" from its
    // menu: the dialog prints the selection, the PDF holds that bank only.
    QMdiSubWindow* list = user.Command(5601);
    ASSERT_NE(list, nullptr);
    auto* grid = user.First<CGridCtrl>(list);
    ASSERT_TRUE(grid);
    user.WaitForRows(grid);
    const int row = user.FindRow(grid, u"C"_qs);
    ASSERT_GE(row, 0);
    e2e::ClickCell(grid, row, 0);
    const QString selected = ToQString(GetFreshTempPdfPath("Liste des banques"));
    user.Modal([&] { ASSERT_TRUE(user.RowMenu(grid, row, u"Imprimer..."_qs)); }, [&](QWidget* modal) {
      auto* dialog = dynamic_cast<CPrintListDlg*>(modal);
      ASSERT_TRUE(dialog) << e2e::Describe(modal).toStdString();
      QCheckBox* box = dialog->GetGeneralPage()->GetSelectionBox();
      ASSERT_TRUE(box);
      EXPECT_TRUE(box->isVisible() && box->isChecked());
      ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(dialog->GetPreviewButton()); }, u"Générer un PDF"_qs));
    });
    ASSERT_TRUE(e2e::WaitFor([&] { return QFileInfo(selected).size() > 0; })) << selected.toStdString();
    const QString printed = PdfText(selected);
    QFile::remove(selected);
    EXPECT_TRUE(printed.contains(u"C Crédit du Centre"_qs)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(u"Dupont"_qs)) << printed.toStdString();
  });
}

// The payment modes list from "Impressions > Données > Modes de
// règlement...": the criteria page shown by a click on its tab, "Chèque"
// chosen in its kind by the keyboard, "Générer un PDF": the PDF lists the
// cheque mode and not the card one.
TEST_F(BackOfficeAtScreen, ThePaymentModesListOfOneKindWritesThePdfOfThatKindOnly) {
  m_korvane.Session([&](Driver& user) {
    CModeRegl modes;
    for (const auto& [code, label, kind] : {std::tuple{"XCH", "Chèque à trente jours", int(CModeRegl::natCheque)},
                                            std::tuple{"XCB", "Carte de fidélité", int(CModeRegl::natCarte)}}) {
      modes.InitBuffer();
      auto* r = static_cast<uint8_t*>(modes.GetBuffer());
      RecordPutText(r, CModeRegl::kCode, dict::ModeRegl::Code.width, code);
      RecordPutText(r, CModeRegl::kLibelle, dict::ModeRegl::Libelle.width, label);
      r[CModeRegl::kNature] = static_cast<uint8_t>(kind);
      ASSERT_GE(modes.Insert(), 0);
    }
    const QString pdf = ToQString(GetFreshTempPdfPath("Liste des modes de règlements"));
    ASSERT_FALSE(pdf.isEmpty());
    user.Modal([&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Modes de règlement..."_qs}); },
               [&](QWidget* modal) {
                 auto* dialog = dynamic_cast<CPrintListDlg*>(modal);
                 ASSERT_TRUE(dialog) << e2e::Describe(modal).toStdString();
                 EXPECT_EQ(dialog->windowTitle(), u"Impression Liste des modes de règlements"_qs);
                 user.ShowPage(dialog->GetCriteriaPage());
                 user.Choose(user.Find(dialog->GetCriteriaPage(), 26135), u"Chèque"_qs);
                 ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(dialog->GetPreviewButton()); },
                                            u"Générer un PDF"_qs));
               });
    ASSERT_TRUE(e2e::WaitFor([&] { return QFileInfo(pdf).size() > 0; })) << pdf.toStdString() << " was not written";
    const QString text = PdfText(pdf);
    QFile::remove(pdf);
    EXPECT_TRUE(text.contains(u"Liste des modes de règlements"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XCH Chèque à trente jours"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Carte de fidélité"_qs)) << text.toStdString();
  });
}

// The text of the PDF a list writes when `open` opens its dialog,
// `choose` sets it by clicks and keys and "Générer un PDF" is chosen from
// the output button's menu; empty when none was written.
QString ListPdfAtScreen(Driver& user, const char* title, const std::function<void()>& open,
                        const std::function<void(CPrintListDlg&)>& choose) {
  const QString pdf = ToQString(GetFreshTempPdfPath(title));
  EXPECT_FALSE(pdf.isEmpty());
  user.Modal(open, [&](QWidget* modal) {
    auto* dialog = dynamic_cast<CPrintListDlg*>(modal);
    ASSERT_TRUE(dialog) << e2e::Describe(modal).toStdString();
    choose(*dialog);
    ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(dialog->GetPreviewButton()); }, u"Générer un PDF"_qs));
  });
  if (!e2e::WaitFor([&] { return QFileInfo(pdf).size() > 0; })) {
    ADD_FAILURE() << pdf.toStdString() << " was not written";
    return QString();
  }
  const QString text = PdfText(pdf);
  QFile::remove(pdf);
  return text;
}

// The standard texts list from "Impressions > Données > Textes
// standards...": its one page, a label typed into "Du :", "Au :" left on
// the last text: the texts from that label on.
TEST_F(BackOfficeAtScreen, TheStandardTextsListFromALabelWritesThePdfOfTheTextsFromThere) {
  m_korvane.Session([&](Driver& user) {
    CTextes texts;
    for (const char* label : {"Avoir sur retour", "Conditions générales", "Relance amiable"}) {
      texts.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(texts.GetBuffer()), CTextes::kTitre, CTextes::kTailleTitre, label);
      ASSERT_GE(texts.Insert(), 0);
    }
    const QString text = ListPdfAtScreen(
        user, TextsList().title, [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Textes standards..."_qs}); },
        [&](CPrintListDlg& dialog) {
          auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          user.Type(page->GetFrom(0), u"Conditions générales"_qs);
        });
    EXPECT_TRUE(text.contains(u"Liste des textes standards"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Conditions générales"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Relance amiable"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Avoir sur retour"_qs)) << text.toStdString();
  });
}

// The activity codes list from "Impressions > Données > Divers > Codes
// NAF...": the label key chosen on the general page, a label typed into
// "Du :" on the criteria page, "Au :" left on the last label: the codes
// whose label comes from there on (the dossier's own codes included).
TEST_F(BackOfficeAtScreen, TheNafCodesListByLabelFromALabelWritesThePdfOfThoseCodes) {
  m_korvane.Session([&](Driver& user) {
    EDataTable codes(static_cast<int>(dict::NAF::kTableId), nullptr);
    for (const auto& [code, label] : {std::pair{"Z9601", "ZZ Blanchisserie"}, std::pair{"Z9602", "ZZ Soins de beauté"},
                                      std::pair{"Z0111", "ZZ Culture de céréales"}}) {
      codes.InitBuffer();
      auto* r = static_cast<uint8_t*>(codes.GetBuffer());
      RecordPutText(r, dict::NAF::CodeNAF.offset, dict::NAF::CodeNAF.width, code);
      RecordPutText(r, dict::NAF::LibelleNAF.offset, dict::NAF::LibelleNAF.width, label);
      ASSERT_GE(codes.Insert(), 0);
    }
    const QString text = ListPdfAtScreen(
        user, NafCodesList().title,
        [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Divers"_qs, u"Codes NAF..."_qs}); },
        [&](CPrintListDlg& dialog) {
          auto* keys = user.Find<QComboBox>(dialog.GetGeneralPage(), 25243);
          ASSERT_TRUE(keys);
          ASSERT_EQ(keys->count(), 2);
          user.Choose(keys, keys->itemText(1));
          auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          user.ShowPage(page);
          user.Type(page->GetFrom(1), u"ZZ Culture de céréales"_qs);
        });
    EXPECT_TRUE(text.contains(u"Liste des codes NAF"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Z9602 ZZ Soins de beauté"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Z0111 ZZ Culture de céréales"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"ZZ Blanchisserie"_qs)) << text.toStdString();
  });
}

// The eco-participation article codes from "Impressions > Données > Divers
// > Eco-participation sur mobilier > Codes article...": "Eco-Mobilier"
// chosen in the organisation combo: its codes only, "Valdelia"'s left out.
TEST_F(BackOfficeAtScreen, TheEcoArticleCodesOfOneOrganisationWriteThePdfOfItsCodes) {
  m_korvane.Session([&](Driver& user) {
    EDataTable codes(static_cast<int>(dict::EcoMobilier::kTableId), nullptr);
    int16_t ident = 9100;
    for (const auto& [code, organisation, scale] :
         {std::tuple{"ZZECO1", 1, "ZE1"}, std::tuple{"ZZVAL1", 0, "ZV1"}, std::tuple{"ZZECO2", 1, "ZE2"}}) {
      codes.InitBuffer();
      auto* r = static_cast<uint8_t*>(codes.GetBuffer());
      std::memcpy(r + dict::EcoMobilier::Ident.offset, &++ident, sizeof ident);
      RecordPutText(r, dict::EcoMobilier::CodeEcoMobilier.offset, dict::EcoMobilier::CodeEcoMobilier.width, code);
      r[dict::EcoMobilier::Organisme.offset] = static_cast<uint8_t>(organisation);
      RecordPutText(r, dict::EcoMobilier::CodeBareme.offset, dict::EcoMobilier::CodeBareme.width, scale);
      ASSERT_GE(codes.Insert(), 0);
    }
    const QString text = ListPdfAtScreen(
        user, EcoArticleCodesList().title,
        [&] {
          user.Menu({u"Impressions"_qs, u"Données"_qs, u"Divers"_qs, u"Eco-participation sur mobilier"_qs,
                     u"Codes article..."_qs});
        },
        [&](CPrintListDlg& dialog) {
          auto* page = dynamic_cast<COptionPrintEcoMobilier*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          user.ShowPage(page);
          user.Choose(page->GetOrganisationCombo(), u"Eco-Mobilier"_qs);
        });
    EXPECT_TRUE(text.contains(u"Impression des codes article de l'éco-participation sur mobilier"_qs))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"ZZECO1 ZE1"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"ZZECO2 ZE2"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"ZZVAL1"_qs)) << text.toStdString();
  });
}

// The transport modes from "Impressions > Données > D.E.B. > Mode de
// transport...": a label typed into the labels' "Du :", the codes' key
// kept: the modes from that label on, in number order (9 before 10).
TEST_F(BackOfficeAtScreen, TheTransportModesFromALabelWriteThePdfInNumberOrder) {
  m_korvane.Session([&](Driver& user) {
    EDataTable modes(static_cast<int>(dict::ModeTransport::kTableId), nullptr);
    for (const auto& [code, label] : {std::pair{10u, "Route"}, std::pair{9u, "Mer"}, std::pair{3u, "Air"}}) {
      modes.InitBuffer();
      auto* r = static_cast<uint8_t*>(modes.GetBuffer());
      std::memcpy(r + dict::ModeTransport::Code.offset, &code, sizeof code);
      RecordPutText(r, dict::ModeTransport::Libelle.offset, dict::ModeTransport::Libelle.width, label);
      ASSERT_GE(modes.Insert(), 0);
    }
    const QString text = ListPdfAtScreen(
        user, TransportModesList().title,
        [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"D.E.B."_qs, u"Mode de transport..."_qs}); },
        [&](CPrintListDlg& dialog) {
          auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          user.ShowPage(page);
          user.Type(page->GetFrom(1), u"Mer"_qs);
        });
    EXPECT_TRUE(text.contains(u"Liste des modes de Transport (D.E.B.)"_qs)) << text.toStdString();
    EXPECT_TRUE(text.indexOf(u"9 Mer"_qs) >= 0 && text.indexOf(u"9 Mer"_qs) < text.indexOf(u"10 Route"_qs))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"Air"_qs)) << text.toStdString();
  });
}

// The subscription types list from "Impressions > Données >
// Abonnements...": the criteria page shown by a click on its tab,
// "Inactif" chosen in its state: the inactive type with its line, not the
// active one.
TEST_F(BackOfficeAtScreen, TheSubscriptionTypesListOfInactiveTypesWritesThePdfOfThoseTypes) {
  m_korvane.Session([&](Driver& user) {
    CAbtDesc types;
    for (const auto& [code, label, inactive] :
         {std::tuple{"XACTIF", "Forfait du matin", 0}, std::tuple{"XDORMANT", "Forfait d'hiver", 1}}) {
      types.InitBuffer();
      auto* r = static_cast<uint8_t*>(types.GetBuffer());
      RecordPutText(r, CAbtDesc::kCodeAbtDesc, CAbtDesc::kTailleCode, code);
      RecordPutText(r, CAbtDesc::kLibelle, CAbtDesc::kTailleLibelle, label);
      r[CAbtDesc::kInactif] = static_cast<uint8_t>(inactive);
      ASSERT_GE(types.Insert(), 0);
    }
    CAbtDescLigne lines;
    lines.InitBuffer();
    auto* l = static_cast<uint8_t*>(lines.GetBuffer());
    RecordPutText(l, CAbtDescLigne::kCodeAbtDesc, CAbtDesc::kTailleCode, "XDORMANT");
    RecordPutText(l, CAbtDescLigne::kCodeArticle, 17, "XSKI");
    RecordPutText(l, CAbtDescLigne::kDesignation, 33, "Journée de ski");
    ASSERT_GE(lines.Insert(), 0);
    const QString text = ListPdfAtScreen(
        user, SubscriptionTypesList().title,
        [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Abonnements..."_qs}); },
        [&](CPrintListDlg& dialog) {
          EXPECT_EQ(dialog.windowTitle(), u"Impression des Types d'Abonnements"_qs);
          user.ShowPage(dialog.GetCriteriaPage());
          user.Choose(user.Find(dialog.GetCriteriaPage(), COptionRanges::IDC_STATE), u"Inactif"_qs);
        });
    EXPECT_TRUE(text.contains(u"XDORMANT Forfait d'hiver"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XSKI Journée de ski"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Forfait du matin"_qs)) << text.toStdString();
  });
}

// The subscriptions sold from "Impressions > Historique des ventes >
// Abonnements..." (the back office's sales histories): December 2026
// typed into the period's dates: the subscription running into December
// is listed, the one that ended on 30 November is not.
TEST_F(BackOfficeAtScreen, TheSubscriptionsSoldOfATypedPeriodWriteThePdfOfThoseRunningInIt) {
  m_korvane.Session([&](Driver& user) {
    CAbtUsage sales;
    for (const auto& [number, customer, start, end] :
         {std::tuple{51, "XRUNNING", EDate(2026, 12, 1), EDate(2027, 11, 30)},
          std::tuple{52, "XENDED", EDate(2025, 12, 1), EDate(2026, 11, 30)}}) {
      sales.InitBuffer();
      auto* r = static_cast<uint8_t*>(sales.GetBuffer());
      RecordPut<int32_t>(r, CAbtUsage::kNumAbonnement, number);
      RecordPutText(r, CAbtUsage::kCodeClient, CAbtUsage::kTailleCodeClient, customer);
      RecordPutText(r, CAbtUsage::kCodeAbtDesc, CAbtDesc::kTailleCode, "XCURE");
      RecordPut<EDate>(r, CAbtUsage::kDateDebut, start);
      RecordPut<EDate>(r, CAbtUsage::kDateFin, end);
      ASSERT_GE(sales.Insert(), 0);
    }
    const QString text = ListPdfAtScreen(
        user, SubscriptionsSoldList().title,
        [&] { user.Menu({u"Impressions"_qs, u"Historique des ventes"_qs, u"Abonnements..."_qs}); },
        [&](CPrintListDlg& dialog) {
          EXPECT_EQ(dialog.windowTitle(), u"Impression des Abonnements Vendus"_qs);
          auto* period = dynamic_cast<COptionPeriode*>(dialog.GetGeneralPage());
          ASSERT_TRUE(period);
          user.Type(period->GetStartEdit(), u"01/12/2026"_qs);
          user.Type(period->GetEndEdit(), u"31/12/2026"_qs);
        });
    EXPECT_TRUE(text.contains(u"51 XRUNNING XCURE"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"XENDED"_qs)) << text.toStdString();
  });
}

// The deals list from "Impressions > Données > Affaires...": the criteria
// page shown by a click on its tab, a code typed into "Du :": the deals
// from that code on.
TEST_F(BackOfficeAtScreen, TheDealsListFromACodeWritesThePdfOfTheDealsFromThere) {
  m_korvane.Session([&](Driver& user) {
    CAffaire deals;
    for (const auto& [code, label] : {std::pair{"XAF1", "Cuisine Martin"}, std::pair{"XAF2", "Terrasse Durand"}}) {
      deals.InitBuffer();
      auto* r = static_cast<uint8_t*>(deals.GetBuffer());
      RecordPutText(r, CAffaire::kCodeAffaire, CAffaire::kCodeAffaireSize, code);
      RecordPutText(r, CAffaire::kLibelle, CAffaire::kLibelleSize, label);
      ASSERT_GE(deals.Insert(), 0);
    }
    const QString text = ListPdfAtScreen(
        user, DealsList().title, [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Affaires..."_qs}); },
        [&](CPrintListDlg& dialog) {
          user.ShowPage(dialog.GetCriteriaPage());
          user.Type(user.Find(dialog.GetCriteriaPage(), 25678), u"XAF2"_qs);
        });
    EXPECT_TRUE(text.contains(u"XAF2 Terrasse Durand"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Cuisine Martin"_qs)) << text.toStdString();
  });
}

// The addresses list from the addresses' browse list: the row of one
// address clicked, "Imprimer..." from its menu: the dialog prints the
// selection, the PDF holds that address only.
TEST_F(BackOfficeAtScreen, TheAddressesListPrintsTheAddressChosenInItsBrowseList) {
  m_korvane.Session([&](Driver& user) {
    CAdresses addresses;
    for (const auto& [party, street] :
         {std::pair{"XADR1", "12 rue des Lilas"}, std::pair{"XADR2", "7 avenue des Roses"}}) {
      addresses.InitBuffer();
      auto* r = static_cast<uint8_t*>(addresses.GetBuffer());
      r[CAdresses::kTypeTiers] = 1;
      RecordPutText(r, CAdresses::kCodeTiers, CAdresses::kCodeTiersSize, party);
      RecordPutText(r, CAdresses::kAdresse, CAdresses::kTexteSize, street);
      ASSERT_GE(addresses.Insert(), 0);
    }
    QMdiSubWindow* list = user.Command(20468);
    ASSERT_NE(list, nullptr);
    auto* grid = user.First<CGridCtrl>(list);
    ASSERT_TRUE(grid);
    user.WaitForRows(grid);
    const int row = user.FindRow(grid, u"XADR2"_qs);
    ASSERT_GE(row, 0);
    e2e::ClickCell(grid, row, 0);
    const QString text = ListPdfAtScreen(
        user, AddressesList().title, [&] { ASSERT_TRUE(user.RowMenu(grid, row, u"Imprimer..."_qs)); },
        [&](CPrintListDlg& dialog) {
          EXPECT_EQ(dialog.windowTitle(), u"Impression Liste des adresses"_qs);
          QCheckBox* box = dialog.GetCriteriaPage()->GetSelectionBox();
          ASSERT_TRUE(box);
          EXPECT_TRUE(box->isVisible() && box->isChecked());
        });
    EXPECT_TRUE(text.contains(u"XADR2 7 avenue des Roses"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Lilas"_qs)) << text.toStdString();
  });
}

// The loyalty schemes list from their browse list: "Imprimer..." from a
// row's menu, no print-selection box, a label typed into "Du :", "Au :"
// left on the last label: the schemes from that label on, whatever row
// was clicked.
TEST_F(BackOfficeAtScreen, TheLoyaltySchemesListFromALabelWritesThePdfOfTheSchemesFromThere) {
  m_korvane.Session([&](Driver& user) {
    // Numbered by the table after the dossier's own programme.
    CFidelite schemes;
    for (const char* label : {"XCarte Or", "XCarte Argent", "XCarte Bronze"}) {
      schemes.InitBuffer();
      auto* r = static_cast<uint8_t*>(schemes.GetBuffer());
      RecordPutText(r, CFidelite::kLibelle, CFidelite::kLibelleSize, label);
      ASSERT_GE(schemes.Insert(), 0);
    }
    // No back-office menu opens the schemes' list: it is opened as the
    // program does, the rest is done by clicks and keys.
    ASSERT_NE(CTralonApp::GetApp()->OpenTableWindow(dict::Fidelite::kTableId), nullptr);
    QCoreApplication::processEvents();
    QMdiSubWindow* list = user.ActiveWindow();
    ASSERT_NE(list, nullptr);
    auto* grid = user.First<CGridCtrl>(list);
    ASSERT_TRUE(grid);
    user.WaitForRows(grid);
    const int row = user.FindRow(grid, u"XCarte Argent"_qs);
    ASSERT_GE(row, 0);
    e2e::ClickCell(grid, row, 0);
    const QString text = ListPdfAtScreen(
        user, LoyaltySchemesList().title, [&] { ASSERT_TRUE(user.RowMenu(grid, row, u"Imprimer..."_qs)); },
        [&](CPrintListDlg& dialog) {
          auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          EXPECT_EQ(page->GetSelectionBox(), nullptr);
          user.Type(page->GetFrom(0), u"XCarte Bronze"_qs);
        });
    EXPECT_TRUE(text.contains(u"Impression Fidélités"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XCarte Or"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XCarte Bronze"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Argent"_qs)) << text.toStdString();
  });
}

// An assembly short of a component, from the articles list: the row's
// "Assemblage/Désassemblage..." with the availability ticked and 4 typed,
// OK and Yes; in the shortage dialog the stock entry taken by Alt+B and
// Return: a new stock entry opens with the component's line of what it
// lacks (3 a unit, 12 needed, 10 in stock: 2); F2 and Yes store it and
// only then does the stock reach 12.
TEST_F(BackOfficeAtScreen, AnAssemblyShortOfAComponentOpensTheStockEntryOfWhatItLacks) {
  m_korvane.Session([&](Driver& user) {
    CArticle articles;
    for (const auto& [code, kind, stock] : {std::tuple{"XPIECE", 0, 10.0}, std::tuple{"XKIT", 1, 0.0}}) {
      articles.InitBuffer();
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
      RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, code);
      RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
      a[CArticle::kOption1] = 1;
      a[CArticle::kTypeArt] = static_cast<uint8_t>(kind);
      RecordPut<double>(a, CArticle::kQteEntrees, stock);
      ASSERT_GE(articles.Insert(), 0);
    }
    CComposant composants;
    composants.InitBuffer();
    auto* c = static_cast<uint8_t*>(composants.GetBuffer());
    RecordPutText(c, CComposant::kCodeCompose, CComposant::kCodeSize, "XKIT");
    RecordPutText(c, CComposant::kCodeComposant, CComposant::kCodeSize, "XPIECE");
    RecordPut<double>(c, CComposant::kQuantite, 3);
    ASSERT_GE(composants.Insert(), 0);
    QMdiSubWindow* list = user.Command(5596);
    ASSERT_NE(list, nullptr);
    auto* grid = user.First<CGridCtrl>(list);
    ASSERT_TRUE(grid);
    user.WaitForRows(grid);
    const int row = user.FindRow(grid, u"XKIT"_qs);
    ASSERT_GE(row, 0);
    e2e::ClickCell(grid, row, 0);
    bool choisi = false;
    user.Modal([&] { ASSERT_TRUE(user.RowMenu(grid, row, u"Assemblage/Désassemblage..."_qs)); }, [&](QWidget* modal) {
      auto* controle = user.Find<QCheckBox>(modal, 26084);
      ASSERT_TRUE(controle);
      if (!controle->isChecked()) user.Click(controle);
      user.Type(user.Find(modal, 25329), u"4"_qs, false);
      // The confirmation, then the shortage dialog, open inside OK's
      // handling: answered from a timer of the loops they run.
      auto* timer = new QTimer;
      timer->setInterval(50);
      QObject::connect(timer, &QTimer::timeout, [&user, timer, modal, &choisi] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || shown == modal || !shown->isVisible()) return;
        if (shown->objectName() != u"composantsNonDispo"_qs) {
          user.Answer(shown, QMessageBox::Yes);
          return;
        }
        timer->stop();
        timer->deleteLater();
        e2e::Settle();
        auto* entree = shown->findChild<QRadioButton*>(u"ctl26089"_qs);
        if (!entree || !entree->isEnabled()) {
          ADD_FAILURE() << "no stock entry offered";
          static_cast<QDialog*>(shown)->reject();
          return;
        }
        e2e::PressKey(Qt::Key_B, Qt::AltModifier);
        choisi = e2e::WaitFor([&] { return entree->isChecked(); }, 3000);
        if (!choisi) {
          static_cast<QDialog*>(shown)->reject();
          return;
        }
        e2e::PressKey(Qt::Key_Return);
      });
      timer->start();
      user.Click(user.Find(modal, 1));
    });
    ASSERT_TRUE(choisi) << "the stock entry was not chosen by its key";
    ASSERT_TRUE(e2e::WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != list; }))
        << "no stock entry opened";
    QMdiSubWindow* window = user.ActiveWindow();
    EXPECT_TRUE(window->windowTitle().contains(u"Entrées de Stock"_qs)) << window->windowTitle().toStdString();
    auto* lines = user.Find<QAbstractItemView>(window, CStockView::IDC_GRILLE);
    ASSERT_TRUE(lines);
    EXPECT_GE(user.FindRow(lines, u"XPIECE"_qs), 0);
    articles.InitBuffer();
    char cle[CArticle::kCodeArtSize] = "XPIECE";
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kStockReel), 10);
    const QString question = user.Message([&] { user.Key(window, Qt::Key_F2); }, QMessageBox::Yes);
    EXPECT_FALSE(question.isEmpty());
    ASSERT_TRUE(e2e::WaitFor([&] {
      return articles.GetEqual(0, cle, sizeof cle) >= 0 &&
             RecordGet<double>(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kStockReel) == 12;
    })) << "the entry did not bring the stock to 12";
    CArticle kits;
    char kit[CArticle::kCodeArtSize] = "XKIT";
    ASSERT_GE(kits.GetEqual(0, kit, sizeof kit), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<uint8_t*>(kits.GetBuffer()), CArticle::kStockReel), 0)
        << "the assembly did not run";
  });
}

}  // namespace

// The collections list from "Impressions > Données > Collections...": the
// codes page's tab clicked, a code typed into "Au :": the collections up
// to it.
TEST_F(BackOfficeAtScreen, TheCollectionsListUpToACodeWritesThePdfOfTheCollectionsUpToIt) {
  m_korvane.Session([&](Driver& user) {
    {
      EDataTable collections(dict::Collection::kTableId, nullptr);
      for (const auto& [code, label] : {std::pair{"XCO1", "XEte 2027"}, std::pair{"XCO2", "XHiver 2027"},
                                        std::pair{"XCO3", "XPrintemps 2028"}}) {
        collections.InitBuffer();
        auto* r = static_cast<uint8_t*>(collections.GetBuffer());
        RecordPutText(r, dict::Collection::Code.offset, dict::Collection::Code.width, code);
        RecordPutText(r, dict::Collection::Libelle.offset, dict::Collection::Libelle.width, label);
        ASSERT_GE(collections.Insert(), 0);
      }
    }
    const QString text = ListPdfAtScreen(
        user, CollectionsList().title, [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Collections..."_qs}); },
        [&](CPrintListDlg& dialog) {
          EXPECT_EQ(dialog.windowTitle(), u"Impression Collections"_qs);
          auto* tabs = dialog.findChild<QTabWidget*>();
          ASSERT_TRUE(tabs);
          e2e::ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
          auto* page = dynamic_cast<COptionCollection*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          ASSERT_TRUE(e2e::WaitFor([&] { return page->IsShown(); }));
          user.Type(page->GetRange(COptionCollection::rangeCode).to, u"XCO2"_qs);
        });
    EXPECT_TRUE(text.contains(u"Liste des collections"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XCO1 XEte 2027"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XCO2 XHiver 2027"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"XPrintemps"_qs)) << text.toStdString();
  });
}

// The countries list from "Impressions > Données > Divers > Pays...": its one page,
// a name typed into "Du :" and another into "Au :": the countries between
// them, in name order.
TEST_F(BackOfficeAtScreen, TheCountriesListBetweenTwoNamesWritesThePdfOfTheCountriesBetween) {
  m_korvane.Session([&](Driver& user) {
    {
      EDataTable countries(dict::Pays::kTableId, nullptr);
      int16_t id = 700;
      for (const char* name : {"XZAutriche", "XZBulgarie", "XZChypre", "XZDanemark"}) {
        countries.InitBuffer();
        auto* r = static_cast<uint8_t*>(countries.GetBuffer());
        ++id;
        std::memcpy(r + dict::Pays::IDPays.offset, &id, sizeof id);
        RecordPutText(r, dict::Pays::Nom.offset, dict::Pays::Nom.width, name);
        ASSERT_GE(countries.Insert(), 0);
      }
    }
    const QString text = ListPdfAtScreen(
        user, CountriesList().title, [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Divers"_qs, u"Pays..."_qs}); },
        [&](CPrintListDlg& dialog) {
          auto* page = dynamic_cast<COptionRanges*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          user.Type(page->GetFrom(0), u"XZBulgarie"_qs);
          user.Type(page->GetTo(0), u"XZChypre"_qs);
        });
    EXPECT_TRUE(text.contains(u"Liste des pays"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XZBulgarie"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XZChypre"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"XZAutriche"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"XZDanemark"_qs)) << text.toStdString();
  });
}

// The postal codes list from "Impressions > Données > Divers > Codes
// postaux...": the departments page never shown, a code typed into "Au :"
// of the codes page: the company's country's codes up to it, not another
// country's.
TEST_F(BackOfficeAtScreen, ThePostalCodesListUpToACodeWritesThePdfOfTheCompanysCountryOnly) {
  m_korvane.Session([&](Driver& user) {
    const int16_t country = RecordGet<int16_t>(EAppServices::CurrentSocieteRecord(), CSociete::kPaysSociete);
    {
      EDataTable cities(dict::Villes::kTableId, nullptr);
      for (const auto& [id, code, city] : {std::tuple{country, "00101", "XVille Une"},
                                           std::tuple{country, "00102", "XVille Deux"},
                                           std::tuple{country, "00103", "XVille Trois"},
                                           std::tuple{static_cast<int16_t>(country + 1), "00100", "XVille Ailleurs"}}) {
        cities.InitBuffer();
        auto* r = static_cast<uint8_t*>(cities.GetBuffer());
        RecordPutText(r, dict::Villes::CodePostal.offset, dict::Villes::CodePostal.width, code);
        RecordPutText(r, dict::Villes::NomVille.offset, dict::Villes::NomVille.width, city);
        std::memcpy(r + dict::Villes::Pays.offset, &id, sizeof id);
        ASSERT_GE(cities.Insert(), 0);
      }
    }
    const QString text = ListPdfAtScreen(
        user, PostalCodesList().title,
        [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Divers"_qs, u"Codes postaux..."_qs}); },
        [&](CPrintListDlg& dialog) {
          EXPECT_EQ(dialog.windowTitle(), u"Impression des codes postaux"_qs);
          auto* tabs = dialog.findChild<QTabWidget*>();
          ASSERT_TRUE(tabs);
          ASSERT_EQ(tabs->count(), 3);
          e2e::ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
          auto* page = dynamic_cast<COptionCodesPostaux*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          ASSERT_TRUE(e2e::WaitFor([&] { return page->IsShown(); }));
          user.Type(page->GetCodeFrom(), u"00100"_qs);
          user.Type(page->GetCodeTo(), u"00102"_qs);
        });
    EXPECT_TRUE(text.contains(u"Impression des codes postaux"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"00101 XVille Une"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"00102 XVille Deux"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"XVille Trois"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"XVille Ailleurs"_qs)) << text.toStdString();
  });
}

// The price grids list from "Impressions > Données > Grilles de
// tarifs...": "Famille article puis par code article" ticked by a click, a
// grid code typed into "Au :": that grid's prices under their family.
TEST_F(BackOfficeAtScreen, ThePriceGridsListByFamilyWritesThePdfOfTheGridsUpToACode) {
  m_korvane.Session([&](Driver& user) {
    {
      EDataTable families(dict::Famille::kTableId, nullptr), articles(dict::Article::kTableId, nullptr),
          grids(dict::GrilleTarifs::kTableId, nullptr), prices(dict::GTArtFam::kTableId, nullptr);
      families.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(families.GetBuffer()), dict::Famille::Code.offset, dict::Famille::Code.width, "XFAM");
      RecordPutText(static_cast<uint8_t*>(families.GetBuffer()), dict::Famille::Libelle.offset, dict::Famille::Libelle.width,
                    "XFamille des grilles");
      ASSERT_GE(families.Insert(), 0);
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset, dict::Article::CodeArt.width,
                    "XART1");
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeFam.offset, dict::Article::CodeFam.width,
                    "XFAM");
      ASSERT_GE(articles.Insert(), 0);
      for (const auto& [code, label] : {std::pair{"XG1", "XGrille un"}, std::pair{"XG2", "XGrille deux"}}) {
        grids.InitBuffer();
        RecordPutText(static_cast<uint8_t*>(grids.GetBuffer()), dict::GrilleTarifs::CodeGrille.offset,
                      dict::GrilleTarifs::CodeGrille.width, code);
        RecordPutText(static_cast<uint8_t*>(grids.GetBuffer()), dict::GrilleTarifs::Libelle.offset,
                      dict::GrilleTarifs::Libelle.width, label);
        ASSERT_GE(grids.Insert(), 0);
        prices.InitBuffer();
        RecordPutText(static_cast<uint8_t*>(prices.GetBuffer()), dict::GTArtFam::CodeGrille.offset,
                      dict::GTArtFam::CodeGrille.width, code);
        RecordPutText(static_cast<uint8_t*>(prices.GetBuffer()), dict::GTArtFam::Code.offset, dict::GTArtFam::Code.width,
                      "XART1");
        ASSERT_GE(prices.Insert(), 0);
      }
    }
    const QString text = ListPdfAtScreen(
        user, PriceGridsList().title, [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Grilles de tarifs..."_qs}); },
        [&](CPrintListDlg& dialog) {
          auto* general = dynamic_cast<COptionFicheGrillesTarifs*>(dialog.GetGeneralPage());
          ASSERT_TRUE(general);
          user.Click(general->GetByFamilyBox());
          ASSERT_TRUE(general->GetByFamilyBox()->isChecked());
          auto* tabs = dialog.findChild<QTabWidget*>();
          ASSERT_TRUE(tabs);
          e2e::ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
          auto* page = dynamic_cast<COptionPrintGrillesTarifs*>(dialog.GetCriteriaPage());
          ASSERT_TRUE(page);
          ASSERT_TRUE(e2e::WaitFor([&] { return page->IsShown(); }));
          user.Type(page->GetFrom(0), u"XG1"_qs);
          user.Type(page->GetTo(0), u"XG1"_qs);
        });
    EXPECT_TRUE(text.contains(u"Liste des Grilles de Tarifs"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XG1 XGrille un"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Famille XFAM XFamille des grilles"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XART1"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"XGrille deux"_qs)) << text.toStdString();
  });
}

// The variant axes list from "Impressions > Données > Gammes...": the
// second axis's box ticked by a click, the first's left as saved
// (unticked): one page, of the second axis's values.
TEST_F(BackOfficeAtScreen, TheAxesListOfTheSecondAxisWritesThePdfOfItsValues) {
  m_korvane.Session([&](Driver& user) {
    auto* company = const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord());
    ASSERT_NE(company, nullptr);
    const int16_t axes = RecordGet<int16_t>(company, CSociete::kNbGammes);
    RecordPut<int16_t>(company, CSociete::kNbGammes, 3);
    {
      EDataTable first(20002, nullptr), second(20009, nullptr);
      for (auto& [table, code, label] : {std::tuple{&first, "XROUGE", "XRouge vif"}, std::tuple{&second, "XXL", "XTres grand"}}) {
        table->InitBuffer();
        RecordPutText(static_cast<uint8_t*>(table->GetBuffer()), 0, 10, code);
        RecordPutText(static_cast<uint8_t*>(table->GetBuffer()), 10, 33, label);
        ASSERT_GE(table->Insert(), 0);
      }
    }
    const QString text = ListPdfAtScreen(
        user, AxesList().title, [&] { user.Menu({u"Impressions"_qs, u"Données"_qs, u"Gammes..."_qs}); },
        [&](CPrintListDlg& dialog) {
          EXPECT_EQ(dialog.windowTitle(), u"Impression Liste des gammes"_qs);
          auto* box = dialog.GetGeneralPage()->findChild<QCheckBox*>(u"ctl27548"_qs);
          ASSERT_TRUE(box);
          ASSERT_TRUE(box->isVisible());
          user.Click(box);
          ASSERT_TRUE(box->isChecked());
        });
    RecordPut<int16_t>(company, CSociete::kNbGammes, axes);
    EXPECT_TRUE(text.contains(u"Liste des gammes"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"XXL XTres grand"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"XRouge"_qs)) << text.toStdString();
  });
}

}  // namespace back_office_screen_test
