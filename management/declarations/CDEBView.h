#pragma once
// CDEBView: the exchange-of-goods declaration window, a sub-window of the
// main window over its document (CDEBDoc): the period, the flow and the
// threshold, the declaration date, the internal reference and the name
// above the grid of the declaration's lines. Only one such window exists;
// a second command brings it forward. User-interface thread.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "management/declarations/CDEBDoc.h"
#include "ui/layout/GLayoutSettings.h"

class CDateEdit;
class EComboDefaultDate;
class GGridWnd;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QRadioButton;

class CDEBView : public QWidget {
 public:
  enum {
    IDD = 4297, IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267, IDC_INTRODUCTION = 25598,
    IDC_EXPEDITION = 25604, IDC_SEUIL_HAUT = 26554, IDC_SEUIL_BAS = 28138, IDC_DATE = 25752,
    IDC_REFERENCE = 25685, IDC_NOM = 25686, IDC_GRILLE = 27207,
  };
  enum {
    ID_COMMANDE = 4170, ID_SUPPRIMER = 20079, ID_VALIDER = 20239, ID_VALIDER_DOC = 57603, ID_IMPRIMER = 20240,
    ID_IMPRIMER_DOC = 57607, ID_INTRACOM = 20211, ID_PROPRIETES = 5584,
  };
  enum { IDM_TITRES = 4466, IDM_LIGNES = 4615, kTimerRenumeroter = 15630, kDelaiRenumeroter = 500,
         kBitmapAvertissement = 4774 };

  class EGridMsgDEB : public EGridMsg {
   public:
    explicit EGridMsgDEB(CDEBView& vue) : m_vue(vue) {}
    int IsEditCol(uint32_t) override { return 1; }
    void BeforeInsertLine(const void* previous, const void* next) override;
    int BeforeWriteLine() override;
    void AfterWriteLine() override;
    void AfterDeleteLine() override;
    int GetIDBitmapLine(long line) override;
    void OnModifyControl(uint32_t column, long value) override;
    void OnMenu(int zone, QPoint point) override;
    void OnCancel(int) override {}

   private:
    CDEBView& m_vue;
  };

  // The window of this process: brought forward when it exists; else made
  // in `area` (null: a window of its own) once the lock is taken. Null
  // when another workstation declares (message 4162).
  static CDEBView* Ouvrir(QMdiArea* area, QWidget* parent = nullptr);
  static CDEBView* GetOuverte();

  ~CDEBView() override;

  CDEBDoc& GetDocument() { return *m_document; }
  EGrid& GetGrid() { return m_grid; }
  GGridWnd* GetGridWindow() const { return m_fenetre; }
  QRadioButton* GetRadio(int id) const;
  CDateEdit* GetDu() const { return m_du; }
  CDateEdit* GetAu() const { return m_au; }
  CDateEdit* GetDateDeclaration() const { return m_date; }
  QLineEdit* GetReference() const { return m_reference; }
  QLineEdit* GetNom() const { return m_nom; }
  QPushButton* GetBouton(int id) const;
  // Set while the grid has lines: the line commands are enabled.
  bool HasLignes() const { return m_avecLignes; }

  // The flow's radio, the threshold's radio.
  void OnFlux(uint8_t flux);
  void OnSeuil(bool atteint);
  // The lines gathered again for the period (`effacer`: the current
  // lines deleted first), under the progress dialog.
  void RechercherLignes(bool effacer);
  // The radios' state and the grid's columns for the flow and threshold.
  void ConstruireColonnes();
  // "Supprimer": the current line, then the others renumbered 500 ms later.
  void Supprimer();
  void RenumeroterLignes();
  // "Valider": asks 4032 when modified, then DoFileSave. False when the
  // declaration stays as it was (cancelled or failed).
  bool Valider();
  bool DoFileSave();
  // "Générer un fichier INTRACOM...": the file without validating.
  void GenererFichier();
  void Imprimer();
  void OnProprietes();
  QMenu* CreerMenu(bool titres);
  bool IsRenumerotationEnAttente() const { return m_renumeroter.isActive(); }

  // The file chosen in the save dialog (empty: cancelled); tests answer.
  std::function<Chaine(const Chaine& defaut)> m_choisirFichier;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CDEBView(std::unique_ptr<CDEBDoc> document, QWidget* parent);
  void LireControles();
  void AfficherEntete();
  void MettreAJour();
  void Modifie();
  Chaine ChoisirFichier();

  std::unique_ptr<CDEBDoc> m_document;
  EGridMsgDEB m_msg{*this};
  EGrid m_grid;
  GLayoutSettings m_layout;
  GGridWnd* m_fenetre = nullptr;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  CDateEdit* m_date = nullptr;
  QLineEdit* m_reference = nullptr;
  QLineEdit* m_nom = nullptr;
  QRadioButton* m_radios[4] = {};
  QPushButton* m_boutons[5] = {};
  QTimer m_renumeroter;
  EDate m_debut, m_fin;
  bool m_avecLignes = false;
  bool m_ferme = false;
  bool m_remplissage = false;
};
