// The string tables of the program's libraries share one space of numbers:
// a text loaded by number alone comes from the first table that has it, so
// one number given two texts in two tables shows one of them where the
// other was meant. Only the captions of a command shown in menus of two
// windows may differ, each window reading its own table first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Commands whose caption differs between the main window's menus and the
// lists' menus.
const std::set<unsigned> kCaptionsOfTwoMenus = {5541, 6228};

TEST(StringTables, NoNumberHasTwoTextsInTwoTables) {
  // language -> number -> (table, text)
  std::map<std::string, std::map<unsigned, std::pair<std::string, std::string>>> seen;
  int tables = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TRALON_SOURCE) / "resources/strings")) {
    const std::string name = entry.path().filename().string();
    const size_t dot = name.find('.');
    if (entry.path().extension() != ".txt" || dot == std::string::npos) continue;
    const std::string table = name.substr(0, dot);
    const std::string language = entry.path().stem().string().substr(dot + 1);
    ++tables;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t tab = line.find('\t');
      if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
      const unsigned id = static_cast<unsigned>(std::stoul(line.substr(0, tab)));
      const std::string text = line.substr(tab + 1);
      auto [where, added] = seen[language].emplace(id, std::make_pair(table, text));
      if (added || where->second.second == text || kCaptionsOfTwoMenus.count(id)) continue;
      ADD_FAILURE() << "string " << id << " (" << language << ") is \"" << where->second.second << "\" in "
                    << where->second.first << " and \"" << text << "\" in " << table;
    }
  }
  EXPECT_GT(tables, 20);
}

}  // namespace
