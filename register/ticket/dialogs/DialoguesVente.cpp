#include "register/ticket/dialogs/DialoguesVente.h"

#include "business/parties/CRepresentant.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/dialogs/CChoixArticleFideliteDlg.h"
#include "register/ticket/dialogs/CGammeDlg.h"
#include "register/ticket/dialogs/CSaisieNbFO.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/ticket/dialogs/CVendeurPasswordDlg.h"
#include "register/ticket/dialogs/OutilsDialogues.h"

namespace dialogues_vente {

bool SaisirPrixUnitaire(QWidget* parent, double& prix) {
  CSaisiePxUnitaireDlg saisie(parent);
  if (saisie.exec() != QDialog::Accepted) return false;
  prix = saisie.GetValeur();
  return true;
}

bool ChoisirGamme(QWidget* parent, const Chaine& code, bool signalerAbsent) {
  CGammeDlg choix(code, parent, signalerAbsent);
  return choix.DoModal() == QDialog::Accepted;
}

bool SaisirMotDePasseVendeur(QWidget* parent, const Chaine& code) {
  CVendeurPasswordDlg saisie(code, parent);
  return saisie.DoModal() == QDialog::Accepted;
}

bool ChoisirArticleFidelite(QWidget* parent, CTicket& ticket, const uint8_t* programme, int fois) {
  CChoixArticleFideliteDlg choix(parent, ticket, programme, fois);
  return choix.exec() == QDialog::Accepted;
}

bool SaisirVendeur(QWidget* parent, CTicket& ticket) {
  CVendeurDlg choix(parent, CRepresentant::filtreSelection);
  if (choix.exec() != QDialog::Accepted) return false;
  CRepresentant vendeurs;
  const Chaine code = choix.GetCodeVendeur();
  if (!LireVendeur(vendeurs, code)) return true;
  ticket.ChangerVendeur(code, false, false, false, nullptr);
  return true;
}

}  // namespace dialogues_vente
