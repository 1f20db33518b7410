// The lists of sales and purchase documents: what their dialogs open on
// and give the journal's provider (type, model family, sub-totals, state
// boxes), the runs of the journal with those settings, and the list printed
// with the program's model.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <memory>

#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "reports/documents/Journals.h"
#include "reports/documents/PrintListePieces.h"
#include "reports/documents/SPrintJal.h"
#include "reports/framework/COptionListePieces.h"
#include "reports/framework/COptionPieces.h"
#include "reports/framework/COptionPrintDepots.h"
#include "tests/reports/ReportBench.h"

namespace document_lists_test {

namespace P = dict::Piece;
using report_bench::Document;
using report_bench::Section;

const EDate kMonday(2024, 3, 4);

class DocumentLists : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    m_dossier.Currency("EUR", "Euro", 1);
    m_dossier.Customer("C1", "Martin");
    m_dossier.Customer("C2", "Bernard");
    m_dossier.Supplier("F1", "Moulin");
    m_dossier.Article("A1");
  }
  // Chooses `type` on the general page as the user does.
  static void ChooseType(CPrintListePiecesBase& dialog, int type) {
    QComboBox* types = dialog.GetGeneralPage()->GetTypeCombo();
    const int index = types->findData(type);
    ASSERT_GE(index, 0) << type;
    types->setCurrentIndex(index);
    emit types->activated(index);
  }
  // A document of one line worth `total` before tax (the journal works its
  // totals out again from its lines).
  Document Doc(uint8_t type, int number, const EDate& date, const char* party, double total) {
    const Document d = m_dossier.AddDocument(type, "P", number, date, party, {{"NomTiers", party}});
    m_dossier.Line(d, "A1", 1, {{"PxUnitHT", total}});
    return d;
  }
  // The period the dialogs open on covers today: the documents' month.
  static void Period(SPrintJal& provider) {
    provider.m_start = EDate(2024, 3, 1);
    provider.m_end = EDate(2024, 3, 31);
  }
  static std::vector<Section> Sections() {
    return {{0, {"Piece.NumeroPiece"}},
            {2, {"Piece.DatePiece", "Piece.TotalHTNetPort"}},
            {5, {"Piece.CodeTiers", "Piece.TotalHTNetPort"}},
            {9, {"Piece.TotalHTNetPort"}},
            {8, {"Piece.TotalHTNetPort"}}};
  }
};

TEST_F(DocumentLists, EachListOpensOnItsTypeWithADailySubtotal) {
  struct Case {
    bool sales;
    int type;
    const char* family;
    const char* title;
  } cases[] = {
      {true, TypePiece::kDevis, "Liste Pièces Vente!Devis", "Impression de la liste des pièces de vente"},
      {false, TypePiece::kCommandeFournisseur, "Liste Pièces Achat!Commande", "Impression de la liste des pièces d'achat"},
  };
  m_dossier.AddDepot("2", "Annexe");
  for (const Case& c : cases) {
    SPrintJal* provider = NewListePiecesProvider(c.sales);
    std::unique_ptr<SPrintJal> owned(provider);
    std::unique_ptr<CPrintListePiecesBase> dialog;
    if (c.sales)
      dialog = std::make_unique<CPrintListePieces>(provider);
    else
      dialog = std::make_unique<CPrintListePiecesAchat>(provider);
    Show(*dialog);
    EXPECT_EQ(dialog->windowTitle(), ToQString(Chaine(c.title)));
    EXPECT_EQ(dialog->GetGeneralPage()->GetSelectedType(), c.type);
    EXPECT_EQ(ToQString(provider->GetModelFamily()), ToQString(Chaine(c.family)));
    // The quote state only for quotes.
    EXPECT_EQ(dialog->GetGeneralPage()->GetQuoteStateCombo()->isVisibleTo(dialog.get()), c.sales);
    // Two depots: no depot page.
    EXPECT_FALSE(dialog->GetDepotPage());
    dialog->OnCommand(ID_REPORT_PREVIEW);
    ASSERT_EQ(dialog->GetOutputCommand(), int(ID_REPORT_PREVIEW));
    EXPECT_EQ(provider->m_type, c.type);
    EXPECT_TRUE(provider->m_breaks.byDay);
    EXPECT_FALSE(provider->m_breaks.byParty || provider->m_breaks.byWeek || provider->m_breaks.byMonth);
    EXPECT_EQ(provider->m_breaks.mode, int(SJournalBreaks::modeDate));
    EXPECT_TRUE(provider->m_list);
    EXPECT_EQ(provider->m_printed, int(SPrintJal::stateAll));
  }
  // More than two depots: the depot page.
  m_dossier.AddDepot("3", "Réserve");
  std::unique_ptr<SPrintJal> provider(NewListePiecesProvider(true));
  CPrintListePieces dialog(provider.get());
  EXPECT_TRUE(dialog.GetDepotPage());
}

TEST_F(DocumentLists, TheTypeGivesTheModelFamilyAndTheStateBoxes) {
  std::unique_ptr<SPrintJal> sales(NewListePiecesProvider(true));
  CPrintListePieces dialog(sales.get());
  Show(dialog);
  COptionListePiecesVente* options = dialog.GetOptionsPage();
  struct Case {
    int type;
    const char* family;
    bool creditNotes, partial;
  } cases[] = {
      {TypePiece::kCommandeClient, "Liste Pièces Vente!Commande", false, true},
      {TypePiece::kBonLivraison, "Liste Pièces Vente!BL", false, false},
      {TypePiece::kFacture, "Liste Pièces Vente!Facture", true, false},
      {TypePiece::kFactureAcompte, "Liste Pièces Vente!Facture d'acompte", false, false},
      {TypePiece::kTicketCaisse, "Liste Pièces Vente!Ticket de caisse", false, false},
  };
  for (const Case& c : cases) {
    ChooseType(dialog, c.type);
    EXPECT_EQ(ToQString(sales->GetModelFamily()), ToQString(Chaine(c.family))) << c.type;
    dialog.ActivatePage(options);
    EXPECT_EQ(options->StateBox(COptionListePiecesVente::IDC_CREDIT_NOTES)->isEnabled(), c.creditNotes) << c.type;
    EXPECT_EQ(options->StateBox(COptionListePiecesVente::IDC_PARTIAL)->isEnabled(), c.partial) << c.type;
    dialog.ActivatePage(dialog.GetGeneralPage());
  }
  // A click on "Imp&rimées" twice: documents not printed.
  QCheckBox* printed = options->StateBox(COptionListePiecesVente::IDC_PRINTED);
  dialog.ActivatePage(options);
  printed->click();
  ASSERT_EQ(printed->checkState(), Qt::PartiallyChecked);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(sales->m_type, TypePiece::kTicketCaisse);
  EXPECT_EQ(sales->m_printed, int(SPrintJal::stateWithout));

  std::unique_ptr<SPrintJal> purchases(NewListePiecesProvider(false));
  CPrintListePiecesAchat bought(purchases.get());
  Show(bought);
  ChooseType(bought, TypePiece::kFactureFournisseur);
  EXPECT_EQ(ToQString(purchases->GetModelFamily()), ToQString(Chaine("Liste Pièces Achat!Facture")));
  bought.ActivatePage(bought.GetOptionsPage());
  EXPECT_TRUE(bought.GetOptionsPage()->StateBox(COptionListePiecesVente::IDC_CREDIT_NOTES)->isEnabled());
  EXPECT_FALSE(bought.GetOptionsPage()->StateBox(COptionListePiecesAchat::IDC_PARTIAL_RECEIPT)->isEnabled());
}

TEST_F(DocumentLists, ASortByCustomerWithoutTheOptionsPageGivesACustomerSubtotal) {
  const Document a = Doc(TypePiece::kDevis, 1, kMonday, "C2", 70);
  const Document b = Doc(TypePiece::kDevis, 2, kMonday, "C1", 40);
  const Document c = Doc(TypePiece::kDevis, 3, kMonday + 1, "C1", 60);
  Doc(TypePiece::kCommandeClient, 4, kMonday, "C1", 999);  // another type
  (void)a, (void)b, (void)c;
  const EIxIndex byCustomer = m_dossier.Sort("Piece", {"TypePiece", "CodeTiers"});
  auto* provider = NewListePiecesProvider(true);
  {
    CPrintListePieces dialog(provider);
    Show(dialog);
    dialog.GetGeneralPage()->GetSortCombo()->SelectIndex(byCustomer, false);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    ASSERT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
  }
  EXPECT_EQ(provider->m_breaks.mode, int(SJournalBreaks::modeParty));
  EXPECT_TRUE(provider->m_breaks.byParty);
  report_bench::Run run("Liste Pièces Vente!Devis", Sections());
  Period(*provider);
  run.Play(provider, JournalVenteCallback, &byCustomer);
  const std::vector<report_bench::Played> customers = run.Of(5);
  ASSERT_EQ(customers.size(), 2u) << run.Text();
  EXPECT_EQ(customers[0]["Piece.CodeTiers"], "C1");
  EXPECT_DOUBLE_EQ(customers[0].Number("Piece.TotalHTNetPort"), 100);
  EXPECT_EQ(customers[1]["Piece.CodeTiers"], "C2");
  EXPECT_DOUBLE_EQ(customers[1].Number("Piece.TotalHTNetPort"), 70);
  EXPECT_DOUBLE_EQ(run.Of(9).at(0).Number("Piece.TotalHTNetPort"), 170);
  // Opening the options page keeps exactly its boxes, whatever the order.
  auto* second = NewListePiecesProvider(true);
  {
    CPrintListePieces dialog(second);
    Show(dialog);
    dialog.GetGeneralPage()->GetSortCombo()->SelectIndex(byCustomer, false);
    dialog.ActivatePage(dialog.GetOptionsPage());
    QCheckBox* byParty = dialog.GetOptionsPage()->Box(COptionPieceVente::IDC_CUSTOMER);
    if (byParty->isChecked()) byParty->click();
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_FALSE(second->m_breaks.byParty);
  delete second;
}

TEST_F(DocumentLists, TheListReadsItsTypeAloneWithTheDaysAndCurrencyTotals) {
  Doc(TypePiece::kFacture, 1, kMonday, "C1", 10);
  Doc(TypePiece::kFacture, 2, kMonday, "C2", 20);
  Doc(TypePiece::kFacture, 3, kMonday + 2, "C1", 30);
  // A register ticket is in the sales journal, not in the invoices' list.
  Doc(TypePiece::kTicketCaisse, 4, kMonday, "C1", 5);
  auto* provider = NewListePiecesProvider(true);
  EIxIndex sort;
  {
    CPrintListePieces dialog(provider);
    Show(dialog);
    ChooseType(dialog, TypePiece::kFacture);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    if (const EIxIndex* chosen = dialog.GetSortIndex()) sort = *chosen;
  }
  report_bench::Run run("Liste Pièces Vente!Facture", Sections());
  Period(*provider);
  run.Play(provider, JournalVenteCallback, sort.Count() ? &sort : nullptr);
  // Then the VAT breakdown of the total.
  EXPECT_EQ(run.Sections(), (std::vector<int>{0, 0, 2, 0, 2, 9, 10, 11, 12})) << run.Text();
  EXPECT_DOUBLE_EQ(run.Of(2).at(0).Number("Piece.TotalHTNetPort"), 30);
  EXPECT_DOUBLE_EQ(run.Of(9).at(0).Number("Piece.TotalHTNetPort"), 60);
}

TEST_F(DocumentLists, PrintedWithTheProgramsModel) {
  Doc(TypePiece::kCommandeFournisseur, 7101, kMonday, "F1", 80);
  Doc(TypePiece::kCommandeFournisseur, 7102, kMonday + 1, "F1", 20);
  auto* provider = NewListePiecesProvider(false);
  {
    CPrintListePiecesAchat dialog(provider);
    Show(dialog);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  Period(*provider);
  const QString text = report_bench::PlayProgramModel(provider, JournalAchatCallback, m_dir.filePath(QStringLiteral("liste.pdf")));
  EXPECT_TRUE(text.contains(QStringLiteral("Liste des commandes fournisseur"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("7101")) && text.contains(QStringLiteral("7102"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Total du"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("100,00")) || text.contains(QStringLiteral("100.00"))) << text.toStdString();
}

}  // namespace document_lists_test
