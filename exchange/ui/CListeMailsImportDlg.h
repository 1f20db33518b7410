#pragma once
// CListeMailsImportDlg: the waiting messages that carry a "Pieces.xml"
// file ("Import de e-mails"), each with a box to tick and, below it, the
// documents it announces; whether the received numbers are kept. OK takes
// the ticked ones, Cancel none. Its place is kept under "ListeMailsImport"
// ("Position"). ImporterMessages is the road of the waiting-documents
// popup. User-interface thread.
#include <vector>

#include "exchange/ui/ReceptionPieces.h"
#include "framework/zephal/ZephalMsg.h"
#include "ui/GDialog.h"

class CCheckOptionTreeCtrl;
class GZephalManager;
class QCheckBox;

class CListeMailsImportDlg : public GDialog {
 public:
  enum { IDD = 4506, IDC_LISTE = 26470, IDC_CONSERVER = 26684 };
  // The pictures of the documents announced: quote, customer order,
  // delivery note, invoice.
  enum { kImageDevis = 1, kImageCommande = 2, kImageLivraison = 3, kImageFacture = 4 };

  CListeMailsImportDlg(const std::vector<ZephalMsg>& messages, QWidget* parent);
  ~CListeMailsImportDlg() override;

  // Whether message `index` was ticked at OK.
  bool IsChoisi(size_t index) const { return index < m_choisis.size() && m_choisis[index]; }
  bool IsConserverNumeros() const { return m_conserver; }

  // The picture of an announced document's text.
  static int ImageDocument(const Chaine& texte);

  // The popup's import, for a user who holds the reception's right: the
  // messages taken out of the exchange manager's pending list, the ticked
  // ones imported in turn, each deleted from the mailbox only once all its
  // documents went in. The number of messages imported.
  static int ImporterMessages(GZephalManager& manager, QWidget* parent, const ReceptionPieces& reception);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const std::vector<ZephalMsg>& m_messages;
  std::vector<bool> m_choisis;
  CCheckOptionTreeCtrl* m_liste;
  QCheckBox* m_conserverBox;
  bool m_conserver = false;
};
