#pragma once
// The pages of the register's preferences sheet that this library holds:
// the numbering and loyalty page, the till page and the payments page. A
// page makes its controls when it is first shown; the company-bound
// controls then edit the company record in place (the sheet's origin),
// while what lives in the register's settings file is read at that moment
// and handed to the sheet's OK as the page's values. User-interface thread.
#include <QString>
#include <array>
#include <cstdint>

#include "register/settings/CRegisterSettings.h"
#include "register/settings/preferences/CaissePrefOK.h"
#include "ui/views/GResizablePage.h"

class CRegisterSettings;
class EButton;
class ETactileEdit;
class ETactileEditCombo;
class CTactileEdit;
class QCheckBox;
class QComboBox;
class QLabel;

namespace caisse_prefs {
// A caption of the pages, written in the program's own code page.
QString Libelle(const char* text);
// `widget` under the name tests and the sheet find it by: "ctl<id>".
template <typename T>
T* Numero(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}
// The framework's range message.
void MessagePlage(QWidget* parent);
}  // namespace caisse_prefs

class CCaissePrefPage : public GResizablePage {
 public:
  CCaissePrefPage(unsigned templateId, const QString& caption, unsigned iconId, void* societe,
                  const CRegisterSettings* settings);

  const QString& GetCaption() const { return m_caption; }
  unsigned GetIconId() const { return m_iconId; }
  bool IsInitialise() const { return m_initialise; }
  // Makes the controls once, the company-bound ones shown from the record.
  void EnsureInitialised();
  // The control numbered `id`; null before the page is shown.
  QWidget* GetControl(int id) const;

  // A combo asking for its list gets the program's chooser, modally.
  intptr_t ForwardOpenListe(intptr_t wParam, intptr_t lParam) override;
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

  // What the pages of the sheet's later steps do at its OK, once shown:
  // take their values (false after a refused one: the page told the user
  // and holds the focus), say whether they have keys to write, write them
  // into the settings file being written, and, once the file is written,
  // save what they keep elsewhere.
  virtual bool PrendreSaisie() { return true; }
  virtual bool ACles() const { return false; }
  virtual bool EcrireCles(CRegisterSettings::Writer&) { return true; }
  virtual void ApresEcriture() {}

 protected:
  virtual void OnInitDialog() = 0;
  // The company-bound controls show the record (their origin is set).
  virtual void OnOriginSet() {}
  EButton* Coche(QWidget* parent, int id, const QString& texte, uint32_t variable);
  ETactileEdit* Edit(QWidget* parent, int id, uint32_t variable);

  void* m_societe;
  const CRegisterSettings* m_settings;

 private:
  QString m_caption;
  unsigned m_iconId;
  bool m_initialise = false;
};

// "Numérotation des pièces / Fidélité".
class CCaissePrefVentes : public CCaissePrefPage {
 public:
  enum { IDD = 4571, IDC_AUTOMATIQUE = 27398, IDC_JOUR = 26700, IDC_TICKET = 26694 };
  CCaissePrefVentes(void* societe, const CRegisterSettings* settings, const Chaine& numeroCaisse, uint32_t aujourdhui);

  // The day and ticket typed; false, the range message shown and the edit
  // in error focused, when they make no next ticket.
  bool Prendre(caisse_prefs::SVentes& out);
  void OnAutomatique();

 protected:
  void OnInitDialog() override;

 private:
  // A validity edit with its arrows (0 to 9999).
  QWidget* Duree(QWidget* parent, ETactileEdit* edit, int spin);

  Chaine m_numeroCaisse;
  uint32_t m_aujourdhui;
  // The next ticket the page showed first.
  uint64_t m_prochain = 0;
  CTactileEdit* m_jour = nullptr;
  CTactileEdit* m_ticket = nullptr;
  EButton* m_automatique = nullptr;
};

// "Caisse".
class CCaissePrefCaisse : public CCaissePrefPage {
 public:
  enum {
    IDD = 4572, IDC_VENTE_OUVERTURE = 26699, IDC_CLAVIER = 26538, IDC_ECRAN = 26542, IDC_PRIX = 28266,
    IDC_EXCLURE = 28267, IDC_VENDEUR_OUVERTURE = 26698, IDC_CHAQUE_VENTE = 26693, IDC_PREMIERE_VENTE = 26694,
    IDC_VERROUS = 28318, IDC_DELAI = 28110, IDC_SECONDES = 27041, IDC_CLIENT = 4559, IDC_CODE_POSTAL = 28307,
    IDC_MODE_ESPECES = 25205, IDC_INITIALISATION = 26697, IDC_DECLARATION = 26696
  };
  CCaissePrefCaisse(const CRegisterSettings* settings);

  void Prendre(caisse_prefs::SCaisse& out) const;
  // Ticking one of the salesperson boxes `clicked` unticks the other; the
  // lock stays available only while one of them is ticked.
  void AppliquerRegleVendeur(int clicked);

 protected:
  void OnInitDialog() override;

 private:
  QCheckBox* Case(QWidget* parent, int id, const QString& texte, bool coche);
};

// "Règlements".
class CCaissePrefRegl : public CCaissePrefPage {
 public:
  enum {
    IDD = 4667, IDC_CHEQUES = 27402, IDC_CB = 27404, IDC_MONNAIE = 28221, IDC_TROP_PERCU = 28145,
    IDC_ACOMPTE = 26367, IDC_SANS_ACOMPTE = 28311, IDC_ARRONDI = 28312, IDC_NOTE_LIBRE = 28222
  };
  // The six drawer lists, in the order of their keys.
  static constexpr std::array<int, 6> kTiroirs = {26229, 26246, 26255, 26259, 26260, 26263};
  CCaissePrefRegl(void* societe, const CRegisterSettings* settings);

  void Prendre(caisse_prefs::SReglements& out) const;
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

 protected:
  void OnInitDialog() override;
  void OnOriginSet() override;
};

class CEditeurFormats;
class CListFormat;

// "Formats": the formats editor of the lists over the application's list.
class CCaissePrefFormats : public CCaissePrefPage {
 public:
  enum { IDD = 4363 };
  explicit CCaissePrefFormats(CListFormat* list);
  CEditeurFormats* GetEditeur() const { return m_editeur; }
  bool IsFormatsModifies() const;
  bool Sauvegarder();
  // Reads the list again when the page changed it.
  void Annuler();

 protected:
  void OnInitDialog() override;

 private:
  CListFormat* m_list;
  CEditeurFormats* m_editeur = nullptr;
};
