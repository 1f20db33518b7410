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
  for (const auto& [doc, frame] : m_frames)
    if (doc == document) return frame;
  return nullptr;
}

bool CPieceMultiDocTemplate::ActivateOpen(const PieceIdentite& identite, const CFactureDoc* except) {
  for (const auto& document : m_documents) {
    if (document.get() == except || !document->IsPieceOuverte(identite)) continue;
    if (CFactureMDIChildWnd* frame = GetFrame(document.get())) {
      if (QMdiArea* area = frame->mdiArea())
        area->setActiveSubWindow(frame);
      else
        frame->activateWindow();
    }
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
  CFactureDoc* doc = document.get();
  m_documents.push_back(std::move(document));
  auto* frame = new CFactureMDIChildWnd(this, doc, CPieceEditorApp::Get().GetTypePiece());
  doc->SetFrame(frame);
  m_frames.emplace_back(doc, frame);
  frame->setWindowTitle(ToQString(doc->GetTitle()));
  if (QMdiArea* area = CPieceEditorApp::Get().m_area) area->addSubWindow(frame);
  if (visible) frame->show();
  // A stored document opens on its second tab: the lines, or the footer of
  // a deposit invoice.
  if (identite) frame->SelectTab(1);
  return doc;
}

void CPieceMultiDocTemplate::OnTitleChanged(CFactureDoc* document) {
  if (CFactureMDIChildWnd* frame = GetFrame(document)) frame->setWindowTitle(ToQString(document->GetTitle()));
}

bool CPieceMultiDocTemplate::CanCloseFrame(CFactureDoc* document) {
  if (!document->SaveModified()) return false;
  document->OnCloseDocument();
  return true;
}

void CPieceMultiDocTemplate::OnFrameDestroyed(CFactureDoc* document) {
  std::erase_if(m_frames, [&](const auto& entry) { return entry.first == document; });
  for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
    if (it->get() != document) continue;
    m_documents.erase(it);
    return;
  }
}

bool CPieceMultiDocTemplate::SaveAllModified() {
  for (const auto& document : m_documents)
    if (!document->SaveModified()) return false;
  return true;
}

void CPieceMultiDocTemplate::CloseAllDocuments(bool) {
  while (!m_frames.empty()) {
    auto [document, frame] = m_frames.front();
    document->OnCloseDocument();
    frame->CloseWithoutAsking();
    delete frame;  // its destruction forgets the document
  }
  m_documents.clear();
}
