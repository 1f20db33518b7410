#pragma once
// EFilters: the dossier's table of saved filters, the table the filter
// library reads and writes its filters through.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/EFilters.h"
#include "framework/tervil/CFilterTable.h"

class EFilters : public GDataTable, public CFilterTable {
 public:
  static constexpr int kDicoId = dict::EFilters::kTableId;
  // The record.
  enum {
    kOffsetID = dict::EFilters::IDFilter.offset,
    kOffsetOwner = dict::EFilters::Proprietaire.offset,
    kOffsetCategory = dict::EFilters::Categorie.offset,
    kOffsetFilterName = dict::EFilters::NomFilter.offset,
    kOffsetTableName = dict::EFilters::NomTable.offset,
    kOffsetVersion = dict::EFilters::Version.offset,
    kOffsetFlags = dict::EFilters::Flags.offset,
    kOffsetTextColor = dict::EFilters::CouleurTexte.offset,
    kOffsetBackColor = dict::EFilters::CouleurFond.offset,
    kOffsetDescription = dict::EFilters::Description.offset,
    kOffsetStyle = dict::EFilters::Style.offset,
    kOffsetData = dict::EFilters::Donnees.offset,
    // The width of each text: the filter's name, its table's and the description.
    kTextWidth = dict::EFilters::NomFilter.width,
    kRecordSize = dict::EFilters::kSize,
  };
  static_assert(dict::EFilters::NomTable.width == kTextWidth && dict::EFilters::Description.width == kTextWidth);
  // Keys: 0 the id, 1 owner, category and the table's name, the key the
  // filter library enumerates a table's filters by.
  enum { kKeyID = dict::EFilters::Key0.number, kKeyTable = dict::EFilters::Key1.number };
  static_assert(dict::EFilters::Key1.length == kEnumKeySize && dict::EFilters::Donnees.width == kDataSize);

  // The table in the open dossier.
  EFilters();

  void SetFilterID(int32_t id) override;
  void SetOwner(int32_t owner) override;
  void SetCategory(int32_t category) override;
  void SetFilterName(const char* name) override;
  void SetTableName(const char* name) override;
  void SetVersion(int32_t version) override;
  void SetFlags(int32_t flags) override;
  void SetTextColor(int32_t color) override;
  void SetDescription(const char* text) override;
  void SetStyle(int32_t style) override;
  void SetBackColor(int32_t color) override;
  void SetData(const void* data) override;

  int32_t GetFilterID() const override;
  int32_t GetOwner() const override;
  int32_t GetCategory() const override;
  Chaine GetFilterName() const override;
  Chaine GetTableName() const override;
  int32_t GetVersion() const override;
  int32_t GetFlags() const override;
  int32_t GetTextColor() const override;
  Chaine GetDescription() const override;
  int32_t GetStyle() const override;
  int32_t GetBackColor() const override;
  void GetData(void* data) const override;

  bool SaveFilter() override;
  bool FindFilter(int32_t id, bool lock) override;
  bool FindFilterByName(const char* tableName, int32_t owner, int32_t category) override;
  void UnlockFilter() override;
  bool StartEnum(const char* tableName) override;
  bool NextEnum() override;
  void EndEnum() override;
  bool DeleteFilter() override;

  // A filter of id 0 gets the next free id, so that every stored filter
  // can be found by its id.
  using GDataTable::Insert;
  long Insert() override;

 protected:
  // The table in a file of its own (see GDataTable).
  EFilters(unsigned id, const char* path, int option1, int option2, bool option3);

 private:
  // The bytes of a field of the buffer; null when the buffer is too short.
  uint8_t* Field(int offset, int width) const;
  void PutInt(int offset, int32_t value);
  int32_t GetInt(int offset) const;
  void PutText(int offset, const char* text);
  Chaine GetText(int offset) const;
};
