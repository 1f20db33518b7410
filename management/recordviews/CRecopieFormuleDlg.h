#pragma once
// CRecopieFormuleDlg: "Recopie des formules...": the commission formulas of
// the representative chosen in the combo ("Du commercial") copied to a
// target: the record window's working copy, or the stored formulas of the
// representatives selected in their list. OK is enabled only for a source
// that has formulas and is not the target; "Ecraser les formules
// existantes" replaces the target's formulas, otherwise the copies come
// after them. Each copy takes the target's code. User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class EDataTable;
class GEditCombo;
class QCheckBox;
class QDialog;
class QPushButton;
class QWidget;

class CRecopieFormuleDlg : public GDialog {
 public:
  enum { IDD = 28150, IDC_LIBELLE = 27040, IDC_SOURCE = 25262, IDC_ECRASER = 28149 };
  static constexpr int kRightRepresentants = 55;
  // "Vous n'avez pas le droit d'utiliser cette fonctionnalité !"
  static constexpr unsigned kPasLeDroit = 5805;

  // `cible`: the target's code, empty when there is none.
  CRecopieFormuleDlg(const Chaine& cible, QWidget* parent);
  ~CRecopieFormuleDlg() override;

  // Into `formules` (restricted by the caller or not), for the target of
  // code `cible`: nothing unless confirmed; with "Ecraser", the target's
  // formulas in that table go first. False when a write failed.
  bool Recopier(const Chaine& cible, EDataTable& formules) const;

  // The list's command: the formulas copied into the stored formulas of
  // the representatives at `positions` (in that order), each in one
  // transaction; a representative that is the source, or can no longer be
  // read, is passed over. Right 55 first. `run` shows the dialog (exec by
  // default). The number of representatives written.
  static int RecopierListe(const std::vector<long>& positions, QWidget* parent,
                           const std::function<int(QDialog&)>& run = nullptr);

  bool IsConfirme() const { return m_confirme; }
  bool IsEcraser() const { return m_ecraser; }
  Chaine GetSource() const;
  GEditCombo* GetCombo() const { return m_combo; }
  QCheckBox* GetEcraser() const { return m_checkEcraser; }
  QPushButton* GetOk() const { return m_ok; }
  size_t GetNbCopiees() const { return m_copiees.size(); }
  // OK as the source now allows.
  void UpdateOk();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  char m_source[8] = {};
  Chaine m_cible;
  bool m_ecraser = false;
  bool m_confirme = false;
  std::vector<std::vector<uint8_t>> m_copiees;
  GEditCombo* m_combo;
  QCheckBox* m_checkEcraser;
  QPushButton* m_ok;
};
