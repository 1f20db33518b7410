// The function keys that build and correct the sale: lines, comments,
// designations, returns, price lists, customer, salesperson and the rest.
// The pad reaches them through the frame once its one rights check passed.
#pragma once

class CEcranVenteFrame;

class CTouchesVente {
 public:
  explicit CTouchesVente(CEcranVenteFrame& frame) : m_frame(frame) {}

  // Runs the key's command; false when the command is none of these keys.
  bool Executer(int commande);

 private:
  CEcranVenteFrame& m_frame;
};
