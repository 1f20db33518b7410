// Code fields linked to a table: lookups of the typed code on the table's
// two keys, the list asked for when it is absent or ambiguous, the init
// functions of ranges, and the swap between a main and an alternative table.
#include <gtest/gtest.h>

#include <QDialog>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/company/CDepart.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/EEditCombos.h"

namespace {

// A dialog that notes the messages its code fields send.
class Host : public QDialog {
 public:
  std::vector<int> received;
  intptr_t lastList = 0;

 protected:
  bool event(QEvent* event) override {
    if (EWindowMessage* message = EWindowMessage::From(event)) {
      received.push_back(message->message);
      if (message->message == EEditCombo::WM_OPEN_LISTE) lastList = message->lParam;
      return true;
    }
    return QDialog::event(event);
  }
};

class EditCombo : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    for (auto [code, name] : {std::pair{"AB1", "Alpha"}, {"AB2", "Beta"}, {"CX", "Gamma"}, {"ZED", "Zoulou"}})
      ASSERT_GE(m_dossier.AddDepot(code, name), 0);
  }
  static Chaine Value(const EEditCombo& combo) {
    return Chaine(reinterpret_cast<const char*>(combo.GetInternalValue()), combo.GetSizeValue(), true);
  }
  static void Leave(GEditCombo& combo, const char* typed) {
    combo.clear();
    QTest::keyClicks(&combo, ToQString(Chaine(typed)));
    if (!*typed) {  // emptying the field
      QTest::keyClick(&combo, Qt::Key_A);
      QTest::keyClick(&combo, Qt::Key_Backspace);
    }
    combo.OnKillFocus(nullptr);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
};

TEST_F(EditCombo, CodesAreFoundOnEitherKeyAndTheListOpensForTheRest) {
  const struct {
    const char* typed;
    const char* value;  // the value after leaving the field
    bool list;          // the list was asked for
  } cases[] = {
      {"AB1", "AB1", false},     // exact on the first key
      {"C", "CX", false},        // the beginning of one code only
      {"Beta", "AB2", false},    // exact on the second key
      {"Gam", "CX", false},      // the beginning of one label only
      {"AB", "ZED", true},       // shared by two codes: the value stays
      {"Q", "ZED", true},        // nowhere
      {"", "", false},           // emptied: no value, no list
  };
  for (const auto& c : cases) {
    Host host;
    EEditDepot combo(3001, &host);
    // Codes on the first key, labels on the second.
    ASSERT_TRUE(combo.Init(CDepot::kTableId, 0, 1, 1367));
    combo.SetData(combo.GetData()->GetLast(0));
    ASSERT_EQ(Value(combo), Chaine("ZED"));
    host.received.clear();
    Leave(combo, c.typed);
    EXPECT_EQ(Value(combo), Chaine(c.value)) << c.typed;
    const bool listed = std::count(host.received.begin(), host.received.end(), int(EEditCombo::WM_OPEN_LISTE)) == 1;
    EXPECT_EQ(listed, c.list) << c.typed;
    const bool told = std::count(host.received.begin(), host.received.end(), int(EEditCombo::WM_VALUE_FROM_TABLE)) == 1;
    EXPECT_EQ(told, !c.list && *c.value) << c.typed;
    if (c.list) {
      EXPECT_EQ(host.lastList, reinterpret_cast<intptr_t>(&combo));
    }
    EXPECT_FALSE(combo.IsExactMatch());
  }
}

TEST_F(EditCombo, AnAmbiguousCodeAsksForTheListOnceThenTakesTheChoice) {
  Host host;
  EEditDepot combo(3001, &host);
  ASSERT_TRUE(InitComboDepot(combo));
  Leave(combo, "AB");
  Leave(combo, "AB");
  EXPECT_EQ(std::count(host.received.begin(), host.received.end(), int(EEditCombo::WM_OPEN_LISTE)), 1);
  EXPECT_TRUE(combo.IsListRequested());
  EXPECT_EQ(Value(combo), Chaine(""));
  // The user completes the code after the list opened: leaving re-reads it.
  combo.setText(QStringLiteral("AB2"));
  combo.OnKillFocus(nullptr);
  EXPECT_EQ(Value(combo), Chaine("AB2"));
  // The lookups leave the table's buffer as it was.
  EXPECT_STREQ(static_cast<const char*>(combo.GetData()->GetBuffer()) + CDepot::kCode, "AB2");
  combo.setText(QStringLiteral("AB"));
  combo.SeekValue();
  EXPECT_STREQ(static_cast<const char*>(combo.GetData()->GetBuffer()) + CDepot::kCode, "AB2");
}

TEST_F(EditCombo, ValidationOffAndFocusToAnotherWindowLeaveTheText) {
  // Validation off: no lookup and no list; the text as typed is the value,
  // and the owner hears of it as of any edit's change, once.
  Host host;
  EEditDepot loose(3001, &host);
  ASSERT_TRUE(InitComboDepot(loose));
  loose.SetValidate(false);
  QTest::keyClicks(&loose, QStringLiteral("AB"));
  EXPECT_EQ(loose.SeekValue(), 0);
  loose.OnKillFocus(nullptr);
  EXPECT_EQ(Value(loose), Chaine("AB"));
  EXPECT_EQ(host.received, std::vector<int>{EControl::WM_CONTROL_MODIFIED});
  loose.OnKillFocus(nullptr);
  EXPECT_EQ(host.received.size(), 1u);

  QWidget form;
  EEditDepot combo(3001, &form);
  ASSERT_TRUE(InitComboDepot(combo));
  QTest::keyClicks(&combo, QStringLiteral("AB1"));
  // On a form, focus going to another window does no lookup.
  QWidget other;
  combo.OnKillFocus(&other);
  EXPECT_EQ(Value(combo), Chaine(""));
  QWidget sibling(&form);
  combo.OnKillFocus(&sibling);
  EXPECT_EQ(Value(combo), Chaine("AB1"));
}

TEST_F(EditCombo, RangesStartOnTheFirstOrLastRecordAndNoneInAnEmptyTable) {
  Host host;
  EEditDepot low(3001, &host), high(3002, &host), byName(3003, &host);
  ASSERT_TRUE(InitComboDepot(low));
  ASSERT_TRUE(InitComboDepotAtLast(high));
  ASSERT_TRUE(InitComboDepotBySecondKeyAtLast(byName));
  EXPECT_TRUE(low.text().isEmpty());
  EXPECT_EQ(high.text(), QStringLiteral("ZED"));
  EXPECT_EQ(byName.text(), QStringLiteral("Zoulou"));
  // No deal yet.
  EEditCombo customers(3004, &host);
  ASSERT_TRUE(InitComboAffaireAtLast(customers));
  EXPECT_TRUE(customers.text().isEmpty());
  EXPECT_EQ(Value(customers), Chaine(""));
  // A table the dictionary does not have.
  EEditCombo none(3005, &host);
  EXPECT_FALSE(InitComboOnKey(none, 999999, 0, 1, false));
}

TEST_F(EditCombo, SwitchTableTwiceComesBackToTheMainTableAndItsKeys) {
  Host host;
  GEditCombo combo(3001, &host);
  ASSERT_TRUE(combo.AttachTable(CDepot::kTableId, 0, 1));
  combo.SetAlternativeTable(CDepart::kTableId, 1, -1);
  combo.SwitchTable();
  EXPECT_EQ(combo.GetData()->GetRubric()->GetAccelerator(), CDepart::kTableId);
  EXPECT_EQ(combo.GetKey1(), 1);
  EXPECT_EQ(combo.GetKey2(), -1);
  combo.SwitchTable();
  EXPECT_EQ(combo.GetData()->GetRubric()->GetAccelerator(), CDepot::kTableId);
  EXPECT_EQ(combo.GetKey1(), 0);
  EXPECT_EQ(combo.GetKey2(), 1);
  EXPECT_EQ(combo.GetMainTableId(), CDepot::kTableId);
  // Without an alternative table nothing changes.
  GEditCombo single(3002, &host);
  ASSERT_TRUE(single.AttachTable(CDepot::kTableId, 0, 1));
  single.SwitchTable();
  EXPECT_EQ(single.GetData()->GetRubric()->GetAccelerator(), CDepot::kTableId);
}

TEST_F(EditCombo, SortKeyIsTheEditedFieldUnlessTheUserKeepsTheListsOwn) {
  std::string root = "/tmp/edit-combo-XXXXXX";
  ASSERT_TRUE(mkdtemp(root.data()));
  ScopedEnv settings("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
  Host host;
  EEditComboArtFourn combo(3001, &host);
  EXPECT_EQ(combo.GetSortKey(), 1104u);
  ASSERT_TRUE(InitComboDepot(combo));
  EXPECT_EQ(combo.GetSortKey(), 1367u);
  ERegValue(ERegKey("Settings"), "Sauvegarder le tri dans les grilles de recherche").Set(1u);
  EXPECT_EQ(combo.GetSortKey(), 0u);
  std::filesystem::remove_all(root);
}

}  // namespace
