// A shop's first day through the program's windows: the dossier made by
// the new-dossier wizard, the company's identity, an article family, three
// articles, payment terms and a customer, then the program started again
// on the same dossier, where everything is found as it was typed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdio>

#include "management/app/CTralonApp.h"
#include "tests/e2e/FirstDay.h"
#include "tests/e2e/KorvaneRun.h"

namespace {

using e2e::Driver;
using e2e::FirstDay;

TEST_F(FirstDay, TheShopSetsUpItsDossierAndFindsItAgain) {
  QElapsedTimer clock;
  clock.start();
  m_korvane.Session([&](Driver& user) {
    ASSERT_NO_FATAL_FAILURE(MakeDossier(user));
    CompleteIdentity(user);
    MakeFamily(user);
    for (const Article& article : kArticles) MakeArticle(user, article);
    MakePaymentTerms(user);
    MakeCustomer(user);
  });
  m_korvane.Session([&](Driver& user) {
    ASSERT_TRUE(m_korvane.App().IsDossierOpen());
    CheckIdentity(user);
    CheckFamily(user);
    CheckArticleList(user);
    for (const Article& article : kArticles) CheckArticle(user, article);
    CheckPaymentTerms(user);
    CheckCustomer(user);
  });
  std::printf("first day: %.1f s\n", clock.elapsed() / 1000.0);
}

}  // namespace
