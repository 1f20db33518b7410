// The names of a variant axis written into the dictionary.
#include <gtest/gtest.h>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "management/app/CTralonApp.h"
#include "tests/management/app/DossierFixture.h"

namespace {

// The program's dictionary with the items that name the axes, and one
// report's criteria.
class VariantAxis : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(m_dico.Load(TRALON_DIC));
    DDico* root = m_dico.GetDico();
    DRubricTable* article = root->FindRubric("Article");
    ASSERT_NE(article, nullptr);
    ASSERT_GT(article->GetChildCount(), 11);
    for (uint32_t id : {21060u, 21323u, 21335u, 21077u, 21325u, 21337u, 21079u, 21327u, 21339u})
      article->AddChild(std::make_unique<DVariable>(id, ("Colonne" + std::to_string(id)).c_str()));
    for (int n = 1; n <= 3; ++n)
      article->AddChild(std::make_unique<DVariable>(m_dico.NewId(), ("Gamme" + std::to_string(n)).c_str()));
    m_report = static_cast<DRubricTable*>(
        root->AddChild(std::make_unique<DRubricTable>(m_dico.NewId(), "EtatdeStock")));
    for (const char* name : {"sArticle.Gam2Deb", "sArticle.Gam2Fin"})
      m_report->AddChild(std::make_unique<DVariable>(m_dico.NewId(), name));
    m_dico.SetUserVersion(0);
  }
  DDicoBase* Variable(const char* table, const char* name) {
    return m_dico.GetDico()->FindRubric(table)->FindVariable(name);
  }

  DDicoHandler m_dico;
  DRubricTable* m_report = nullptr;
};

}  // namespace

TEST_F(VariantAxis, TheSecondAxisTakesItsNamesEverywhere) {
  DDicoBase* axisTable = m_dico.GetDico()->FindRubric("Gamme2");
  ASSERT_NE(axisTable, nullptr);
  axisTable->SetNativeDescription("avant");
  DDicoBase* column = m_dico.GetItem(21325);
  column->SetInternalFlag(DDicoBase::internalModified, true);
  m_app->RenameVariantAxis(1, "Pointure", "Pointures", &m_dico);

  for (uint32_t id : {21077u, 21325u, 21337u}) EXPECT_EQ(m_dico.GetItem(id)->GetNativeHeader(), Chaine("Pointure"));
  EXPECT_EQ(m_dico.GetItem(21323)->GetNativeHeader(), Chaine());
  EXPECT_EQ(axisTable->GetNativeHeader(), Chaine("Pointures"));
  EXPECT_EQ(axisTable->GetNativeDescription(), Chaine("Pointure"));
  EXPECT_TRUE(axisTable->GetInternalFlag(DDicoBase::internalCreated));
  EXPECT_EQ(Variable("Article", "Gamme2")->GetNativeHeader(), Chaine("Pointure"));
  EXPECT_EQ(Variable("Article", "Gamme1")->GetNativeHeader(), Chaine());
  // The articles' own field of the axis, and none of their other fields.
  EXPECT_EQ(Variable("Article", "CodeGamme2")->GetNativeHeader(), Chaine("Pointure"));
  DDicoBase* article = m_dico.GetDico()->FindRubric("Article");
  EXPECT_TRUE(article->GetInternalFlag(DDicoBase::internalCreated));
  int named = 0;
  for (int i = 0; i < article->GetChildCount(); ++i) named += article->GetChild(i)->GetNativeHeader() == Chaine("Pointure");
  EXPECT_EQ(named, 5);  // CodeGamme2, Gamme2 and the three columns of the axis
  EXPECT_NE(Variable("Article", "PxAchat")->GetNativeHeader(), Chaine("Pointure"));
  EXPECT_EQ(m_report->FindVariable("sArticle.Gam2Deb")->GetNativeHeader(), Chaine("Pointure Début"));
  EXPECT_EQ(m_report->FindVariable("sArticle.Gam2Fin")->GetNativeHeader(), Chaine("Pointure Fin"));
  // The modified marks stay as they were; the dictionary gets a user version.
  EXPECT_TRUE(column->GetInternalFlag(DDicoBase::internalModified));
  EXPECT_FALSE(m_dico.GetItem(21337)->GetInternalFlag(DDicoBase::internalModified));
  EXPECT_FALSE(m_dico.GetDico()->GetInternalFlag(DDicoBase::internalModified));
  EXPECT_EQ(m_dico.GetUserVersion(), 1u);
}

TEST_F(VariantAxis, AnEmptySingularLeavesDescriptionsAndSuffixes) {
  DDicoBase* axisTable = m_dico.GetDico()->FindRubric("Gamme2");
  axisTable->SetNativeDescription("avant");
  m_dico.GetItem(21325)->SetNativeHeader("Taille");
  m_app->RenameVariantAxis(1, "", "Tailles", &m_dico);
  EXPECT_EQ(m_dico.GetItem(21325)->GetNativeHeader(), Chaine());
  EXPECT_EQ(axisTable->GetNativeHeader(), Chaine("Tailles"));
  EXPECT_EQ(axisTable->GetNativeDescription(), Chaine("avant"));
  EXPECT_EQ(m_report->FindVariable("sArticle.Gam2Deb")->GetNativeHeader(), Chaine(" Début"));
}

TEST_F(VariantAxis, MissingItemsAreSkippedAndAxesAboveTwoKeepTheirColumns) {
  m_report->DeleteChild(m_report->FindVariable("sArticle.Gam2Deb"));
  m_app->RenameVariantAxis(1, "Couleur", "Couleurs", &m_dico);
  EXPECT_EQ(m_report->FindVariable("sArticle.Gam2Fin")->GetNativeHeader(), Chaine("Couleur Fin"));
  m_app->RenameVariantAxis(3, "Quatre", "Quatres", &m_dico);
  for (uint32_t id : {21060u, 21077u, 21079u}) EXPECT_NE(m_dico.GetItem(id)->GetNativeHeader(), Chaine("Quatre"));
}
