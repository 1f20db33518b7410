#pragma once
// CConsultMvtView: "Consultation des mouvements de stock", the lines and
// component lines that moved an article's stock over a period:
// inventories, stock entries and exits, receipts, supplier invoices,
// delivery notes, invoices, tickets, manufacturing orders and (with two
// depots) transfers. The total of a type in one currency is the stock
// value of stock documents and the net amount of the others.
#include "management/recordviews/CConsultLignesView.h"

class CConsultMvtView : public CConsultLignesView {
 public:
  enum { IDD = 4221 };
  explicit CConsultMvtView(QWidget* parent = nullptr);

 protected:
  std::unique_ptr<GDataTable> NewLignes() const override;
  double TotalLigne(GDataTable& ligne) const override;
  bool IsTotalPossible() const override;
  int DroitOuverture(uint8_t type) const override;
  bool IsPieceStock(uint8_t type) const override;
};

// CConsultCmdeView: "Consultation des commandes clients et fournisseurs",
// the lines and component lines of an article's customer and supplier
// orders over a period, with what remains to deliver or receive.
class CConsultCmdeView : public CConsultLignesView {
 public:
  enum { IDD = 4395 };
  explicit CConsultCmdeView(QWidget* parent = nullptr);

 protected:
  std::unique_ptr<GDataTable> NewLignes() const override;
  double TotalLigne(GDataTable& ligne) const override;
  bool IsTotalPossible() const override;
  int DroitOuverture(uint8_t type) const override;
  bool IsPieceStock(uint8_t /*type*/) const override { return false; }
};
