// The dialogs of the portfolios: their apply step and the key range of the
// order chosen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <memory>

#include "business/documents/TypePiece.h"
#include "dict/Ligne.h"
#include "framework/qt/QtText.h"
#include "reports/documents/CEtatCommandes.h"
#include "reports/documents/SPrintPortefeuille.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/ReportKeys.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace portefeuille_dialogs_test {

namespace L = dict::Ligne;

class PortefeuilleDialogs : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    for (const char* code : {"C1", "C2"}) m_dossier.Customer(code);
  }
};

TEST_F(PortefeuilleDialogs, QuoteDeliveryPeriodOpensWithoutAStartAndTheStateFilters) {
  int custom = -1;
  {
    SPrintDevis provider;
    CEtatDevis dialog(&provider);
    Show(dialog);
    EXPECT_EQ(ToQString(dialog.GetReportName()), ToQString(Chaine("Impression Portefeuille des devis Client")));
    auto* page = static_cast<COptionDevis*>(dialog.GetGeneralPage());
    EXPECT_FALSE(page->Delivery().StartEdit()->GetDate().IsValid());
    custom = page->Delivery().Combo()->findText(ToQString(Chaine("Personnalisée")));
    page->GetStateCombo()->setCurrentIndex(page->GetStateCombo()->findData(2));
    page->GetNoDetailBox()->click();
    dialog.OnCommand(ID_REPORT_PREVIEW);
    ASSERT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
    EXPECT_FALSE(provider.m_livraisonDebut.IsValid());
    EXPECT_TRUE(provider.m_filtreEtat);
    EXPECT_EQ(provider.m_etat, 2);
    EXPECT_FALSE(provider.m_detail);
  }
  // Opened again, still without a start; a start the user gave is kept.
  const Chaine key("Impression Portefeuille des devis Client");
  {
    SPrintDevis provider;
    CEtatDevis dialog(&provider);
    Show(dialog);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_FALSE(provider.m_livraisonDebut.IsValid());
  }
  SPrintDevis provider;
  CEtatDevis dialog(&provider);
  ASSERT_GE(custom, 0);
  ReportKey(key)["Date Liv Début"].Set(Chaine("01/02/2024"));
  ReportKey(key)["Période Livraison"].Set(static_cast<uint32_t>(custom));
  Show(dialog);
  dialog.OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(provider.m_livraisonDebut, EDate(2024, 2, 1));
  EXPECT_EQ(provider.m_etat, 2) << "the state kept";
}

TEST_F(PortefeuilleDialogs, OrderChoicesAndTheCustomerOrderRange) {
  {
    SPrintCommandesFourn provider;
    CEtatCommandesFourn dialog(&provider);
    Show(dialog);
    auto* page = static_cast<COptionCommande*>(dialog.GetGeneralPage());
    EXPECT_EQ(page->Delivery().Group()->title(), ToQString(Chaine("Date de &Réception ")));
    page->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(int(COptionCommande::IDC_SETTLED)))->click();
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_TRUE(provider.m_soldees);
    EXPECT_FALSE(provider.m_nonLivrees);
    EXPECT_TRUE(provider.m_detail);
  }
  SPrintCommandesClient provider;
  CEtatCommandes dialog(&provider);
  Show(dialog);
  // By customer, bounded by the customer page's codes.
  const EIxIndex byCustomer(4, {L::TypePiece.id, L::TypeLigne.id, L::CodeTiers.id});
  dialog.GetGeneralPage()->GetSortCombo()->SelectIndex(byCustomer, false);
  dialog.ActivatePage(dialog.GetCustomerPage());
  dialog.OnCommand(ID_REPORT_PREVIEW);
  ASSERT_EQ(dialog.GetOutputCommand(), int(ID_REPORT_PREVIEW));
  EXPECT_TRUE(provider.m_partyPage);
  EXPECT_TRUE(provider.m_nonLivrees);
  EXPECT_EQ(provider.m_sortFieldId, static_cast<int>(L::CodeTiers.id));
  const sKeyRange& range = provider.KeyRange();
  EXPECT_EQ(provider.m_bounded, 1);
  EXPECT_EQ(range.low[0], TypePiece::kCommandeClient);
  EXPECT_EQ(range.low[1], CLigne::kLigneArticle);
  const std::string last(provider.m_clients.codeA);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(range.high + 2), last.size()), last);
}

TEST_F(PortefeuilleDialogs, KeyRangeBoundsOnlyWhatTheSelectionChecksAgain) {
  struct Case {
    const char* name;
    uint8_t type;
    std::vector<uint32_t> fields;
    int bounded, length;
    uint32_t field;
  };
  const Case cases[] = {
      {"depot then customer", 21, {L::CodeDepot.id, L::CodeTiers.id}, 1, 5 + 11, L::CodeTiers.id},
      // An order's own delivery date falls back on its document's: no bound.
      {"orders by delivery", 21, {L::TypePiece.id, L::TypeLigne.id, L::DateLivraison.id}, 1, 2, L::DateLivraison.id},
      {"quotes by delivery", 20, {L::TypePiece.id, L::TypeLigne.id, L::DateLivraison.id}, 1, 6, L::DateLivraison.id},
      {"article in the company currency", 10, {L::CodeArticle.id, L::DatePiece.id}, 1, 17, L::CodeArticle.id},
      // A depot bound makes a range of the currency order apply.
      {"currency then article", 10, {L::CodeDevise.id, L::CodeArticle.id}, 1, 9 + 17, L::CodeArticle.id},
  };
  for (const Case& c : cases) {
    SPrintPortefeuille provider(c.type);
    provider.m_depotDe = "1";
    provider.m_depotA = "2";
    provider.m_clients = ClientFilter();
    std::strcpy(provider.m_clients.codeA, "C2");
    provider.m_articles.codeA = "B";
    provider.m_printEuro = c.fields[0] != L::CodeDevise.id;
    provider.m_livraisonDebut = EDate(2024, 1, 1);
    uint8_t bounded = 9;
    const EIxIndex index(0, c.fields);
    EXPECT_EQ(CEtatPortefeuille::KeyRangeOf(&index, provider, provider.KeyRange(), bounded), c.field) << c.name;
    EXPECT_EQ(bounded, c.bounded) << c.name;
    EXPECT_EQ(provider.KeyRange().lowLength, c.length) << c.name;
  }
}

}  // namespace portefeuille_dialogs_test
