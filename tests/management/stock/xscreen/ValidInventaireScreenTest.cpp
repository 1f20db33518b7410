// The validation dialog of a full inventory on a real X server: it fits
// the screen and shows its texts whole; the deletion of earlier documents
// is ticked by its mnemonic and says it cannot be undone; OK is refused
// while a stock entry window is open elsewhere, then confirmed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "business/documents/TypePiece.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "management/stock/CDlgValidInventaire.h"
#include "management/stock/CStockDoc.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"

namespace valid_inventaire_screen_test {

TEST(ValidInventaireAtScreen, TheBoxAndOkAnswerClicksAndKeys) {
  const QString size = accounting_screen::OpenScreen();
  if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CStockDoc inventaire(nullptr, TypePiece::kInventaire);
  CDlgValidInventaire dialogue(&inventaire, nullptr);
  // Another station's stock entry window holds its kind's lock.
  auto entrees = std::make_unique<CLockDossier>(TypePiece::kEntreeStock, 0);
  ASSERT_TRUE(entrees->IsLocked());
  accounting_screen::WhenShown<CDlgValidInventaire>(size, [&](CDlgValidInventaire& d) {
    auto* boite = d.findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CDlgValidInventaire::IDC_SUPPRIMER));
    ASSERT_NE(boite, nullptr);
    e2e::PressKey(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(e2e::WaitFor([&] { return boite->isChecked() && inventaire.GetSupprimerAnterieurs(); }, 3000));
    bool avertit = false;
    for (QLabel* l : d.findChildren<QLabel*>())
      avertit = avertit || (l->isVisible() && l->text().contains(QString::fromUtf8("ne pourront pas")));
    EXPECT_TRUE(avertit);
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("ctl1"));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(e2e::ClickAt(ok));
    e2e::Settle();
    EXPECT_TRUE(d.isVisible());
    ASSERT_FALSE(dossier.Messages().Messages().empty());
    EXPECT_NE(std::string(static_cast<const char*>(dossier.Messages().Messages().back().content)).find("quitter"),
              std::string::npos);
    // The window closed, OK and the confirmation end the dialog.
    entrees.reset();
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(ok));
  });
  EXPECT_EQ(dialogue.exec(), QDialog::Accepted);
  EXPECT_TRUE(inventaire.GetSupprimerAnterieurs());
}

}  // namespace valid_inventaire_screen_test
