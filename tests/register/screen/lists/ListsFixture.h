#pragma once
// What the tests of the register's lists share: a dossier of customers and
// articles, the lists' saved settings in a folder of their own, the
// administrator logged in, and a short wait for the lists' posted work.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QThread>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/wistral/EWistral.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/layout/CListeIni.h"

class ListsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CListeIni::SetFolder(m_root.c_str());
    EWistral::SetCurrentUser("ADMIN", {}, true);
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    CListeIni::SetFolder(Chaine());
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  // The list's rows checked as a model from now on, for as long as the
  // model lives: a broken rule of the model stops the test program.
  static void CheckModel(QAbstractItemModel* model) {
    ASSERT_TRUE(model);
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QThread::msleep(2);
    }
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  PartiesDossier m_dossier;
  std::string m_root = "/tmp/register-lists-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
};
