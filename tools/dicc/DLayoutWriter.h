#pragma once
// DLayoutWriter: writes the C++ header of a compiled table's layout
// (see framework/ketrine/DLayout.h). A header is rewritten only when its
// text changes, so that a change of one table recompiles only its readers.
#include <string>

class DRubricTable;

// The text of the header of `table`, compiled from source file `source`
// (named in the header's first line); `ns` is the namespace under dict::.
std::string LayoutHeader(const DRubricTable& table, const std::string& ns, const std::string& source);
// The namespace of a table: its dictionary name when that is a C++
// identifier, else `fallback` (the source's base name).
std::string LayoutNamespace(const DRubricTable& table, const std::string& fallback);
// Writes `text` to `path` unless the file already holds it. False when the
// file cannot be written.
bool WriteIfChanged(const std::string& path, const std::string& text);
