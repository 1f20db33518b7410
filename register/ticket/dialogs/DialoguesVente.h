#pragma once
// The sale's prompts as the register's touch dialogs run them: the unit
// price, the variant choice, a salesperson's password, the loyalty gift
// and the salesperson entry. The program hands them to the sales screen.
#include <cstdint>

#include "base/Chaine.h"

class CTicket;
class QWidget;

namespace dialogues_vente {

// The unit price typed on the keypad; false when cancelled.
bool SaisirPrixUnitaire(QWidget* parent, double& prix);
// The variant of generic article `code` chosen and added to the ticket.
bool ChoisirGamme(QWidget* parent, const Chaine& code, bool signalerAbsent);
// The password of salesperson `code` typed and right.
bool SaisirMotDePasseVendeur(QWidget* parent, const Chaine& code);
// The loyalty gift of `programme` chosen and added to `ticket`.
bool ChoisirArticleFidelite(QWidget* parent, CTicket& ticket, const uint8_t* programme, int fois);
// The salesperson entry: the one chosen (password checked when the
// register asks) becomes the whole ticket's; false when cancelled, true
// with nothing changed for a code the table no longer has.
bool SaisirVendeur(QWidget* parent, CTicket& ticket);

}  // namespace dialogues_vente
