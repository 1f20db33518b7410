#pragma once
// CFicheCodeView: what the small reference record windows share: labelled
// edit fields bound to the record, one of them the key, typed once for a
// new record and read-only afterwards; an empty key refused at the save
// (message 5652) where the window asks for one; changes only with the
// window's right (message 5805); no record deleted from here.
#include <vector>

#include "framework/ketrine/DLayout.h"
#include "ui/views/CFichiersView.h"

class EEdit;
class EEditMultiLigne;
class QAction;
class QGridLayout;

class CFicheCodeView : public CFichiersView {
 public:
  struct Champ {
    const char* label;
    int id;
    DFieldLayout field;
  };
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetEdit(int id) const;

 protected:
  // `code`: the key field shown first, read-only once stored (null for a
  // window whose key the user never types); `codeRequis`: an empty key is
  // refused; `right` 0: no right needed.
  CFicheCodeView(unsigned templateId, int right, const Champ* code, bool codeRequis, const std::vector<Champ>& champs,
                 QWidget* parent);
  // The grid the fields fill; a window adds its own controls below them.
  QGridLayout* Grid() const { return m_grid; }
  int NextRow() const { return m_row; }
  // `alignment`: a control that keeps its own width (a check box) in its
  // place in the row.
  void AddRow(const char* label, QWidget* control, Qt::Alignment alignment = {});
  // A field of several lines, bound to the record, in the next row.
  EEditMultiLigne* AddMultiLigne(const Champ& champ);
  // The key is typed in capitals.
  void SetCodeMajuscules();
  // The register program lets anyone change the window's records.
  void SetLibreEnCaisse() { m_libreEnCaisse = true; }
  // The field a copy of a record does not take (the copy's key).
  void SetNonCopie(const DFieldLayout& field) { m_nonCopie = field; }
  // A 16-bit identifier, the table's key 0, that a new record takes from
  // the dossier at its save: the highest stored one plus one.
  void SetIdentifiant(const DFieldLayout& field) { m_identifiant = field; }
  // A new record opened as the copy of another.
  bool IsCopie() const { return m_copie; }
  // A control the record does not bind changed: true when the window may
  // be changed (now modified); else the controls show the record again.
  bool AccepterChangement();

 private:
  EEdit* AddEdit(const Champ& champ);

  int m_right;
  bool m_codeRequis;
  bool m_libreEnCaisse = false;
  bool m_copie = false;
  DFieldLayout m_nonCopie{};
  DFieldLayout m_identifiant{};
  DFieldLayout m_codeField{};
  QGridLayout* m_grid;
  int m_row = 0;
  EEdit* m_code = nullptr;
  std::vector<EEdit*> m_edits;
};
