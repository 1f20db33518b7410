// The stock-shortage warning with the box of the transfer notes: shown,
// it opens with the state given and gives back the state the user left;
// No keeps the answer No.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>

#include "management/app/AvertissementRupture.h"
#include "tests/management/app/DossierFixture.h"

namespace {

TEST(AvertissementRupture, TheBoxComesBackAsTheUserLeftIt) {
  EnsureQt();
  const std::string root = dossier_fixture::MakeRoot("rupture-test");
  ScopedEnv settings("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
  dossier_fixture::App app;
  struct Cas {
    bool avant;
    bool cocher;
    QMessageBox::StandardButton bouton;
    int reponse;
  };
  for (const Cas& c : {Cas{false, true, QMessageBox::Yes, EAppServices::kIdYes},
                       Cas{true, false, QMessageBox::No, EAppServices::kIdNo}}) {
    bool ouverte = !c.avant;
    OnNextModal([&](QWidget* fenetre) {
      auto* box = qobject_cast<QMessageBox*>(fenetre);
      ASSERT_NE(box, nullptr);
      auto* caseBT = box->findChild<QCheckBox*>("ctl28149");
      ASSERT_NE(caseBT, nullptr);
      ouverte = caseBT->isChecked();
      caseBT->setChecked(c.cocher);
      box->button(c.bouton)->click();
    });
    bool coche = c.avant;
    EXPECT_EQ(AvertirRuptureStock(app, nullptr, Chaine("Question"), Chaine("    - A1\n"), coche), c.reponse);
    EXPECT_EQ(ouverte, c.avant);
    EXPECT_EQ(coche, c.cocher);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
