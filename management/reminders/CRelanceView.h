#pragma once
// CRelanceView: the advanced reminders' window, one at most: the criteria
// on three tabs (due dates, thresholds and levels; the customer bounds and
// saved filter; the currencies), the customers they retain with their
// number of due dates and amount to remind, and from the selected ones the
// reminder letters, the telephone list, the due-date schedule and the
// viewer of their due dates. CVisuEcheancesDlg: that viewer.
// User-interface thread.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "business/parties/RelancesAvancees.h"

class CCondition;
class CClientListe;
class CDateEdit;
class CFilterTableStorage;
class EFilters;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
struct AdvancedReminderSettings;

class CRelanceView : public QWidget {
 public:
  enum {
    IDD = 4924, IDC_GRILLE = 27207, IDC_SEUIL = 25629, IDC_JOURS_MINI = 25621, IDC_JOURS_1 = 25622,
    IDC_JOURS_2 = 25623, IDC_JOURS_3 = 25624, IDC_DATE = 26841, IDC_RENVOYER = 28133, IDC_NIVEAU = 26895,
    IDC_MASQUER = 28149, IDC_JOURS_MASQUER = 28110, IDC_TYPE = 26241, IDC_AUTO = 25595, IDC_FIXE = 25605,
    IDC_MODE_AUTO = 25615, IDC_MODE_FICHE = 25793, IDC_MODE_JOURS = 25794, IDC_MODE_INDIQUE = 25795,
    IDC_DEVISE_DE = 26184, IDC_DEVISE_A = 26186, IDC_DEVISE_LOCALE = 26002, IDC_ONGLETS = 27465,
    IDC_STATUT = 26236, IDC_FILTRE = 25245, IDC_CODE_DE = 26001, IDC_CODE_A = 26003, IDC_NOM_DE = 26004,
    IDC_NOM_A = 26005, IDC_CP_DE = 26006, IDC_CP_A = 26007, IDC_REPR_DE = 26008, IDC_REPR_A = 26009,
    IDC_FAM_DE = 26010, IDC_FAM_A = 26011,
    ID_GENERER = 27320, ID_VISUALISER = 20603, ID_ECHEANCIER = 20604, ID_IMPRIMER = 20605, ID_TELECOPIER = 20606,
    ID_EMAIL = 20607, ID_TELEPHONE = 20608, ID_FILTRES = 20001, ID_PROPRIETES = 5584,
  };
  static constexpr const char* kNom = "Relances Avancées";
  static constexpr const char* kGrille = "Relances Avancées";

  // The window in `area`: the one open brought to the front, else a new one.
  static CRelanceView* Ouvrir(QMdiArea* area);
  static CRelanceView* Ouverte();

  explicit CRelanceView(QWidget* parent = nullptr);
  ~CRelanceView() override;

  // The generation: false, told, when the levels or days are refused (the
  // criteria and the list then stay as they were) or it was cancelled.
  bool Generer();
  // The saved-filter combo filled again, "Aucun" first.
  void RemplirComboFiltres();
  // The criteria read from the controls.
  void LireControles();
  void UpdateModeRelance();

  const CriteresRelance& GetTravail() const { return m_travail; }
  const CriteresRelance& GetApplique() const { return m_applique; }
  CClientListe* GetListe() const { return m_liste.get(); }
  // The record positions of the selected rows, in their order.
  std::vector<int32_t> Selection() const;
  // What the letters' run takes of the applied criteria.
  AdvancedReminderSettings ReglagesLettres(bool telephone) const;

  // Messages, answered here by tests.
  std::function<void(const Chaine& text)> onRefus;

 private:
  void Construire();
  QWidget* OngletGeneral();
  QWidget* OngletClients();
  QWidget* OngletDevises();
  void InitBornes();
  void ChoisirFiltre(int index);
  void GererFiltres();
  void Commande(int id);
  void MettreAJourBoutons();
  void Visualiser();

  CriteresRelance m_travail = CriteresRelance::Defaut();
  CriteresRelance m_applique = m_travail;
  CClientRelanceAvancee m_clients;
  std::unique_ptr<CClientListe> m_liste;
  std::unique_ptr<EFilters> m_filtres;
  std::unique_ptr<CFilterTableStorage> m_stockFiltres;
  std::unique_ptr<CCondition> m_condition;
  bool m_modeEnCours = false;

  QTabWidget* m_onglets = nullptr;
  CDateEdit* m_date = nullptr;
  QSpinBox* m_joursMini = nullptr;
  QSpinBox* m_jours[3] = {};
  QSpinBox* m_niveau = nullptr;
  QSpinBox* m_joursMasquer = nullptr;
  QLineEdit* m_seuil = nullptr;
  QRadioButton* m_auto = nullptr;
  QRadioButton* m_fixe = nullptr;
  QRadioButton* m_modes[4] = {};
  QCheckBox* m_renvoyer = nullptr;
  QCheckBox* m_masquer = nullptr;
  QCheckBox* m_deviseLocale = nullptr;
  QComboBox* m_type = nullptr;
  QComboBox* m_statut = nullptr;
  QComboBox* m_filtre = nullptr;
  QComboBox* m_deviseDe = nullptr;
  QComboBox* m_deviseA = nullptr;
  QLineEdit* m_bornes[10] = {};
  std::vector<QPushButton*> m_actions;
};

class CVisuEcheancesDlg : public QDialog {
 public:
  enum { IDD = 4927, IDC_GRILLE = 27207 };
  static constexpr const char* kGrille = "Visu Echeances Client";

  // The due dates to remind of the customer at `position` under `criteres`.
  CVisuEcheancesDlg(long position, const CriteresRelance& criteres, QWidget* parent = nullptr);
  ~CVisuEcheancesDlg() override;
  CClientListe* GetListe() const { return m_liste.get(); }

 private:
  CriteresRelance m_criteres;
  RegleNiveauRelance m_regle;
  std::vector<uint8_t> m_client;
  CEcheanceRelanceAvancee m_echeances;
  std::unique_ptr<CClientListe> m_liste;
};
