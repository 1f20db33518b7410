// The small controls of the forms: an amount with its currency, the
// department combo, the e-mail address field and the option tree.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QtTest/QTest>
#include <cstring>

#include "business/company/CDepart.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/qt/EAppMessages.h"
#include "framework/qt/QtText.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CCheckOptionTreeCtrl.h"
#include "ui/controls/ECurrencyStatic.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/ETralonMailEdit.h"

namespace {

TEST(SmallControls, AnAmountShowsItsSuffixOnlyWhenItHasAText) {
  EnsureQt();
  QWidget form;
  ECurrencyStatic amount(1200, &form);
  char record[24] = {};
  amount.Bind(EFieldDesc{0, 0, 12, 0});
  const char* currency = record + 12;
  std::strcpy(record + 12, "EUR");
  amount.SetSuffix(currency);
  EControl::SetOrigin(&form, record);
  EXPECT_EQ(amount.text(), QString());
  std::strcpy(record, "12,50");
  amount.UpdateFromRecord();
  EXPECT_EQ(amount.text(), QStringLiteral("12,50 EUR"));
  amount.SetSuffix(nullptr);
  amount.UpdateFromRecord();
  EXPECT_EQ(amount.text(), QStringLiteral("12,50"));
}

TEST(SmallControls, AnAddressFieldTellsItsOwnerOfEachValidatedText) {
  EnsureQt();
  QWidget dialog;
  ETralonMailEdit mail(1300, &dialog);
  QSignalSpy spy(&EAppMessages::Instance(), &EAppMessages::validated);
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"", true}, {"vente@boutique.fr", true}, {"a@b.fr; c@d.com", true},
               {"vente@boutique", false}, {"vente boutique.fr", false}, {"a@b.fr;;x", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(mail.Validate(Chaine(c.text)), c.valid) << c.text;
  }
  ASSERT_EQ(spy.count(), int(std::size(cases)));
  // The empty text is told as null; the others by the control and owner.
  EXPECT_EQ(spy.at(0).at(2).value<const Chaine*>(), nullptr);
  EXPECT_EQ(spy.at(1).at(0).value<QObject*>(), &dialog);
  EXPECT_EQ(spy.at(1).at(1).toInt(), 1300);
  // A handler that validates again is not told a second time.
  int told = 0;
  auto connection = QObject::connect(&EAppMessages::Instance(), &EAppMessages::validated, &dialog,
                                     [&](QObject*, int, const Chaine*) { ++told, mail.Validate(Chaine("x@y.fr")); });
  mail.Validate(Chaine("x@y.fr"));
  EXPECT_EQ(told, 1);
  QObject::disconnect(connection);
}

TEST(SmallControls, AnOptionItemIdIsUsedOnce) {
  EnsureQt();
  CCheckOptionTreeCtrl tree(1400, nullptr);
  QTreeWidgetItem* group = tree.AddGroup(1, QStringLiteral("Courrier"), nullptr, true);
  ASSERT_TRUE(group);
  EXPECT_TRUE(group->isExpanded());
  QTreeWidgetItem* item = tree.AddItem(10, QStringLiteral("Importer"), group, 2, 1, nullptr, 77);
  ASSERT_TRUE(item);
  EXPECT_EQ(tree.GetItemValue(item), 77);
  EXPECT_EQ(tree.GetItem(10), item);
  EXPECT_EQ(CCheckOptionTreeCtrl::GetImage(item, true), 2);
  EXPECT_EQ(tree.AddItem(10, QStringLiteral("Encore"), group, 0, 0), nullptr);
  EXPECT_EQ(tree.AddItem(0, QStringLiteral("Sans id"), group, 0, 0), nullptr);
  EXPECT_EQ(group->childCount(), 1);
  EXPECT_EQ(tree.GetItem(10)->text(0), QStringLiteral("Importer"));
}

TEST(SmallControls, TheDepartmentComboListsTheCountrysRecords) {
  EnsureQt();
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CDepart departs;
  ASSERT_EQ(departs.IsError(), 0);
  const struct {
    const char* code;
    const char* nom;
    int16_t pays;
  } rows[] = {{"29", "Finistere", 1}, {"56", "Morbihan", 1}, {"BE1", "Anvers", 2}};
  for (const auto& r : rows) {
    departs.InitBuffer();
    auto* buffer = static_cast<char*>(departs.GetBuffer());
    std::memset(buffer, 0, CDepart::kPays + 2);
    std::strcpy(buffer + CDepart::kCode, r.code);
    std::strcpy(buffer + CDepart::kNom, r.nom);
    std::memcpy(buffer + CDepart::kPays, &r.pays, 2);
    ASSERT_GE(departs.Insert(), 0) << r.code;
  }
  QWidget form;
  EComboDepart combo(1500, &form);
  char record[36] = {};
  combo.Bind(EFieldDesc{0, 0, 36, 0});
  EControl::SetOrigin(&form, record);
  const EFieldDesc nom{0, CDepart::kNom, 35, 0};
  combo.SetSource(&departs, departs.GetBuffer(), 1);
  combo.Fill(&nom);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("Finistere"));
  EXPECT_EQ(combo.currentIndex(), -1);
  // The bound text selects its item; choosing one writes its text.
  std::strcpy(record, "Morbihan");
  combo.UpdateFromRecord();
  EXPECT_EQ(combo.currentIndex(), 1);
  combo.setCurrentIndex(0);
  emit combo.activated(0);
  EXPECT_STREQ(record, "Finistere");
  // A country without departments: an empty list and no selection.
  combo.SetSource(&departs, departs.GetBuffer(), 9);
  combo.Fill();
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.currentIndex(), -1);
}

}  // namespace
