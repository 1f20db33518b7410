// Command 20341 of the back office: the register export wizard, for a user
// who holds the command's right only; nothing in the register program.
#include <gtest/gtest.h>

#include <QApplication>

#include "exchange/ui/CWizExportBO2FO.h"
#include "framework/wistral/EWistral.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/management/app/DossierFixture.h"

namespace export_bo2fo_command_test {

class ExportBO2FOCommand : public dossier_fixture::Dossier {
 protected:
  void TearDown() override {
    EWistral::ResetCurrentUser();
    dossier_fixture::Dossier::TearDown();
  }
};

TEST_F(ExportBO2FOCommand, TheWizardShowsOnlyForAUserWhoHoldsTheRight) {
  ASSERT_TRUE(Open());
  m_messages.Clear();
  bool shown = false;
  EWistral::SetCurrentUser("U1", {});
  ASSERT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_EXPORT_BO2FO));  // a wizard shown would wait here
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].content, Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));

  m_messages.Clear();
  EWistral::SetCurrentUser("U1", {CTralonApp::ID_EXPORT_BO2FO});
  OnNextModal([&shown](QWidget* modal) {
    shown = dynamic_cast<CWizExportBO2FO*>(modal) != nullptr;
    static_cast<QDialog*>(modal)->reject();
  });
  ASSERT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_EXPORT_BO2FO));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(m_messages.Messages().empty()) << "cancelled: nothing said, nothing exported";

  // The register program answers the command and does nothing.
  m_app->SetFrontOffice(true);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_EXPORT_BO2FO));
  EXPECT_TRUE(m_messages.Messages().empty());
  m_app->SetFrontOffice(false);
}

}  // namespace export_bo2fo_command_test
