#pragma once
// CVendeurDlg ("Vendeurs"): the salesperson identifies himself on the
// sales screen by his button or by his code, and, where asked, by his
// password; the salesperson accepted becomes the logged-in user, provided
// he holds the right to sell. While the dialog exists the sales screen's
// inactivity lock waits. CVerrouEdvDlg: the screen lock, the same dialog
// that cannot be cancelled and always asks the password of a salesperson
// who has one. User-interface thread.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CRepresentant.h"
#include "register/ticket/dialogs/CGrilleTactile.h"
#include "register/touch/CCaisseDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CRepresentant;
class ETactileEdit;
class CTactileEdit;
class QLabel;

class CVendeurDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4544, IDC_CODE = 26563, IDC_LABEL_CODE = 25271, IDC_PRENOM = 26562, IDC_NOM = 26825,
    IDC_LABEL_MOT_DE_PASSE = 25670, IDC_MOT_DE_PASSE = 25668, IDC_GRILLE = 26564,
  };
  static constexpr int kPremierBouton = 15000;
  static constexpr int kDroitVente = CRepresentant::kDroitVenteCaisse;
  enum : unsigned { kMsgInconnu = 6741, kMsgMotDePasse = 4702, kMsgAccesRefuse = 6836, kMsgSansDroit = 6731 };
  static constexpr const char* kCleLayout = "Vendeurs";

  // `filtre`: the salesperson table's filter (3: those who may sell today).
  CVendeurDlg(QWidget* parent, int filtre);
  ~CVendeurDlg() override;

  // The code of the salesperson chosen, once the dialog has ended.
  Chaine GetCodeVendeur() const;

  // The code edit and the names shown again from the current record.
  virtual void RafraichirVendeur();
  // Logs the current salesperson in: false, the salesperson before him
  // logged in again, when he may not sell.
  virtual bool ConnecterVendeur();

  void OnChoixVendeur(int id);
  // The code edit changed.
  void OnCodeSaisi();

  const CGrilleTactile& GetGrille() const { return m_grille; }
  const std::vector<CHoverButtonEx*>& GetBoutons() const { return m_boutons; }
  ETactileEdit* GetEditCode() const { return m_code; }
  CTactileEdit* GetEditMotDePasse() const { return m_motDePasse; }
  QLabel* GetPrenom() const { return m_prenom; }
  QLabel* GetNom() const { return m_nom; }
  QWidget* GetZone() const { return m_zone; }

 // Saves the placement, then ends the dialog.
  void done(int result) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void resizeEvent(QResizeEvent* event) override;
  // Whether `record`'s password is asked.
  bool MotDePasseDemande(const uint8_t* record) const;
  // Set by the screen lock: the password of a salesperson who has one is
  // always asked.
  bool m_bToujoursMotDePasse = false;

 private:
  struct SVendeur {
    Chaine code, nom, prenom;
  };
  // Validation: true once the salesperson was accepted and logged in.
  bool Valider();
  void CalculerGrille();
  void RemplirGrille();
  void ActiverMotDePasse(bool actif);
  uint8_t* Record() const;

  std::unique_ptr<CRepresentant> m_table;
  CGrilleTactile m_grille{150, 60};
  std::vector<CHoverButtonEx*> m_boutons;
  std::vector<Chaine> m_codes;  // the code each cell shows, empty for a page or empty cell
  int m_dernierBouton = -1;
  bool m_bRemplissage = false;
  GLayoutSettings m_layout;
  ETactileEdit* m_code = nullptr;
  CTactileEdit* m_motDePasse = nullptr;
  QLabel* m_labelMotDePasse = nullptr;
  QLabel* m_prenom = nullptr;
  QLabel* m_nom = nullptr;
  QWidget* m_zone = nullptr;
};

class CVerrouEdvDlg : public CVendeurDlg {
  Q_OBJECT

 public:
  static constexpr unsigned kTitre = 7410;  // "Verrouiller"
  explicit CVerrouEdvDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  // The lock closes only on an accepted salesperson.
  void OnCancel() override {}
};
