#pragma once
// EComboOperateur: the list of the four operators of a landed-cost
// formula ("Addition", "Soustraction", "Multiplication", "Division", item
// index = operator code), bound to one operator byte of a record. A choice
// writes the byte and tells its owner window (2125, wParam the control's
// number, lParam the combo); message 2129 shows the byte's value again.
#include <QComboBox>
#include <cstdint>

class EComboOperateur : public QComboBox {
 public:
  EComboOperateur(int id, QWidget* parent);
  void Bind(uint8_t* value);
  uint8_t* GetBound() const { return m_value; }
  // Selects the item of the bound byte's value.
  void Refresh();

 protected:
  bool event(QEvent* event) override;

 private:
  void OnChosen(int index);
  uint8_t* m_value = nullptr;
  bool m_filling = false;
};
