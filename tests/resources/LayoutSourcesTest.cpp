// Record layouts are written once, in the dictionary sources: code reads a
// record's bytes through the generated "dict/<Table>.h" constants. This
// scanner looks through the code for copies that would drift from the
// dictionary: a constant named after a table's variable holding that
// variable's offset (or its width, for "...Size" and "Taille..."), and a
// table's id written as a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dict/Affaire.h"
#include "dict/Client.h"
#include "dict/XZCaisse.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

namespace {

struct Place {
  int offset, width;
};

// What the scanner knows of the dictionary.
struct Layouts {
  std::multimap<std::string, Place> variables;  // by name, over every table
  std::map<long, std::string> tables;            // id to lower-case name
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

Layouts Read(const DDico& dico) {
  Layouts out;
  for (int t = 0; t < dico.GetNbRubrics(); ++t) {
    const DRubricTable* table = dico.GetRubric(t);
    out.tables[table->GetAccelerator()] = Lower(table->GetName().GetString());
    for (int i = 0; i < table->GetChildCount(); ++i) {
      if (table->GetChild(i)->GetKind() != DDicoBase::kindVariable) continue;
      const auto* v = static_cast<const DVariable*>(table->GetChild(i));
      if (!v->IsDicoCalc()) out.variables.emplace(v->GetName().GetString(), Place{v->GetOffset(), v->GetSize()});
    }
  }
  return out;
}

// A constant that names a table and holds its id: its name says "table" or
// "dico id", or begins as the table's name does ("kClients" for "Client").
bool NamesTable(const std::string& constant, const std::string& table) {
  const std::string n = Lower(constant.substr(1));
  if (n.find("table") != std::string::npos || n.find("dicoid") != std::string::npos) return true;
  const size_t k = std::min<size_t>(5, n.size());
  return n.size() >= 4 && (table.compare(0, k, n, 0, k) == 0 || n.compare(0, std::min<size_t>(5, table.size()), table, 0, std::min<size_t>(5, table.size())) == 0);
}

// The copies of `text`, one line "<line>: <what>" each.
std::vector<std::string> Copies(const Layouts& layouts, const std::string& text) {
  static const std::regex constant(R"(\b(k[A-Z][A-Za-z0-9_]*)\s*=\s*(\d+)\b(?!\.))");
  static const std::regex combo(R"(TRALON_INIT_COMBO\(\w+,\s*(\d+)\b)");
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 2, "//") == 0 || line[first] == '#') continue;
    const std::string code = line.substr(0, line.find("//"));
    for (std::sregex_iterator m(code.begin(), code.end(), constant), end; m != end; ++m) {
      const std::string name = (*m)[1].str().substr(1);
      const long value = std::stol((*m)[2].str());
      // A width is spelt "<Variable>Size" or "Taille<Variable>".
      std::string variable = name;
      bool size = false;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, "Size") == 0 &&
          layouts.variables.count(name.substr(0, name.size() - 4))) {
        variable = name.substr(0, name.size() - 4);
        size = true;
      } else if (name.size() > 6 && name.compare(0, 6, "Taille") == 0 && layouts.variables.count(name.substr(6))) {
        variable = name.substr(6);
        size = true;
      }
      auto [from, to] = layouts.variables.equal_range(variable);
      for (auto v = from; v != to; ++v) {
        if ((size ? v->second.width : v->second.offset) == value) {
          out.push_back(std::to_string(number) + ": " + (*m)[0].str() + " copies the " + (size ? "width" : "offset") +
                        " of " + variable);
          break;
        }
      }
      auto table = layouts.tables.find(value);
      if (table != layouts.tables.end() && NamesTable((*m)[1].str(), table->second))
        out.push_back(std::to_string(number) + ": " + (*m)[0].str() + " copies a table id");
    }
    for (std::sregex_iterator m(code.begin(), code.end(), combo), end; m != end; ++m)
      if (layouts.tables.count(std::stol((*m)[1].str())))
        out.push_back(std::to_string(number) + ": " + (*m)[0].str() + " copies a table id");
  }
  return out;
}

class LayoutSources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_handler = new DDicoHandler;
    ASSERT_TRUE(s_handler->Load(TRALON_DIC));
    s_layouts = new Layouts(Read(*s_handler->GetDico()));
  }
  static void TearDownTestSuite() {
    delete s_layouts;
    delete s_handler;
  }
  static DDicoHandler* s_handler;
  static Layouts* s_layouts;
};
DDicoHandler* LayoutSources::s_handler = nullptr;
Layouts* LayoutSources::s_layouts = nullptr;

TEST_F(LayoutSources, TheScannerFindsCopiedOffsetsAndTableIds) {
  struct Case {
    const char* line;
    bool copy;
  };
  const Case cases[] = {
      {"constexpr int kTableClients = 1190;", true},
      {"  static constexpr int kClients = 1190, kCodeModeRegl = 381;", true},
      {"static constexpr int kCodeModeReglSize = 7;", true},
      {"static constexpr int kTailleCodeModeRegl = 7;", true},
      {"static constexpr int kTailleCodeModeRegl = 8;", false},  // no such width
      {"TRALON_INIT_COMBO(InitComboClient, 1190, 0, 1196)", true},
      {"  static constexpr int kDicoId = 2132;", true},
      {"static constexpr int kCodeModeRegl = dict::Client::CodeModeRegl.offset;", false},
      {"constexpr int kMessageClientInconnu = 1190;", false},  // a message number, not a table
      {"constexpr int kCodeModeRegl = 382;", false},           // not the variable's place
      {"// kCodeModeRegl = 381 before the move", false},
      {"constexpr double kRatio = 381.5;", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!Copies(*s_layouts, c.line).empty(), c.copy) << c.line;
}

TEST_F(LayoutSources, NoSourceCopiesARecordLayout) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  for (const char* folder : {"business", "management", "ui", "data"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PROJECT_SOURCE) / folder)) {
      const std::string path = entry.path().string();
      // The conversion steps read the layouts of older data on purpose.
      if (path.find("/data/reorg/") != std::string::npos) continue;
      if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (const std::string& copy : Copies(*s_layouts, text)) found.push_back(path + ":" + copy);
    }
  }
  std::string all;
  for (const std::string& f : found) all += f + "\n";
  EXPECT_TRUE(found.empty()) << found.size() << " copies of the dictionary's layouts:\n" << all;
}

TEST_F(LayoutSources, GeneratedLayoutsAreTheDictionarys) {
  const DRubricTable* client = s_handler->GetDico()->FindRubric("Client");
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(dict::Client::kTableId, client->GetAccelerator());
  EXPECT_EQ(dict::Client::kSize, client->GetRecordSize());
  EXPECT_STREQ(dict::Client::kFile, client->GetFileName().GetString());
  const DVariable* regl = client->FindVariable("CodeModeRegl");
  ASSERT_NE(regl, nullptr);
  EXPECT_EQ(dict::Client::CodeModeRegl.offset, regl->GetOffset());
  EXPECT_EQ(dict::Client::CodeModeRegl.width, regl->GetSize());
  EXPECT_EQ(dict::Client::CodeModeRegl.type, regl->GetType());
  EXPECT_EQ(dict::Client::CodeModeRegl.id, regl->GetAccelerator());
  // Keys carry their number and segments; a table whose name is no C++
  // name takes its source's.
  EXPECT_EQ(dict::Affaire::Key1.number, 1);
  EXPECT_EQ(dict::Affaire::Key1.length, dict::Affaire::Libelle.width);
  EXPECT_FALSE(dict::Affaire::Key1.unique);
  EXPECT_EQ(dict::XZCaisse::kTableId, 16913u);
}

}  // namespace
