#pragma once
// CsvFormat: a named import format: which column of the file goes into
// which field of the destination, the separator between cells, whether the
// first record is a header to skip, and a text of the caller's own (the
// options of an import's pages, kept with the format).
//
// The formats are kept in the settings store, one key a format under
// "Fennick\Formats" of the program's user root:
//   Separator  text  ";" or ","
//   Header     number 1 when the first record is a header, else 0
//   Columns    text  the associations "column=field" joined by ';', the
//                    columns counted from 0, e.g. "0=Code;1=Nom;3=Naissance"
//   UserText   text  the caller's text, e.g. "0,1,1"
// A format read back is checked as outside input: a name, separator,
// column or field name out of bounds refuses the whole format.
#include <vector>

#include "base/Chaine.h"

struct CsvColumn {
  int column = 0;  // from 0
  Chaine field;    // the destination field's name
};

class CsvFormat {
 public:
  static constexpr int kMaxNameLength = 64;
  static constexpr int kMaxFieldNameLength = 64;
  static constexpr int kMaxUserTextLength = 1024;

  Chaine name;
  char separator = ';';
  bool header = true;
  std::vector<CsvColumn> columns;
  Chaine userText;

  // A name the store can hold as one key: 1 to 64 characters, none of them
  // a control character, '\' or '/', and not "." or "..".
  static bool IsValidName(const Chaine& name);
  // Whether the format is whole: a valid name, separator ';' or ',', each
  // column below the reader's bound and associated once, each field name
  // 1 to 64 characters without ';' or '=' and associated once, a user text
  // of at most 1,024 characters.
  bool IsValid() const;

  // Writes the format under its name, replacing a format of that name;
  // false when it is not valid or the store cannot be written.
  bool Save() const;
  // Reads the format `name`; false, this format unchanged, when there is no
  // such format or what the store holds is not a valid format.
  bool Load(const Chaine& formatName);
  // Removes the format `name`; true when it is gone.
  static bool Remove(const Chaine& formatName);
  // The names of the kept formats, in the store's order.
  static std::vector<Chaine> Names();

  // The association of `column`, or null.
  const CsvColumn* FindColumn(int column) const;

  // The options of an import's pages in the user text: the digits 0 and 1
  // joined by commas, in the pages' order ("0,1,1" for three options).
  // ReadUserFlags gives `count` values, each field read as an integer, any
  // value not 0 giving 1, a missing or empty field 0; WriteUserFlags puts
  // them back in that form.
  std::vector<int> ReadUserFlags(int count) const;
  void WriteUserFlags(const std::vector<int>& flags);
  static std::vector<int> UserFlagsFrom(const Chaine& text, int count);
  static Chaine UserFlagsText(const std::vector<int>& flags);
  // The associations of a text as "Columns" holds it; false when one is
  // malformed.
  static bool ParseColumns(const Chaine& text, std::vector<CsvColumn>& columns);
};
