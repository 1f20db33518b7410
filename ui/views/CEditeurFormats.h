#pragma once
// CEditeurFormats: the display formats of the lists in a tree by category;
// new, modified and deleted user formats, the default format of a
// category, and a preview of the selected format on a test value. It works
// on a list of formats that its owner saves (Sauvegarder) when something
// changed. The "Formats" page of the back office's and of the register's
// preferences. User-interface thread.
#include <QWidget>
#include <cstdint>

#include "base/Chaine.h"

class CFormat;
class CListFormat;
class CTreeFormat;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The numbers of the page's template, controls and texts.
struct SIdsFormats {
  enum {
    IDD = 4363,
    IDC_ARBRE = 25652,
    IDC_NOUVEAU = 25633,
    IDC_MODIFIER = 25634,
    IDC_SUPPRIMER = 25631,
    IDC_DEFAUT = 25632,
    IDC_DESCRIPTION = 25646,
    IDC_TEST = 25627,
    IDC_TEST_BOOLEEN = 25642,
    IDC_APERCU = 25644,
    IDS_ECHEC_LECTURE = 5072,
    IDS_ECHEC_SAUVEGARDE = 5073,
    IDS_CONFIRMER_SUPPRESSION = 5074,
    IDS_CATEGORIE = 5075,
    IDS_OUI = 5076,
    IDS_NON = 5077,
    IDS_TEXTE = 5078,
    IDS_LISTE = 64934,
    IDS_LABEL_DESCRIPTION = 64935,
    IDS_LABEL_TEST = 64936,
    IDS_LABEL_APERCU = 64937,
  };
};

class CEditeurFormats : public QWidget, public SIdsFormats {
 public:
  // `list` null: a page with nothing to edit.
  explicit CEditeurFormats(CListFormat* list, QWidget* parent = nullptr);

  CListFormat* GetList() const { return m_list; }
  bool IsFormatsModifies() const { return m_modifies; }
  // Saves the list; false when it could not be written.
  bool Sauvegarder();
  // Reads the list again, dropping the changes (message 5072 when it
  // cannot be read).
  void Recharger();

  // The buttons.
  void OnNouveau();
  void OnModifier();
  void OnSupprimer();
  void OnDefaut();

  // What the preview shows: its text and colour (0x00RRGGBB; false when the
  // selection names no format, or the format sets no colour).
  bool GetApercu(Chaine& text, uint32_t& colour) const;

  CTreeFormat* GetTree() const { return m_tree; }
  QLineEdit* GetTest() const { return m_test; }
  QComboBox* GetTestBooleen() const { return m_booleen; }

 private:
  class Apercu;
  void OnSelection();
  const CFormat* GetSelected() const;
  void OnTestEdited();

  CListFormat* m_list;
  bool m_modifies = false;
  CTreeFormat* m_tree = nullptr;
  QPushButton* m_nouveau = nullptr;
  QPushButton* m_modifier = nullptr;
  QPushButton* m_supprimer = nullptr;
  QPushButton* m_defaut = nullptr;
  QLabel* m_description = nullptr;
  QLineEdit* m_test = nullptr;
  QComboBox* m_booleen = nullptr;
  QWidget* m_apercu = nullptr;
  // The test values, one per kind of format.
  Chaine m_texte;
  int64_t m_entier = 0;
  double m_double = 0;
  float m_float = 0;
  int m_annee = 0, m_mois = 0, m_jour = 0;
  int64_t m_heure = 0;
};

// The text of string `id` of the page, for its widgets.
QString TexteFormats(unsigned id);
