#pragma once
// CListeSynchroImportDlg: the waiting messages that carry a register export
// file ("fenk.b2f"), each with a box to tick ("Import de données"); OK
// takes the ticked ones, Cancel none. Its place is kept under
// "ListeSynchroImport" ("Position"). ImporterMessages is the road of the
// back office's popup: the messages taken out of the exchange manager's
// pending list, those ticked imported one by one, each deleted from the
// mailbox only once its import went through. User-interface thread.
#include <vector>

#include "framework/zephal/ZephalMsg.h"
#include "ui/GDialog.h"

class CCheckOptionTreeCtrl;
class GZephalManager;

class CListeSynchroImportDlg : public GDialog {
 public:
  enum { IDD = 4696, IDC_LISTE = 26470 };

  CListeSynchroImportDlg(const std::vector<ZephalMsg>& messages, QWidget* parent);
  ~CListeSynchroImportDlg() override;

  // Whether message `index` was ticked at OK.
  bool IsChoisi(size_t index) const { return index < m_choisis.size() && m_choisis[index]; }

  // The text of a message's line: its reference, its date, the sender's
  // dossier and address.
  static QString Texte(const ZephalMsg& message);

  // The popup's import, for a user who holds the right of command 20342:
  // the number of messages imported.
  static int ImporterMessages(GZephalManager& manager, QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const std::vector<ZephalMsg>& m_messages;
  std::vector<bool> m_choisis;
  CCheckOptionTreeCtrl* m_liste;
};
