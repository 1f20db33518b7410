#pragma once
// What the fuzz targets share: the input as a text or as a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"

// Ends the run, saying `what`, unless `ok`: a broken promise of the reader.
void FuzzCheck(bool ok, const char* what);

// The input as a text, cut at its first zero byte.
inline Chaine InputText(const uint8_t* data, size_t size) {
  return Chaine(reinterpret_cast<const char*>(data), static_cast<int>(size), true);
}

// The input split at its first zero byte into two texts (the second empty
// when there is no zero byte).
std::pair<std::string, std::string> InputTexts(const uint8_t* data, size_t size);

// The input as a command line: its arguments separated by zero bytes.
std::vector<Chaine> InputArguments(const uint8_t* data, size_t size);

// The input written to the file `name` of a folder of the process's own,
// removed when the process ends; its path.
std::string InputFile(const uint8_t* data, size_t size, const char* name);

// The folder of the process's own, for what a target writes.
const std::string& WorkFolder();
