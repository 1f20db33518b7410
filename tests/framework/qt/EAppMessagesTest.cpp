#include "framework/qt/EAppMessages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(EAppMessages, ValidationReachesTheConnectedOwner) {
  QObject owner;
  int controlId = 0;
  Chaine received("none");
  QObject::connect(&EAppMessages::Instance(), &EAppMessages::validated, &owner,
                   [&](QObject* to, int id, const Chaine* text) {
                     if (to != &owner) return;
                     controlId = id;
                     received = text ? *text : Chaine();
                   });
  const Chaine address("caisse@exemple.fr");
  emit EAppMessages::Instance().validated(&owner, 1042, &address);
  EXPECT_EQ(controlId, 1042);
  EXPECT_STREQ(received, "caisse@exemple.fr");
  emit EAppMessages::Instance().validated(&owner, 7, nullptr);
  EXPECT_TRUE(received.IsEmpty());
  QObject other;
  emit EAppMessages::Instance().validated(&other, 9, &address);
  EXPECT_EQ(controlId, 7);
}

TEST(EAppMessages, CartographyMessageNames) {
  EXPECT_STREQ(EAppMessages::CartographyMessageName(CARTO_GEOLOC, false), "WMU_ZELKGEOTEQ_GEOLOC");
  EXPECT_STREQ(EAppMessages::CartographyMessageName(CARTO_ECHELLE, true), "WMU_GEOTEQZELK_ECHELLE");
  EXPECT_STREQ(EAppMessages::CartographyMessageName(CARTO_READY, true), "WMU_GEOTEQZELK_READY");
  EXPECT_EQ(EAppMessages::CartographyMessageName(CARTO_READY, false), nullptr);  // never asked of it
  EXPECT_STREQ(EAppMessages::ValidateMessageName(), "ZKTQValidate");
}

}  // namespace
