#include "management/stock/CPieceStockMultiDocTemplate.h"

#include <QMdiArea>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/documents/CTQtemp.h"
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
  return m_fenetres.GetFrame(document);
}

CStockDoc* CPieceStockMultiDocTemplate::FindOpen(const PieceIdentite& identite) const {
  for (const auto& document : m_fenetres.Documents())
    if (document->GetPositionEnregistree() >= 0 && document->GetIdentite() == identite) return document.get();
  return nullptr;
}

bool CPieceStockMultiDocTemplate::ActivateOpen(const PieceIdentite& identite) {
  CStockDoc* document = FindOpen(identite);
  if (document) m_fenetres.Activate(document);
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

void CPieceStockMultiDocTemplate::SetLignesEnAttente(std::unique_ptr<CTQtemp> manques) { m_enAttente = std::move(manques); }

CStockDoc* CPieceStockMultiDocTemplate::OpenDocumentFile(const PieceIdentite* identite, bool visible) {
  // Pending lines go to this opening only, and only to a new stock entry.
  const std::unique_ptr<CTQtemp> enAttente = std::move(m_enAttente);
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
  for (const auto& document : m_fenetres.Documents()) {
    if (document->GetType() != m_type) continue;
    const bool meme = identite ? std::strncmp(document->GetIdentite().prefixe, identite->prefixe, 4) == 0
                               : document->GetPositionEnregistree() < 0;
    if (!meme) continue;
    m_fenetres.Activate(document.get());
    return nullptr;
  }
  auto document = std::make_unique<CStockDoc>(this, m_type);
  if (identite ? !document->OnOpenDocument(*identite) : !document->OnNewDocument()) {
    document->OnCloseDocument();
    return nullptr;
  }
  if (enAttente && !identite && m_type == TypePiece::kEntreeStock) document->AjouterLignesManquantes(*enAttente);
  CStockDoc* doc = m_fenetres.Keep(std::move(document));
  m_fenetres.Attach(doc, new CStockMDIChildWnd(this, doc), m_area, visible);
  return doc;
}

void CPieceStockMultiDocTemplate::OnTitleChanged(CStockDoc* document) { m_fenetres.OnTitleChanged(document); }

bool CPieceStockMultiDocTemplate::CanCloseFrame(CStockDoc* document) { return m_fenetres.CanCloseFrame(document); }

void CPieceStockMultiDocTemplate::OnFrameDestroyed(CStockDoc* document) { m_fenetres.OnFrameDestroyed(document); }

bool CPieceStockMultiDocTemplate::SaveAllModified() { return m_fenetres.SaveAllModified(); }

void CPieceStockMultiDocTemplate::CloseAllDocuments(bool) { m_fenetres.CloseAll(); }
