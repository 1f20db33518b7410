#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>

#include "base/Chaine.h"

namespace {

TEST(ChaineFormat, PrintfConventions) {
  Chaine text("before");
  text.Format("%s=%5.2f|%-4d|%I64d|%I64u|%c|%%", "x", 3.14159, 7, INT64_C(-9000000000), UINT64_C(18000000000), 'z');
  EXPECT_STREQ(text, "x= 3.14|7   |-9000000000|18000000000|z|%");
  text.Format("%s", "");
  EXPECT_TRUE(text.IsEmpty());
  const Chaine longText('a', 3000);
  text.Format("<%s>", longText.GetString());
  EXPECT_EQ(text.GetLength(), 3002);
  // A Chaine argument goes as its characters.
  const Chaine name("Hélène");
  text.Format("%s/%s/%d", name, name + "!", 3);
  EXPECT_STREQ(text, "Hélène/Hélène!/3");
  text.FormatMessage("%2 %1", name, Chaine("Mme"));
  EXPECT_STREQ(text, "Mme Hélène");
}

TEST(ChaineFormat, MessageInserts) {
  Chaine text("unchanged");
  EXPECT_TRUE(text.FormatMessage("%2 puis %1, %3!d! fois%n%4!5.1f!%%%.%!", "un", "deux", 3, 2.3));
  EXPECT_STREQ(text, "deux puis un, 3 fois\r\n  2.3%.!");
  text.FormatMessage("fin%0 jamais vu");
  EXPECT_STREQ(text, "fin");
  text.FormatMessage("%1!I64d! %2", INT64_C(12345678901), "x");
  EXPECT_STREQ(text, "12345678901 x");
  EXPECT_FALSE(text.FormatMessage(nullptr));
  EXPECT_STREQ(text, "12345678901 x");
}

TEST(ChaineFormat, SystemTexts) {
  Chaine text;
  text.GetSystemErrorText(999999);
  EXPECT_STREQ(text, "Erreur Windows : 999999");
  text.FormatSystemMessage(5, "ignored");
  EXPECT_STREQ(text, "Accès refusé.");
  text.GetSystemErrorText(ENOSPC);
  EXPECT_STREQ(text, "No space left on device");
  text.GetModuleErrorText(nullptr, 32);
  EXPECT_STREQ(text, "Le fichier est utilisé par un autre processus.");
  text.GetModuleErrorText(FindResourceModule("base"), 64099);
  EXPECT_STREQ(text, "Erreur Windows : 64099");

  SetResourceUILanguage(0x0807);  // German (Switzerland)
  text.GetSystemErrorText(-3);
  SetResourceUILanguage(LANG_FRENCH_FRANCE);
  EXPECT_STREQ(text, "Windows-Fehler : -3");
}

TEST(ChaineFormat, ShellErrors) {
  struct Case {
    int code;
    const char* verb;
    const char* expected;
  } const cases[] = {
      {31, "print", "Pas d'application associée pour imprimer /doc/f.pdf."},
      {27, "", "Pas d'application associée pour ouvrir /doc/f.pdf."},
      {28, "EDIT", "Pas de réponse de l'application qui doit modifier /doc/f.pdf."},
      {29, "find", "Echec de la conversion DDE avec l'application qui doit chercher /doc/f.pdf."},
      {30, "publier", "L'application qui doit publier /doc/f.pdf est occupée."},
      {12, "explore", "Erreur inconnue (12) pour explorer /doc/f.pdf."},
      {2, "open", "Le fichier est introuvable."},
      {8, "open", "Mémoire insuffisante pour terminer cette opération."},
      {26, "open", "Le fichier est utilisé par un autre processus."},
      {32, "open", "Une bibliothèque nécessaire à l'application est absente ou endommagée."},
      {42, "open", ""},
  };
  for (const Case& c : cases) {
    Chaine text("x");
    text.FormatShellExecuteError(c.code, "/doc/f.pdf", c.verb);
    EXPECT_STREQ(text, c.expected) << c.code;
  }
}

}  // namespace
