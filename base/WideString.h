#pragma once
// WideString: the reference-counted UTF-16 string of the few places that
// speak UTF-16 (string tables, GUID text).
//
// Same blocks as Chaine (ChaineData header from the process-wide
// BlockStorage), with the size counted in bytes including the 2-byte
// terminator. Every value owns a block, the empty one included; copies share
// it and the first write to a shared block copies it. Conversions to and
// from Chaine go through Windows-1252 (base/CodePage.h).
#include <cstdint>

#include "base/EResources.h"

struct ChaineData;
class Chaine;

class WideString {
 public:
  WideString();
  WideString(const WideString& other) noexcept;
  // A copy of a NUL-terminated text; null gives an empty text.
  WideString(const char16_t* text);
  WideString(char16_t c, int count);
  explicit WideString(const Chaine& text);
  // Empty, then LoadString.
  WideString(unsigned id, HRESMODULE module, uint16_t language);
  ~WideString();

  WideString& operator=(const WideString& other) noexcept;

  // Releases the block and takes a new empty one.
  void Empty();
  bool IsEmpty() const;
  int GetLength() const;
  // The characters; with `nullWhenEmpty`, null for an empty text (for
  // calls that take null for "no text").
  const char16_t* GetData(bool nullWhenEmpty = false) const;
  char16_t GetAt(int i) const { return m_pwchData[i]; }

  // Makes the block private with room for at least n characters (a shorter
  // text grows to n characters, terminated at n) and returns them.
  char16_t* GetBuffer(int n);
  // Sets the length to n characters; -1 takes the length up to the first NUL.
  void ReleaseBuffer(int n = -1);
  // Resizes for n characters, keeping the text that fits.
  void SetLength(int n);

  WideString& operator+=(const WideString& other);
  WideString& operator+=(char16_t c);
  WideString operator+(const WideString& other) const;
  WideString operator+(char16_t c) const;

  // String tables (base/WideStringLoad.cpp). LoadString: string `id` of
  // `module` (null: every module) in `language` (LANG_DEFAULT_CHOICE: the
  // tables' own choice); true when the text found is not empty; a string
  // that does not exist leaves the text as it was.
  bool LoadString(unsigned id, HRESMODULE module, uint16_t language);
  // The language, then (unless it is the neutral one) the default choice.
  bool LoadStringOrDefault(unsigned id, HRESMODULE module, uint16_t language);
  bool LoadNeutralString(unsigned id, HRESMODULE module);
  // In the user-interface language, then the default choice.
  bool LoadUIString(unsigned id, HRESMODULE module);
  // In the user-interface language only; the text becomes `fallback` when
  // that fails.
  bool LoadUIStringOr(unsigned id, HRESMODULE module, const WideString& fallback);

  // Converts from Windows-1252 in place, reusing the block when it can.
  void AssignFromChaine(const Chaine& text);
  // The text in Windows-1252 ('?' or the nearest letter for what it lacks).
  Chaine ToChaine() const;

  // Block bookkeeping, for diagnostics and tests.
  bool SharesBlockWith(const WideString& other) const { return m_pwchData == other.m_pwchData; }

 private:
  ChaineData* Data() const;
  void SetData(ChaineData* block);
  void Append(const char16_t* text, int length);

  char16_t* m_pwchData;
};
static_assert(sizeof(WideString) == sizeof(void*), "a WideString is one pointer");
