#pragma once
// COuvrirPiecesDoc: the document of the sales document list: the list's
// title, the document-number edit the list was opened for (pick mode),
// and the e-mail of documents: each one merged through the e-mail dialog,
// then sent through the dossier's mail server (a single document is shown
// to the user before it goes; several are sent as they come).
// COuvrirPiecesDocTemplate opens the sales or the purchase list: one list
// window at most, a later opening bringing it to the front on the tab of
// the type asked.
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "management/editor/PieceIdentite.h"
#include "framework/qt/GDocument.h"

class CMergeOutput;
class COuvrirPiecesMDIChildWnd;
class COuvrirPiecesView;
class CPieceMultiDocTemplate;
class EEditNoPiece;
class QMdiArea;
class QWidget;
struct SNoPiece;

class COuvrirPiecesDoc : public GDocument {
 public:
  enum {
    IDS_ARRETER_ENVOI = 4620, IDS_ENVOI_ECHOUE = 61842, IDS_ADRESSE_INVALIDE = 65070, IDS_ENVOYER = 65071,
    IDS_OBJET = 65072,
  };

  explicit COuvrirPiecesDoc(int option = 0) : m_option(option) {}
  ~COuvrirPiecesDoc() override;

  Chaine GetTitle() const override { return m_title; }
  void SetTitle(const Chaine& title) { m_title = title; }
  bool IsModified() const override { return false; }
  bool DoSave() override { return true; }
  int GetOption() const { return m_option; }

  // Pick mode: the edit (bound to `value`) and the window it belongs to.
  void SetPick(EEditNoPiece* edit, SNoPiece* value, QWidget* window);
  EEditNoPiece* GetPickEdit() const { return m_pickEdit; }
  QWidget* GetPickWindow() const { return m_pickWindow; }
  // The document chosen: the edit takes its prefix and number, its window
  // hears of it (2125) and the pick is forgotten.
  void Choisir(const PieceIdentite& identite);

  // What the e-mail dialog gives for one document.
  struct Fusion {
    Chaine fichier;  // the merged file to attach
    Chaine adresse, nom, objet, message, autreTexte;
    std::unique_ptr<CMergeOutput> sortie;  // keeps the merged file
  };
  // The e-mail dialog on the document at `position`; false when not
  // confirmed. Tests put theirs.
  using FusionDialog = std::function<bool(long position, Fusion& fusion, QWidget* parent)>;
  static FusionDialog& Dialogue();

  // Each document in turn through the e-mail dialog, then sent; a dialog
  // cancelled among several asks whether to stop (4620).
  void SendDocumentsByMail(const std::vector<long>& positions, QWidget* parent);
  // Sends the last merged document to the recipient; with `montrer` the
  // user sees the message and may hold it back. False when nothing went.
  bool SendMail(const Fusion& fusion, bool montrer, QWidget* parent);

  // The last values of the dialog, and the documents being sent.
  Chaine m_adresse, m_objet, m_message, m_autreTexte, m_nom;
  std::vector<long> m_aEnvoyer;

 private:
  Chaine m_title;
  int m_option = 0;
  QPointer<EEditNoPiece> m_pickEdit;
  SNoPiece* m_pickValue = nullptr;
  QPointer<QWidget> m_pickWindow;
};

class COuvrirPiecesDocTemplate {
 public:
  enum { IDR_LISTE = 4591 };
  // `achat`: the template of the purchase list.
  COuvrirPiecesDocTemplate(QMdiArea* area, CPieceMultiDocTemplate* editeur, bool achat = false);
  ~COuvrirPiecesDocTemplate();

  // Opens the list on the application's current sales (purchase) type, or
  // brings the open one forward on that type's tab.
  COuvrirPiecesView* Open();
  // A list of its own to choose a document for `edit`; null when it could
  // not be made.
  COuvrirPiecesView* OpenForPick(EEditNoPiece* edit, SNoPiece* value, QWidget* window);
  // The view of the first list open (null: none).
  COuvrirPiecesView* GetView() const;
  int m_option = 0;

 private:
  COuvrirPiecesView* Create(std::unique_ptr<COuvrirPiecesDoc> document);
  COuvrirPiecesDocTemplate(const COuvrirPiecesDocTemplate&) = delete;
  COuvrirPiecesDocTemplate& operator=(const COuvrirPiecesDocTemplate&) = delete;

  QMdiArea* m_area;
  CPieceMultiDocTemplate* m_editeur;
  bool m_achat;
  std::vector<QPointer<COuvrirPiecesMDIChildWnd>> m_frames;
};
