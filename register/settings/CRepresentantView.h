#pragma once
// The register's salesperson window (the record window of the
// representatives in the register program): code (typed once, for a new
// one), name and first name, whether the person may still open the dossier
// and whether he administers it, his password (asked twice, kept as its
// hash only) and his rights, ticked in the register's rights tree. The
// rights are written with the record, in its transaction; the login's list
// of salespersons is then built again, so that he logs in with them at
// once. Changes need right 55; only an administrator may mark one, and a
// user holding right 55 gives or takes only the rights he holds himself;
// nobody changes his own rights or mark. Every change of rights or of the
// mark is written in the dossier's event log. Without logins in use, the
// password is not asked and the rights cannot be changed. User-interface
// thread.
#include <memory>

#include "base/Chaine.h"
#include "framework/wistral/ERightsUser.h"
#include "ui/views/CFichiersView.h"

class EButton;
class EEdit;
class ERightsDescriptions;
class ERightsRepresentantTreeCtrl;
class QGroupBox;
class QLabel;
class QPushButton;

namespace caisse {

class CRepresentantView : public CFichiersView {
 public:
  enum {
    IDD = 4122,
    IDC_CODE = 25120,
    IDC_MOT_DE_PASSE = 25668,
    IDC_NOM = 25121,
    IDC_PRENOM = 25124,
    IDC_ACCES_INTERDIT = 27374,
    IDC_ADMINISTRATEUR = 27375,
    IDC_GROUPE_DROITS = 26802,
    IDC_DROITS = 27373
  };
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "Vous n'avez pas le droit d'utiliser cette fonctionnalité !"
  static constexpr unsigned kSansDroit = 5805;
  // Commands the window never runs: delete, change one's own password.
  static constexpr int kCmdSupprimer = 5580, kCmdModifierMotDePasse = 6284;
  // The kind of the register's rights among the rights descriptions.
  static constexpr int kGenreDroits = 2;
  static constexpr const char* kDescriptionsDroits = ":/droits/tessary.txt";
  // The longest password of a salesperson.
  static constexpr int kLongueurMotDePasse = 20;
  // The kind of the event-log entries of the rights.
  static constexpr const char* kEvenementDroits = "DRT";

  explicit CRepresentantView(QWidget* parent = nullptr);
  ~CRepresentantView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool CanDelete() override { return false; }
  void OnDelete() override {}
  bool OnFrameCommand(int id) override;
  bool Validate() override;
  bool Save() override;
  void AfterSave() override;

  // The password button: the new password asked for the person shown.
  void ChangerMotDePasse();

  EEdit* GetCodeEdit() const { return m_code; }
  QPushButton* GetBoutonMotDePasse() const { return m_boutonMotDePasse; }
  EButton* GetAccesInterdit() const { return m_accesInterdit; }
  EButton* GetAdministrateur() const { return m_administrateur; }
  QGroupBox* GetGroupeDroits() const { return m_groupe; }
  ERightsRepresentantTreeCtrl* GetDroits() const { return m_droits; }
  bool IsRemplissage() const { return m_remplissage; }
  // The rights the tree may show (read at the first window).
  static const ERightsDescriptions& Descriptions();

 protected:
  bool event(QEvent* event) override;

 private:
  // Whether the person shown is the current user.
  bool EstUtilisateurCourant() const;
  // Enables what the current user may change of the person shown.
  void AppliquerAutorisations();
  // Whether the current user may make the change of rights or of the mark
  // the window holds; the refusal is said otherwise.
  bool VerifierDroitsModifies();
  void Refuser(const Chaine& texte);
  // What changed of the rights and the mark, for the event log; empty when
  // nothing did.
  Chaine Changements() const;

  EEdit* m_code = nullptr;
  QLabel* m_codeLabel = nullptr;
  QPushButton* m_boutonMotDePasse = nullptr;
  EButton* m_accesInterdit = nullptr;
  EButton* m_administrateur = nullptr;
  QGroupBox* m_groupe = nullptr;
  ERightsRepresentantTreeCtrl* m_droits = nullptr;
  bool m_chargement = true;
  bool m_remplissage = false;
  bool m_enregistrement = false;
  bool m_garder = false;
  bool m_droitsEcrits = false;
  bool m_modifieAvant = false;
  bool m_connexions = true;
  // The stored rights and mark of the person shown.
  ERightsUser m_droitsStockes;
  bool m_administrateurStocke = false;
  // What the save wrote, for the event log once committed.
  Chaine m_journal;
};

}  // namespace caisse
