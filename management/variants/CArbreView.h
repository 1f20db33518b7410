#pragma once
// CArbreView: the record window of a combination tree: a code (typed once,
// for a new tree), a label, and the tree of its axis value combinations,
// whose levels, axis order, sort and display are kept with the record. An
// empty code or an empty tree is refused at the save, before anything is
// written; the record and its combinations are written in one transaction.
// A combination tree is never deleted from here. The register program
// shows the same window. User-interface thread.
#include <memory>

#include "ui/views/CFichiersView.h"

class CCombiGammes;
class EEdit;
class GGammeDataTreeCtrl;
class QAction;
class QLabel;

class CArbreView : public CFichiersView {
 public:
  enum {
    IDD = 4736, IDC_LABEL_CODE = 25271, IDC_CODE = 7042, IDC_LABEL_LIBELLE = 26654, IDC_LIBELLE = 7043,
    IDC_COMBINAISONS = 27571, IDC_ARBRE = 27575
  };
  static constexpr unsigned kCodeVide = 5652, kArbreVide = 7049;

  explicit CArbreView(QWidget* parent = nullptr);
  ~CArbreView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool Validate() override;
  bool Save() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  // The tree's commands (20442 to 20450) go to the tree.
  bool OnFrameCommand(int id) override;
  void UpdateCommand(int id, QAction* action) const;

  // Every child hears that the record changed (2129); the tree is read for
  // the record shown.
  void RecordChanged();

  EEdit* GetCodeEdit() const { return m_code; }
  EEdit* GetLibelleEdit() const { return m_libelle; }
  QLabel* GetCombinaisons() const { return m_combinaisons; }
  GGammeDataTreeCtrl* GetArbre() const { return m_arbre; }

 protected:
  bool event(QEvent* event) override;

 private:
  // The record's code as the combinations' key.
  Chaine Code() const;
  void LireArbre();
  void MajTitreArbre();

  std::unique_ptr<CCombiGammes> m_combis;
  QLabel* m_labelCode = nullptr;
  EEdit* m_code = nullptr;
  EEdit* m_libelle = nullptr;
  QLabel* m_combinaisons = nullptr;
  GGammeDataTreeCtrl* m_arbre = nullptr;
  bool m_pret = false;
};
