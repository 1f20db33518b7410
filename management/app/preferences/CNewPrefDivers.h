#pragma once
// CNewPrefDivers: the preferences page "Divers": whether the comment of a
// customer's or a supplier's payment is the label of its accounting entry
// (one party kind shown at a time, in the company record), and the
// behaviour of the search grids and of the print dialogs (registry values
// under "Settings", written by the sheet's OK once one of them was
// clicked).
#include "management/app/preferences/CNewPrefPage.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CNewPrefDivers : public CNewPrefPage {
 public:
  enum {
    IDD = 4370, IDC_CLIENTS = 25933, IDC_FOURNISSEURS = 25934, IDC_COMMENTAIRE = 25906, IDC_TRI = 27578,
    IDC_RECHERCHE = 27579, IDC_VIDER = 28145, IDC_IMPRESSIONS = 28149, IDC_TEXTE_NUMERO = 25689,
    IDC_INCLURE_NUMERO = 25773, IDC_TEXTE_DATE = 25697, IDC_INCLURE_DATE = 25792, IDC_LIBELLE_PIECES = 25692,
    IDC_LIBELLE_REGL = 25695, IDC_NUMERO_REGL = 25301,
    IDC_RAISON_REGL = 25729, IDC_CA_TTC = 28285
  };

  explicit CNewPrefDivers(uint8_t* record, QWidget* parent = nullptr);

  QRadioButton* GetClients() const { return m_clients; }
  QRadioButton* GetFournisseurs() const { return m_fournisseurs; }
  QCheckBox* GetCommentaire() const { return m_commentaire; }
  QLineEdit* GetLibelleRegl() const { return m_libelleRegl; }
  QCheckBox* GetNumeroRegl() const { return m_numeroRegl; }
  QCheckBox* GetRaisonRegl() const { return m_raisonRegl; }
  // The search and print check box `id`; null for another id.
  QCheckBox* GetSetting(int id) const;
  // The four search and print settings into the registry.
  void StoreRegistry();

 protected:
  void OnInitDialog() override;

 private:
  void ShowKind();
  // While the comment is the label, the label's controls are greyed.
  void ApplyLabelRule();
  int CommentOffset() const;

  uint8_t* m_record;
  QRadioButton* m_clients = nullptr;
  QRadioButton* m_fournisseurs = nullptr;
  QCheckBox* m_commentaire = nullptr;
  QLineEdit* m_libelleRegl = nullptr;
  QCheckBox* m_numeroRegl = nullptr;
  QCheckBox* m_raisonRegl = nullptr;
  QCheckBox* m_settings[4] = {};
  bool m_showing = false;
};
