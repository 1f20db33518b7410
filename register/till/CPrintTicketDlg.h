#pragma once
// CPrintTicketDlg: the choice of how the tickets chosen in the ticket list
// are printed again: on the ticket printer with a device template, or with
// a page model on a page printer. The choices are kept under the dialog's
// caption; a ticket on hold keeps its template names apart from those of a
// paid ticket. The caller prints with what the dialog leaves in its
// options and in the request. User-interface thread.
#include "base/Chaine.h"
#include "register/till/IOptionImpression.h"
#include "reports/framework/CDlgPrintDefault.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class SPrintTicketQuilvex;
struct SPrintTicket;

class CPrintTicketDlg : public CDlgPrintDefault, public IOptionImpression {
 public:
  enum {
    IDD = 4666,
    IDC_IMPRIMANTE_TICKET = 27328,
    IDC_UN_SEUL_TICKET = 28149,
    IDC_LABEL_MODELE = 25585,
    IDC_LABEL_IMPRIMANTE = 27403,
    IDC_IMPRIMANTES = 26234,
    IDC_SORTIE = 27252,
    IDC_IMPRIMER = 27251,
    IDC_PDF = 25161,
  };
  // The output menu of the output button's drop-down part.
  enum { IDR_SORTIES = 6975 };
  // The values kept under the caption.
  static constexpr const char* kUtiliserImprimante = "Utiliser Imprimante Ticket";
  static constexpr const char* kImprimante = "Imprimante Ticket";
  static constexpr const char* kUnSeulTicket = "Un Seul Ticket";
  static constexpr const char* kModeleWin = "Modèle Quilvex";
  static constexpr const char* kModeleTicket = "Modèle Ticket";
  static constexpr const char* kSuffixeAttente = " Attente";

  // `attente`: the tickets printed are on hold.
  CPrintTicketDlg(SPrintTicketQuilvex* provider, SPrintTicket* requete, bool attente, QWidget* parent = nullptr);

  void SetCaption(const Chaine& caption) { m_caption = caption; }
  const Chaine& GetCaption() const { return m_caption; }

  bool OnInitDialog() override;
  void FillModelCombo() override;
  bool ApplyOptions() override;

  bool UtiliseImprimanteTicket() const { return m_ticketSpecifique != 0; }
  // The selected tickets come out as one ticket (ticket printer only).
  bool IsUnSeulTicket() const { return m_unSeulTicket; }
  const Chaine& GetModeleWin() const { return attente() ? m_modeleAttenteWin : m_modeleTicketWin; }
  const Chaine& GetModeleTicket() const { return attente() ? m_modeleAttenteSpec : m_modeleTicketSpec; }

  QCheckBox* GetImprimanteTicketBox() const { return m_imprimanteBox; }
  QCheckBox* GetUnSeulTicketBox() const { return m_unSeulBox; }
  QComboBox* GetImprimantesCombo() const { return m_imprimantes; }
  QLabel* GetImprimanteLabel() const { return m_imprimanteLabel; }
  GSplitButton* GetSortie() const { return m_sortie; }
  // The drop-down part of the output button, and the menu it opens, made
  // for the printer chosen now: the outputs and the settings with a page
  // printer, the settings alone with the ticket printer (the button itself
  // prints). Each entry's data is its command.
  QToolButton* GetMenuSortieBouton() const { return m_menuSortie; }
  QMenu* MenuSortie();
  // A command of the output menu, as chosen there.
  void ExecuterSortie(int id);

 private:
  bool attente() const { return m_attente; }
  Chaine& ModeleWin() { return m_attente ? m_modeleAttenteWin : m_modeleTicketWin; }
  Chaine& ModeleTicket() { return m_attente ? m_modeleAttenteSpec : m_modeleTicketSpec; }
  Chaine Nom(const char* valeur) const { return Chaine(valeur) + (m_attente ? kSuffixeAttente : ""); }
  void OnImprimanteTicket();
  void AfficherImprimante();
  void OnSortie();
  void OuvrirMenuSortie();

  SPrintTicketQuilvex* m_provider;
  SPrintTicket* m_requete;
  bool m_attente;
  bool m_unSeulTicket = false;
  Chaine m_caption;
  QCheckBox* m_imprimanteBox = nullptr;
  QCheckBox* m_unSeulBox = nullptr;
  QLabel* m_imprimanteLabel = nullptr;
  QComboBox* m_imprimantes = nullptr;
  GSplitButton* m_sortie = nullptr;
  QToolButton* m_menuSortie = nullptr;
  QMenu* m_menu = nullptr;
};
