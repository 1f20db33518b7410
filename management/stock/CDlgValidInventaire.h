#pragma once
// CDlgValidInventaire: the validation of a full inventory. It names the
// inventory and its date, offers to delete the stock documents dated
// before it (which cannot be undone), and on OK takes the locks of the
// six kinds of documents that move stock (receipt notes, supplier
// invoices, stock entries, delivery notes, invoices, stock exits): with
// all of them, and once confirmed, the dialog closes; without, 6553 and
// 6093 and the dialog stays. The locks are held until the dialog goes.
#include <memory>
#include <vector>

#include "ui/GDialog.h"

class CLockDossier;
class CStockDoc;
class QCheckBox;
class QLabel;

class CDlgValidInventaire : public GDialog {
 public:
  enum : unsigned {
    IDD = 4051, IDC_INVENTAIRE = 25825, IDC_DATE = 25234, IDC_SUPPRIMER = 25826, kTitre = 65114,
    kAvertissement = 65115, kPiecesOuvertes = 6093, kOperationImpossible = 6553, kConfirmer = 5654
  };
  CDlgValidInventaire(CStockDoc* document, QWidget* parent);
  ~CDlgValidInventaire() override;

  // The kinds whose locks OK takes.
  static const std::vector<uint8_t>& TypesVerrouilles();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CStockDoc* m_document;
  QLabel* m_inventaire;
  QLabel* m_date;
  QCheckBox* m_supprimer;
  QLabel* m_avertissement;
  std::vector<std::unique_ptr<CLockDossier>> m_verrous;
};
