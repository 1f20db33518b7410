#pragma once
// CPaveNum: the numeric pad, the contents of the sales screen's pane 6532.
// A display over the keyed text, ten digit keys, ",", "+/-", the five line
// keys ("Qté", "Nbr", "P.U.", "Rem %", "Rem €") and "Eff". The number rules
// are CPaveNumModele's; the line keys apply the number to the selected
// lines of the ticket through the screen (IHotePaveNum), then clear the
// pad. The rest of the register reads the number (GetValeur,
// GetNbDecimales) and rounds it to the amount decimals before taking it as
// an amount tendered (ArrondirValeur). User-interface thread.
#include <QWidget>
#include <array>

#include "base/Chaine.h"
#include "register/payment/CPaveNumModele.h"
#include "register/touch/CXTPReportControlCaisse.h"

class CHoverButtonEx;

// What the pad asks of the sales screen.
class IHotePaveNum {
 public:
  virtual ~IHotePaveNum() = default;
  // The function keys computed again from the number (MAJBoutons).
  virtual void MAJBoutonsPave() = 0;
  // Layout-edit mode, or a ticket taken back: the line keys do nothing.
  virtual bool IsLignesVerrouillees() = 0;
  // Applies `valeur` with line operation `operation` (a line key's number)
  // to every selected line of the ticket, in display order; `decimales`
  // the number's decimals (-1: no number). Then the ticket refreshes its
  // foot and grid.
  virtual void AppliquerAuxLignes(int operation, double valeur, int decimales) = 0;
  // A right click on the pad in layout-edit mode.
  virtual void ClicDroitPave(const QPoint& global) = 0;
};

class CPaveNum : public QWidget, public ICaissePaneInfos {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4557,
    IDC_AFFICHEUR = 26624,
    IDC_CHIFFRE0 = 26610,  // to 26619 for "9"
    IDC_VIRGULE = 26626,
    IDC_SIGNE = 26627,
    IDC_QUANTITE = 4574,
    IDC_NOMBRE = 27320,
    IDC_PRIX = 26620,
    IDC_REMISE_TAUX = 25507,
    IDC_REMISE_MONTANT = 26622,
    IDC_EFFACER = 26623,
  };
  // The line operations, as the pending operations number them; "Nbr" has
  // a number of its own.
  enum : int {
    kOpQuantite = CPaveNumModele::kQuantite,
    kOpPrixUnitaire = CPaveNumModele::kPrixUnitaire,
    kOpTauxRemise = CPaveNumModele::kTauxRemise,
    kOpMontantRemise = CPaveNumModele::kMontantRemise,
    kOpNombre = 33,
  };

  // `hote` may be null (a pad alone: the line keys only clear it).
  explicit CPaveNum(IHotePaveNum* hote, QWidget* parent = nullptr);

  void SetHote(IHotePaveNum* hote) { m_hote = hote; }
  CPaveNumModele& GetModele() { return m_modele; }

  // --- what the register reads and sets ------------------------------------
  double GetValeur() const { return m_modele.GetValeur(); }
  double SetValeur(double valeur);
  void Effacer();
  Chaine GetTexte() const { return m_modele.GetTexte(); }
  void AjouterCaractere(char c);
  // Rounded to the dossier's amount decimals; nothing on a text that is no
  // number. The function keys are not computed again.
  void ArrondirValeur();
  int GetNbDecimales() const { return m_modele.GetNbDecimales(); }
  void MemoriserValeur() { m_modele.MemoriserValeur(); }
  void RestaurerValeur();
  void SetOperationEnAttente(int operation) { m_modele.SetOperationEnAttente(operation); }
  void AnnulerOperationEnAttente() { m_modele.AnnulerOperationEnAttente(); }
  // The pending operation applied to the selected lines: its number shown
  // again, the line command run; with `oublier` the operation is dropped
  // afterwards. Nothing without a pending operation.
  void AppliquerOperationEnAttente(bool oublier);

  // The keys, as a click runs them.
  void OnTouche(int id);
  // The line command of `operation`.
  void CommandeLigne(int operation);

  // The text the display shows.
  QString GetAffichage() const;
  QWidget* GetAfficheur() const { return m_afficheur; }
  CHoverButtonEx* GetTouche(int id) const;

  void AppliquerCouleurs();
  void AppliquerPolices();

  uint32_t GetCouleurFond1() const override;
  uint32_t GetCouleurFond2() const override;
  uint32_t GetCouleurPolice() const override;
  uint32_t GetCouleurBoutonNavigation() const override;

  // The display's colours, for its paint.
  struct Couleurs {
    uint32_t cadre, fond, texte;
  };
  const Couleurs& GetCouleursAfficheur() const { return m_couleurs; }

 public:
  // The smallest pad whose keys a finger still hits: four columns, and six
  // function keys under a tenth of the height for the display.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Montrer();
  CHoverButtonEx* CreerTouche(const QString& legende, int id);

  IHotePaveNum* m_hote;
  CPaveNumModele m_modele;
  QWidget* m_afficheur = nullptr;
  std::array<CHoverButtonEx*, 10> m_chiffres{};
  CHoverButtonEx* m_virgule = nullptr;
  CHoverButtonEx* m_signe = nullptr;
  // "Qté", "Nbr", "P.U.", "Rem %", "Rem €", "Eff", from the top.
  std::array<CHoverButtonEx*, 6> m_fonctions{};
  Couleurs m_couleurs{};
  QFont m_policeAfficheur;
};
