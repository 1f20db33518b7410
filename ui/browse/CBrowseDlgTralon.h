#pragma once
// CBrowseDlgTralon: the chooser dialog of the back office. It lists a
// table with the strategy that fits it (a table's own, else the back
// office's) and sets the lists of contacts and addresses up for the party
// of the combo it serves.
// CBrowseDlgAdresses: the chooser of a customer's or a supplier's
// addresses, of one kind of address. User-interface thread.
#include <cstdint>
#include <memory>

#include "ui/browse/CBrowseDlg.h"

class CBrowseDlgTralon : public CBrowseDlg {
 public:
  enum { IDS_CLASSEMENT = 4769, IDS_CLASSEMENT_TIP = 4855, IDS_PAYS = 5567, IDS_PAYS_TIP = 5568 };
  CBrowseDlgTralon(GEditCombo* combo, QWidget* parent);
  CBrowseDlgTralon(uint32_t tableId, QWidget* parent);
  ~CBrowseDlgTralon() override;

  // A dialog's answer to a table-bound combo asking for its list (2128):
  // the chooser opened on it, modally, over `parent`; false when `event` is
  // not that request.
  static bool OuvrirListe(QEvent* event, QWidget* parent);

  void CreateMethod() override;
  void OnMethodCreated() override;
  void FillAnotherCombo() override;

 protected:
  bool OnInitDialog() override;
  // The strategy goes (its columns saved when asked), then its table.
  void DestroyMethod(bool saveColumns);

 private:
  std::unique_ptr<GDataTable> m_table;
};

class CBrowseDlgAdresses : public CBrowseDlgTralon {
 public:
  // The addresses, or their temporary twin.
  CBrowseDlgAdresses(bool temporary, QWidget* parent);
  CBrowseDlgAdresses(GEditCombo* combo, QWidget* parent);

  uint8_t m_typeTiers = 0;    // 0 customer, 2 supplier
  uint8_t m_typeAdresse = 0;  // 0 all, 1 billing or order, 2 delivery or pick-up
  char m_codeTiers[11] = {};

  void CreateMethod() override;
};
