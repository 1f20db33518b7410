#pragma once
// CFilterTable: the table in which the filter library keeps the users' saved
// filters. The program implements it on a table of its dossier; the filter
// library only calls these operations.
//
// A saved filter: its id (0 until stored), two integers that qualify it in
// its table (0 and 0 for the filters every user sees), its name, the name of
// the table it filters, a version, flags, text and background colours, a
// description, a style, and an 80-byte block of the filter's settings.
#include <cstdint>

#include "base/Chaine.h"

class CFilterTable {
 public:
  // Bytes of the key of the filters of a table: the two integers and the
  // first 64 bytes of the table's name.
  static constexpr int kEnumKeySize = 72;
  // Bytes of the settings block.
  static constexpr int kDataSize = 80;

  CFilterTable() = default;
  virtual ~CFilterTable();
  CFilterTable(const CFilterTable&) = delete;
  CFilterTable& operator=(const CFilterTable&) = delete;

  // Values of the filter in the buffer. Texts longer than their field are
  // cut to it.
  virtual void SetFilterID(int32_t id) = 0;
  virtual void SetOwner(int32_t owner) = 0;
  virtual void SetCategory(int32_t category) = 0;
  virtual void SetFilterName(const char* name) = 0;
  virtual void SetTableName(const char* name) = 0;
  virtual void SetVersion(int32_t version) = 0;
  virtual void SetFlags(int32_t flags) = 0;
  virtual void SetTextColor(int32_t color) = 0;
  virtual void SetDescription(const char* text) = 0;
  virtual void SetStyle(int32_t style) = 0;
  virtual void SetBackColor(int32_t color) = 0;
  // Takes kDataSize bytes from `data`.
  virtual void SetData(const void* data) = 0;

  virtual int32_t GetFilterID() const = 0;
  virtual int32_t GetOwner() const = 0;
  virtual int32_t GetCategory() const = 0;
  virtual Chaine GetFilterName() const = 0;
  virtual Chaine GetTableName() const = 0;
  virtual int32_t GetVersion() const = 0;
  virtual int32_t GetFlags() const = 0;
  virtual int32_t GetTextColor() const = 0;
  virtual Chaine GetDescription() const = 0;
  virtual int32_t GetStyle() const = 0;
  virtual int32_t GetBackColor() const = 0;
  // Copies kDataSize bytes to `data`.
  virtual void GetData(void* data) const = 0;

  // Stores the buffer: a new filter when its id is 0, else over the current
  // record. True on success.
  virtual bool SaveFilter() = 0;
  // Reads the filter of `id`, locked for this program with `lock` until
  // UnlockFilter; true when found.
  virtual bool FindFilter(int32_t id, bool lock) = 0;
  // Reads the first filter of table `tableName` qualified by `owner` and
  // `category`; true when found.
  virtual bool FindFilterByName(const char* tableName, int32_t owner, int32_t category) = 0;
  virtual void UnlockFilter() = 0;
  // Walks the filters of table `tableName` qualified by 0 and 0: the first,
  // then the next ones; true while there is one. EndEnum ends the walk, so
  // that other reads see every filter again.
  virtual bool StartEnum(const char* tableName) = 0;
  virtual bool NextEnum() = 0;
  virtual void EndEnum() = 0;
  // Deletes the current filter; true on success.
  virtual bool DeleteFilter() = 0;

 protected:
  // The bound of the walk of StartEnum.
  uint8_t m_enumKey[kEnumKeySize] = {};
};
