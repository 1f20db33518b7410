// The function keys that end, suspend or abandon a sale and drive the till:
// payments, on account, hold and recall, drawer, tare, lock, training mode.
// The pad reaches them through the frame once its one rights check passed.
#pragma once

class CEcranVenteFrame;

class CTouchesCaisse {
 public:
  explicit CTouchesCaisse(CEcranVenteFrame& frame) : m_frame(frame) {}

  // Runs the key's command; false when the command is none of these keys.
  bool Executer(int commande);

 private:
  CEcranVenteFrame& m_frame;
};
