#pragma once
// CReglementsPieceMsg: the callback object of the payments grid of a
// document window. It holds the payment-entry rules: which cells of which
// payment may be edited (none of a remitted or pointed payment, nor of a
// deposit already invoiced), where a new payment goes among the others,
// the conversion between the document's currency and the payment's, the
// checks a payment passes before it is written and the document's totals
// and due dates after a write or a delete. The grid is bound to the
// working copy's payment table; its record buffer is that table's.
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "business/company/CDevises.h"
#include "business/documents/CModeRegl.h"
#include "framework/orvasse/grid/EGridMsg.h"

class CFactureDoc;

class CReglementsPieceMsg : public EGridMsg {
 public:
  // Columns with rules of their own (dictionary variables of the payment).
  enum : uint32_t {
    colMode = 1948, colDate = 1949, colMontant = 1955, colMontantDevise = 1956, colDevise = 13741, colTaux = 14690,
    colRum = 28718, colDateSignature = 28719, colSequence = 28720, colAcompte = 15480, colTauxTVA = 15512,
    colPrefixeAcompte = 15483, colNumeroAcompte = 15484, colLectureSeule1 = 14706, colLectureSeule2 = 15509,
    colLectureSeule3 = 15510, colLectureSeule4 = 15511
  };
  enum : unsigned { kModeIncorrect = 5645, kDeviseIncorrecte = 5825, kCoursManquant = 65041, kMontantNul = 65086 };
  // The position of a payment put after the last one.
  static constexpr double kPositionFin = 1.7976931348623157e308;

  CReglementsPieceMsg();
  ~CReglementsPieceMsg() override;

  // Binds the object to `grid` (over the working copy's payments of
  // `document`); false when the grid does not show a payment table.
  bool Init(EGrid& grid, CFactureDoc& document);
  // Called after every change of the document's payment figures (the
  // page redraws its amounts and deposit figures).
  void SetRafraichir(std::function<void()> rafraichir) { m_rafraichir = std::move(rafraichir); }
  // Shows the grid's menu at a point of the grid window.
  void SetMenu(std::function<void(QPoint)> menu) { m_menu = std::move(menu); }

  // A payment remitted to the bank, pointed, or a deposit whose invoice
  // exists: no cell of it may change and it cannot be deleted.
  static bool IsVerrouille(const uint8_t* paiement);
  // The last row refused was refused for its zero amount, which says
  // nothing on the screen.
  bool IsMontantNulRefuse() const { return m_montantNul; }

  int IsEditCol(uint32_t column) override;
  void AfterDeleteLine() override;
  void AfterWriteLine() override;
  int BeforeDeleteLine() override;
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  int OnKeyDown(int key, int repeat, unsigned flags) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  // The deposit's VAT rate is chosen among the document's rates (the
  // row's rate index), the direct-debit sequence among the four.
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  void OnModifyControl(uint32_t column, long value) override;
  void OnMenu(int zone, QPoint point) override;

 private:
  uint8_t* Paiement() const;
  const uint8_t* Entete() const;
  bool IsVente() const;
  // The payment mode of the row is of the direct-debit kind.
  bool IsPrelevement();
  // The payment currency's record read into the currency table; false
  // when it is unknown.
  bool LireDevise();
  // The rate between the row's payment currency and the document's at the
  // payment date.
  double TauxPaiement();
  // The row's conversion flag of its payment currency.
  bool IsConversionMultiplie();
  // The amount in the document currency from the amount in the payment
  // currency (`parTaux`: when the currencies are the same, multiplied
  // by the rate when the currency's flag is set).
  void ConvertirVersPiece();
  void EffacerAcompte();
  // The row's rate and amount after its payment currency was chosen.
  void AppliquerDevise();
  bool IsColonneAffichee(uint32_t column) const;
  // The document's figures after the row's amount was taken off or added.
  void MajDocument();

  CFactureDoc* m_document = nullptr;
  CModeRegl m_modes;
  CDevises m_devises;
  std::function<void()> m_rafraichir;
  std::function<void(QPoint)> m_menu;
  // The row being written as it was before its edit.
  std::vector<uint8_t> m_ancien;
  // A currency chosen while its column was not shown, handled again from
  // the grid's messages for the row of this line.
  bool m_deviseDifferee = false;
  bool m_montantNul = false;
  long m_ligneDevise = 0;
};
