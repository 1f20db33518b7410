#include "base/ClassicNumbers.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/AmountInWords.h"
#include "base/Chaine.h"
#include "base/EDecimal.h"

namespace {

// The process in a French locale, whose decimal mark is ',', as a Qt
// application on a French desktop is: made from the system's locale
// sources into a folder of the test.
class FrenchProcessLocale {
 public:
  FrenchProcessLocale() {
    char name[] = "/tmp/locale-XXXXXX";
    m_folder = mkdtemp(name);
    const std::string command = "localedef -i fr_FR -f UTF-8 " + m_folder + "/fr_FR.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) > 1) return;  // 1: warnings only
    setenv("LOCPATH", m_folder.c_str(), 1);
    m_active = setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
  }
  ~FrenchProcessLocale() {
    setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(m_folder);
  }
  bool IsActive() const { return m_active; }

 private:
  std::string m_folder;
  bool m_active = false;
};

}  // namespace

TEST(ClassicNumbers, NumbersKeepTheirPointInAProcessOfAnotherLocale) {
  FrenchProcessLocale french;
  ASSERT_TRUE(french.IsActive()) << "localedef and the fr_FR locale source are needed (package locales)";
  char plain[32];
  std::snprintf(plain, sizeof plain, "%.2f", 1.5);
  ASSERT_STREQ(plain, "1,50");  // the process's own C library speaks French

  Chaine text;
  text.Format("%.2f", 1.5);
  EXPECT_EQ(text, "1.50");
  EDecimal64 decimal;
  decimal.SetDouble(2.25);
  EXPECT_EQ(decimal.GetDouble(), 2.25);
  EDecimal32 small;
  small.SetDouble(-3.5);
  EXPECT_EQ(small.GetDouble(), -3.5);
  EXPECT_EQ(AmountInWordsOfLocale(0x0409, 0.25, 2, 1, Chaine("dollars,dollar;cents,cent"), 0, 0),
            Chaine("twenty five cents"));
  {
    const ClassicNumbers classic;
    std::snprintf(plain, sizeof plain, "%.1f", 0.5);
    EXPECT_STREQ(plain, "0.5");
  }
  std::snprintf(plain, sizeof plain, "%.1f", 0.5);
  EXPECT_STREQ(plain, "0,5");  // the thread's locale is given back
}
