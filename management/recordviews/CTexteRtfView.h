#pragma once
// CTexteRtfView: what the windows of a label and a formatted text share:
// the label edit and, below it, the text in a rich edit that keeps a margin
// of 10 points from the window's left, right and bottom edges. The text is
// kept whole as RTF in the record's blob, written with the record in its
// transaction. Changes need right 92; a record is never deleted from here.
//
// CTextesStdView: the standard texts that documents and letters reuse.
// CNaturesOffresView: the natures of the offers made at the registers; a
// new nature takes the identifier after the highest one at its save.
#include "base/Chaine.h"
#include "management/recordviews/CFicheCodeView.h"

class ERichEditCtrl;

class CTexteRtfView : public CFicheCodeView {
 public:
  enum { IDD = 4020, IDC_LIBELLE = 25264, IDC_TEXTE = 27255 };
  static constexpr int kRightTextes = 92;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool Validate() override;
  void AfterSave() override;
  bool Save() override;

  EEdit* GetLibelleEdit() const { return GetEdit(IDC_LIBELLE); }
  ERichEditCtrl* GetTexte() const { return m_texte; }

 protected:
  // `identifiant`: the record's 32-bit number, 0 in a new record and in a
  // copy; `texte`: the blob variable of the text.
  CTexteRtfView(const DFieldLayout& libelle, const DFieldLayout& identifiant, uint32_t texte, QWidget* parent);
  // The stored text of the record at `position`; empty when none.
  Chaine LireTexte(long position) const;

 private:
  void ChargerTexte();

  DFieldLayout m_identifiant;
  uint32_t m_variableTexte;
  ERichEditCtrl* m_texte;
  Chaine m_rtf;
  bool m_texteEcrit = false;
  bool m_garder = false;
};

class CTextesStdView : public CTexteRtfView {
 public:
  explicit CTextesStdView(QWidget* parent = nullptr);
};

class CNaturesOffresView : public CTexteRtfView {
 public:
  explicit CNaturesOffresView(QWidget* parent = nullptr);
  bool Validate() override;
};
