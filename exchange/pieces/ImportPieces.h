#pragma once
// The import of received sales documents ("Pieces.xml", written by
// another installation): each received document is matched against this
// dossier's customers, depots, countries, shipping costs, representatives,
// units, articles, promotions, tax rates and payment modes, what is
// missing is created, and the document is saved through the working copy
// as the document window saves one. Each document is one transaction:
// what it creates stays only when the whole document went.
// Received values are only ever compared or bound as keys. The log of a
// file, "ErreurImport.log", goes into the dossier's log folder.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CImportPieces;
class IImportChoix;
class QWidget;
class ZephalSaisie;

namespace exchange_pieces {
constexpr const char* kNomLog = "ErreurImport.log";
// The special folder of the dossier's logs.
constexpr int kDossierLogs = 3;
}  // namespace exchange_pieces

// One run of an import (one command, one click): its look-up memories,
// keyed by the sender and the received code, so that two senders using
// one code for different records are never merged; the documents it
// created; its options.
struct ImportPiecesRun {
  using Cle = std::pair<std::string, std::string>;  // sender, received code
  std::map<Cle, std::string> clients, articles, generiques, gammes1, gammes2, gammes3;
  // The header position of each document saved, in the order of saving.
  std::vector<long> creees;
  // "Conserver les numéros de pièces (sauf factures)".
  bool conserverNumeros = false;
  // Who answers the doubtful matches; null: the chooser dialog.
  IImportChoix* choix = nullptr;
  QWidget* parent = nullptr;
  // Asks the date an out-of-order invoice takes (and the later ones of its
  // file): false when the user gives none. Empty: none is asked.
  std::function<bool(EDate& date)> nouvelleDate;
};

// The invoice-date state of one file.
struct ImportPiecesDates {
  bool accepte = false;
  bool remplacementDefini = false;
  int32_t remplacement = 0;  // an EDate's bytes
  bool annule = false;
};

// Results of ImportPiecesFromXml.
enum : int {
  kImportOk = 0,
  kImportErreur = -1,
  kImportErreurClient = -2,
  kImportErreurFraisPort = -4,
  kImportErreurRepresentant = -5,
  kImportErreurArticle = -6,
  kImportErreurPromo = -7,
  kImportErreurLigne = -8,
  kImportErreurComposant = -9,
  kImportErreurLigneComp = -10,
  kImportErreurModeRegl = -11,
  kImportErreurPaiement = -12,
  kImportErreurTexte = -13,
  kImportPieceExistante = -14,
  // A received tax rate this dossier has not, and no tax code left for it.
  kImportErreurTaux = -15,
};

// Reads the file `path` (sent by `sender`: the message's reference, or
// the file's path) and imports its documents; true when every one was
// imported. The log is written whatever the outcome.
bool ImportPiecesXmlFile(const Chaine& path, const Chaine& sender, CImportPieces* progress, ImportPiecesRun& run);

// Imports the document read into `saisie` and `recu` (its header,
// checked). `position` gets the saved header's position, -1 unless the
// result is 0.
int ImportPiecesFromXml(ZephalSaisie& saisie, uint8_t* recu, const std::string& sender, CImportPieces* progress,
                        ImportPiecesRun& run, long& position);

// Names compared as the import compares them: spaces trimmed at both
// ends, inner runs of spaces taken as one, case ignored.
bool ImportPiecesMemeNom(const Chaine& a, const Chaine& b);
