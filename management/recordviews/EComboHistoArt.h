#pragma once
// EComboHistoArt: the period combo of the stock-movement and order-line
// consultations. "Toutes" runs from the first to the last movement of the
// article shown: its document lines (every type) and its component lines
// (of the type the view's tab chooses, when the view gave its type
// filter); today to today for an article without any.
#include <cstdint>

#include "dict/Article.h"
#include "ui/controls/EComboDefaultDate.h"

class EComboHistoArt : public EComboDefaultDate {
 public:
  // The key buffers: the article code (17 bytes), then a date.
  static constexpr int kKeySize = 30;
  static constexpr int kCodeSize = dict::Article::CodeArt.width;

  EComboHistoArt(int id, QWidget* parent);

  // The type filter of the owning view (255 every type; null: none).
  void SetTypeFilter(const uint8_t* type) { m_type = type; }
  // The bounds of "Toutes" for the article of `firstKey` (each non-null
  // key and non-zero key number replaces the one kept); nothing unless the
  // combo is bound to a table and "Toutes" is chosen.
  void ComputeFullPeriod(const uint8_t* firstKey, const uint8_t* lastKey, int keyNumber);
  void CalcPeriodeToutes(long rangeStart = 0, long rangeEnd = 0, int rangeMode = 0) override;

 private:
  const uint8_t* m_type = nullptr;
  uint8_t m_firstKey[kKeySize] = {};
  uint8_t m_lastKey[kKeySize] = {};
  int m_keyNumber = 8;
};
