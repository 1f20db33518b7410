#pragma once
// CReceptionPiecesXML: the "Pieces.xml" file to import (command 20183,
// "Import des pièces de vente"), and whether the received numbers are kept
// ("Conserver les numéros de pièces (sauf factures)"). "Importer" closes it
// only on a file that exists, which becomes "LastImportXML" under
// "Zephal"; Cancel changes nothing. User-interface thread.
#include "base/Chaine.h"
#include "exchange/ui/ReceptionPieces.h"
#include "ui/GDialog.h"

class EFileNameEdit;
class QCheckBox;
class QPushButton;

class CReceptionPiecesXML : public GDialog {
 public:
  enum { IDD = 4513, IDC_FICHIER = 26473, IDC_CONSERVER = 26684 };

  explicit CReceptionPiecesXML(QWidget* parent);

  // Once the dialog ended with "Importer".
  const Chaine& GetFichier() const { return m_fichier; }
  bool IsConserverNumeros() const { return m_conserver; }

  // Command 20183, for a user who holds its right: the dialog, then the
  // import of the file it gave, then the documents created. False when
  // nothing was imported, or not all of the file.
  static bool Commande(QWidget* parent, const ReceptionPieces& reception);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool IsFichierValide() const;

  EFileNameEdit* m_chemin;
  QCheckBox* m_conserverBox;
  QPushButton* m_importer;
  Chaine m_fichier;
  bool m_conserver = false;
};
