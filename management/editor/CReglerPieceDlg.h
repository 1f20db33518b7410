#pragma once
// CReglerPieceDlg: settles an invoice or a supplier invoice in one step
// from a document list: one payment of the whole amount still due, the
// due date of exactly that amount settled and linked to it, the party's
// running balance and the document's payment totals brought up to date,
// all in one transaction. The document table stands on the document to
// settle; the caller holds its lock. User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class CPiece;
class EEdit;
class GDateEdit;
class GEditCombo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class CReglerPieceDlg : public GDialog {
 public:
  enum { IDD = 4484 };
  enum {
    IDC_MODE = 26295, IDC_DATE = 26297, IDC_GROUPE_SEPA = 27040, IDC_LIBELLE_RUM = 27041, IDC_RUM = 28290,
    IDC_LIBELLE_SIGNATURE = 27042, IDC_SIGNATURE = 26298, IDC_SEQUENCE = 28345, IDC_COMMENTAIRE = 4558,
    IDC_MONTANT = 26296, IDC_COPIE = 27578
  };
  // The command of the lists that opens the dialog.
  enum { ID_REGLER_FACTURE = 20225 };
  enum : unsigned { kAucuneEcheance = 20345, kCaptionCopie = 4542, kEchec = 65040 };
  // What the settlement came to.
  enum Resultat { rRegle, rSansMode, rSansEcheance, rEchec };

  CReglerPieceDlg(CPiece& pieces, QWidget* parent);
  ~CReglerPieceDlg() override;

  // The command of the lists: the right of modifying documents of the
  // type first (5805 without it), then the dialog. True when the document
  // was settled.
  static bool Regler(CPiece& pieces, QWidget* parent);

  // The settlement with what the dialog holds: rSansMode and rSansEcheance
  // (message 20345) write nothing; rEchec rolled everything back.
  Resultat Enregistrer();
  // The payment about to be written.
  uint8_t* GetPaiement() { return m_paiement.data(); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  bool EstFacture() const;
  // The SEPA controls follow the payment mode and the mandate reference.
  void MajEtatSepa();
  bool IsPrelevement() const;
  double GetResteAPayer() const;

  CPiece& m_pieces;
  std::vector<uint8_t> m_paiement;
  int m_sequence = 0;
  // The settings key: the dialog's own caption.
  Chaine m_cle;
  GEditCombo* m_mode;
  GDateEdit* m_date;
  QGroupBox* m_groupeSepa;
  QLabel* m_libelleRum;
  EEdit* m_rum;
  QLabel* m_libelleSignature;
  GDateEdit* m_signature;
  QComboBox* m_sequences;
  EEdit* m_commentaire;
  QLabel* m_montant;
  QCheckBox* m_copie;
};
