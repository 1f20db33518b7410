// dicc: compiles the dictionary sources into the compiled dictionary.
//
//   dicc <output.dic> <table source>...
//
// The sources are described in DDicoCompiler.h. A fault is reported as
// "<source>:<line>: <what>" and leaves no output written.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "base/NativePath.h"
#include "tools/dicc/DDicoCompiler.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: dicc <output.dic> <table source>...\n";
    return 2;
  }
  DDicoCompiler compiler;
  for (int a = 2; a < argc; ++a) {
    std::ifstream in(argv[a], std::ios::binary);
    if (!in) {
      std::cerr << argv[a] << ":0: cannot read the file\n";
      return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!compiler.AddSource(argv[a], text)) {
      std::cerr << compiler.GetError() << "\n";
      return 1;
    }
  }
  if (!compiler.Finish()) {
    std::cerr << compiler.GetError() << "\n";
    return 1;
  }
  if (!compiler.GetHandler().Save(0, FromNativePath(argv[1]), 0)) {
    std::cerr << argv[1] << ":0: cannot write the dictionary\n";
    return 1;
  }
  return 0;
}
