#pragma once
// CAffecterAffaireDlg ("Relation Client"): gives a deal code and an object
// to one of three targets:
// - the documents selected in a sales list: each document and its sale
//   action are written, one document at a time, in a transaction of its
//   own and under the document's lock; a document gone or held elsewhere
//   is passed over; a batch operation on the document's kind or a failed
//   write stops there, the dialog staying open and the documents already
//   handled keeping their new values;
// - one document line: only the line's record is filled, its owner saves
//   it;
// - nothing: the values are left in the dialog's action record, from which
//   the caller takes them.
// The deal is one of the deal table's (empty for none); the object is
// typed or chosen among the objects of the actions. User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CHistAction.h"
#include "ui/GDialog.h"

class GEditCombo;
class QComboBox;

class CAffecterAffaireDlg : public GDialog {
 public:
  enum { IDD = 4532, IDC_AFFAIRE = 26361, IDC_OBJET = 26477 };
  enum { IDS_AFFAIRE_INCONNUE = 63981 };

  // The documents at the record positions `selection`, in that order.
  CAffecterAffaireDlg(const std::vector<long>& selection, QWidget* parent);
  // The line record `ligne` of a document.
  CAffecterAffaireDlg(uint8_t* ligne, QWidget* parent);
  // No target.
  explicit CAffecterAffaireDlg(QWidget* parent);

  // The dialog on the documents of a list; true when it ended with OK.
  static bool Affecter(const std::vector<long>& selection, QWidget* parent);

  // Without target, after OK: the object and the deal code at their
  // places of an action record.
  const uint8_t* GetAction() const { return static_cast<const uint8_t*>(m_action.GetBuffer()); }

  GEditCombo* GetAffaire() const { return m_affaire; }
  QComboBox* GetObjet() const { return m_objet; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* e) override;

 private:
  enum Cible { ciblePieces, cibleLigne, cibleAucune };
  CAffecterAffaireDlg(Cible cible, QWidget* parent);

  // The objects of every kind of action, each text once.
  void RemplirObjets();
  // The code of the deal typed or chosen, empty for none; false, its
  // message shown, when the text names no deal.
  bool LireAffaire(Chaine& code);
  // Every selected document and its action; false when one stopped.
  bool AffecterPieces(const char* code, const Chaine& objet);

  Cible m_cible;
  std::vector<long> m_selection;
  uint8_t* m_ligne = nullptr;
  CHistAction m_action;
  GEditCombo* m_affaire = nullptr;
  QComboBox* m_objet = nullptr;
};
