#pragma once
// CAfficheurForm: the customer-display preview pane of the sales screen:
// thirteen lines (customer, salesperson, quantity, designation, amount,
// amount due, price list, date, time, turnover figures) placed and styled
// from the screen settings under "Afficheur", a one-second clock for the
// date and time, and, while no ticket is open, the scrolling welcome text
// of "Accueil.txt". In layout-edit mode the lines show samples, and a click
// on one selects it for moving and resizing with the mouse.
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "base/Chaine.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CXTPReportControlCaisse.h"

class CEcranVenteFrame;
class CScrollTxt;
class QMenu;
class QRubberBand;

// One line of the preview: a label drawn on its face colour with a border
// of its own width, its text 10 pixels inside the sides, turned by 180
// degrees when inverted.
class CXTCaptionAfficheur : public QLabel {
  Q_OBJECT

 public:
  CXTCaptionAfficheur(const Chaine& libelle, QWidget* parent);
  const Chaine& GetLibelle() const { return m_libelle; }
  void SetCaptionColors(uint32_t bordure, uint32_t fond, uint32_t texte);
  void ModifyCaptionStyle(int bordure, const QString& texte);
  int GetBorderWidth() const { return m_bordure; }
  uint32_t GetFaceColour() const { return m_fond; }
  uint32_t GetTextColour() const { return m_texte; }
  uint32_t GetBorderColour() const { return m_couleurBordure; }
  void SetLogFont(const screen_store::LogFont& font);
  const screen_store::LogFont& GetLogFont() const { return m_logFont; }
  void SetInverse(bool inverse);
  bool IsInverse() const { return m_inverse; }

 signals:
  void clique(CXTCaptionAfficheur* caption);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Chaine m_libelle;
  int m_bordure = 0;
  uint32_t m_fond = screen_store::kOrange;
  uint32_t m_texte = 0x80;
  uint32_t m_couleurBordure = 0;
  screen_store::LogFont m_logFont;
  bool m_inverse = false;
};

class CAfficheurForm : public QWidget, public ICaissePaneInfos {
  Q_OBJECT

 public:
  // The lines, in the order of the settings.
  enum Ligne {
    kClient, kVendeur, kQuantite, kDesignation, kMontant, kSousTotal, kTarif, kDate, kHeure,
    kCAJour, kCA, kNbPassages, kNbArticles, kNbLignes
  };
  // The largest "Accueil.txt" read; a longer one shows the default text.
  static constexpr qint64 kMaxAccueil = 64 * 1024;

  // `frame` (may be null: no ticket is then ever open) gives the ticket
  // state; `dossier` is the folder of "Accueil.txt".
  CAfficheurForm(CEcranVenteFrame* frame, const Chaine& dossier, QWidget* parent = nullptr);
  ~CAfficheurForm() override;

  // The texts the ticket and the frame write, then show with UpdateCaptions.
  std::array<Chaine, kNbLignes> textes;
  bool GetAfficherCAJour() const { return m_afficher[kCAJour]; }

  // The lines' texts from `textes` (the samples in layout-edit mode).
  void UpdateCaptions();
  // The payment view: "Total", the amount still due, the article count.
  void AfficherTotal(double resteAPayer, const Chaine& symbole, long articles);
  // Lays the lines out from the settings; unless `positions`, their fonts
  // and colours too.
  void ChargerParametrage(bool positions);
  void EnregistrerParametrage();
  void SetModeParametrage(bool parametrage);
  bool IsModeParametrage() const { return m_parametrage; }
  // The clock's tick: the date and time lines, unless the mouse is held.
  void OnTimer();
  // Shows or hides the lines and the welcome text by the ticket state.
  void AppliquerVisibilite();
  // The menu of a right click in layout-edit mode: one checked item per
  // line, "Inverser l'afficheur" and "Couleur de fond"; null outside it.
  // Each item's data is its command.
  enum { kCmdInverser = 20288, kCmdCouleurFond = 20289 };
  std::unique_ptr<QMenu> MenuAfficheur();
  // A command of the menu: a line shown or hidden, the display inverted,
  // the background colour chosen; nothing outside layout-edit mode.
  void OnCommande(int commande);
  // Command 20461 "Propriétés (%s)" of a line's menu: the line's font and
  // colours in the button editor, kept on OK (CAfficheurFormProprietes.cpp).
  enum { kCmdProprietes = 20461 };
  void AjouterProprietes(QMenu& menu, CXTCaptionAfficheur* ligne);
  void ProprietesLigne(CXTCaptionAfficheur* ligne);
  // The command that shows or hides `ligne`.
  static int CommandeLigne(int ligne);
  // The default rectangle of a line in a pane of w × h.
  static QRect RectDefaut(int ligne, int w, int h);
  static const char* NomLigne(int ligne);

  CXTCaptionAfficheur* GetCaption(int ligne) const { return m_captions[size_t(ligne)]; }
  CScrollTxt* GetScrollTxt() const { return m_scroll; }
  QRubberBand* GetTracker() const { return m_tracker; }
  CXTCaptionAfficheur* GetSelection() const { return m_selection; }
  const QTimer& GetTimer() const { return m_timer; }
  bool IsAffiche(int ligne) const { return m_afficher[size_t(ligne)]; }
  void SetAffiche(int ligne, bool oui);
  bool IsInverse() const { return m_inverse; }
  uint32_t GetCouleurFond() const { return m_couleurFond; }

  uint32_t GetCouleurFond1() const override;
  uint32_t GetCouleurFond2() const override;
  uint32_t GetCouleurPolice() const override;
  uint32_t GetCouleurBoutonNavigation() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void PreparerAccueil();
  void Selectionner(CXTCaptionAfficheur* caption);
  void DeselectionnerLigne();
  void Exemples();
  bool TicketOuvert() const;

  CEcranVenteFrame* m_frame;
  Chaine m_dossier;
  std::array<CXTCaptionAfficheur*, kNbLignes> m_captions{};
  std::array<bool, kNbLignes> m_afficher{};
  CScrollTxt* m_scroll = nullptr;
  bool m_initialise = false;
  bool m_parametrage = false;
  bool m_inverse = false;
  uint32_t m_couleurFond = screen_store::kOrange;
  QTimer m_timer;
  QRubberBand* m_tracker = nullptr;
  CXTCaptionAfficheur* m_selection = nullptr;
  QPoint m_origine;
  QRect m_depart;
  bool m_glisse = false;
};
