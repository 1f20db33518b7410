#pragma once
// The data purge wizard: what the purge deletes (groups, kinds, periods),
// the limit date before which it may delete, the warning that the
// operation is irreversible, the confirmation, and the exclusive use of
// the dossier taken at Finish (the purge command gives it back).
//
// Pages: the presentation (the shown date: the day after the limit date),
// one page per group (sales, purchases, stock, payments: the group's box,
// its period, its kinds), then the warning, whose Finish refuses a choice
// that reaches no data before the limit date (7473), asks for the
// confirmation (5654, No by default) and takes the dossier exclusively:
// its data, then its dictionary (6292 when another station works in it;
// the purge command holds both already from its backup on).
// User-interface thread.
#include <QCheckBox>
#include <vector>

#include "base/Chaine.h"
#include "management/maintenance/purge/EpurationSelection.h"
#include "ui/wizard/CWizPropertyPage.h"

class CDateEdit;
class EComboDefaultDate;
class EDicoLoader;
class QLabel;
class CWizEpuration;

class CWizEpurationPresentation : public CWizPropertyPage {
 public:
  enum { IDD = 4815, IDC_TEXTE_DATE = 27040 };
  explicit CWizEpurationPresentation(CWizEpuration& sheet);
  void OnSetActive() override;
  void OnHelp() override {}

 protected:
  bool OnInitDialog() override;

 private:
  CWizEpuration& m_sheet;
  QLabel* m_texteDate;
};

// The page of one group: its box, its period and its kinds.
class CWizEpurationGroupe : public CWizPropertyPage {
 public:
  enum { IDC_GROUPE = 25739, IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267, IDC_LIBELLE_DU = 25264,
         IDC_LIBELLE_AU = 25266 };
  enum Groupe { ventes, achats, stock, paiements };
  CWizEpurationGroupe(CWizEpuration& sheet, Groupe groupe);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

  QCheckBox* GetGroupe() const { return m_groupe; }
  // The box of kind control `id`; null when the page has none.
  QCheckBox* GetSorte(int id) const;
  CDateEdit* GetDu() const { return m_du; }
  CDateEdit* GetAu() const { return m_au; }
  // The group's box or a kind's clicked: the selection follows, and the
  // buttons.
  void MajPage();

 protected:
  bool OnInitDialog() override;

 private:
  void Prendre();
  bool& Flag() const;
  EDate& Du() const;
  EDate& Au() const;

  CWizEpuration& m_sheet;
  Groupe m_g;
  QCheckBox* m_groupe;
  EComboDefaultDate* m_periode;
  CDateEdit* m_du;
  CDateEdit* m_au;
  QLabel* m_libelleDu;
  QLabel* m_libelleAu;
  // The kinds: box, and the selection's flag (a Sorte, or -1 and -2 for
  // the customer and the supplier payments).
  std::vector<std::pair<QCheckBox*, int>> m_sortes;
};

class CWizEpuration5 : public CWizPropertyPage {
 public:
  enum { IDD = 4327, IDC_ATTENTION = 27254 };
  explicit CWizEpuration5(CWizEpuration& sheet);
  void OnSetActive() override;
  bool OnWizardFinish() override;

 private:
  CWizEpuration& m_sheet;
};

class CWizEpuration : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION = 5987 };
  // `loader` takes the dossier exclusively at Finish.
  CWizEpuration(EDicoLoader* loader, QWidget* parent);

  // The limit date from the transferred documents; false when none was
  // transferred.
  bool ComputeLimitDate();
  // The day after the limit date, as shown.
  Chaine GetDateAffichee() const;
  // Whether the choice reaches data before the limit date.
  bool AtteintDesDonnees() const;
  EDicoLoader* GetLoader() const { return m_loader; }

  EpurationSelection m_selection;

  CWizEpurationPresentation* GetPresentation() const { return m_presentation; }
  CWizEpurationGroupe* GetGroupe(int groupe) const { return m_groupes[groupe]; }
  CWizEpuration5* GetAvertissement() const { return m_avertissement; }

 private:
  EDicoLoader* m_loader;
  CWizEpurationPresentation* m_presentation;
  CWizEpurationGroupe* m_groupes[4];
  CWizEpuration5* m_avertissement;
};
