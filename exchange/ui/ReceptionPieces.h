#pragma once
// The reception of documents sent by another installation, by its two
// roads: a "Pieces.xml" file the user picks (command 20183,
// CReceptionPiecesXML) and the waiting messages that carry one (the
// waiting-documents popup, CListeMailsImportDlg). Each road makes one run
// of the import, shows the progress window while each file is read, and
// ends with the documents it created. User-interface thread.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class EStatsLog;
class IImportChoix;
class QWidget;
struct ImportPiecesRun;

struct ReceptionPieces {
  // Shows the documents a run created (their header positions) under the
  // caption of the last progress window; empty: nothing is shown.
  std::function<void(QWidget* parent, const Chaine& titre, const std::vector<long>& positions)> generees;
  // The usage log the message road counts its imports in (null: none).
  EStatsLog* stats = nullptr;
  // Who answers the doubtful matches (null: the chooser dialog).
  IImportChoix* choix = nullptr;
  // The date an out-of-order received invoice takes ("Saisir une nouvelle
  // date..."); empty: such an invoice is left out.
  std::function<bool(QWidget* parent, EDate& date)> nouvelleDate;
  // The right both roads ask for.
  static constexpr int kDroit = 20183;
};

// One file of a run, its progress window owned by `owner`'s window: the
// import's answer, and the window's caption in `titre`.
bool ReceptionFichierPieces(const Chaine& path, const Chaine& sender, ImportPiecesRun& run, QWidget* owner,
                            Chaine& titre);
// Whether the current user holds the right of the reception; the refusal
// shown over `parent` otherwise.
bool ReceptionPiecesPermise(QWidget* parent);
