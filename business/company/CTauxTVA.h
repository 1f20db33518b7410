#pragma once
// CTauxTVA: the page of the ten VAT codes of the rate sheet: rate,
// overseas flag, purchase and sales accounts by debits or by receipts, the
// intra-community account, and the accounts of the electrical-waste and
// furniture eco-participations. It edits the company record and the
// company accounting record in place.
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CTauxTVA : public QWidget {
 public:
  static constexpr unsigned kTemplateId = 4155;
  static constexpr int kCodes[10] = {26899, 26873, 26876, 26879, 26882, 26884, 26886, 26889, 26894, 26898};
  enum : int {
    ctlTaux = 26754, ctlDomTom = 26756, ctlDebits = 27008, ctlEncaissements = 27009, ctlAchat = 26755,
    ctlVente = 26758, ctlIntracom = 26762, ctlDeeeAchat = 26757, ctlDeeeVente = 26759, ctlMobilierAchat = 26760,
    ctlMobilierVente = 26761,
  };

  CTauxTVA(uint8_t* societe, uint8_t* compta, QWidget* parent);

  // Shows VAT code 0-9, the one shown before kept first.
  void AfficherCode(int code);
  // Keeps what the controls hold into the records.
  void Sauver();

 private:
  void AfficherPaire(bool debits);
  QLineEdit* Compte(int id);

  uint8_t* m_societe;
  uint8_t* m_compta;
  int m_code = -1;
  bool m_debits = true;
  QButtonGroup* m_boutonsCode;
  QLineEdit* m_taux;
  QCheckBox* m_domTom;
  QRadioButton* m_radioDebits;
  QRadioButton* m_radioEncaissements;
  QLineEdit *m_achat, *m_vente, *m_intracom, *m_deeeAchat, *m_deeeVente, *m_mobilierAchat, *m_mobilierVente;
};
