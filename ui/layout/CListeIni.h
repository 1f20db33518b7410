#pragma once
// CListeIni: the default layouts of lists and grids, "Liste.ini" in the
// program's folder, one section per list or layout name. Every value is
// read as a whole number (blanks removed), 0 when the file or the value is
// missing.
#include <memory>

#include "base/Chaine.h"

class EIniFile;

class CListeIni {
 public:
  explicit CListeIni(const Chaine& section);
  ~CListeIni();
  CListeIni(const CListeIni&) = delete;
  CListeIni& operator=(const CListeIni&) = delete;

  int GetHeightLines() const { return GetInt("HeightLines"); }
  int GetHeightSelector() const { return GetInt("HeightSelector"); }
  int GetHeightHeader() const { return GetInt("HeightHeader"); }
  // "Column<n>": the width of column n.
  int GetColumn(int n) const;
  int GetInt(const char* key) const;

  // The folder holding "Liste.ini": the program's folder unless set (an
  // empty folder: the program's again).
  static void SetFolder(const Chaine& folder);
  static Chaine GetPath();

 private:
  Chaine m_section;
  std::unique_ptr<EIniFile> m_file;
};
