#include "management/editor/CAffecterAffaireDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>

#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CAffaire.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "dict/Ligne.h"
#include "dict/Objet.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "management/editor/BoutonsDialogue.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"

namespace {

// Where a document and a line keep their deal and its object; both have
// the same widths.
constexpr int kCodePiece = dict::Piece::Code.offset, kObjetPiece = dict::Piece::LibellePiece.offset;
constexpr int kCodeLigne = dict::Ligne::CodeAffaire.offset, kObjetLigne = dict::Ligne::TexteAffaire.offset;
constexpr int kTailleCode = dict::Ligne::CodeAffaire.width, kTailleObjet = dict::Ligne::TexteAffaire.width;
static_assert(dict::Piece::Code.width == kTailleCode && dict::Piece::LibellePiece.width == kTailleObjet);

}  // namespace

CAffecterAffaireDlg::CAffecterAffaireDlg(Cible cible, QWidget* parent) : GDialog(IDD, parent), m_cible(cible) {
  setWindowTitle(QStringLiteral("Relation Client"));
  auto* layout = new QVBoxLayout(this);
  auto* champs = new QFormLayout;
  m_affaire = new GEditCombo(IDC_AFFAIRE, this);
  m_objet = new QComboBox(this);
  m_objet->setObjectName(QStringLiteral("ctl%1").arg(IDC_OBJET));
  m_objet->setEditable(true);
  m_objet->setInsertPolicy(QComboBox::NoInsert);
  // A document or a line keeps a shorter object than an action.
  m_objet->lineEdit()->setMaxLength(cible == cibleAucune ? CHistAction::kLibelleSize - 1 : kTailleObjet - 1);
  champs->addRow(QString::fromUtf8("&Code affaire :"), m_affaire);
  champs->addRow(QString::fromUtf8("&Objet :"), m_objet);
  layout->addLayout(champs);
  layout->addWidget(BoutonsOkAnnuler(this));
  m_action.InitBuffer();
}

CAffecterAffaireDlg::CAffecterAffaireDlg(const std::vector<long>& selection, QWidget* parent)
    : CAffecterAffaireDlg(ciblePieces, parent) {
  m_selection = selection;
}

CAffecterAffaireDlg::CAffecterAffaireDlg(uint8_t* ligne, QWidget* parent) : CAffecterAffaireDlg(cibleLigne, parent) {
  m_ligne = ligne;
}

CAffecterAffaireDlg::CAffecterAffaireDlg(QWidget* parent) : CAffecterAffaireDlg(cibleAucune, parent) {}

bool CAffecterAffaireDlg::Affecter(const std::vector<long>& selection, QWidget* parent) {
  CAffecterAffaireDlg dialogue(selection, parent);
  return dialogue.exec() == QDialog::Accepted;
}

bool CAffecterAffaireDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  // One document selected shows its values; several show none.
  std::vector<uint8_t> piece;
  if (m_cible == ciblePieces && m_selection.size() == 1) {
    CPiece pieces;
    pieces.SetReadLinks(false);
    if (pieces.RePos(m_selection.front()) >= 0) {
      const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
      piece.assign(r, r + CPiece::kTailleRecord);
    }
  }
  RemplirObjets();
  m_affaire->Init(CAffaire::kTableId, 0, 1, dict::Affaire::CodeAffaire.id);
  const uint8_t* source = nullptr;
  int code = 0, objet = 0;
  if (m_cible == cibleLigne) {
    source = m_ligne;
    code = kCodeLigne;
    objet = kObjetLigne;
  } else if (!piece.empty()) {
    source = piece.data();
    code = kCodePiece;
    objet = kObjetPiece;
  }
  if (source) {
    char cle[kTailleCode] = {};
    std::memcpy(cle, source + code, kTailleCode - 1);
    CAffaire affaires;
    if (cle[0] && affaires.GetEqual(0, cle, kTailleCode) >= 0) m_affaire->SetData(affaires.GetCurrent());
    m_objet->setEditText(ToQString(facture::Texte(source, objet, kTailleObjet)));
  }
  return true;
}

void CAffecterAffaireDlg::RemplirObjets() {
  m_objet->clear();
  EDataTable objets(dict::Objet::kTableId, nullptr);
  objets.SetReadLinks(false);
  for (long p = objets.GetFirst(1); p >= 0; p = objets.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(objets.GetBuffer());
    const QString texte = ToQString(facture::Texte(r, dict::Objet::Libelle.offset, dict::Objet::Libelle.width));
    if (texte.isEmpty() || m_objet->findText(texte, Qt::MatchExactly) >= 0) continue;
    int16_t numero = 0;
    std::memcpy(&numero, r + dict::Objet::NumObjet.offset, sizeof numero);
    m_objet->addItem(texte, numero);
  }
  m_objet->model()->sort(0);
  m_objet->setCurrentIndex(-1);
}

bool CAffecterAffaireDlg::LireAffaire(Chaine& code) {
  code = Chaine();
  if (m_affaire->text().trimmed().isEmpty()) return true;
  const long position = m_affaire->SeekValue();
  CAffaire affaires;
  if (position < 0 || !m_affaire->IsExactMatch() || affaires.RePos(position) < 0) {
    facture::Message(this, IDS_AFFAIRE_INCONNUE, EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning,
                     FromQString(m_affaire->text().trimmed()));
    m_affaire->setFocus();
    return false;
  }
  code = facture::Texte(static_cast<const uint8_t*>(affaires.GetBuffer()), CAffaire::kCodeAffaire,
                        CAffaire::kCodeAffaireSize);
  return true;
}

void CAffecterAffaireDlg::OnOK() {
  Chaine code;
  if (!LireAffaire(code)) return;
  const Chaine objet = FromQString(m_objet->currentText());
  switch (m_cible) {
    case cibleLigne:
      parties::CopierCode(reinterpret_cast<char*>(m_ligne + kCodeLigne), code.GetString(), kTailleCode);
      objet.CopyToBuffer(reinterpret_cast<char*>(m_ligne + kObjetLigne), kTailleObjet);
      break;
    case cibleAucune: {
      auto* a = static_cast<uint8_t*>(m_action.GetBuffer());
      objet.CopyToBuffer(reinterpret_cast<char*>(a + CHistAction::kLibelle), CHistAction::kLibelleSize);
      parties::CopierCode(reinterpret_cast<char*>(a + CHistAction::kCodeAffaire), code.GetString(),
                          CHistAction::kCodeAffaireSize);
      break;
    }
    case ciblePieces:
      if (!AffecterPieces(code.GetString(), objet)) return;
      break;
  }
  GDialog::OnOK();
}

bool CAffecterAffaireDlg::AffecterPieces(const char* code, const Chaine& objet) {
  CPiece pieces;
  for (const long position : m_selection) {
    // Gone, or held elsewhere (the lock says so): the next one.
    if (pieces.RePos(position) < 0 || pieces.IsPieceVerrouillee(this, position, true, true)) continue;
    // A refusal is shown and lets the document go.
    if (!pieces.CheckOperationsEnCours(this, 0)) return false;
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    parties::CopierCode(reinterpret_cast<char*>(r + kCodePiece), code, kTailleCode);
    objet.CopyToBuffer(reinterpret_cast<char*>(r + kObjetPiece), kTailleObjet);
    bool ecrit = pieces.StartTransaction();
    if (ecrit) {
      ecrit = m_action.AffecterAffairePiece(r, code, objet) >= 0 && pieces.Update(position) >= 0;
      if (ecrit)
        ecrit = pieces.CloseTransaction();
      else
        pieces.AbortTransaction();
    }
    pieces.Unlock();
    if (!ecrit) return false;
  }
  return true;
}

bool CAffecterAffaireDlg::event(QEvent* e) { return CBrowseDlgTralon::OuvrirListe(e, this) || GDialog::event(e); }
