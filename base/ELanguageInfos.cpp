// The word lists of the languages: the base library's string 64000 in the
// language asked, with the built-in English list behind it.
#include "base/Chaine.h"
#include "base/EInitRegistry.h"
#include "base/ELoc.h"
#include "base/LanguageCache.h"

namespace {

const char kEnglishWords[] =
    "OK;Cancel;Abort;Retry;Ignore;Yes;No;True;False;Close;Help;Previous;Next;Finish;Error;"
    "Warning;Info;Disk;Directory;Path;File;Finished;Application;DB;Status;Date;Description";

PTableau<Chaine> Split(const Chaine& text, char separator) {
  PTableau<Chaine> parts;
  if (text.IsEmpty()) return parts;
  const char* p = text.GetString();
  const char* end = p + text.GetLength();
  while (true) {
    const char* q = p;
    while (q < end && *q != separator) ++q;
    parts.Add(Chaine(p, static_cast<int>(q - p)));
    if (q == end) break;
    p = q + 1;
  }
  return parts;
}

}  // namespace

const PTableau<Chaine>& GetEnglishWords() {
  static PTableau<Chaine>* words = [] {
    auto* list = new PTableau<Chaine>(Split(kEnglishWords, ';'));
    RegisterInitObject(__FILE__, list, "", __LINE__);
    return list;
  }();
  return *words;
}

// String `id` of the base library in `language`, else in its default
// language, split at ';'.
PTableau<Chaine> LoadLanguageList(unsigned id, uint16_t language) {
  Chaine text;
  if (!text.LoadStringOrDefault(id, GetLibraryResourceModule(), language)) return {};
  return Split(text, ';');
}

PTableau<Chaine> LoadLanguageWords(uint16_t language) {
  PTableau<Chaine> words = LoadLanguageList(64000, language);
  const PTableau<Chaine>& english = GetEnglishWords();
  for (int i = 0; i < english.GetSize(); ++i) {
    if (i >= words.GetSize()) words.Add(english[i]);
    else if (words[i].IsEmpty()) words.ElementAt(i) = english[i];
  }
  return words;
}
