#pragma once
// DVariable: a field of a table record: its type id (the field-buffer type
// ids, -1 raw to 37 video blob), offset, width, decimals, repetitions,
// default value and, for a number, the bounds of its value. A number that
// is a price, an amount, a rate, a quantity or a weight names its category
// of the dictionary, whose number of decimals it is shown with.
#include "framework/ketrine/DDicoBase.h"

class DVariable : public DDicoBase {
 public:
  // How the value is kept.
  enum Storage { storageRecord = 0, storageCalculated = 1 };

  DVariable(uint32_t id, const Chaine& name) : DDicoBase(kindVariable, id, name) {}

  int16_t GetType() const { return m_type; }
  void SetType(int16_t type) { m_type = type; }
  // Width of one occurrence in bytes.
  int GetSize() const { return m_size; }
  void SetSize(int size) { m_size = size; }
  int GetOffset() const { return m_offset; }
  void SetOffset(int offset) { m_offset = offset; }
  // The field's own decimals, used when it names no category.
  int GetDecimals() const { return m_decimals; }
  void SetDecimals(int decimals) { m_decimals = decimals; }
  // The id of the field's category of the dictionary ("Prix", "Montant",
  // "Quantité" ...); empty for none.
  const Chaine& GetCategory() const { return m_category; }
  void SetCategory(const Chaine& id) { m_category = id; }
  // Occurrences of the field, side by side in the record (1 for a plain one).
  int GetRepetitions() const { return m_repetitions; }
  void SetRepetitions(int count) { m_repetitions = count < 1 ? 1 : count; }
  int GetStorageKind() const { return m_storage; }
  void SetStorageKind(int storage) { m_storage = storage; }
  const Chaine& GetCaption() const { return GetHeader(); }

  // True when a field buffer exists for the type (ids without a class are
  // reserved numbers).
  bool IsBufferOK() const;
  // True when the value is calculated, not stored in the record.
  bool IsDicoCalc() const { return m_storage == storageCalculated; }
  // True for the types whose value lives outside the record (ids 32 to 37).
  bool IsBlob() const { return m_type >= 32 && m_type <= 37; }

  // The default value as the bytes of one occurrence (GetSize() bytes; all
  // zero when the source gives none).
  const Chaine& GetDefault() const { return m_default; }
  void SetDefault(const Chaine& bytes) { m_default = bytes; }

  // True for the types whose value is a number (integers, decimals,
  // amounts), the yes/no byte aside.
  bool IsNumber() const;

  // A secret (a password, its hash), marked by the flag 0x100: no export
  // and no exchanged document ever carries it.
  enum { flagNeverExported = 8 };
  bool IsNeverExported() const { return GetFlag(flagNeverExported); }

  // Bounds of the value of a number field, marked by the flag 128: the
  // controls refuse a value outside [GetMin(), GetMax()]. Without the flag
  // the value has no bounds and both read 0.
  enum { flagMinMax = 7 };
  bool HasMinMax() const { return GetFlag(flagMinMax); }
  double GetMin() const { return HasMinMax() ? m_min : 0; }
  double GetMax() const { return HasMinMax() ? m_max : 0; }
  // Sets the flag and the bounds; the caller checks that the minimum is not
  // above the maximum (the dictionary's check refuses it).
  void SetMinMax(double min, double max);
  void ClearMinMax();

  // Characters needed to show the value.
  int GetControlSize(const void* record) const;
  // Decimals shown: those of the field's category in the dictionary it
  // belongs to (the dictionary's default precision when the category's own
  // is not set), else the field's own decimals. The arguments are kept for
  // callers that pass a record and a mode.
  int GetPrecision(const void* record, int mode) const;
  // Address of occurrence `occurrence` (0-based) of the field in `record`;
  // null for an occurrence out of range or a calculated variable.
  void* GetFieldAdrInMappedRecord(void* record, int occurrence) const;

 private:
  int16_t m_type = -1;
  int m_size = 0;
  int m_offset = 0;
  int m_decimals = 0;
  int m_repetitions = 1;
  int m_storage = storageRecord;
  Chaine m_default;
  Chaine m_category;
  double m_min = 0;
  double m_max = 0;
};
