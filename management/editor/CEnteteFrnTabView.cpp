#include "management/editor/CEnteteFrnTabView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "dict/Fourn.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GControls.h"
#include "ui/controls/GEditCombo.h"

namespace Piece = dict::Piece;

CEnteteFrnTabView::CEnteteFrnTabView(CFactureDoc* document, QWidget* parent)
    : CEnteteTabView(document, parent, IDD) {
  m_idAutoLiquidation = IDC_AUTOLIQUIDATION_FRN;
  Initialiser();
}

void CEnteteFrnTabView::CreerControles() {
  m_lienNumero = Lien(IDC_LIEN_NUMERO, "N\xB0 de Pi\xE8" "ce :", 6127);
  m_numero = new QLineEdit(this);
  m_numero->setObjectName(QStringLiteral("ctl%1").arg(IDC_NUMERO));
  Ligne(Chaine(), m_lienNumero, m_numero);
  CreerModeTransport();
  m_ttc = Case(IDC_TTC, "&TTC");
  Ligne("&Base de calcul :", m_ttc);
  m_date = Date(IDC_DATE);
  Ligne("&Date de pi\xE8" "ce :", m_date);
  m_devise = new QComboBox(this);
  m_devise->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEVISE));
  Ligne("De&vise : ", m_devise);

  CreerTiers(IDC_GROUPE_FOURN, "Fournisseur ", dict::Fourn::kTableId, dict::Fourn::Code.id, 6232);
  CreerCivilite();
  CreerAdresse(true, IDC_ADRESSE_FACT, IDC_CP_FACT, IDC_VILLE_FACT, IDC_PAYS_FACT);
  CreerAdresse(false, IDC_ADRESSE_LIV_FRN, IDC_CP_LIV_FRN, IDC_VILLE_LIV_FRN, IDC_PAYS_LIV_FRN);

  m_delai = new QSpinBox(this);
  m_delai->setObjectName(QStringLiteral("ctl%1").arg(IDC_DELAI));
  m_delai->setRange(0, kDelaiMax);
  m_delai->setSuffix(QStringLiteral(" jours"));
  Ligne("D\xE9lai de &livraison :", m_delai);
  m_dateLivraison = Date(IDC_DATE_LIVRAISON_FRN);
  Ligne("Date de livrais&on :", m_dateLivraison);
  CreerReference(IDC_REFERENCE_FRN, "R\xE9" "f\xE9rence");
  m_commercial = Combo(IDC_COMMERCIAL, dict::Representant::kTableId, 0, 1, dict::Representant::Code.id,
                       CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant);
  Ligne(Chaine(), Lien(26307, "Commercial :", 0), m_commercial);
  m_autoLiquidation = Case(IDC_AUTOLIQUIDATION_FRN, "G\xE9rer la pi\xE8" "ce en Auto-liquidation");
  Ligne(Chaine(), m_autoLiquidation);

  connect(m_delai, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
    if (m_delai->signalsBlocked()) return;
    // Into the record first: marking the document modified refreshes the
    // tab from it.
    RecordPut<uint16_t>(Entete(), Piece::DelaiLivraisonJours.offset, static_cast<uint16_t>(m_delai->value()));
    GetDocument()->SetModifiedFlag(true);
    PostWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_DELAI);
  });
  connect(m_autoLiquidation, &QCheckBox::clicked, this, [this] { OnAutoLiquidation(m_autoLiquidation); });
}

void CEnteteFrnTabView::InitValidable() {
  CFactureDoc* doc = GetDocument();
  const uint8_t* c = Entete();
  bool validable = false;
  bool charge = true;
  int focus = 0;
  if (c[CPiece::kCloture]) {
    validable = false;
  } else if (c[CPiece::kEtatLivraisonPartielle]) {
    validable = doc->GetPiece().IsError() == dbOk;
    if (validable && c[CPiece::kTypePiece] == TypePiece::kCommandeFournisseur)
      facture::Information(doc->GetParentWindow(), kReceptionneePartiellement);
  } else if (c[CPiece::kCodeTiers]) {
    bool remis = false;
    validable = doc->GetCopie().VerifierReglementsEcheances(&remis, false) || remis;
  } else {
    charge = false;
    focus = IDC_CODE;
  }
  doc->SetCharge(charge);
  doc->SetValidable(validable, focus);
  OnValidable(focus);
}

void CEnteteFrnTabView::OnValidable(int focus) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  ActiverControles(focus,
                   {IDC_CHOIX_ADRESSE_FACT, IDC_CHOIX_ADRESSE_LIV, IDC_LIEN_ADRESSE_FACT, IDC_LIEN_ADRESSE_LIV, IDC_TTC,
                    IDC_AUTOLIQUIDATION_FRN},
                   societe && societe[dict::Societe::FournsCodeAuto.offset]);
  // The spin box of the delay is an edit of the form.
  m_delai->setEnabled(GetDocument()->IsValidable());
}

bool CEnteteFrnTabView::OnControleModifie(int id) {
  uint8_t* c = Entete();
  const EDate date = RecordGet<EDate>(c, CPiece::kDatePiece);
  switch (id) {
    case IDC_DATE:
      GetDocument()->OnEnteteModified(IDC_DATE);
      GetDocument()->OnEnteteModified(IDC_DATE_LIVRAISON_FRN);
      LireDates();
      return false;
    case IDC_DATE_LIVRAISON_FRN: {
      const int jours = RecordGet<EDate>(c, CPiece::kDateLivraison).DateEnJulien() - date.DateEnJulien();
      RecordPut<uint16_t>(c, Piece::DelaiLivraisonJours.offset, static_cast<uint16_t>(jours < 1 ? 0 : jours));
      const QSignalBlocker bloque(m_delai);
      m_delai->setValue(RecordGet<uint16_t>(c, Piece::DelaiLivraisonJours.offset));
      return true;
    }
    case IDC_DELAI: {
      const uint16_t delai = RecordGet<uint16_t>(c, Piece::DelaiLivraisonJours.offset);
      RecordPut<EDate>(c, CPiece::kDateLivraison, date + delai);
      LireDates();
      return true;
    }
    case IDC_AUTOLIQUIDATION_FRN:
      c[CPiece::kAutoLiquidation] = m_autoLiquidation->isChecked();
      m_ttc->setEnabled(GetDocument()->IsValidable() && !c[CPiece::kAutoLiquidation]);
      m_ttc->setChecked(c[CPiece::kSaisieTTC] != 0);
      return true;
    default:
      return CEnteteTabView::OnControleModifie(id);
  }
}

bool CEnteteFrnTabView::AvecModeTransport() const {
  const uint8_t* c = Entete();
  if (!c[CPiece::kCodeTiers]) return false;
  CFourn fournisseurs;
  return fournisseurs.GetEqual(0, c + CPiece::kCodeTiers, CFourn::kTailleCode) >= 0 &&
         static_cast<const uint8_t*>(fournisseurs.GetBuffer())[CFourn::kTypeFourn] == kRegimeUE;
}

bool CEnteteFrnTabView::OnEnregistrementTrouve(int id, EEditCombo* combo) {
  if (id != IDC_CODE) return CEnteteTabView::OnEnregistrementTrouve(id, combo);
  GetDocument()->SetModifiedFlag(true);
  // Chosen by its code, the supplier's terms complete the due dates.
  GetDocument()->GenererEcheancesReste(false);
  Rafraichir();
  return true;
}

void CEnteteFrnTabView::Rafraichir() {
  CEnteteTabView::Rafraichir();
  if (m_delai) {
    const QSignalBlocker bloque(m_delai);
    m_delai->setValue(RecordGet<uint16_t>(Entete(), Piece::DelaiLivraisonJours.offset));
  }
}
