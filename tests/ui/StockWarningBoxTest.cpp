// The stock-warning box: the plain box without the depot-stock option;
// with it, a check box whose state is remembered only when the user
// answers Yes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "business/company/CSociete.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/EMessageBoxBT.h"

namespace {

class StockWarningBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
  }
  void TearDown() override {
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  void SetOption(bool on) {
    static_cast<uint8_t*>(m_dossier.Societe().GetBuffer())[dict::Societe::OptionStockDepot.offset] = on;
  }
  static ERegValue GenerateBT() { return ERegValue(ERegKey("Settings"), "GenerateBT"); }

  // Shows the box as the document transformation does; `step` runs on it
  // once it shows and ends it. The button it answered.
  static int Run(EMessageBoxBT& box, std::function<void(EMessageBoxBT&)> step) {
    box.SetCaption("Korvane");
    Chaine text;
    text.LoadString(7032);
    box.SetText(text);
    box.SetDetail("ART1");
    box.SetType(308);
    OnNextModal([&box, step](QWidget*) { step(box); });
    return box.exec();
  }
  static void Answer(EMessageBoxBT& box, QMessageBox::StandardButton button, bool untick) {
    if (untick && box.GetCheckBox()) box.GetCheckBox()->setChecked(false);
    box.button(button)->click();
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  std::string m_root = "/tmp/stock-box-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
};

TEST_F(StockWarningBox, WithoutTheOptionThePlainBox) {
  SetOption(false);
  EMessageBoxBT box(nullptr);
  EXPECT_EQ(box.GetCheckBox(), nullptr);
  EXPECT_EQ(box.GetHelpId(), 0u);
  EXPECT_EQ(Run(box, [](EMessageBoxBT& b) { Answer(b, QMessageBox::Yes, false); }), QMessageBox::Yes);
  EXPECT_FALSE(box.GetState());
  EXPECT_FALSE(GenerateBT().Exist());
  EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
}

// The box opens with the state saved by the last Yes; unticking and
// answering No keeps that state; Yes saves the new one.
TEST_F(StockWarningBox, TheStateSavedByYesOnly) {
  SetOption(true);
  ASSERT_TRUE(EMessageBoxBT::WriteStockWarningState(true));
  {
    EMessageBoxBT box(nullptr);
    ASSERT_NE(box.GetCheckBox(), nullptr);
    EXPECT_EQ(box.GetCheckBox()->objectName(), QStringLiteral("ctl28149"));
    EXPECT_EQ(box.GetHelpId(), 4793u);
    bool openedTicked = false;
    EXPECT_EQ(Run(box,
                  [&](EMessageBoxBT& b) {
                    openedTicked = b.GetCheckBox()->isChecked();
                    Answer(b, QMessageBox::No, true);
                  }),
              QMessageBox::No);
    EXPECT_TRUE(openedTicked);
    EXPECT_FALSE(box.GetState());
    EXPECT_TRUE(EMessageBoxBT::ReadStockWarningState()) << "No keeps the saved state";
  }
  EMessageBoxBT box(nullptr);
  EXPECT_EQ(Run(box, [](EMessageBoxBT& b) { Answer(b, QMessageBox::Yes, true); }), QMessageBox::Yes);
  EXPECT_FALSE(box.GetState());
  EXPECT_FALSE(EMessageBoxBT::ReadStockWarningState());
  EXPECT_TRUE(GenerateBT().Exist());
}

}  // namespace
