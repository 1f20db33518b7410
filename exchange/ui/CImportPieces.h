#pragma once
// CImportPieces: the modeless window of an import of received documents
// ("Import de pièces en cours..."): the document and the line being read,
// a bar over the documents of the file and one over the steps of the
// document. While it exists its owner's window is disabled: whatever ends
// the import, an error or an exception included, the window's going gives
// the owner back its enabled state (a guard held by the window).
// User-interface thread.
#include <QDialog>
#include <QPointer>

#include "base/Chaine.h"

class QLabel;
class QProgressBar;

class CImportPieces : public QDialog {
 public:
  enum { IDD = 4504, IDC_DOCUMENT = 26157, IDC_LIGNE = 25967, IDC_BARRE_PIECES = 26468, IDC_BARRE_ETAPES = 25010 };

  CImportPieces();
  ~CImportPieces() override;

  // Disables the top-level window of `owner` when it is enabled, then
  // shows the window, modeless; false (the owner enabled again) when the
  // window cannot be shown.
  bool Create(QWidget* owner);
  // Gives the owner its enabled state back (once).
  void ReactiverProprietaire();

  // The texts of the document and the line, shown by UpdateTexts.
  Chaine m_texteDocument, m_texteLigne;
  void UpdateTexts();
  void SetPiecesRange(int maximum);
  void SetPiecesPos(int position);
  void SetEtapesRange(int maximum);
  void SetEtapesPos(int position);
  QProgressBar* GetBarrePieces() const { return m_pieces; }
  QProgressBar* GetBarreEtapes() const { return m_etapes; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}

 private:
  // Enables its window again when it goes.
  struct Proprietaire {
    QPointer<QWidget> window;
    ~Proprietaire() { Rendre(); }
    void Rendre() {
      if (window) window->setEnabled(true);
      window = nullptr;
    }
  };

  Proprietaire m_proprietaire;
  QLabel *m_document, *m_ligne;
  QProgressBar *m_pieces, *m_etapes;
};
