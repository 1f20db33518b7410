#pragma once
// CEcheancesPieceMsg: the callback object of the due-date grid of a
// document window, bound to the working copy's due dates. A typed term
// (rule, days, day of the month) dates the row again, a typed amount gives
// its share of the document total, a chosen payment mode brings its own
// terms; a row is written only with a known payment mode and an amount,
// and every write or delete keeps the header's due-date total. The three
// figures of the page (net to pay, due-date total, part not covered) are
// recomputed after each change and handed to the page.
// User-interface thread only.
#include <cstdint>
#include <functional>

#include "framework/orvasse/grid/EGridMsg.h"

class CFactureDoc;

class CEcheancesPieceMsg : public EGridMsg {
 public:
  // Columns (dictionary variables of the due date).
  enum : uint32_t {
    colDateEcheance = 1777, colModeRegl = 1779, colRegle = 1780, colNbJours = 1781, colJourMois = 1782,
    colMontant = 1783, colMontantDevise = 1785, colCalcule = 24558
  };
  // Never edited, whatever the layout shows.
  static bool IsColonneFixe(uint32_t column);
  // The share in percent of `montant` in `total`, rounded half away from
  // zero and kept to what the share byte holds (0 to 255); 0 without a
  // total.
  static uint8_t PartDuTotal(double montant, double total);
  // Terms beyond these are typing slips: they become 1.
  enum { kJourMoisMax = 31, kNbJoursMax = 365 };
  enum { kModeReglementIncorrect = 5645 };

  CEcheancesPieceMsg() = default;
  void SetDocument(CFactureDoc* document) { m_document = document; }
  CFactureDoc* GetDocument() const { return m_document; }
  // Told the three figures after every change of the due dates.
  using Rafraichir = std::function<void()>;
  void SetRafraichir(Rafraichir rafraichir) { m_rafraichir = std::move(rafraichir); }
  // Shows the grid's context menu at a point of the grid.
  void SetMenu(std::function<void(QPoint)> menu) { m_menu = std::move(menu); }

  int IsEditCol(uint32_t column) override;
  void AfterDeleteLine() override;
  void AfterWriteLine() override;
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  int OnKeyDown(int key, int repeat, unsigned flags) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnMenu(int zone, QPoint point) override;
  // The payment mode is chosen from the payment modes, the rule from its
  // list, the due date with a date picker; the other cells keep the
  // grid's editors.
  EControl* GetControl(uint32_t column, QWidget* parent) override;

 private:
  uint8_t* Echeance() const;
  // The row's due date from its terms and the document date.
  void Redater(uint8_t* e) const;
  // The amount of a row that counts in the header's total: the second
  // amount for a document in another currency.
  double MontantCompte(const uint8_t* e) const;
  void Rafraichit();

  CFactureDoc* m_document = nullptr;
  Rafraichir m_rafraichir;
  std::function<void(QPoint)> m_menu;
};
