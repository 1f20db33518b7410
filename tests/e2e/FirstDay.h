#pragma once
// The steps of a shop's first day through the program's windows, as a
// fixture that later scenarios of the same day build on: the dossier made
// by the new-dossier wizard, the company's identity, an article family,
// three articles, payment terms and a customer, and the checks that find
// each of them again after the program started anew.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QWizard>
#include <QtTest/QTest>
#include <ostream>
#include <string>

#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "management/recordviews/CArtComposants.h"
#include "management/recordviews/CArtTarifs.h"
#include "management/recordviews/CArticleView.h"
#include "management/recordviews/CClientPages.h"
#include "management/recordviews/CBanqueView.h"
#include "management/recordviews/CClientView.h"
#include "framework/orvasse/controls/EEdit.h"
#include "management/recordviews/CFournView.h"
#include "management/recordviews/CUniteView.h"
#include "management/recordviews/CRemisesView.h"
#include "management/recordviews/CPaysView.h"
#include "management/recordviews/CFraisPortView.h"
#include "management/recordviews/CRepresentantView.h"
#include "management/recordviews/CModeReglView.h"
#include "ui/views/EPropertySheet.h"
#include "management/referenceviews/CFamArrondi.h"
#include "management/referenceviews/CFamTVATPF.h"
#include "management/referenceviews/CFamilleView.h"
#include "management/stock/COuvrirPiecesStock.h"
#include "management/stock/CStockFigures.h"
#include "management/stock/CStockView.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/grid/CGridCtrl.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/KorvaneRun.h"

namespace e2e {

// The private temporary folder of the end-to-end program, registered once.
inline const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/e2e-first-day-XXXXXX");

// What the shop types on its first day.
constexpr char16_t kSociete[] = u"Épicerie du Port";

// The stock summary of the article's record window: entries, exits,
// current stock, customer orders and virtual stock, as shown.
struct StockSummary {
  std::string entrees, sorties, actuel, commandes, virtuel;
  bool operator==(const StockSummary&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const StockSummary& s) {
    return out << s.entrees << " in, " << s.sorties << " out, " << s.actuel << " in stock, " << s.commandes
               << " ordered, " << s.virtuel << " virtual";
  }
};

// `print` (a menu's "Imprimer..."), "Fichier PDF" and `file` typed in the
// file dialog: the text of the PDF written there.
QString PrintToPdf(Driver& user, const std::function<bool()>& print, const QString& file);
// The invoice of the day, still open, printed to a PDF in `folder` from
// its window, its text checked (company, number, customer, lines, VAT,
// totals, due dates), then from the invoices list.
void PrintInvoiceOfTheDay(Driver& user, const QString& folder);
// "Impressions > Stock > Etat de stock..." on its own period, "Générer un
// PDF" from the output button's menu, written to `file`: the text of the
// PDF holds each of `rows` (an article's printed row).
void StockStateOfTheDay(Driver& user, const QString& file, const QStringList& rows);

// A scenario of the day derives from it and runs its steps, in order, in
// the sessions of `m_korvane`.
class FirstDay : public ::testing::Test {
 protected:
  // --- the dossier -----------------------------------------------------------
  // "Fichier > Nouveau...": the end-of-support warning accepted, then the
  // wizard's five pages; the new dossier opens in place of the
  // demonstration one.
  void MakeDossier(Driver& user) {
    // A fresh install asks nothing first: the wizard opens at once.
    user.Modal([&] { user.Menu({u"Fichier"_qs, u"Nouveau..."_qs}); }, [&](QWidget* modal) {
      auto* wizard = qobject_cast<QWizard*>(modal);
      ASSERT_TRUE(wizard) << Describe(modal).toStdString();
      FillWizard(user, *wizard);
    });
    ASSERT_TRUE(m_korvane.App().IsDossierOpen());
    EXPECT_TRUE(m_korvane.Frame().windowTitle().contains(u"EpicerieduPort"_qs) ||
                m_korvane.Frame().windowTitle().contains(QString::fromUtf16(kSociete)))
        << m_korvane.Frame().windowTitle().toStdString();
  }
  void FillWizard(Driver& user, QWizard& wizard) {
    const auto next = [&] {
      const int page = wizard.currentId();
      user.Click(wizard.button(QWizard::NextButton));
      ASSERT_EQ(wizard.currentId(), page + 1) << Describe(&wizard).toStdString();
    };
    QWidget* page = wizard.currentPage();
    user.Type(user.Find(page, 26793), QString::fromUtf16(kSociete));
    m_folder = user.Find<QLabel>(page, u"ctlDossierPath"_qs)->text();
    ASSERT_NO_FATAL_FAILURE(next());
    page = wizard.currentPage();
    user.Type(user.Find(page, 26798), u"SARL"_qs);
    user.Type(user.Find(page, 26799), u"44306184100025"_qs);
    user.Type(user.Find(page, 26803), u"4711C"_qs);
    user.Type(user.Find(page, 26809), u"15000"_qs);
    ASSERT_NO_FATAL_FAILURE(next());
    page = wizard.currentPage();
    // The company's name came over from the first page.
    EXPECT_EQ(user.Find<QLineEdit>(page, 26793)->text(), QString::fromUtf16(kSociete));
    user.Type(user.Find(page, 25125), u"12 quai Carnot"_qs);
    user.Type(user.Find(page, 26822), u"29900"_qs);
    user.Type(user.Find(page, 26872), u"Concarneau"_qs);
    user.Type(user.Find(page, 26824), u"0298970000"_qs);
    ASSERT_NO_FATAL_FAILURE(next());
    page = wizard.currentPage();
    user.Type(user.Find(page, 26825), u"Le Goff"_qs);
    user.Type(user.Find(page, 25217), u"contact@epicerie-du-port.fr"_qs);
    ASSERT_NO_FATAL_FAILURE(next());
    EXPECT_EQ(user.Find<QComboBox>(wizard.currentPage(), 25506)->currentText(), u"Euro"_qs);
    user.Click(wizard.button(QWizard::FinishButton));
  }

  // --- the company -----------------------------------------------------------
  // "Fichier > Coordonnées...": what the wizard took is there; the shop
  // adds its activity and web site.
  void CompleteIdentity(Driver& user) {
    user.Modal([&] { user.Menu({u"Fichier"_qs, u"Coordonnées..."_qs}); }, [&](QWidget* sheet) {
      auto* tabs = user.First<QTabWidget>(sheet);
      ASSERT_TRUE(tabs);
      user.Tab(tabs, u"Identification"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26799)->text(), u"44306184100025"_qs);
      user.Type(user.Find(tabs->currentWidget(), 26797), u"Épicerie fine"_qs);
      user.Tab(tabs, u"Adresse"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26872)->text(), u"Concarneau"_qs);
      user.Type(user.Find(tabs->currentWidget(), 25218), u"www.epicerie-du-port.fr"_qs);
      user.Click(user.Find(sheet, 1));
    });
  }
  void CheckIdentity(Driver& user) {
    user.Modal([&] { user.Command(5757); }, [&](QWidget* sheet) {
      auto* tabs = user.First<QTabWidget>(sheet);
      ASSERT_TRUE(tabs);
      user.Tab(tabs, u"Identification"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26799)->text(), u"44306184100025"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26797)->text(), u"Épicerie fine"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26803)->text(), u"4711C"_qs);
      user.Tab(tabs, u"Adresse"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26793)->text(), QString::fromUtf16(kSociete));
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 25125)->text(), u"12 quai Carnot"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26822)->text(), u"29900"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 25218)->text(), u"www.epicerie-du-port.fr"_qs);
      user.Tab(tabs, u"Contact"_qs);
      EXPECT_EQ(user.Find<QLineEdit>(tabs->currentWidget(), 26825)->text(), u"Le Goff"_qs);
      user.Click(user.Find(sheet, 2));
    });
  }

  // --- record windows ------------------------------------------------------
  // The list of command `listCommand`, then Insert on its grid: the record
  // window of a new record.
  template <class View>
  View* NewRecord(Driver& user, int listCommand) {
    QMdiSubWindow* list = user.Command(listCommand);
    CGridCtrl* grid = user.First<CGridCtrl>(list);
    EXPECT_TRUE(grid) << "command " << listCommand << " opened no list";
    if (!grid) return nullptr;
    user.Key(grid, Qt::Key_Insert);
    return user.WaitForWindow<View>(list);
  }
  // The list of command `listCommand`, the row that shows `code` chosen
  // and opened with Return: its record window.
  template <class View>
  View* OpenRecord(Driver& user, int listCommand, const QString& code) {
    QMdiSubWindow* list = user.Command(listCommand);
    CGridCtrl* grid = user.First<CGridCtrl>(list);
    EXPECT_TRUE(grid) << "command " << listCommand << " opened no list";
    if (!grid) return nullptr;
    user.WaitForRows(grid);
    const int row = user.FindRow(grid, code);
    EXPECT_GE(row, 0) << code.toStdString() << " is not in the list of command " << listCommand << ": "
                      << user.Rows(grid).size() << " rows";
    if (row < 0) return nullptr;
    ClickCell(grid, row, 0);
    user.Key(grid, Qt::Key_Return);
    return user.WaitForWindow<View>(list);
  }
  static QString Text(Driver& user, QWidget* root, int id) {
    auto* edit = user.Find<QLineEdit>(root, id);
    return edit ? edit->text() : QString();
  }

  // Escape on the record window, and Yes to the save question.
  void SaveAndClose(Driver& user, QWidget* view) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && view->isAncestorOf(focus) ? focus : view;
    const QString question = user.Message([&] { user.Key(target, Qt::Key_Escape); }, QMessageBox::Yes);
    EXPECT_FALSE(question.isEmpty());
  }

  // --- the family ------------------------------------------------------------
  void MakeFamily(Driver& user) {
    auto* view = NewRecord<CFamilleView>(user, 5592);
    ASSERT_TRUE(view);
    user.Type(user.Find(view, CFamilleView::IDC_CODE), u"EPI"_qs);
    user.Type(user.Find(view, CFamilleView::IDC_LIBELLE), u"Épicerie"_qs);
    user.Tab(user.Find(view, CFamilleView::IDC_ONGLETS), u"Coefficients / Arrondis"_qs);
    user.Type(user.Find(view, CFamArrondi::IDC_COEFF_0), u"1,8"_qs);
    user.Tab(user.Find(view, CFamilleView::IDC_ONGLETS), u"TVA / TPF"_qs);
    user.Choose(user.Find(view, CFamTVATPF::kCombos[0]), u"5.50"_qs);
    SaveAndClose(user, view);
  }

  // --- the articles ----------------------------------------------------------
  struct Article {
    const char16_t* code;
    const char16_t* designation;
    const char16_t* achat;
    const char16_t* venteHT;
    // The prices as the record window shows them.
    const char16_t* achatAffiche;
    const char16_t* venteHTAffiche;
    const char16_t* venteTTCAffiche;
    const char16_t* codeBarre;
    // Its selling price typed with tax (the price shown with tax), the
    // price without tax left to the program.
    bool prixTTC;
  };
  static constexpr Article kArticles[] = {
      {u"CAFE250", u"Café moulu 250 g", u"3,20", u"5,90", u"3,20", u"5,90", u"6,22", u"3760123450010", false},
      {u"THE100", u"Thé vert 100 g", u"2,10", u"4,50", u"2,10", u"4,50", u"4,75", u"3760123450027", false},
      {u"MIEL500", u"Miel de Bretagne 500 g", u"4,80", u"9,50", u"4,80", u"9,50", u"10,02", u"3760123450034", true},
  };
  void MakeArticle(Driver& user, const Article& a) {
    auto* view = NewRecord<CArticleView>(user, 5596);
    ASSERT_TRUE(view);
    user.Type(user.Find(view, CArticleView::IDC_CODE), QString::fromUtf16(a.code));
    user.Type(user.Find(view, CArticleView::IDC_DESIGNATION), QString::fromUtf16(a.designation));
    // The family's coefficients, VAT and taxes go to the article.
    user.Message([&] { user.Type(user.Find(view, CArticleView::IDC_FAMILLE), u"EPI"_qs); }, QMessageBox::Yes);
    QWidget* tarifs = user.Find(view, u"page4120"_qs);
    user.ShowPage(tarifs);
    user.Type(user.Find(tarifs, CArtTarifs::IDC_ACHAT), QString::fromUtf16(a.achat));
    auto* grid = user.Find<QAbstractItemView>(tarifs, CArtTarifs::IDC_GRILLE);
    ASSERT_TRUE(grid);
    if (a.prixTTC) {
      // The price without tax follows, by the tariff's VAT (checked with
      // the article, after the restart).
      user.TypeInCell(grid, 0, user.Column(grid, u"Prix de vente TTC"_qs), QString::fromUtf16(a.venteTTCAffiche));
    } else {
      user.TypeInCell(grid, 0, user.Column(grid, u"Prix de vente HT"_qs), QString::fromUtf16(a.venteHT));
    }
    QWidget* logistique = user.Find(view, u"page4133"_qs);
    user.ShowPage(logistique);
    user.Type(user.Find(logistique, 27137), QString::fromUtf16(a.codeBarre));
    SaveAndClose(user, view);
  }

  // A gift box composed of two coffees and a honey, typed on the
  // article's "Composants" page.
  static constexpr const char16_t* kComposants[][2] = {{u"CAFE250", u"2"}, {u"MIEL500", u"1"}};
  void MakeComposedArticle(Driver& user) {
    auto* view = NewRecord<CArticleView>(user, 5596);
    ASSERT_TRUE(view);
    user.Type(user.Find(view, CArticleView::IDC_CODE), u"COFFRET"_qs);
    user.Type(user.Find(view, CArticleView::IDC_DESIGNATION), u"Coffret découverte"_qs);
    user.Message([&] { user.Type(user.Find(view, CArticleView::IDC_FAMILLE), u"EPI"_qs); }, QMessageBox::Yes);
    SaveAndClose(user, view);
    // Its components, once it is stored, in its first two columns: the
    // component and its quantity.
    view = OpenRecord<CArticleView>(user, 5596, u"COFFRET"_qs);
    ASSERT_TRUE(view);
    QWidget* page = user.Find(view, u"page4121"_qs);
    user.ShowPage(page);
    auto* grid = user.Find<QAbstractItemView>(page, CArtComposants::IDC_GRILLE);
    ASSERT_TRUE(grid);
    // Each one left by Down, which opens the next row.
    for (int row = 0; row < 2; ++row) {
      user.TypeInCell(grid, row, 0, QString::fromUtf16(kComposants[row][0]));
      user.TypeInCell(grid, row, 1, QString::fromUtf16(kComposants[row][1]));
      PressKey(Qt::Key_Down);
    }
    CheckComponents(user, grid);
    // Saved from the tariffs page, away from the grid's open row.
    QWidget* tarifs = user.Find(view, u"page4120"_qs);
    user.ShowPage(tarifs);
    ASSERT_TRUE(user.Focus(user.Find(tarifs, CArtTarifs::IDC_ACHAT)));
    SaveAndClose(user, view);
  }
  void CheckComposedArticle(Driver& user) {
    auto* view = OpenRecord<CArticleView>(user, 5596, u"COFFRET"_qs);
    ASSERT_TRUE(view);
    QWidget* page = user.Find(view, u"page4121"_qs);
    user.ShowPage(page);
    auto* grid = user.Find<QAbstractItemView>(page, CArtComposants::IDC_GRILLE);
    ASSERT_TRUE(grid);
    CheckComponents(user, grid);
    user.Key(view, Qt::Key_Escape);
  }
  void CheckComponents(Driver& user, QAbstractItemView* grid) {
    const std::vector<QStringList> rows = user.Rows(grid);
    const int code = 0, quantity = 1;
    ASSERT_GE(rows.size(), 2u);
    for (int row = 0; row < 2; ++row) {
      EXPECT_EQ(rows[row].value(code).trimmed(), QString::fromUtf16(kComposants[row][0])) << row;
      EXPECT_EQ(rows[row].value(quantity).trimmed().toDouble(), QString::fromUtf16(kComposants[row][1]).toDouble())
          << rows[row].value(quantity).toStdString();
    }
  }

  void CheckFamily(Driver& user) {
    auto* view = OpenRecord<CFamilleView>(user, 5592, u"EPI"_qs);
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(user, view, CFamilleView::IDC_LIBELLE), u"Épicerie"_qs);
    user.Tab(user.Find(view, CFamilleView::IDC_ONGLETS), u"Coefficients / Arrondis"_qs);
    EXPECT_EQ(Text(user, view, CFamArrondi::IDC_COEFF_0), u"1,800"_qs);
    user.Tab(user.Find(view, CFamilleView::IDC_ONGLETS), u"TVA / TPF"_qs);
    EXPECT_EQ(user.Find<QComboBox>(view, CFamTVATPF::kCombos[0])->currentText().trimmed(), u"5.50"_qs);
    user.Key(view, Qt::Key_Escape);
  }
  // The list holds the three articles and the gift box, nothing else.
  void CheckArticleList(Driver& user) {
    CGridCtrl* grid = user.First<CGridCtrl>(user.Command(5596));
    ASSERT_TRUE(grid);
    user.WaitForRows(grid, 4);
    for (const Article& a : kArticles) EXPECT_GE(user.FindRow(grid, QString::fromUtf16(a.code)), 0);
    EXPECT_GE(user.FindRow(grid, u"COFFRET"_qs), 0);
  }
  void CheckArticle(Driver& user, const Article& a) {
    auto* view = OpenRecord<CArticleView>(user, 5596, QString::fromUtf16(a.code));
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(user, view, CArticleView::IDC_DESIGNATION), QString::fromUtf16(a.designation));
    EXPECT_EQ(Text(user, view, CArticleView::IDC_FAMILLE), u"EPI"_qs);
    QWidget* tarifs = user.Find(view, u"page4120"_qs);
    user.ShowPage(tarifs);
    EXPECT_EQ(Text(user, tarifs, CArtTarifs::IDC_ACHAT), QString::fromUtf16(a.achatAffiche));
    auto* grid = user.Find<QAbstractItemView>(tarifs, CArtTarifs::IDC_GRILLE);
    ASSERT_TRUE(grid);
    const std::vector<QStringList> rows = user.Rows(grid);
    ASSERT_FALSE(rows.empty());
    // The first tariff: the price typed, and its VAT from the family.
    EXPECT_EQ(rows[0].value(user.Column(grid, u"Prix de vente HT"_qs)), QString::fromUtf16(a.venteHTAffiche));
    EXPECT_EQ(rows[0].value(user.Column(grid, u"Prix de vente TTC"_qs)), QString::fromUtf16(a.venteTTCAffiche));
    QWidget* logistique = user.Find(view, u"page4133"_qs);
    user.ShowPage(logistique);
    EXPECT_EQ(Text(user, logistique, 27137), QString::fromUtf16(a.codeBarre));
    user.Key(view, Qt::Key_Escape);
  }

  // The stock of `article` entered through "Stock > Entrées": a new entry
  // made from the list, its line typed (the article's code, then the
  // quantity), F2 and Yes to the save question; the window closes.
  void EnterStock(Driver& user, const Article& article, const QString& quantity) {
    QMdiSubWindow* list = user.Command(5738);
    ASSERT_TRUE(list) << "\"Stock > Entrées\" opened no stock list";
    auto* grid = user.Find<QAbstractItemView>(list, COuvrirPiecesStock::IDC_GRILLE);
    ASSERT_TRUE(grid);
    user.Key(grid, Qt::Key_Insert);
    ASSERT_TRUE(WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != list; }))
        << "Insert in the stock list opened no stock entry";
    QMdiSubWindow* window = user.ActiveWindow();
    auto* lines = user.Find<QAbstractItemView>(window, CStockView::IDC_GRILLE);
    ASSERT_TRUE(lines);
    ASSERT_TRUE(user.Focus(lines));
    TypeKeys(QString::fromUtf16(article.code));
    FocusKey(Qt::Key_Tab);
    // The article's figures before the entry: nothing in stock.
    EXPECT_EQ(Figure(window, kStockActuel), 0.0);
    // Past its designation, to the quantity.
    FocusKey(Qt::Key_Tab);
    TypeKeys(quantity);
    FocusKey(Qt::Key_Return);
    const QString question = user.Message([&] { user.Key(window, Qt::Key_F2); }, QMessageBox::Yes);
    EXPECT_FALSE(question.isEmpty());
    EXPECT_TRUE(WaitFor([&] { return user.ActiveWindow() != window; })) << "the saved entry stayed open";
    user.Key(grid, Qt::Key_Escape);
  }
  // The entry is the one row of the entries list; opened, its line's
  // article shows `quantity` in stock.
  void CheckStock(Driver& user, const Article& article, double quantity) {
    QMdiSubWindow* list = user.Command(5738);
    ASSERT_TRUE(list);
    auto* grid = user.Find<QAbstractItemView>(list, COuvrirPiecesStock::IDC_GRILLE);
    ASSERT_TRUE(grid);
    user.WaitForRows(grid, 1);
    ClickCell(grid, 0, 0);
    user.Key(grid, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return user.ActiveWindow() && user.ActiveWindow() != list; }))
        << "the stored entry did not open";
    QMdiSubWindow* window = user.ActiveWindow();
    auto* lines = user.Find<QAbstractItemView>(window, CStockView::IDC_GRILLE);
    ASSERT_TRUE(lines);
    ASSERT_GE(user.FindRow(lines, QString::fromUtf16(article.code)), 0);
    ClickCell(lines, 0, 0);
    WaitFor([&] { return Figure(window, kStockActuel) == quantity; });
    EXPECT_EQ(Figure(window, kStockActuel), quantity);
    user.Key(window, Qt::Key_Escape);
    user.Key(grid, Qt::Key_Escape);
  }
  void CheckArticleStock(Driver& user, const Article& article, const StockSummary& expected) {
    auto* view = OpenRecord<CArticleView>(user, 5596, QString::fromUtf16(article.code));
    ASSERT_TRUE(view);
    const auto figure = [&](int k) { return Text(user, view, CArticleView::kResume[k]).toStdString(); };
    EXPECT_EQ((StockSummary{figure(1), figure(2), figure(3), figure(4), figure(6)}), expected);
    user.Key(view, Qt::Key_Escape);
  }

  // The customer's account page: the balance of its current operations.
  void CheckCustomerBalance(Driver& user, const QString& balance) {
    auto* view = OpenRecord<CClientView>(user, 5579, u"KERBRAT"_qs);
    ASSERT_TRUE(view);
    QWidget* compte = user.Find(view, QStringLiteral("page%1").arg(CCliCompta::IDD));
    user.ShowPage(compte);
    auto* solde = user.Find<QLabel>(compte, 26987);
    ASSERT_TRUE(solde);
    EXPECT_EQ(solde->text().toStdString(), balance.toStdString());
    user.Key(view, Qt::Key_Escape);
  }

  // The current stock among the figures of a stock document window.
  static constexpr int kStockActuel = 3;
  static double Figure(QWidget* window, int index) {
    auto* label = window->findChild<QLabel*>(QStringLiteral("ctl%1").arg(CStockFigures::kFigures[index]));
    return label ? QString(label->text()).remove(u' ').replace(u',', u'.').toDouble() : -1;
  }
  // Keys typed into whatever has the focus: a grid cell's editor opens on
  // the first one.
  static void FocusKey(Qt::Key key) { PressKey(key); }

  // --- the payment terms ------------------------------------------------------
  // "Listes > Modes de Règlement": a mode of two instalments, 30 % at 30
  // days, then 70 % (what is left, as the second row starts) at 60 days
  // end of month, typed in the window's due-date grid.
  void MakePaymentTerms(Driver& user) {
    auto* view = NewRecord<CModeReglView>(user, 5588);
    ASSERT_TRUE(view);
    user.Type(user.Find(view, CModeReglView::IDC_CODE), u"30-70"_qs);
    QWidget* libelle = user.Find(view, CModeReglView::IDC_LIBELLE);
    user.Type(libelle, u"30 % à 30 j, 70 % à 60 j fin de mois"_qs);
    user.Click(user.Find(view, CModeReglView::IDC_ECHEANCE));
    auto* grid = user.Find<QAbstractItemView>(view, CModeReglView::IDC_GRILLE);
    ASSERT_TRUE(grid);
    const int pourcentage = user.Column(grid, u"%"_qs), jours = user.Column(grid, u"Nb jours"_qs),
              regle = user.Column(grid, u"Règlement"_qs);
    ASSERT_GE(pourcentage, 0);
    ASSERT_GE(jours, 0);
    ASSERT_GE(regle, 0);
    user.TypeInCell(grid, 0, pourcentage, u"30"_qs);
    user.TypeInCell(grid, 0, jours, u"30"_qs);
    user.TypeInCell(grid, 1, jours, u"60"_qs);
    if (AtScreen()) {
      // The rule's cell opens its list at the first key, on the first name
      // that begins with it; Return takes it.
      ASSERT_TRUE(ClickCell(grid, 1, regle));
      FocusKey(Qt::Key_F);
      FocusKey(Qt::Key_Return);
    } else {
      user.TypeInCell(grid, 1, regle, u"Fin de mois"_qs);
    }
    // The cell left by a click elsewhere.
    user.Click(libelle);
    SaveAndClose(user, view);
  }
  void CheckPaymentTerms(Driver& user) {
    auto* view = OpenRecord<CModeReglView>(user, 5588, u"30-70"_qs);
    ASSERT_TRUE(view);
    auto* grid = user.Find<QAbstractItemView>(view, CModeReglView::IDC_GRILLE);
    ASSERT_TRUE(grid);
    const std::vector<QStringList> rows = user.Rows(grid);
    ASSERT_EQ(rows.size(), size_t(CModeReglView::kNbLignes));
    const int pourcentage = user.Column(grid, u"%"_qs), jours = user.Column(grid, u"Nb jours"_qs),
              regle = user.Column(grid, u"Règlement"_qs);
    const auto row = [&](int r) {
      return QStringList{rows[r].value(pourcentage), rows[r].value(jours), rows[r].value(regle)}.join(u" / "_qs);
    };
    EXPECT_EQ(row(0).toStdString(), "30 / 30 / Net");
    EXPECT_EQ(row(1).toStdString(), "70 / 60 / Fin de mois");
    // The third instalment is none: the terms end at the second.
    EXPECT_TRUE(rows[2].value(regle).isEmpty()) << row(2).toStdString();
    user.Key(view, Qt::Key_Escape);
  }

  // --- the bank ---------------------------------------------------------------
  // "Listes > Banques": the shop's bank, its IBAN typed on its page, which
  // fills in the French bank identity beside it.
  static constexpr const char16_t* kIban = u"FR7630006000011234567890189";
  void ExpectRib(Driver& user, QWidget* page) {
    EXPECT_EQ(Text(user, page, CBanqueView::IDC_BANQUE), u"30006"_qs);
    EXPECT_EQ(Text(user, page, CBanqueView::IDC_GUICHET), u"00001"_qs);
    EXPECT_EQ(Text(user, page, CBanqueView::IDC_COMPTE), u"12345678901"_qs);
    EXPECT_EQ(Text(user, page, CBanqueView::IDC_CLE), u"89"_qs);
  }
  void MakeBank(Driver& user) {
    auto* view = NewRecord<CBanqueView>(user, 5601);
    ASSERT_TRUE(view);
    user.Type(user.Find(view, CBanqueView::IDC_CODE), u"BQP"_qs);
    user.Type(user.Find(view, CBanqueView::IDC_LIBELLE), u"Banque du Port"_qs);
    user.Tab(view->GetSheet(), u"IBAN / N° émetteur"_qs);
    user.Type(user.Find(view, CBanqueView::IDC_IBAN), QString::fromUtf16(kIban));
    ExpectRib(user, view);
    SaveAndClose(user, view);
  }
  void CheckBank(Driver& user) {
    auto* view = OpenRecord<CBanqueView>(user, 5601, u"BQP"_qs);
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(user, view, CBanqueView::IDC_LIBELLE), u"Banque du Port"_qs);
    user.Tab(view->GetSheet(), u"IBAN / N° émetteur"_qs);
    EXPECT_EQ(Text(user, view, CBanqueView::IDC_IBAN), QString::fromUtf16(kIban));
    ExpectRib(user, view);
    user.Key(view, Qt::Key_Escape);
  }

  // --- the supplier -----------------------------------------------------------
  // A European coffee roaster with its VAT number: its VAT is reverse-charged.
  void MakeSupplier(Driver& user) {
    auto* view = NewRecord<CFournView>(user, 5595);
    ASSERT_TRUE(view);
    user.Type(user.Find(view, CFournView::IDC_CODE), u"TORREF"_qs);
    user.Type(user.Find(view, CFournView::IDC_NOM), u"Torréfacteurs d'Anvers"_qs);
    user.Tab(view->GetSheet(), u"Adresse"_qs);
    // The order address, typed on the address page.
    QWidget* adresses = view->GetAdressePage();
    user.Type(user.Find(adresses, CCliAdresseControles::IDC_TEXTE), u"12 Kaai"_qs, false);
    // A post code the address's country does not list opens the post
    // codes' list; closed, the code typed again is taken as it is.
    QMdiSubWindow* sheet = user.ActiveWindow();
    user.Type(user.Find(adresses, CCliAdresseControles::IDC_CP), u"2000"_qs);
    ASSERT_TRUE(user.WaitForWindow<CBrowseViewTralon>(sheet));
    user.Close(user.ActiveWindow());
    ASSERT_TRUE(WaitFor([&] { return user.ActiveWindow() == sheet; }));
    user.Type(user.Find(adresses, CCliAdresseControles::IDC_CP), u"2000"_qs);
    user.Type(user.Find(adresses, CCliAdresseControles::IDC_VILLE), u"Anvers"_qs);
    EXPECT_EQ(Text(user, adresses, CCliAdresseControles::IDC_CP), u"2000"_qs);
    user.Tab(view->GetSheet(), u"Achat"_qs);
    user.Choose(user.Find(view, CFournView::IDC_TYPE), u"U.E."_qs);
    user.Type(user.Find(view, CFournView::IDC_TVA), u"BE0123456789"_qs);
    EXPECT_TRUE(user.Find<QCheckBox>(view, CFournView::IDC_AUTOLIQUIDATION)->isChecked());
    SaveAndClose(user, view);
  }
  void CheckSupplier(Driver& user) {
    auto* view = OpenRecord<CFournView>(user, 5595, u"TORREF"_qs);
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(user, view, CFournView::IDC_NOM), u"Torréfacteurs d'Anvers"_qs);
    user.Tab(view->GetSheet(), u"Adresse"_qs);
    QWidget* adresses = view->GetAdressePage();
    EXPECT_EQ(user.Find<QPlainTextEdit>(adresses, CCliAdresseControles::IDC_TEXTE)->toPlainText(), u"12 Kaai"_qs);
    EXPECT_EQ(Text(user, adresses, CCliAdresseControles::IDC_VILLE), u"Anvers"_qs);
    user.Tab(view->GetSheet(), u"Achat"_qs);
    EXPECT_EQ(user.Find<QComboBox>(view, CFournView::IDC_TYPE)->currentText(), u"U.E."_qs);
    EXPECT_EQ(Text(user, view, CFournView::IDC_TVA), u"BE0123456789"_qs);
    EXPECT_TRUE(user.Find<QCheckBox>(view, CFournView::IDC_AUTOLIQUIDATION)->isChecked());
    user.Key(view, Qt::Key_Escape);
  }

  // --- the sales representative ---------------------------------------------
  // Works from Monday to Friday at the registers.
  void MakeRepresentative(Driver& user) {
    auto* view = NewRecord<CRepresentantView>(user, 5597);
    ASSERT_TRUE(view);
    user.Type(user.Find(view, CRepresentantView::IDC_CODE), u"ALG"_qs);
    user.Type(user.Find(view, CRepresentantView::IDC_NOM), u"Le Guen"_qs);
    user.Type(user.Find(view, CRepresentantView::IDC_PRENOM), u"Anaïs"_qs);
    user.Tab(view->GetSheet(), u"Adresse"_qs);
    user.Type(user.Find(view, CRepresentantView::IDC_VILLE), u"Quimper"_qs);
    user.Tab(view->GetSheet(), u"Infos."_qs);
    for (int jour : {5, 6}) user.Click(user.Find(view, CRepresentantView::IDC_LUNDI + jour));
    SaveAndClose(user, view);
  }
  void CheckRepresentative(Driver& user) {
    auto* view = OpenRecord<CRepresentantView>(user, 5597, u"ALG"_qs);
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(user, view, CRepresentantView::IDC_PRENOM), u"Anaïs"_qs);
    user.Tab(view->GetSheet(), u"Adresse"_qs);
    EXPECT_EQ(Text(user, view, CRepresentantView::IDC_VILLE), u"Quimper"_qs);
    user.Tab(view->GetSheet(), u"Infos."_qs);
    for (int jour = 0; jour < 7; ++jour)
      EXPECT_EQ(user.Find<QCheckBox>(view, CRepresentantView::IDC_LUNDI + jour)->isChecked(), jour < 5) << jour;
    user.Key(view, Qt::Key_Escape);
  }

  // --- the small reference records -------------------------------------------
  // A unit, a country, a shipping cost by weight bands and a discount code
  // with two turnover tiers, each typed and saved in its own window.
  void MakeReferences(Driver& user) {
    auto* unite = NewRecord<CUniteView>(user, 20042);
    ASSERT_TRUE(unite);
    user.Type(user.Find(unite, CUniteView::IDC_CODE), u"SAC"_qs);
    user.Type(user.Find(unite, CUniteView::IDC_LIBELLE), u"Sachet"_qs);
    SaveAndClose(user, unite);

    auto* pays = NewRecord<CPaysView>(user, 5587);
    ASSERT_TRUE(pays);
    user.Type(user.Find(pays, CPaysView::IDC_NOM), u"ESTONIE"_qs);
    user.Type(user.Find<QComboBox>(pays, CPaysView::IDC_CODE)->lineEdit(), u"EE"_qs);
    user.Click(user.Find(pays, CPaysView::IDC_UE));
    SaveAndClose(user, pays);

    auto* port = NewRecord<CFraisPortView>(user, 5589);
    ASSERT_TRUE(port);
    user.Type(user.Find(port, CFraisPortView::IDC_CODE), u"COLIS"_qs);
    user.Type(user.Find(port, CFraisPortView::IDC_LIBELLE), u"Colis postal"_qs);
    user.Click(user.Find(port, CFraisPortView::IDC_PALIERS));
    user.Click(user.Find(port, CFraisPortView::IDC_PALIERS_POIDS));
    user.Type(user.Find(port, CFraisPortView::kIdsSeuils[0]), u"1"_qs);
    user.Type(user.Find(port, CFraisPortView::kIdsFrais[0]), u"6,5"_qs);
    SaveAndClose(user, port);

    auto* remise = NewRecord<CRemisesView>(user, 20010);
    ASSERT_TRUE(remise);
    user.Type(user.Find(remise, CRemisesView::IDC_CODE), u"GROS"_qs);
    user.Type(user.Find(remise, CRemisesView::IDC_LIBELLE), u"Grossistes"_qs);
    user.Click(remise->GetRadio(CRemisesView::pageVentes, CRemisesView::IDC_CA));
    user.Type(remise->GetVente(0, 0), u"500"_qs);
    user.Type(remise->GetVente(1, 0), u"3"_qs);
    SaveAndClose(user, remise);
  }
  void CheckReferences(Driver& user) {
    auto* unite = OpenRecord<CUniteView>(user, 20042, u"SAC"_qs);
    ASSERT_TRUE(unite);
    EXPECT_EQ(Text(user, unite, CUniteView::IDC_LIBELLE), u"Sachet"_qs);
    user.Key(unite, Qt::Key_Escape);
    auto* port = OpenRecord<CFraisPortView>(user, 5589, u"COLIS"_qs);
    ASSERT_TRUE(port);
    EXPECT_TRUE(user.Find<QRadioButton>(port, CFraisPortView::IDC_PALIERS_POIDS)->isChecked());
    EXPECT_TRUE(user.Find<QRadioButton>(port, CFraisPortView::IDC_FIXE)->isChecked());
    EXPECT_TRUE(Text(user, port, CFraisPortView::kIdsFrais[0]).startsWith(u"6"_qs));
    user.Key(port, Qt::Key_Escape);
    auto* remise = OpenRecord<CRemisesView>(user, 20010, u"GROS"_qs);
    ASSERT_TRUE(remise);
    EXPECT_TRUE(remise->GetRadio(CRemisesView::pageVentes, CRemisesView::IDC_CA)->isChecked());
    EXPECT_TRUE(remise->GetVente(1, 0)->text().startsWith(u"3"_qs));
    user.Key(remise, Qt::Key_Escape);
  }

  // --- the customer -----------------------------------------------------------
  void MakeCustomer(Driver& user) {
    auto* view = NewRecord<CClientView>(user, 5579);
    ASSERT_TRUE(view);
    user.Type(user.Find(view, 26711), u"KERBRAT"_qs);
    user.Type(user.Find(view, 26712), u"Crêperie Kerbrat"_qs);
    QWidget* adresse = user.Find(view, u"page4188"_qs);
    user.ShowPage(adresse);
    user.Type(user.Find(adresse, 26974), u"3 rue Vauban"_qs, false);
    user.Type(user.Find(adresse, 26858), u"29900"_qs);
    user.Type(user.Find(adresse, 26850), u"Concarneau"_qs);
    QWidget* reglement = user.Find(view, u"page4187"_qs);
    user.ShowPage(reglement);
    user.Type(user.Find(reglement, CCliBanque::IDC_MODE), u"30-70"_qs);
    SaveAndClose(user, view);
  }
  void CheckCustomer(Driver& user) {
    auto* view = OpenRecord<CClientView>(user, 5579, u"KERBRAT"_qs);
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(user, view, 26712), u"Crêperie Kerbrat"_qs);
    QWidget* adresse = user.Find(view, u"page4188"_qs);
    user.ShowPage(adresse);
    EXPECT_EQ(user.Find<QPlainTextEdit>(adresse, 26974)->toPlainText(), u"3 rue Vauban"_qs);
    EXPECT_EQ(Text(user, adresse, 26858), u"29900"_qs);
    EXPECT_EQ(Text(user, adresse, 26850), u"Concarneau"_qs);
    QWidget* reglement = user.Find(view, u"page4187"_qs);
    user.ShowPage(reglement);
    EXPECT_EQ(Text(user, reglement, CCliBanque::IDC_MODE), u"30-70"_qs);
    // The mode's terms became the customer's: its first instalment's days,
    // not to be changed here since the mode has two.
    QLineEdit* jours = user.Find<QLineEdit>(reglement, CCliBanque::IDC_JOURS);
    ASSERT_TRUE(jours);
    EXPECT_EQ(jours->text(), u"30"_qs);
    EXPECT_FALSE(jours->isEnabled());
    user.Key(view, Qt::Key_Escape);
  }

  QString m_folder;
  KorvaneRun m_korvane{g_tmp.Path() + "/shop"};
};

}  // namespace e2e
