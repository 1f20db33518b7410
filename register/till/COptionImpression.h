#pragma once
// "Options d'impression" of the sales screen: the print options of the
// ticket in progress, for the ticket, the facturette and the pending
// ticket. The dialog works on a copy of the ticket's options and writes no
// settings: Edit hands the copy back only on OK, and the next ticket reads
// the settings again.
#include <QComboBox>

#include "register/till/IOptionImpression.h"
#include "register/touch/CCaisseDialog.h"

class CDeviceReportList;
class ObjLib;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QRadioButton;

// Fills the template and printer lists of the print settings.
class CListesImpression {
 public:
  // `modeles`: the report models of the dossier (null: none listed).
  explicit CListesImpression(ObjLib* modeles) : m_modeles(modeles) {}

  // The templates of `family` (device templates or report models), "Aucun"
  // for an empty name, each item carrying its index; `current` selected by
  // its exact text, no selection when it is not listed.
  void RemplirListeModeles(QComboBox* combo, const Chaine& current, const Chaine& family, bool device) const;
  // The POS printers of the configuration (filled once into the options'
  // shared list, an empty key first), each named by its driver; the item
  // of `key` selected.
  static void RemplirImprimantes(IOptionImpression& options, QComboBox* combo, const DeviceKey& key);
  // The key of the selected printer; the empty key and -1 without one.
  static int ChoisirImprimante(const IOptionImpression& options, const QComboBox* combo, DeviceKey& key);

  static constexpr const char* kAucun = "Aucun";

 private:
  ObjLib* m_modeles;
};

class COptionImpression : public CCaisseDialog, public IOptionImpression {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplateId = 4555;
  enum : int {
    kTicketWin = 26590, kTicketPos = 26591, kTicketImprimante = 27321, kTicketImprimanteLabel = 27391,
    kTicketModele = 27320, kTicketCopies = 26600, kTicketMoins = 26592, kTicketPlus = 26593,
    kFactureWin = 26594, kFacturePos = 26595, kFactureImprimante = 27323, kFactureImprimanteLabel = 27392,
    kFactureModele = 27322, kFacturetteSeule = 28281,
    kAttente = 27578, kAttenteWin = 28271, kAttentePos = 28272, kAttenteImprimante = 28270,
    kAttenteImprimanteLabel = 27393, kAttenteModele = 26694, kAttenteCopies = 26601, kAttenteMoins = 26598,
    kAttentePlus = 26599,
  };

  COptionImpression(const IOptionImpression& options, ObjLib* modeles, QWidget* parent);

  // Shows the dialog over a copy of `options`; on OK the copy replaces
  // them. The dialog's result.
  static int Edit(IOptionImpression& options, ObjLib* modeles, QWidget* parent);

  // The values being edited into the members (the saving exchange).
  void RecupererSaisie() override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(EDataExchange& dx) override;

 private:
  // One printout of the dialog: its flag, templates, printer and controls.
  struct SSortie {
    int32_t IOptionImpression::*pos;
    Chaine IOptionImpression::*modeleWin;
    Chaine IOptionImpression::*modeleSpec;
    DeviceKey IOptionImpression::*imprimante;
    const char* familleWin;
    const char* familleSpec;
    int win, posButton, liste, label, modele;
  };
  static const SSortie kSorties[3];

  void Build();
  QWidget* Item(int id) const;
  void Basculer(const SSortie& sortie, bool pos);
  void RemplirModeles(const SSortie& sortie);
  void ActiverAttente();
  void Copies(int id, bool plus);

  CListesImpression m_listes;
};
