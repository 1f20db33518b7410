#include "device/CDevicePlan.h"

#include <errno.h>

#include <cstring>

#include <string>

#include "base/AsciiChars.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "base/RegularFile.h"
#include "data/EAppServices.h"
#include "device/DeviceResources.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace {

// Text of the plan "%s" refused for its size.
constexpr unsigned kPlanTooLarge = 8990;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

void TrimRight(std::string& text) {
  while (!text.empty() && IsSpaceOrTab(text.back())) text.pop_back();
}

// A reader of the plan's bytes that never goes past their end.
class PlanReader {
 public:
  PlanReader(const char* data, int size) : m_data(data), m_size(size) {}
  bool AtEnd() const { return m_pos >= m_size; }
  char Peek() const { return m_data[m_pos]; }
  void Next() { ++m_pos; }
  // To the byte after the next "\n", or to the end.
  void SkipLine() {
    while (!AtEnd() && Peek() != '\n') Next();
    if (!AtEnd()) Next();
  }
  // The text from here up to the end of the line or one of `stops`, at most
  // CDevicePlan::kMaxLine characters kept.
  std::string ReadUpTo(const char* stops) {
    std::string text;
    while (!AtEnd() && !IsLineEnd(Peek()) && !std::strchr(stops, Peek())) {
      if (static_cast<int>(text.size()) < CDevicePlan::kMaxLine) text += Peek();
      Next();
    }
    return text;
  }
  // Past the end of the current line: the rest of it, the "\r" and the
  // "\n".
  void EndLine() {
    while (!AtEnd() && !IsLineEnd(Peek())) Next();
    if (!AtEnd() && Peek() == '\r') Next();
    if (!AtEnd() && Peek() == '\n') Next();
  }

 private:
  const char* m_data;
  int m_size;
  int m_pos = 0;
};

}  // namespace

CDevicePlan::CDevicePlan() : m_folder(SpecialZelkPath::Get(SpecialZelkPath::kSystemTemplates)) {}

CDevicePlan::~CDevicePlan() { Clean(); }

void CDevicePlan::Clean() {
  sectionCollecs.clear();
  familySections.clear();
  familyNames.RemoveAll();
}

Chaine CDevicePlan::GetPlanPath(const Chaine& folder) { return CombinePath(folder, kFileName); }

int CDevicePlan::ReadPlan(Chaine family) {
  const Chaine path = GetPlanPath(m_folder);
  std::string text;
  const int error = ReadRegularFile(ToNativePath(path), kMaxSize, text);
  if (error == EFBIG) {
    Chaine message;
    message.Format(DeviceText(kPlanTooLarge).GetString(), path.GetString(), kMaxSize);
    EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
  }
  if (error != 0) return 0;
  Clean();
  Parse(text.data(), static_cast<int>(text.size()), family);
  return 1;
}

void CDevicePlan::Parse(const char* data, int size, const Chaine& family) {
  PlanReader in(data, size);
  while (!in.AtEnd() && in.Peek() != '$') {
    if (in.Peek() == '#') {
      in.SkipLine();
      continue;
    }
    if (in.Peek() != '{') {
      in.Next();
      continue;
    }
    // The block's header: its name from the first letter of the line.
    in.Next();
    while (!in.AtEnd() && !IsLineEnd(in.Peek()) && !IsLetter(in.Peek())) in.Next();
    std::string nameText = in.ReadUpTo(":[");
    TrimRight(nameText);
    const Chaine name(nameText.c_str());
    familyNames.Add(name);
    const bool isFamily = name.CompareNoCase(family) == 0;
    in.SkipLine();

    PTableau<Chaine> sections;
    bool haveSection = false;
    Chaine section;
    while (!in.AtEnd() && in.Peek() != '}') {
      std::string line = in.ReadUpTo("[");
      in.EndLine();
      TrimRight(line);
      if (!line.empty() && line[0] == '>') {
        section = Chaine(line.c_str() + 1);
        sections.Add(section);
        haveSection = true;
        continue;
      }
      if (!isFamily || !haveSection) continue;
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos) continue;
      line.erase(0, first);
      for (char& c : line)
        if (c == '\t') c = ' ';
      TrimRight(line);
      if (line[0] != '*') sectionCollecs[section].Add(Chaine(line.c_str()));
    }
    if (!in.AtEnd()) in.Next();
    familySections[name] = sections;
  }
}
