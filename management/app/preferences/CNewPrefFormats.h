#pragma once
// CNewPrefFormats: the page "Formats" of the dossier's preferences: the
// formats editor over the application's list of formats, saved by the
// sheet's OK when something changed.
#include <cstdint>

#include "base/Chaine.h"
#include "management/app/preferences/CNewPrefPage.h"
#include "ui/views/CEditeurFormats.h"

class CNewPrefFormats : public CNewPrefPage, public SIdsFormats {
 public:
  // `list` null: the application's list of formats.
  explicit CNewPrefFormats(CListFormat* list = nullptr, QWidget* parent = nullptr);

  bool IsFormatsModifies() const { return m_editeur && m_editeur->IsFormatsModifies(); }
  // Saves the list; false when it could not be written.
  bool Sauvegarder();
  // Reads the list again, dropping the page's changes.
  void Recharger();
  // The page's own OK and Cancel, for a sheet that applies its pages.
  bool OnOK() override;
  void OnCancel();

  // The buttons.
  void OnNouveau() { if (m_editeur) m_editeur->OnNouveau(); }
  void OnModifier() { if (m_editeur) m_editeur->OnModifier(); }
  void OnSupprimer() { if (m_editeur) m_editeur->OnSupprimer(); }
  void OnDefaut() { if (m_editeur) m_editeur->OnDefaut(); }

  bool GetApercu(Chaine& text, uint32_t& colour) const { return m_editeur && m_editeur->GetApercu(text, colour); }
  CTreeFormat* GetTree() const { return m_editeur ? m_editeur->GetTree() : nullptr; }
  QLineEdit* GetTest() const { return m_editeur ? m_editeur->GetTest() : nullptr; }
  QComboBox* GetTestBooleen() const { return m_editeur ? m_editeur->GetTestBooleen() : nullptr; }
  CEditeurFormats* GetEditeur() const { return m_editeur; }

 protected:
  void OnInitDialog() override;

 private:
  CListFormat* m_list;
  CEditeurFormats* m_editeur = nullptr;
};
