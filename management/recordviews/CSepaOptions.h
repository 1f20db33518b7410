#pragma once
// CSepaOptions: the advanced SEPA options of a bank, shown modally: the
// message-identification, end-to-end and file-name templates (63
// characters each; the last one unused while the message identification
// names the file), the category purpose (4 characters) and the
// instruction priority ("NORM" or "HIGH", or none), with the expansion of
// the message-identification and end-to-end templates shown as they are
// typed (a preview: the company record is not written). The bank record
// takes the values only after OK (Appliquer). User-interface thread.
#include <cstdint>

#include "ui/GDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CSepaOptions : public GDialog {
 public:
  enum { IDD = 65201, IDC_ID_MESSAGE = 1, IDC_BOUT_EN_BOUT = 2, IDC_NOM_FICHIER = 3, IDC_MODELE_NOM = 4,
         IDC_CATEGORIE = 5, IDC_PRIORITE = 6, IDC_APERCU_ID_MESSAGE = 7, IDC_APERCU_BOUT_EN_BOUT = 8 };

  // The options of the bank `record`.
  CSepaOptions(QWidget* parent, const uint8_t* record);

  // The values chosen, into the bank `record`.
  void Appliquer(uint8_t* record) const;

  QLineEdit* GetTexte(int i) const { return m_textes[i]; }
  QCheckBox* GetModeleNom() const { return m_modeleNom; }
  QLineEdit* GetCategorie() const { return m_categorie; }
  QComboBox* GetPriorite() const { return m_priorite; }
  QLabel* GetApercu(int i) const { return m_apercus[i]; }

  // The previews of the two templates as typed.
  void PreviewMessageId();
  void PreviewEndToEndId();

 private:
  QLineEdit* m_textes[3] = {};
  QCheckBox* m_modeleNom = nullptr;
  QLineEdit* m_categorie = nullptr;
  QComboBox* m_priorite = nullptr;
  QLabel* m_apercus[2] = {};
};
