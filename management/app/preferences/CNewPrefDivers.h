#pragma once
// CNewPrefDivers: the preferences page "Divers": whether the comment of a
// customer's or a supplier's payment is the label of its accounting entry
// (one party kind shown at a time, in the company record), and the
// behaviour of the search grids and of the print dialogs (registry values
// under "Settings", written by the sheet's OK once one of them was
// clicked).
#include "management/app/preferences/CNewPrefPage.h"

class QCheckBox;
class QRadioButton;

class CNewPrefDivers : public CNewPrefPage {
 public:
  enum {
    IDD = 4370, IDC_CLIENTS = 25933, IDC_FOURNISSEURS = 25934, IDC_COMMENTAIRE = 25906, IDC_TRI = 27578,
    IDC_RECHERCHE = 27579, IDC_VIDER = 28145, IDC_IMPRESSIONS = 28149
  };

  explicit CNewPrefDivers(uint8_t* record, QWidget* parent = nullptr);

  QRadioButton* GetClients() const { return m_clients; }
  QRadioButton* GetFournisseurs() const { return m_fournisseurs; }
  QCheckBox* GetCommentaire() const { return m_commentaire; }
  // The search and print check box `id`; null for another id.
  QCheckBox* GetSetting(int id) const;
  // The four search and print settings into the registry.
  void StoreRegistry();

 protected:
  void OnInitDialog() override;

 private:
  void ShowKind();
  int CommentOffset() const;

  uint8_t* m_record;
  QRadioButton* m_clients = nullptr;
  QRadioButton* m_fournisseurs = nullptr;
  QCheckBox* m_commentaire = nullptr;
  QCheckBox* m_settings[4] = {};
  bool m_showing = false;
};
