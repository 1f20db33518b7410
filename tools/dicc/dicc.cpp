// dicc: compiles the dictionary sources into the compiled dictionary.
//
//   dicc <output.dic> [--layouts <folder>] <table source>...
//
// The sources are described in DDicoCompiler.h. With --layouts, it also
// writes the C++ header of each table's layout, "<folder>/dict/<source's
// base name>.h" (DLayoutWriter.h). A fault is reported as
// "<source>:<line>: <what>" and leaves no dictionary written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/NativePath.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "tools/dicc/DDicoCompiler.h"
#include "tools/dicc/DLayoutWriter.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: dicc <output.dic> [--layouts <folder>] <table source>...\n";
    return 2;
  }
  int first = 2;
  std::string layouts;
  if (argc > 3 && std::string(argv[2]) == "--layouts") {
    layouts = argv[3];
    first = 4;
  }
  DDicoCompiler compiler;
  // Each table with the base name of its source.
  std::vector<std::pair<std::string, int>> tables;
  for (int a = first; a < argc; ++a) {
    std::ifstream in(argv[a], std::ios::binary);
    if (!in) {
      std::cerr << argv[a] << ":0: cannot read the file\n";
      return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int before = compiler.GetHandler().GetDico()->GetNbRubrics();
    if (!compiler.AddSource(argv[a], text)) {
      std::cerr << compiler.GetError() << "\n";
      return 1;
    }
    if (compiler.GetHandler().GetDico()->GetNbRubrics() > before)
      tables.emplace_back(std::filesystem::path(argv[a]).stem().string(), before);
  }
  if (!compiler.Finish()) {
    std::cerr << compiler.GetError() << "\n";
    return 1;
  }
  if (!compiler.GetHandler().Save(0, FromNativePath(argv[1]), 0)) {
    std::cerr << argv[1] << ":0: cannot write the dictionary\n";
    return 1;
  }
  if (!layouts.empty()) {
    const std::filesystem::path folder = std::filesystem::path(layouts) / "dict";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& [stem, index] : tables) {
      const DRubricTable& table = *compiler.GetHandler().GetDico()->GetRubric(index);
      const std::string path = (folder / (stem + ".h")).string();
      if (!WriteIfChanged(path, LayoutHeader(table, LayoutNamespace(table, stem), stem + ".tbl"))) {
        std::cerr << path << ":0: cannot write the layout\n";
        return 1;
      }
    }
  }
  return 0;
}
