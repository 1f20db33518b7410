#include "tests/fuzz/FuzzInput.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

void FuzzCheck(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  abort();
}

std::pair<std::string, std::string> InputTexts(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t zero = text.find('\0');
  if (zero == std::string::npos) return {text, std::string()};
  const size_t end = text.find('\0', zero + 1);
  return {text.substr(0, zero), text.substr(zero + 1, end == std::string::npos ? end : end - zero - 1)};
}

std::vector<Chaine> InputArguments(const uint8_t* data, size_t size) {
  std::vector<Chaine> arguments;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      arguments.emplace_back(reinterpret_cast<const char*>(data + start), static_cast<int>(i - start), true);
      start = i + 1;
    }
  }
  return arguments;
}

namespace {

// A folder removed with what it holds when the process ends.
struct OwnFolder {
  OwnFolder() {
    char pattern[] = "/tmp/tralon-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      abort();
    }
    path = pattern;
  }
  ~OwnFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

}  // namespace

const std::string& WorkFolder() {
  static const OwnFolder folder;
  return folder.path;
}

std::string InputFile(const uint8_t* data, size_t size, const char* name) {
  const std::string path = WorkFolder() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror(path.c_str());
    abort();
  }
  return path;
}
