// A shop's first day through the program's windows: the dossier made by
// the new-dossier wizard, the company's identity, an article family, three
// articles, a stock entry of one of them, payment terms and a customer; a
// quote of two lines transferred into an order, part of the order
// delivered through the sales list, the delivery note transferred into an
// invoice, a cheque on the invoice; the order's remainder, the article's
// stock and the customer's balance checked; then the program started
// again on the same dossier, where everything is found as it was left.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdio>

#include "management/app/CTralonApp.h"
#include "tests/e2e/TheDay.h"

namespace {

using e2e::Driver;
using e2e::TheDay;

TEST_F(TheDay, TheShopSetsUpItsDossierAndFindsItAgain) {
  QElapsedTimer clock;
  clock.start();
  m_korvane.Session([&](Driver& user) { FirstSession(user); });
  m_korvane.Session([&](Driver& user) { SecondSession(user); });
  std::printf("first day: %.1f s\n", clock.elapsed() / 1000.0);
}

}  // namespace
