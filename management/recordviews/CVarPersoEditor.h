#pragma once
// CVarPersoEditor: the custom fields of a record, as the dossier's
// dictionary adds them to a table (the table's first group of fields):
// one line per field with its value, and the value editor of the selected
// field's kind (a text edit for texts and numbers, a date picker for dates,
// a check box for yes/no fields) bound to the field in the record. A value
// changed goes into the record at once and the owner hears of it (2125);
// an integer or decimal field's text edit refuses a value outside the
// field's bounds when the dictionary gives them.
// Each value shows in the display format chosen for its field, kept with
// the column widths under the page's settings key. User-interface thread.
#include <QObject>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "ui/layout/GLayoutSettings.h"

class CDateEdit;
class CFormat;
class CListFormat;
class DVariable;
class EEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

class CVarPersoEditor {
 public:
  enum { WM_VALEUR_MODIFIEE = 2125 };
  // Field types of the dictionary with their own value editor.
  enum { kTypeEntier = 1, kTypeDate = 4, kTypeBooleen = 19 };
  enum { kTailleEntier = 8 };

  enum { kLargeurNom = 121, kLargeurValeur = 158 };

  // What the program gives every editor: the main window, which the add
  // commands go to, and the application's display formats (none: values
  // shown as they are stored, no format chosen).
  static void SetApplication(QWidget* mainWindow, CListFormat* formats);

  // `owner` hears of the changes; `record` holds the values (laid out as
  // table `tableId`); `cle` is the settings key of the page ("VarPerso/..."),
  // `commandeAjout` is posted to the main window by AddField.
  CVarPersoEditor(QWidget* owner, void* record, uint32_t tableId, const Chaine& cle, int commandeAjout,
                  bool editable);
  CVarPersoEditor(const CVarPersoEditor&) = delete;
  CVarPersoEditor& operator=(const CVarPersoEditor&) = delete;

  // The controls of a custom-field page, numbered as its templates number
  // them, laid out in `page` under the caption `cadre` (control `idCadre`).
  struct Controles {
    QTreeWidget* liste;
    QLabel* groupe;
    EEdit* texte;
    CDateEdit* date;
    QCheckBox* coche;
    QPushButton* format;
    QPushButton* ajouter;
  };
  enum {
    IDC_LISTE = 25153, IDC_DATE = 25155, IDC_GROUPE = 25156, IDC_TEXTE = 25157, IDC_COCHE = 25158,
    IDC_AJOUTER = 25159, IDC_FORMAT = 25510
  };
  static Controles CreerControles(QWidget* page, const Chaine& cadre, int idCadre);

  // Fills the list from the dictionary and shows the first field's value;
  // without `ajouter` the owner runs the add command itself.
  void Attach(QPushButton* ajouter, QPushButton* format, QLabel* groupe, QTreeWidget* liste, EEdit* texte,
              CDateEdit* date, QCheckBox* coche);
  // Every line shows its value again from the record.
  void Refresh();
  void OnSelectionChanged();
  // A value editor changed the record (its owner heard of it, 2125): the
  // line shows the new value.
  void OnValueModified();
  // The main window is asked to add a field.
  void AddField();
  // The format dialog on the selected field; the format chosen is kept
  // under the field's name and its line shows it. Nothing without a
  // selection or without the application's formats.
  void ChoisirFormat();
  // The format a field's value shows in: the one kept for it when it is of
  // the field's kind, else the kind's default; null without formats.
  const CFormat* FormatDe(const DVariable& champ) const;
  bool IsModified() const { return m_modifie; }
  int GetCount() const { return static_cast<int>(m_champs.size()); }
  const DVariable* GetChamp(int i) const { return m_champs[static_cast<size_t>(i)]; }

 private:
  Chaine Valeur(const DVariable& champ) const;
  Chaine Libelle(const DVariable& champ) const;
  const DVariable* Selection() const;

  QWidget* m_owner;
  void* m_record;
  uint32_t m_tableId;
  int m_commandeAjout;
  bool m_editable;
  bool m_modifie = false;
  bool m_remplissage = false;
  GLayoutSettings m_reglages;
  std::vector<const DVariable*> m_champs;
  QLabel* m_groupe = nullptr;
  QTreeWidget* m_liste = nullptr;
  EEdit* m_texte = nullptr;
  CDateEdit* m_date = nullptr;
  QCheckBox* m_coche = nullptr;
};
