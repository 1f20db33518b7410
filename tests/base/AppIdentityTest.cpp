#include "base/AppIdentity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/GlobalDico.h"
#include "base/Path.h"

namespace {

// The program's folder of these tests holds neither a skin file nor an ini file.

TEST(AppIdentity, ShortNamesAreKeptOnceRead) {
  EXPECT_FALSE(HasAppShortName());
  EXPECT_TRUE(GetAppShortName().IsEmpty());  // an empty answer is not kept
  SetAppShortName("Korvane");
  EXPECT_TRUE(HasAppShortName());
  EXPECT_STREQ(GetAppShortName(), "Korvane");
  SetAppShortName("Tessary");
  EXPECT_STREQ(GetAppShortName(), "Korvane");
  EXPECT_STREQ(GetAppWebShortName(true), "Korvane");
  EXPECT_TRUE(GetAppWebShortName(false).IsEmpty());
  SetAppWebShortName("korvane-web");
  EXPECT_STREQ(GetAppWebShortName(false), "korvane-web");
}

TEST(AppIdentity, MakerNamesFallBackToTheMoreGeneralOne) {
  EXPECT_STREQ(GetProductLineName(), "Zelk");
  EXPECT_STREQ(GetAppSocietyNameAbrev(), "Zelk");
  EXPECT_STREQ(GetAppSocietyName(), "Zelk");
  EXPECT_STREQ(GetAppSocietyID(), "Zelk");
  SetAppSocietyName("Maison Durand");
  EXPECT_STREQ(GetProductLineName(), "Maison Durand");
  SetAppSocietyNameAbrev("MD");
  EXPECT_STREQ(GetAppSocietyNameAbrev(), "MD");
  EXPECT_STREQ(GetProductLineName(), "MD");
  SetProductLineName("Caisse");
  EXPECT_STREQ(GetProductLineName(), "Caisse");
  SetAppSocietyName("-");
  EXPECT_FALSE(GlobalDico::Instance()->Exists("App.SocietyName"));
  EXPECT_STREQ(GetAppSocietyName(), "Zelk");
  SetAppSocietyNameAbrev("-");
  SetProductLineName("-");
  EXPECT_STREQ(GetProductLineName(), "Zelk");
}

TEST(AppIdentity, CountryDefaultsToFrance) {
  EXPECT_STREQ(GetAppCountryCode(), "FR");
}

TEST(AppIdentity, ReportPublishingNeedsExactlyY) {
  EXPECT_FALSE(IsVremActivate());
  SetVremActivate(true);
  EXPECT_TRUE(IsVremActivate());
  SetVremActivate(false);
  EXPECT_FALSE(IsVremActivate());
  GlobalDico::Instance()->SetValue("VremActivate", "y");
  EXPECT_FALSE(IsVremActivate());
  GlobalDico::Instance()->Remove("VremActivate");
}

TEST(AppIdentity, SiteFolderAndTitle) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_STREQ(GetSiteName(), host);
  SetSiteName("Magasin 2");
  EXPECT_STREQ(GetSiteName(), "Magasin 2");
  GlobalDico::Instance()->Remove("Site.Name");

  SetFolderSociety("SARL Exemple");
  EXPECT_STREQ(GetFolderSociety(), "SARL Exemple");
  SetFolderSociety("");
  EXPECT_FALSE(GlobalDico::Instance()->Exists("Folder.Society"));

  EXPECT_TRUE(GetAppName().IsEmpty());  // no string 57344 in these tables
  SetAppName("Korvane Gestion");
  EXPECT_STREQ(GetAppName(), "Korvane Gestion");
  GlobalDico::Instance()->Remove("App.Name");

  EXPECT_FALSE(HasAppPackageGuid());
  SetAppPackageGuid("{0F0E}");
  EXPECT_STREQ(GetAppPackageGuid(), "{0F0E}");
}

TEST(AppIdentity, NoSkinBesideTheProgram) {
  EXPECT_STREQ(GetSkinFolder(), GetModuleDirectory() + "/");
  Chaine text("unchanged");
  EXPECT_FALSE(LoadSkinString(1, text));
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
