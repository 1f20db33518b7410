#pragma once
// The masked edits of a document number (a prefix of three characters and
// a number of up to ten digits) and of a duration in hours and minutes.
#include <cstdint>

#include "framework/orvasse/controls/EMaskEdit.h"

// A document identity as the callers keep it.
struct SNoPiece {
  char prefixe[4] = {};
  int32_t numero = 0;
};

class EEditNoPiece : public EMaskEdit {
 public:
  enum { IDS_PREFIXE = 5440, IDS_NUMERO_TROP_GRAND = 5569 };

  EEditNoPiece(int id, QWidget* parent) : EMaskEdit(id, parent) {}
  // "Préfixe: AAA N°:##########".
  void InitMask();
  // Binds the edit to `identity` and shows it.
  void SetNoPiece(SNoPiece* identity);
  // The typed prefix and number go into the identity; a number above
  // 2147483647 is refused with message 5569 and becomes 0.
  void OnModifyValue() override;

 private:
  SNoPiece* m_identity = nullptr;
};

class EEditHeure : public EMaskEdit {
 public:
  EEditHeure(int id, QWidget* parent) : EMaskEdit(id, parent) {}
  // "######h##".
  void InitMask();
  // Binds the edit to a text field of `size` bytes that receives the
  // duration written out, and to a number of hours, shown at once.
  void SetBuffer(char* text, int size, double* hours);
  // Minutes above 60 carry one hour; the text field and the number follow.
  void OnModifyValue() override;

 private:
  char* m_text = nullptr;
  int m_textSize = 0;
  double* m_hours = nullptr;
};
