// The dossier-copy wizard on an open dossier, with a second dossier as its
// source: the source refused with its message or taken, the pages' Next
// rules, the files forced, and Finish with the dossier held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <cstring>

#include "business/company/CSociete.h"
#include "management/maintenance/copy/CWizCopieDossier.h"
#include "tests/management/maintenance/copy/CopieWizardDossier.h"

namespace {

using CopieCasesW = CopieCasesFichiers;

template <class T>
T* CopieCtl(QWidget* parent, int id) {
  T* found = parent->findChild<T*>(QString("ctl%1").arg(id));
  EXPECT_TRUE(found) << id;
  return found;
}

class CopieWizardTest : public copie_test::CopieWizardDossier {};

TEST_F(CopieWizardTest, ASourceOfAnotherCurrencyIsRefusedAndTheWizardStays) {
  Societe([](uint8_t* r) { std::strcpy(reinterpret_cast<char*>(r + dict::Societe::CodeDevise.offset), "JPY"); });
  CWizCopieDossier wizard({m_source.c_str()}, m_path.c_str(), nullptr);
  wizard.show();
  QApplication::processEvents();
  ASSERT_EQ(Page(wizard), 4316u);
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kNext);
  EXPECT_FALSE(wizard.PressNext());
  EXPECT_EQ(Page(wizard), 4316u);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_STREQ(m_messages.Messages()[0].instruction.GetString(), "Opération impossible !");
  EXPECT_STREQ(m_messages.Messages()[0].content.GetString(),
               "La devise du dossier source est différente de celle du dossier en cours...");
  EXPECT_TRUE(wizard.m_options.m_strDossierSource.IsEmpty());
  EXPECT_EQ(CopieCtl<QListWidget>(wizard.GetActivePage(), 25720)->count(), 1);
}

TEST_F(CopieWizardTest, AGoodSourceWalksThePagesToFinishWithTheDossierHeld) {
  Societe();
  CWizCopieDossier wizard({m_source.c_str()}, m_path.c_str(), nullptr);
  wizard.show();
  QApplication::processEvents();
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_EQ(Page(wizard), 4318u);
  EXPECT_TRUE(wizard.windowTitle().startsWith(QStringLiteral("Recopie de données - Dossier : ")));
  EXPECT_STREQ(wizard.m_options.m_strDossierSource.GetString(), m_sourceData.c_str());
  // Sales documents without a type keep Next back.
  QWidget* ventes = wizard.GetActivePage();
  auto* principale = CopieCtl<QCheckBox>(ventes, 25739);
  auto* factures = CopieCtl<QCheckBox>(ventes, 25746);
  EXPECT_FALSE(factures->isEnabled());
  principale->click();
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack);
  EXPECT_TRUE(factures->isEnabled());
  factures->click();
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  EXPECT_EQ(wizard.m_options[bPiecesVentes], 1);
  EXPECT_EQ(wizard.m_options[bFacturesCli], 1);
  for (unsigned page : {4319u, 4320u, 4321u, 4384u, 4517u, 4449u, 4317u}) {
    ASSERT_TRUE(wizard.PressNext());
    EXPECT_EQ(Page(wizard), page);
  }
  // The sales documents force the customers and the articles.
  QWidget* fichiers = wizard.GetActivePage();
  auto* clients = CopieCtl<QCheckBox>(fichiers, CopieCasesW::IdControle(CopieCasesW::caseClients));
  EXPECT_TRUE(clients->isChecked());
  EXPECT_FALSE(clients->isEnabled());
  EXPECT_FALSE(CopieCtl<QCheckBox>(fichiers, CopieCasesW::IdControle(CopieCasesW::caseArticles))->isEnabled());
  EXPECT_TRUE(CopieCtl<QCheckBox>(fichiers, CopieCasesW::IdControle(CopieCasesW::caseTextes))->isEnabled());
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(Page(wizard), 4515u);
  EXPECT_EQ(wizard.m_options[bClients], 1);
  EXPECT_EQ(wizard.m_options[bTextes], 0);
  CopieCtl<QCheckBox>(wizard.GetActivePage(), 26350)->click();
  EXPECT_TRUE(wizard.m_options.Purge(purgeClients));
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
  // No keeps the wizard; Yes holds the dossier and finishes.
  m_messages.QueueAnswer(EAppServices::kTaskButtonNo);
  EXPECT_FALSE(wizard.PressFinish());
  EXPECT_FALSE(wizard.IsFinished());
  m_messages.QueueAnswer(EAppServices::kTaskButtonYes);
  EXPECT_TRUE(wizard.PressFinish());
  EXPECT_TRUE(wizard.IsFinished());
  m_app->GetDicoLoader()->SetExclusive(false);
}

TEST_F(CopieWizardTest, SubscriptionsAloneAllowNextAndSelectAllSparesTheForcedBoxes) {
  Societe();
  CWizCopieDossier wizard({m_source.c_str()}, m_path.c_str(), nullptr);
  wizard.show();
  QApplication::processEvents();
  ASSERT_TRUE(wizard.PressNext());
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(wizard.PressNext());
  // The trade declarations force their tables.
  CopieCtl<QCheckBox>(wizard.GetActivePage(), 26052)->click();
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(Page(wizard), 4317u);
  QWidget* page = wizard.GetActivePage();
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  auto* abonnements = CopieCtl<QCheckBox>(page, CopieCasesW::IdControle(CopieCasesW::caseAbonnements));
  abonnements->click();
  EXPECT_TRUE(CopieCtl<QCheckBox>(page, CopieCasesW::IdControle(CopieCasesW::caseArticles))->isChecked());
  EXPECT_TRUE(CopieCtl<QCheckBox>(page, CopieCasesW::IdControle(CopieCasesW::caseDepots))->isChecked());
  EXPECT_EQ(wizard.GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kNext);
  auto* tout = CopieCtl<QPushButton>(page, 25911);
  tout->click();
  EXPECT_EQ(tout->text(), QStringLiteral("Désélectionner tout"));
  tout->click();
  EXPECT_EQ(tout->text(), QStringLiteral("Sélectionner tout"));
  for (int c = 0; c < CopieCasesW::kNbCases; ++c) {
    auto* box = CopieCtl<QCheckBox>(page, CopieCasesW::IdControle(static_cast<CopieCasesW::Case>(c)));
    EXPECT_EQ(box->isChecked(), !box->isEnabled()) << c;
  }
  EXPECT_TRUE(CopieCtl<QCheckBox>(page, CopieCasesW::IdControle(CopieCasesW::caseTablesDEB))->isChecked());
}

}  // namespace
