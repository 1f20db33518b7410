// The supplier and payment-mode pages, and the type of the document-list
// pages with the model family it gives.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/company/CSociete.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "dict/ModeRegl.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPieces.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

class SupplierPages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_company.InitBuffer();
    m_dossier.App().SetSociete(&m_company);
    Insert(dict::Fourn::kTableId, {{"F2", "Beta"}, {"F1", "Zeta"}}, dict::Fourn::Nom.offset);
    Insert(dict::FamilleFourn::kTableId, {{"FF1", ""}, {"FF9", ""}}, dict::FamilleFourn::Libelle.offset);
    Insert(dict::ModeRegl::kTableId, {{"CHQ", "Chèque"}, {"VIR", "Virement"}}, dict::ModeRegl::Libelle.offset);
    Insert(2145, {{"75001", ""}}, 20);
  }
  void TearDown() override { m_dossier.App().SetSociete(nullptr); }

  static void Insert(uint32_t table, std::initializer_list<std::pair<const char*, const char*>> rows, int nameOffset) {
    EDataTable data(table, nullptr);
    for (const auto& [code, name] : rows) {
      data.InitBuffer();
      std::strcpy(static_cast<char*>(data.GetBuffer()), code);
      if (name[0]) std::strcpy(static_cast<char*>(data.GetBuffer()) + nameOffset, name);
      ASSERT_GE(data.Insert(), 0) << code;
    }
  }
  std::unique_ptr<CPrintDlg> Open(std::initializer_list<CPrintDefaultPage*> pages, const char* name) {
    m_provider = std::make_unique<SPrintOption>();
    auto dialog = std::make_unique<CPrintDlg>(dict::Fourn::kTableId, m_provider.get());
    dialog->SetReportName(name);
    for (CPrintDefaultPage* page : pages) dialog->AddOptionPage(page);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  CSociete m_company;
  std::unique_ptr<SPrintOption> m_provider;
};

TEST_F(SupplierPages, RangesStateAndTheWizardLayoutWithoutState) {
  auto* page = new COptionFournisseur;
  auto dialog = Open({page}, "Impression Fournisseurs");
  EXPECT_EQ(page->GetBound(COptionFournisseur::rangeCode, false).GetString(), std::string());
  EXPECT_EQ(std::string(page->GetBound(COptionFournisseur::rangeCode, true).GetString()), "F2");
  EXPECT_EQ(std::string(page->GetBound(COptionFournisseur::rangeName, true).GetString()), "Zeta");
  EXPECT_EQ(std::string(page->GetBound(COptionFournisseur::rangeFamily, true).GetString()), "FF9");
  // Post codes start empty although the table has one.
  EXPECT_EQ(std::string(page->GetBound(COptionFournisseur::rangePostCode, false).GetString()), "");
  EXPECT_EQ(std::string(page->GetBound(COptionFournisseur::rangePostCode, true).GetString()), "");
  QComboBox* state = page->GetStateCombo();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->count(), 3);
  EXPECT_EQ(state->currentText(), QStringLiteral("Tous"));
  state->setCurrentIndex(state->findData(1));  // "Inactif"
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(page->EtatFournisseurs, 1);
  EXPECT_EQ(page->GetFilter().etat, 1);
  EXPECT_STREQ(page->GetFilter().codeA, "F2");

  // A wizard's layout without the state combo: the state stays 2.
  auto* wizard = new COptionFournisseur(4202, QStringLiteral("Fournisseurs"), 1u << COptionFournisseur::rangeCode, false);
  auto other = Open({wizard}, "Impression Assistant");
  EXPECT_EQ(wizard->GetStateCombo(), nullptr);
  EXPECT_FALSE(wizard->HasRange(COptionFournisseur::rangeName));
  other->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(wizard->EtatFournisseurs, 2);
}

TEST_F(SupplierPages, PaymentModeTypesInOrderAndTheTypeFollowsAtOnce) {
  auto* page = new COptionModeRegl;
  auto dialog = Open({page}, "Impression Modes de règlements");
  QComboBox* types = page->GetTypeCombo();
  ASSERT_NE(types, nullptr);
  std::vector<int> values;
  for (int i = 0; i < types->count(); ++i) values.push_back(types->itemData(i).toInt());
  EXPECT_EQ(values, (std::vector<int>{100, 0, 3, 4, 1, 2, 5, 6, 7, 8, 9, 14, 18, 13}));
  EXPECT_EQ(types->currentText(), QStringLiteral("Tous"));
  EXPECT_EQ(page->TypeModeRegl, 100);
  types->setCurrentIndex(types->findText(QStringLiteral("Virement")));
  EXPECT_EQ(page->TypeModeRegl, 8);
  EXPECT_EQ(std::string(COptionRanges::GetBound(page->GetCodeTo()).GetString()), "VIR");
}

TEST_F(SupplierPages, ListTypeGivesTheModelFamily) {
  SPrintOption provider;
  struct Case {
    int type;
    bool sales;
    const char* family;
  };
  const Case cases[] = {
      {22, true, "Liste Pièces Vente!BL"},
      {23, true, "Liste Pièces Vente!Facture"},
      {99, true, "Liste Pièces Vente!Facture"},
      {19, true, "Liste Pièces Vente!Facture d'acompte"},
      {11, false, "Liste Pièces Achat!Bons de réception"},
      {10, false, "Liste Pièces Achat!Commande"},
      {12, false, "Liste Pièces Achat!Facture"},
  };
  ReportKey("Liste Pièces Vente!BL")["Modele"].Set(Chaine("BL liste"));
  for (const Case& c : cases) {
    const Chaine family = c.sales ? COptionPeriodeListePieces::BuildSalesListKey(c.type, provider)
                                  : COptionPeriodeListePieces::BuildPurchaseListKey(c.type, provider);
    EXPECT_EQ(ToQString(family), ToQString(Chaine(c.family))) << c.type;
    EXPECT_EQ(ToQString(provider.GetModelFamily()), ToQString(Chaine(c.family))) << c.type;
  }
  COptionPeriodeListePieces::BuildSalesListKey(22, provider);
  EXPECT_EQ(std::string(provider.GetModelName().GetString()), "BL liste");
}

TEST_F(SupplierPages, ASavedTypeTheListDoesNotOfferLeavesTheFirstEntry) {
  ReportKey("Impression Liste")["Type de Pièce"].Set(11u);
  auto* page = new COptionPeriodeListePieces;
  auto dialog = Open({page}, "Impression Liste");
  int type = 20;
  page->SetProvider(m_provider.get(), &type);
  EDate start, end;
  page->SetPeriode(&start, &end, "Impression Liste");
  EXPECT_EQ(page->GetSelectedType(), 19);
  EXPECT_EQ(type, 20);  // only a change by the user
  // Quotes show their state; another type hides it, keeping the choice.
  QComboBox* types = page->GetTypeCombo();
  types->setCurrentIndex(types->findData(20));
  page->OnTypeChange();
  EXPECT_EQ(type, 20);
  EXPECT_FALSE(page->GetQuoteStateCombo()->isHidden());
  page->GetQuoteStateCombo()->setCurrentIndex(3);
  EXPECT_EQ(page->GetQuoteStateFilter(), 2);
  types->setCurrentIndex(types->findData(22));
  page->OnTypeChange();
  EXPECT_EQ(type, 22);
  EXPECT_TRUE(page->GetQuoteStateCombo()->isHidden());
  EXPECT_EQ(page->GetQuoteStateCombo()->currentIndex(), 3);
  EXPECT_EQ(page->GetQuoteStateFilter(), -1);
  EXPECT_EQ(ToQString(m_provider->GetModelFamily()), ToQString(Chaine("Liste Pièces Vente!BL")));
}

}  // namespace
