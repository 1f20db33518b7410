#pragma once
// ErFieldTable: a record field bound to an item of the data dictionary: a
// variable of a table (or one occurrence of a repeated one), a segment of a
// key, or the variable of a link. It takes its type, width, place in the
// record, name and default from the item and follows the record address.
// The item and the record are not owned: the field must not outlive the
// dictionary, nor be used after its record is freed.
#include <cstdint>

#include "data/ErField.h"

class DDicoBase;
class DKey;
class DVariable;

class ErFieldTable : public ErField {
 public:
  ErFieldTable() = default;
  ErFieldTable(const ErFieldTable& other);
  ~ErFieldTable() override = default;

  // The buffer stays the field's own.
  void DeleteBuffer() override {}
  // The variable's default bytes (at most 8) for a field bound to a
  // variable; otherwise Clear.
  void SetDefault() override;
  // The data pointer of a bound field follows the record address only.
  void SetDataPtr(void*) override {}
  ErField* Clone() const override;
  // A free field of the same kind and name, shown under the item's header.
  ErField* CloneUnbound() const override;
  DDicoBase* GetSubRoot() const override { return m_pSubRoot; }
  bool IsTableField() const override { return true; }
  bool IsLocalField() const override { return false; }
  bool IsMapped() const override { return m_bFlags & flagComputed; }
  // Recomputes the data pointer from the record address.
  void RefreshAddress() override;
  void SetRecordAddress(void* record) override;
  void* GetRecordAddress() const override { return m_pRecord; }
  // The item's header; empty when not bound.
  Chaine GetName() const override;
  // Length 0 takes the variable's control size, negative decimals its
  // precision.
  Chaine& GetEditMask(Chaine& out, int length, int decimals, int options) const override;
  Chaine& GetFormattedText(Chaine& out, int length, int decimals, int options) const override;

  // Binds the field to a variable (or the variable of a link); false and
  // nothing changed for any other item.
  bool BindVariable(DDicoBase* item, void* record);
  // Binds the field to occurrence `occurrence` of a repeated variable,
  // named "name[i]" with `brackets`, else "namei".
  bool BindOccurrence(DVariable* variable, int occurrence, void* record, bool brackets);
  // Binds the field to segment `segment` of a key: the segment's variable,
  // or the span of the record the segment gives. False when there is no
  // such segment.
  bool BindSegment(DKey* key, int segment, void* record);

  DDicoBase* GetItem() const { return m_pItem; }
  int GetOffset() const { return m_nOffset; }
  int GetOccurrence() const { return m_nOccurrence; }

 private:
  enum { flagComputed = 1, flagVariable = 2, flagMappedAddress = 4 };

  void Bind(DDicoBase* item, void* record, int occurrence, int16_t type, int width, int offset,
            uint8_t bufferFlag);
  void SetVariableFlags(const DVariable* variable);
  const DVariable* Variable() const;

  DDicoBase* m_pSubRoot = nullptr;
  void* m_pRecord = nullptr;
  DDicoBase* m_pItem = nullptr;
  int16_t m_nOffset = 0;
  int16_t m_nOccurrence = 0;
  uint8_t m_bFlags = 0;
};

// Operator codes of CompareFields: a character, or two characters as
// first * 256 + second.
enum : int16_t {
  kCompareLess = '<',
  kCompareGreater = '>',
  kCompareNotEqual = ('!' << 8) | '=',
  kCompareLessOrEqual = ('<' << 8) | '=',
  kCompareEqual = ('=' << 8) | '=',
  kCompareGreaterOrEqual = ('>' << 8) | '=',
};

// a op b, each value read through its own buffer; a raw field on the left
// lets the right one compare, two raw fields compare their first four bytes
// as signed integers. Any other code gives false.
bool CompareFields(const ErField& a, int16_t op, const ErField& b);
