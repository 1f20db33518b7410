// The back office started under the "C" locale of a service or a bare
// login: it speaks French all the same, so that the yes and no words of its
// settings files read and write as the French files hold them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Chaine.h"
#include "base/ELoc.h"
#include "management/app/CTralonApp.h"
#include "tests/e2e/KorvaneRun.h"
#include "tests/fixtures/CLocaleStart.h"
#include "ui/merge/CPieceMerge.h"

namespace c_locale_start_test {

TEST(KorvaneUnderTheCLocale, ReadsAndWritesTheFrenchWordsOfItsSettings) {
  char pattern[] = "/tmp/e2e-c-locale-XXXXXX";
  const std::string root = mkdtemp(pattern);
  {
    // A document kind's e-mail settings, as a French workstation wrote them.
    const std::string envoi = root + "/Facture.ini";
    std::ofstream(envoi) << "[Envoi]\nHTML=Oui\nRTF=Non\nTXT=Non\n";
    const CLocaleStart start;
    ASSERT_FALSE(Chaine("Oui").ToBool());  // what the process's locale alone gives
    e2e::KorvaneRun korvane(root);
    korvane.Session([&](e2e::Driver&) {
      ASSERT_TRUE(korvane.App().IsDossierOpen());
      EXPECT_EQ(ELoc::GetLanguage(), 0x040C);
      for (const char* oui : {"Oui", "oui", "O", "Yes", "1"}) EXPECT_TRUE(Chaine(oui).ToBool()) << oui;
      for (const char* non : {"Non", "N", "No", "0"}) EXPECT_FALSE(Chaine(non).ToBool()) << non;
      Chaine mot;
      mot.SetYesNo(true);
      EXPECT_EQ(mot, Chaine("Oui"));
      mot.SetYesNo(false);
      EXPECT_EQ(mot, Chaine("Non"));
      SEnvoiSettings settings;
      ASSERT_TRUE(settings.Load(Chaine(envoi.c_str())));
      EXPECT_TRUE(settings.html);
      EXPECT_FALSE(settings.rtf);
    });
  }
  std::filesystem::remove_all(root);
}

}  // namespace c_locale_start_test
