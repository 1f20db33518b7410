// The word lists of the languages: the base library's string 64000 in the
// language asked, with the built-in English list behind it.
#include <vector>

#include "base/Chaine.h"
#include "base/ELoc.h"
#include "base/LanguageCache.h"

namespace {

const char kEnglishWords[] =
    "OK;Cancel;Abort;Retry;Ignore;Yes;No;True;False;Close;Help;Previous;Next;Finish;Error;"
    "Warning;Info;Disk;Directory;Path;File;Finished;Application;DB;Status;Date;Description";

std::vector<Chaine> Split(const Chaine& text, char separator) {
  std::vector<Chaine> parts;
  if (text.IsEmpty()) return parts;
  const char* p = text.GetString();
  const char* end = p + text.GetLength();
  while (true) {
    const char* q = p;
    while (q < end && *q != separator) ++q;
    parts.emplace_back(p, static_cast<int>(q - p));
    if (q == end) break;
    p = q + 1;
  }
  return parts;
}

}  // namespace

const std::vector<Chaine>& GetEnglishWords() {
  static const std::vector<Chaine> words = Split(kEnglishWords, ';');
  return words;
}

// String `id` of the base library in `language`, else in its default
// language, split at ';'.
std::vector<Chaine> LoadLanguageList(unsigned id, uint16_t language) {
  Chaine text;
  if (!text.LoadStringOrDefault(id, GetLibraryResourceModule(), language)) return {};
  return Split(text, ';');
}

std::vector<Chaine> LoadLanguageWords(uint16_t language) {
  std::vector<Chaine> words = LoadLanguageList(64000, language);
  const std::vector<Chaine>& english = GetEnglishWords();
  if (words.size() < english.size()) words.resize(english.size());
  for (size_t i = 0; i < english.size(); ++i)
    if (words[i].IsEmpty()) words[i] = english[i];
  return words;
}
