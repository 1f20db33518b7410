#pragma once
// CEnvoiZephalDlg: the recipient of a sending of sales documents to
// another installation ("Envoi des pièces de vente..."): its name and its
// mail addresses, proposed from the last sending ("Name", "Adress" under
// "Zephal"). "Envoyer" needs an address (6502 otherwise); a recipient
// without a name is named by its address. After "Envoyer" the dialog's
// message holds the recipient and the reference of this dossier.
// User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/zephal/ZephalMsg.h"
#include "ui/GDialog.h"

class EStatsLog;
class ETralonMailEdit;
class QLineEdit;
class ZephalManager;

class CEnvoiZephalDlg : public GDialog {
 public:
  enum { IDD = 4502, IDC_NOM = 26367, IDC_ADRESSE = 26018 };

  explicit CEnvoiZephalDlg(QWidget* parent);
  ~CEnvoiZephalDlg() override;

  ZephalMsg& GetMessage() { return m_message; }

  // Command 20219 of the sales document list: the dialog, then the
  // sending of the documents at `selection` (of type `type`) through
  // `manager`, its counters in `stats`, and the dossier's event of it
  // (none when there was nothing to send).
  static void Commande(uint8_t type, const std::vector<long>& selection, ZephalManager* manager, EStatsLog* stats,
                       QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnValidated(const Chaine* text);

  ETralonMailEdit* m_nom;
  QLineEdit* m_adresse;
  ZephalMsg m_message;
};

// The address without a leading "SMTP:" (as spelt).
Chaine EnvoiSansSmtp(const Chaine& address);
// The recipient of a documents message: its name, its addresses, the
// program and the dossier that send it.
void EnvoiSetRecipient(ZephalMsg& message, const Chaine& nom, const Chaine& adresse);
// The addresses of a recipient typed as addresses in the recipient box,
// joined with "; ", each without its leading "SMTP:" (`everywhere`: every
// "SMTP:" of the text removed); empty when `text` holds no address.
Chaine EnvoiAdressesSaisies(const Chaine* text, bool everywhere);
