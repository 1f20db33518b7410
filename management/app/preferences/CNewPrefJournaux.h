#pragma once
// CNewPrefJournaux: the preferences page "Comptabilité": the accounting
// dossier the dossier is linked to (one of the accounting dossiers this
// workstation knows, or one added by its file), the journal codes of the
// entries and the options of the accounting transfer. The page edits the
// application's company record in place; the link itself changes only at
// the sheet's OK, once.
#include <vector>

#include "management/app/preferences/CNewPrefPage.h"

class EEditCodejal;
class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class CNewPrefJournaux : public CNewPrefPage {
 public:
  enum {
    IDD = 4365, IDC_LIER = 28349, IDC_DOSSIERS = 27082, IDC_PARCOURIR = 27083, IDC_VENTE = 26783,
    IDC_ACHAT = 26787, IDC_BANQUE = 26791, IDC_VALEURS = 26792, IDC_DECAISSEMENTS = 26795, IDC_OD = 26796,
    IDC_FAMILLES_ARTICLES = 25596, IDC_FAMILLES_TIERS = 25611, IDC_POINTAGE = 26116, IDC_DETAIL_FOURN = 26117,
    IDC_DETAIL_CLIENTS = 26118, IDC_DETAIL_VALEURS = 26119, IDC_COMPOSANTS = 28339, IDC_REFERENCE = 28404,
    IDC_IGNORER_BANQUE = 28374
  };

  explicit CNewPrefJournaux(uint8_t* record, QWidget* parent = nullptr);

  QCheckBox* GetLier() const { return m_lier; }
  QListWidget* GetDossiers() const { return m_dossiers; }
  QPushButton* GetParcourir() const { return m_parcourir; }
  EEditCodejal* GetJournal(int id) const;
  QRadioButton* GetFamillesTiers() const { return m_famillesTiers; }
  // "&Parcourir...": an accounting dossier chosen by its file joins the
  // known ones; the link box is checked, the key stored stays.
  void OnParcourir();

 protected:
  void OnInitDialog() override;

 private:
  // The known accounting dossiers, the one of the stored key selected.
  void FillDossiers();
  // Binds the journal fields again, each to the journals of its type.
  void RefreshJournaux();
  void UpdateEnabled();
  void OnLier();
  void OnSelection();
  uint64_t Cle() const;
  void SetCle(uint64_t key);

  uint8_t* m_record;
  QCheckBox* m_lier = nullptr;
  QListWidget* m_dossiers = nullptr;
  QPushButton* m_parcourir = nullptr;
  QRadioButton* m_famillesArticles = nullptr;
  QRadioButton* m_famillesTiers = nullptr;
  std::vector<EEditCodejal*> m_journaux;
  bool m_filling = false;
};
