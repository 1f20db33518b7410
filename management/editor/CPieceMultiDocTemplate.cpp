#include "management/editor/CPieceMultiDocTemplate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>

#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CChoixTypePiece.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMDIChildWnd.h"
#include "management/editor/CPieceEditorApp.h"

namespace {

void DroitRefuse(QWidget* parent) {
  Chaine texte;
  texte.LoadString(CPieceMultiDocTemplate::kDroitRefuse);
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

}  // namespace

CPieceMultiDocTemplate::CPieceMultiDocTemplate() : GDocTemplate(kWindow, "Facture") {}

CPieceMultiDocTemplate::~CPieceMultiDocTemplate() { CloseAllDocuments(false); }

QWidget* CPieceMultiDocTemplate::GetParentWindow() const { return CPieceEditorApp::Get().m_mainWindow; }

CFactureMDIChildWnd* CPieceMultiDocTemplate::GetFrame(const CFactureDoc* document) const {
  return m_fenetres.GetFrame(document);
}

bool CPieceMultiDocTemplate::ActivateOpen(const PieceIdentite& identite, const CFactureDoc* except) {
  for (const auto& document : m_fenetres.Documents()) {
    if (document.get() == except || !document->IsPieceOuverte(identite)) continue;
    m_fenetres.Activate(document.get());
    return true;
  }
  return false;
}

CFactureDoc* CPieceMultiDocTemplate::OpenPiece(const PieceIdentite& identite, bool visible) {
  if (ActivateOpen(identite, nullptr)) return nullptr;
  auto document = std::make_unique<CFactureDoc>(this);
  CPiece& piece = document->GetPiece();
  const long pos = piece.GetPiece(identite.type, identite.prefixe, identite.numero);
  if (pos < 0) return nullptr;
  if (piece.IsPieceVerrouillee(GetParentWindow(), pos, true, true)) return nullptr;
  document->SetVerrouille(true);
  CPieceEditorApp::Get().SetTypePiece(identite.type);
  // A failed open drops the document, and its lock with it.
  return OpenDocumentFile(&identite, visible, std::move(document));
}

uint8_t CPieceMultiDocTemplate::ChoisirTypeNouvellePiece() {
  CPieceEditorApp& app = CPieceEditorApp::Get();
  QWidget* parent = GetParentWindow();
  if (app.m_choixTypeVente) {
    CChoixTypePiece choix(parent);
    choix.SetDefaultButton(app.GetTypeVente());
    const uint8_t type = TypeChoisi(choix.DoModal(), app.GetTypeVente(), 0);
    if (!type) {
      app.LibererClientEnAttente();
      return 0;
    }
    app.SetTypeVente(type);
  } else if (app.m_choixTypeAchat) {
    CChoixPieceAchatDlg choix(parent);
    choix.SetDefaultButton(app.GetTypeAchat() + CChoixPieceAchatDlg::kDecalage);
    const uint8_t type = TypeChoisi(choix.DoModal(), app.GetTypeAchat(), CChoixPieceAchatDlg::kDecalage);
    if (!type) {
      app.LibererFournisseurEnAttente();
      return 0;
    }
    app.SetTypeAchat(type);
  } else {
    return app.GetTypePiece();
  }
  const int droit = CFactureDoc::GetDroitModif(app.GetTypePiece());
  if (droit && !EWistral::HasRight(droit)) {
    DroitRefuse(parent);
    return 0;
  }
  return app.GetTypePiece();
}

CFactureDoc* CPieceMultiDocTemplate::OpenDocumentFile(const PieceIdentite* identite, bool visible,
                                                      std::unique_ptr<CFactureDoc> document) {
  if (!identite && !ChoisirTypeNouvellePiece()) return nullptr;
  if (!document) document = std::make_unique<CFactureDoc>(this);
  if (identite) {
    if (!document->OnOpenDocument(*identite)) return nullptr;
  } else if (!document->OnNewDocument()) {
    return nullptr;
  }
  CFactureDoc* doc = m_fenetres.Keep(std::move(document));
  auto* frame = new CFactureMDIChildWnd(this, doc, CPieceEditorApp::Get().GetTypePiece());
  doc->SetFrame(frame);
  m_fenetres.Attach(doc, frame, CPieceEditorApp::Get().m_area, visible);
  // A stored document opens on its second tab: the lines, or the footer of
  // a deposit invoice.
  if (identite) frame->SelectTab(1);
  return doc;
}

void CPieceMultiDocTemplate::OnTitleChanged(CFactureDoc* document) { m_fenetres.OnTitleChanged(document); }

bool CPieceMultiDocTemplate::CanCloseFrame(CFactureDoc* document) { return m_fenetres.CanCloseFrame(document); }

void CPieceMultiDocTemplate::OnFrameDestroyed(CFactureDoc* document) { m_fenetres.OnFrameDestroyed(document); }

bool CPieceMultiDocTemplate::SaveAllModified() { return m_fenetres.SaveAllModified(); }

void CPieceMultiDocTemplate::CloseAllDocuments(bool) { m_fenetres.CloseAll(); }

void CPieceMultiDocTemplate::AjouterListe(QObject* liste, ApresEnregistrement apres) {
  if (liste && apres) m_listes.emplace_back(liste, std::move(apres));
}

void CPieceMultiDocTemplate::OnPieceEnregistree(const uint8_t* entete, long position) {
  std::erase_if(m_listes, [](const auto& l) { return l.first.isNull(); });
  // A copy: a list told may close, or open another.
  const auto listes = m_listes;
  for (const auto& [liste, apres] : listes)
    if (liste) apres(entete, position);
}
