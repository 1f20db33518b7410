#include "management/stock/CPieceStockMultiDocTemplate.h"

#include <QMdiArea>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/stock/CChoixPieceMvtStockDlg.h"
#include "management/stock/CStockDoc.h"
#include "management/stock/CStockMDIChildWnd.h"

namespace {

constexpr int kCommandeAssemblage = 6175;

void Dire(QWidget* parent, unsigned id, int icone) {
  Chaine texte;
  texte.LoadString(id);
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), icone, 0);
}

ERegValue Tournant() { return ERegValue(ERegKey("Inventaire"), "Tournant"); }

}  // namespace

int CPieceStockMultiDocTemplate::GetDroitCreation(int kind) {
  switch (kind) {
    case TypePiece::kEntreeStock: return 149;
    case TypePiece::kSortieStock: return 152;
    case TypePiece::kInventaire:
    case kInventaireTournant: return 157;
    default: return 0;
  }
}

CPieceStockMultiDocTemplate::CPieceStockMultiDocTemplate() : GDocTemplate(kWindow, "Mouvements de Stock") {}

CPieceStockMultiDocTemplate::~CPieceStockMultiDocTemplate() { CloseAllDocuments(false); }

CStockMDIChildWnd* CPieceStockMultiDocTemplate::GetFrame(const CStockDoc* document) const {
  for (const auto& [doc, frame] : m_frames)
    if (doc == document) return frame;
  return nullptr;
}

void CPieceStockMultiDocTemplate::Activer(const CStockDoc* document) {
  CStockMDIChildWnd* frame = GetFrame(document);
  if (!frame) return;
  if (QMdiArea* area = frame->mdiArea())
    area->setActiveSubWindow(frame);
  else
    frame->activateWindow();
}

CStockDoc* CPieceStockMultiDocTemplate::FindOpen(const PieceIdentite& identite) const {
  for (const auto& document : m_documents)
    if (document->GetPositionEnregistree() >= 0 && document->GetIdentite() == identite) return document.get();
  return nullptr;
}

bool CPieceStockMultiDocTemplate::ActivateOpen(const PieceIdentite& identite) {
  CStockDoc* document = FindOpen(identite);
  if (document) Activer(document);
  return document != nullptr;
}

bool CPieceStockMultiDocTemplate::ChoisirType() {
  CChoixPieceMvtStockDlg choix(m_mainWindow);
  int defaut = m_type;
  if (m_type == TypePiece::kInventaire && Tournant().Get(0u) != 0) defaut = kInventaireTournant;
  choix.SetDefaultButton(defaut);
  const int bouton = choix.DoModal();
  if (bouton == CChoixTypePieceDlg::IDCANCEL) return false;
  const int choisi = bouton == CChoixTypePieceDlg::IDOK ? defaut : bouton;
  const bool inventaire = choisi == TypePiece::kInventaire || choisi == kInventaireTournant;
  m_type = static_cast<uint8_t>(choisi == kInventaireTournant ? static_cast<int>(TypePiece::kInventaire) : choisi);
  if (inventaire) Tournant().Set(choisi == kInventaireTournant ? 1u : 0u);
  const int droit = GetDroitCreation(choisi);
  if (droit && !EWistral::HasRight(droit)) {
    Dire(m_mainWindow, kDroitRefuse, EAppServices::kTaskIconError);
    return false;
  }
  if (inventaire) {
    if (m_inventaire) m_inventaire(choisi == kInventaireTournant);
    return false;
  }
  if (choisi == TypePiece::kOrdreFabrication) {
    if (m_commande) m_commande(kCommandeAssemblage);
    return false;
  }
  return true;
}

CStockDoc* CPieceStockMultiDocTemplate::OpenDocumentFile(const PieceIdentite* identite, bool visible) {
  if (identite) {
    if (ActivateOpen(*identite)) return nullptr;
    m_type = identite->type;
  } else if (m_demanderType && !ChoisirType()) {
    return nullptr;
  }
  if (m_type == TypePiece::kTransfertDepots && !CDepot::IsMultiDepots()) {
    Dire(m_mainWindow, kDeuxiemeDepot, EAppServices::kTaskIconWarning);
    return nullptr;
  }
  // One new document of a kind, one document of a kind and prefix.
  for (const auto& document : m_documents) {
    if (document->GetType() != m_type) continue;
    const bool meme = identite ? std::strncmp(document->GetIdentite().prefixe, identite->prefixe, 4) == 0
                               : document->GetPositionEnregistree() < 0;
    if (!meme) continue;
    Activer(document.get());
    return nullptr;
  }
  auto document = std::make_unique<CStockDoc>(this, m_type);
  if (identite ? !document->OnOpenDocument(*identite) : !document->OnNewDocument()) {
    document->OnCloseDocument();
    return nullptr;
  }
  CStockDoc* doc = document.get();
  m_documents.push_back(std::move(document));
  auto* frame = new CStockMDIChildWnd(this, doc);
  m_frames.emplace_back(doc, frame);
  frame->setWindowTitle(ToQString(doc->GetTitle()));
  if (m_area) m_area->addSubWindow(frame);
  if (visible) frame->show();
  return doc;
}

void CPieceStockMultiDocTemplate::OnTitleChanged(CStockDoc* document) {
  if (CStockMDIChildWnd* frame = GetFrame(document)) frame->setWindowTitle(ToQString(document->GetTitle()));
}

bool CPieceStockMultiDocTemplate::CanCloseFrame(CStockDoc* document) {
  if (!document->SaveModified()) return false;
  document->OnCloseDocument();
  return true;
}

void CPieceStockMultiDocTemplate::OnFrameDestroyed(CStockDoc* document) {
  std::erase_if(m_frames, [&](const auto& entry) { return entry.first == document; });
  std::erase_if(m_documents, [&](const auto& entry) { return entry.get() == document; });
}

bool CPieceStockMultiDocTemplate::SaveAllModified() {
  for (const auto& document : m_documents)
    if (!document->SaveModified()) return false;
  return true;
}

void CPieceStockMultiDocTemplate::CloseAllDocuments(bool) {
  while (!m_frames.empty()) {
    auto [document, frame] = m_frames.front();
    document->OnCloseDocument();
    frame->CloseWithoutAsking();
    delete frame;  // its destruction forgets the document
  }
  m_documents.clear();
}
