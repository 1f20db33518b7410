// The function keys that end, suspend or abandon a sale and drive the till:
// payments, on account, hold and recall, drawer, tare, lock, training mode.
// The pad reaches them through the frame once its one rights check passed.
#pragma once

class CEcranVenteFrame;

class CTouchesCaisse {
 public:
  // The trace category of the till's keys (the sales screen's).
  static constexpr unsigned short kTraceTouches = 0x08;

  explicit CTouchesCaisse(CEcranVenteFrame& frame) : m_frame(frame) {}

  // Runs the key's command; false when the command is none of these keys.
  bool Executer(int commande);

  // "Mode de règlement 1" to "3" and "Validation ticket": the ticket paid
  // whole with the key's payment mode, then the scale's display cleared.
  void ReglerParTouche(int commande);

 private:
  // "Règlements": the payment dialog, then the save.
  void Reglements();
  // "En compte": the sale saved on a chosen customer's account.
  void EnCompte();
  // "Rappel ticket": a held or cashed ticket reopened when no sale is in
  // progress.
  void RappelTicket();
  // Whether a sale with lines is in progress: said with 4590, else an
  // empty or taken-back ticket is reset silently first.
  bool TicketEnCours();
  void OuvrirTiroir();
  // "Verrouiller": the screen lock asks a salesperson at once.
  void Verrouiller();
  void OptionsImpression();
  void ModeFormation();

  CEcranVenteFrame& m_frame;
};
