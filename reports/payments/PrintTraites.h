#pragma once
// The bills of exchange: one bill (section 0) for each customer due date
// still to be paid in euros by a payment mode of the type "Lettre de
// change" that prints bills. Nothing is written.
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintTraites.h"

class COptionClient;
class COptionTraite;
class COptionTraites;
class QWidget;

class CDlgPrintTraites : public CPrintDlg {
 public:
  enum { kStringTitre = 4842, kStringFamille = 4843 };
  explicit CDlgPrintTraites(SPrintTraites* provider, QWidget* parent = nullptr);
  ~CDlgPrintTraites() override;

  bool OnInitDialog() override;
  // The sort always opens on the due dates' document type.
  void RestoreSortOptions() override;
  bool ApplyOptions() override;

  COptionTraite* GetGeneralPage() const { return m_general; }
  COptionTraites* GetPiecesPage() const { return m_pieces; }
  COptionClient* GetCustomerPage() const { return m_customers; }

 private:
  SPrintTraites* m_provider;
  COptionTraite* m_general = nullptr;
  COptionTraites* m_pieces = nullptr;
  COptionClient* m_customers = nullptr;
};

// The bills' call-back: 0 when every bill was played.
int PrintTraites(SReport* handle);

// The command "&Traites..." (20047).
enum { kCommandeTraites = 20047 };
void RunTraites(QWidget* parent);
