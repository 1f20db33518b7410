#include "management/editor/COuvrirPiecesDoc.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>

#include "base/StringText.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/mailer/EMailSender.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/COuvrirPiecesMDIChildWnd.h"
#include "management/editor/COuvrirPiecesView.h"
#include "management/editor/CPieceEditorApp.h"
#include "ui/controls/EEditNoPiece.h"
#include "ui/merge/CGenererPieceHtml.h"
#include "ui/merge/CPieceMerge.h"

namespace {

bool HasLineBreak(const Chaine& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == '\r' || text[i] == '\n') return true;
  return false;
}

}  // namespace

COuvrirPiecesDoc::~COuvrirPiecesDoc() = default;

void COuvrirPiecesDoc::SetPick(EEditNoPiece* edit, SNoPiece* value, QWidget* window) {
  m_pickEdit = edit;
  m_pickValue = value;
  m_pickWindow = window;
}

void COuvrirPiecesDoc::Choisir(const PieceIdentite& identite) {
  if (!m_pickEdit || !m_pickValue) return;
  std::memcpy(m_pickValue->prefixe, identite.prefixe, sizeof m_pickValue->prefixe);
  m_pickValue->numero = identite.numero;
  m_pickEdit->SetNoPiece(m_pickValue);
  if (m_pickWindow) SendWindowMessage(m_pickWindow, 2125, 0, 0);
  SetPick(nullptr, nullptr, nullptr);
}

COuvrirPiecesDoc::FusionDialog& COuvrirPiecesDoc::Dialogue() {
  static FusionDialog dialog = [](long position, Fusion& fusion, QWidget* parent) {
    CPiece pieces;
    if (pieces.RePos(position) < 0) return false;
    const uint8_t type = static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece];
    CGenererPieceHtml merge(position, TypePiece::GetNom(type), parent);
    if (merge.exec() != QDialog::Accepted) return false;
    fusion.fichier = merge.GetOutputPath();
    fusion.adresse = merge.GetRecipientAddress();
    fusion.nom = merge.GetRecipientName();
    fusion.objet = merge.GetSubject();
    fusion.message = merge.GetMessage();
    fusion.autreTexte = merge.GetCaption();
    fusion.sortie = merge.TakeOutput();
    return true;
  };
  return dialog;
}

void COuvrirPiecesDoc::SendDocumentsByMail(const std::vector<long>& positions, QWidget* parent) {
  m_aEnvoyer = positions;
  for (long position : positions) {
    Fusion fusion;
    if (!Dialogue()(position, fusion, parent)) {
      if (positions.size() > 1 &&
          EAppServices::ShowTaskMessage(parent, Texte(IDS_ARRETER_ENVOI),
                                        EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                        EAppServices::kTaskIconInformation, EAppServices::kIdNo) == EAppServices::kIdYes)
        return;
      continue;
    }
    m_nom = fusion.nom;
    m_adresse = fusion.adresse;
    m_autreTexte = fusion.autreTexte;
    m_message = fusion.message;
    m_objet = fusion.objet;
    SendMail(fusion, positions.size() == 1, parent);
  }
}

bool COuvrirPiecesDoc::SendMail(const Fusion& fusion, bool montrer, QWidget* parent) {
  // Every header of the message comes from the dialog: a line break would
  // start another header.
  const std::string adresse = fusion.adresse.GetString();
  if (!EMailSender::IsValidAddress(adresse) || HasLineBreak(fusion.adresse) || HasLineBreak(fusion.nom) ||
      HasLineBreak(fusion.objet)) {
    Chaine texte;
    texte.Format(Texte(IDS_ADRESSE_INVALIDE).GetString(), fusion.adresse.GetString());
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  EAppServices::kIdOk);
    return false;
  }
  if (montrer) {
    Chaine instruction, contenu;
    instruction.Format(Texte(IDS_ENVOYER).GetString(),
                       (fusion.nom.IsEmpty() ? fusion.adresse : fusion.nom).GetString());
    contenu.Format(Texte(IDS_OBJET).GetString(), fusion.objet.GetString());
    contenu += "\n\n";
    contenu += fusion.message;
    // Held back by the user: nothing said, as a mail window closed.
    if (EAppServices::ShowTaskMessage(parent, instruction, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      contenu, EAppServices::kTaskIconInformation,
                                      EAppServices::kIdYes) != EAppServices::kIdYes)
      return false;
  }
  EMailOutgoing mail;
  mail.to.push_back(adresse);
  mail.subject = fusion.objet.GetString();
  mail.text = fusion.message.GetString();
  if (!fusion.fichier.IsEmpty()) {
    QFile file(ToQString(fusion.fichier));
    if (!file.open(QIODevice::ReadOnly)) return false;
    EMailOutgoingAttachment attachment;
    attachment.name = FromQString(QFileInfo(file).fileName()).GetString();
    const QByteArray data = file.readAll();
    attachment.data.assign(data.constData(), static_cast<size_t>(data.size()));
    mail.attachments.push_back(std::move(attachment));
  }
  EMailSender sender(CReservArtRappel::ReglagesMail());
  if (sender.Send(mail)) return true;
  EAppServices::ShowTaskMessage(parent, Texte(IDS_ENVOI_ECHOUE), EAppServices::kTaskButtonOk,
                                Chaine(sender.GetError().c_str()), EAppServices::kTaskIconError, EAppServices::kIdOk);
  return false;
}

// --- the template ---------------------------------------------------------------------

COuvrirPiecesDocTemplate::COuvrirPiecesDocTemplate(QMdiArea* area, CPieceMultiDocTemplate* editeur, bool achat)
    : m_area(area), m_editeur(editeur), m_achat(achat) {}

COuvrirPiecesDocTemplate::~COuvrirPiecesDocTemplate() {
  for (const QPointer<COuvrirPiecesMDIChildWnd>& frame : m_frames) delete frame.data();
}

COuvrirPiecesView* COuvrirPiecesDocTemplate::GetView() const {
  for (const QPointer<COuvrirPiecesMDIChildWnd>& frame : m_frames)
    if (frame) return frame->GetView();
  return nullptr;
}

COuvrirPiecesView* COuvrirPiecesDocTemplate::Create(std::unique_ptr<COuvrirPiecesDoc> document) {
  auto* frame = new COuvrirPiecesMDIChildWnd(std::move(document), m_achat);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->GetView()->SetEditeur(m_editeur);
  if (m_area) m_area->addSubWindow(frame);
  m_frames.emplace_back(frame);
  frame->GetView()->OnInitialUpdate();
  frame->show();
  return frame->GetView();
}

COuvrirPiecesView* COuvrirPiecesDocTemplate::Open() {
  if (COuvrirPiecesView* open = GetView()) {
    // One list at most: the open one comes forward on the type asked.
    for (QWidget* w = open; w; w = w->parentWidget())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        if (m_area) m_area->setActiveSubWindow(sub);
        break;
      }
    open->SelectType(m_achat ? CPieceEditorApp::Get().GetTypeAchat() : CPieceEditorApp::Get().GetTypeVente());
    return open;
  }
  return Create(std::make_unique<COuvrirPiecesDoc>(m_option));
}

COuvrirPiecesView* COuvrirPiecesDocTemplate::OpenForPick(EEditNoPiece* edit, SNoPiece* value, QWidget* window) {
  auto document = std::make_unique<COuvrirPiecesDoc>(m_option);
  document->SetPick(edit, value, window);
  return Create(std::move(document));
}
