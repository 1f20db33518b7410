// The sales screen's side of a stored sale: what to do with the vouchers
// the sale has earned for its customer.
#include "register/payment/CBonDachatDlg.h"
#include "register/screen/CEcranVenteFrame.h"

int CEcranVenteFrame::ChoisirBonsAchat(const Chaine& texte) {
  CBonDachatDlg dialogue(this, texte);
  dialogue.exec();
  return dialogue.m_nChoix;
}
