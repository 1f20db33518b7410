// DLayoutWriter: a compiled table's layout as a C++ header.
#include "tools/dicc/DLayoutWriter.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

namespace {

bool IsIdentifier(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::string Name(const Chaine& c) { return std::string(c.GetString(), c.GetLength()); }

// A C++ string literal of the bytes: printable ASCII as it is, every other
// byte as a three-digit octal escape (which no following digit extends).
std::string Literal(const Chaine& c) {
  std::string out = "\"";
  char escape[8];
  for (int i = 0; i < c.GetLength(); ++i) {
    const auto b = static_cast<unsigned char>(c[i]);
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
      out += static_cast<char>(b);
    } else {
      std::snprintf(escape, sizeof escape, "\\%03o", b);
      out += escape;
    }
  }
  return out + "\"";
}

}  // namespace

std::string LayoutNamespace(const DRubricTable& table, const std::string& fallback) {
  const std::string name = Name(table.GetName());
  return IsIdentifier(name) ? name : fallback;
}

std::string LayoutHeader(const DRubricTable& table, const std::string& ns, const std::string& source) {
  std::ostringstream h;
  h << "// Written by dicc from " << source << ": do not edit.\n"
    << "#pragma once\n#include \"framework/ketrine/DLayout.h\"\n\n"
    << "namespace dict::" << ns << " {\n\n"
    << "inline constexpr uint32_t kTableId = " << table.GetAccelerator() << ";\n"
    << "inline constexpr char kFile[] = \"" << Name(table.GetFileName()) << "\";\n"
    << "inline constexpr int kSize = " << table.GetRecordSize() << ";\n\n";
  for (int i = 0; i < table.GetChildCount(); ++i) {
    if (table.GetChild(i)->GetKind() != DDicoBase::kindVariable) continue;
    const auto* v = static_cast<const DVariable*>(table.GetChild(i));
    if (v->IsDicoCalc()) continue;  // no bytes in the record
    h << "inline constexpr DFieldLayout " << Name(v->GetName()) << "{" << v->GetAccelerator() << ", "
      << v->GetOffset() << ", " << v->GetSize() << ", " << v->GetType() << ", " << v->GetRepetitions() << ", "
      << v->GetDecimals();
    if (!v->GetCategory().IsEmpty()) h << ", " << Literal(v->GetCategory());
    h << "};\n";
  }
  h << "\n";
  for (int i = 0; i < table.GetChildCount(); ++i) {
    if (table.GetChild(i)->GetKind() != DDicoBase::kindKey) continue;
    const auto* k = static_cast<const DKey*>(table.GetChild(i));
    h << "inline constexpr DKeyLayout Key" << k->GetNumber() << "{" << k->GetNumber() << ", " << k->GetNbSegments()
      << ", " << k->GetLength() << ", " << (k->IsUnique() ? "true" : "false") << "};\n";
  }
  h << "\n}  // namespace dict::" << ns << "\n";
  return h.str();
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == text) return true;
    }
  }
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}
