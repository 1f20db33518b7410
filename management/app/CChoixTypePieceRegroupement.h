#pragma once
// CChoixTypePieceRegroupement: the kind of the documents to group, one
// command link per kind (its id the kind), the first the default: quotes,
// customer orders and delivery notes on the sales side, supplier orders
// and receipt notes on the purchase side. OK takes the default kind.
#include <QDialog>
#include <cstdint>
#include <map>

class QAbstractButton;

class CChoixTypePieceRegroupement : public QDialog {
 public:
  CChoixTypePieceRegroupement(QWidget* parent, bool vente);

  // Runs the dialog: the kind chosen, 0 when cancelled.
  uint8_t DoModal();
  // Ends the dialog with kind `type` (0: cancelled).
  void Choisir(uint8_t type);
  QAbstractButton* GetButton(uint8_t type) const;
  uint8_t GetDefault() const { return m_default; }

 private:
  std::map<uint8_t, QAbstractButton*> m_buttons;
  uint8_t m_default;
  uint8_t m_choisi = 0;
};
