#include "register/till/COptionImpression.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "tests/fixtures/QtWindows.h"
#include "tests/register/till/TillDevices.h"

namespace {

class COptionImpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    RegisterTillDevices();
  }
  static QAbstractButton* Button(QWidget* dialog, int id) {
    return dialog->findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id));
  }
  static QLineEdit* Edit(QWidget* dialog, int id) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id));
  }
  // Runs Edit, doing `steps` on the open dialog.
  static int Run(IOptionImpression& options, const std::function<void(QDialog*)>& steps) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      steps(dialog);
    });
    return COptionImpression::Edit(options, nullptr, nullptr);
  }
};

TEST_F(COptionImpressionTest, CancelKeepsTheTicketsOptionsAndOkWritesNoSettings) {
  const std::string content = "[Impressions]\r\nImprimante Ticket=" + KeyText(kEssaiPrinter, "Caisse") + "\r\n";
  TillSettingsFile file(content);
  IOptionImpression options(file.settings);
  QWidget* printers = nullptr;
  EXPECT_EQ(Run(options,
                [&](QDialog* dialog) {
                  printers = dialog->findChild<QWidget*>(QStringLiteral("ctl%1").arg(COptionImpression::kTicketImprimante));
                  EXPECT_FALSE(printers->isVisible());
                  Button(dialog, COptionImpression::kTicketPos)->click();
                  EXPECT_TRUE(printers->isVisible());
                  Button(dialog, 2)->click();
                }),
            QDialog::Rejected);
  EXPECT_EQ(options.m_ticketSpecifique, 0);

  EXPECT_EQ(Run(options,
                [&](QDialog* dialog) {
                  Button(dialog, COptionImpression::kTicketPos)->click();
                  Button(dialog, COptionImpression::kTicketPlus)->click();
                  Button(dialog, 1)->click();
                }),
            QDialog::Accepted);
  EXPECT_EQ(options.m_ticketSpecifique, 1);
  EXPECT_EQ(options.m_exemplaires, 2);
  EXPECT_EQ(options.m_imprimanteTicket, DeviceKey(kEssaiPrinter, "Caisse"));
  EXPECT_EQ(file.Read(), content);  // for this ticket only
}

TEST_F(COptionImpressionTest, CopyButtonsAndTheirRange) {
  TillSettingsFile file("[Impressions]\r\nNombre d'exemplaires=100\r\n");
  IOptionImpression options(file.settings);
  bool warned = false;
  EXPECT_EQ(Run(options,
                [&](QDialog* dialog) {
                  QLineEdit* copies = Edit(dialog, COptionImpression::kTicketCopies);
                  EXPECT_EQ(copies->text(), QStringLiteral("100"));
                  Button(dialog, COptionImpression::kTicketPlus)->click();
                  EXPECT_EQ(copies->text(), QStringLiteral("101"));
                  // The range warning, answered.
                  QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    warned = box != nullptr;
                    if (box) box->accept();
                  });
                  Button(dialog, 1)->click();
                  EXPECT_TRUE(warned);
                  EXPECT_TRUE(dialog->isVisible());  // refused, left open
                  copies->setText("1");
                  Button(dialog, COptionImpression::kTicketMoins)->click();
                  EXPECT_EQ(copies->text(), QStringLiteral("1"));
                  Button(dialog, 2)->click();
                }),
            QDialog::Rejected);
  EXPECT_EQ(options.m_exemplaires, 100);
}

TEST_F(COptionImpressionTest, PendingTicketControlsFollowTheHoldCheckBox) {
  TillSettingsFile file("[Impressions]\r\n");
  IOptionImpression options(file.settings);
  EXPECT_EQ(Run(options,
                [&](QDialog* dialog) {
                  QAbstractButton* plus = Button(dialog, COptionImpression::kAttentePlus);
                  EXPECT_FALSE(plus->isEnabled());
                  Button(dialog, COptionImpression::kAttente)->click();
                  EXPECT_TRUE(plus->isEnabled());
                  Button(dialog, 1)->click();
                }),
            QDialog::Accepted);
  EXPECT_EQ(options.m_imprimerAttente, 1);
}

}  // namespace
