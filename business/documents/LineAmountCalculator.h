#pragma once
// LineAmountCalculator: the amounts of one document line. Like the
// articles' price calculator it holds no values, only the addresses of the
// fields of the line record it reads and writes (and the document record
// that gives the footer discount rates), so that it works on whatever the
// buffer holds when called. The line table owns one over its buffer.
// User-interface thread.
#include <cstdint>
#include <memory>

class LineAmountCalculator {
 public:
  static constexpr int kNbSlots = 81;
  // Line-record offset of each slot (slot 0: the record itself).
  static const int kOffsets[kNbSlots];
  // Slots used here.
  enum {
    sLigne = 0, sCodeArticle = 1, sDate = 3, sPxUnitHT = 4, sPxUnitaire = 6, sPxAchat = 7, sQuantite = 14,
    sMontantHTNet = 17, sPasArrondiPied = 22, sMontantHT = 23, sRemisePied1 = 24, sRemisePied2 = 27,
    sMontantBrutHT = 30, sFraisApproche = 62, sNonRemisable = 76
  };
  // Document-record offsets of the footer discount rates (percent).
  static constexpr int kPieceTauxRemise = 409, kPieceTauxRemiseSupp = 401;

  // Bound to the line record `ligne` and the document record `piece`
  // (null: none, no footer discounts).
  LineAmountCalculator(uint8_t* ligne, const uint8_t* piece);
  ~LineAmountCalculator();
  LineAmountCalculator(const LineAmountCalculator&) = delete;
  LineAmountCalculator& operator=(const LineAmountCalculator&) = delete;

  const uint8_t* GetLigne() const { return m_ligne; }
  const uint8_t* GetPiece() const { return m_piece; }
  // The address of a slot's field (null out of range or without a line).
  void* Slot(int slot) const;

  // The two footer discounts of the document on the line's amount: the
  // second on what the first leaves. A line excluded from them keeps its
  // amount with both discounts at 0.
  void CalcRemisesPied();
  // Unit price = price before landed costs + landed costs.
  void CalcPrixNet();
  // Gross amount = quantity x unit price; returned.
  double CalcMontantLigne();

 private:
  double Get(int slot) const;
  void Set(int slot, double value);

  const uint8_t* m_piece;
  uint8_t* m_ligne;
  std::unique_ptr<void*[]> m_slots;
};
