#pragma once
// CChangerVendeur ("Changer de Vendeur"): the classic dialog in which a
// salesperson logs in to the program, by the menu command and when a
// dossier opens. His password is always checked (an administrator may give
// the maintenance password instead); the last salesperson logged in is
// remembered in the dossier file and proposed the next time. The first
// validation on a dossier also upgrades every salesperson's rights, once.
// User-interface thread.
#include <memory>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class CRepresentant;
class GEditCombo;
class QLabel;
class QLineEdit;

class CChangerVendeur : public GDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 4661, IDC_VENDEUR = 1201, IDC_MOT_DE_PASSE = 1202, IDC_NOM = 1203 };
  static constexpr const char* kSection = "Tessary";
  static constexpr const char* kCle = "Vendeur";
  // The rights the upgrade grants: 257 to the holders of 212, 258 to all.
  enum : int { kDroitSource = 212, kDroitAccorde = 257, kDroitPrixAchat = 258 };

  explicit CChangerVendeur(QWidget* parent);
  ~CChangerVendeur() override;

  // The code proposed when the dialog opened.
  const Chaine& GetCodePropose() const { return m_strCode; }
  GEditCombo* GetCombo() const { return m_combo; }
  QLineEdit* GetEditMotDePasse() const { return m_motDePasse; }
  QLabel* GetNom() const { return m_nom; }

  // Once per dossier: the salespersons holding 212 get 257, all get 258,
  // and the company record is marked, in one transaction. False when it
  // could not be written (nothing is then).
  static bool MettreAJourDroits();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  void AfficherNom(bool effacer);

  std::unique_ptr<CRepresentant> m_table;
  GEditCombo* m_combo = nullptr;
  QLineEdit* m_motDePasse = nullptr;
  QLabel* m_nom = nullptr;
  Chaine m_strCode;
};
