#include "management/editor/CEnteteTabView.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>
#include <tuple>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/documents/CDetailsEtatDevis.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "dict/Adresses.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/GrilleTarifs.h"
#include "dict/Representant.h"
#include "dict/Villes.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "ui/controls/ComboChoix.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/browse/CBrowseGridMethodTralon.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GControls.h"
#include "ui/controls/GEditCombo.h"

namespace {

namespace Piece = dict::Piece;

// The address block of a document or an address record: text, post code
// and city (144 bytes), country (2) and one flag byte.
constexpr int kTailleBlocAdresse = Piece::AdresseFacturation.End() - Piece::Adresse.offset;
static_assert(kTailleBlocAdresse == dict::Adresses::Incomplete.End() - dict::Adresses::Adresse.offset);
// The contact name inside the document's contact block.
constexpr int kNomDansContact = CContacts::kNomContact - CContacts::kContact;

constexpr unsigned kRegimes[] = {5192, 4808, 5193, 5194, 7445, 7443, 7444};

const uint8_t* SocieteRecord() { return EAppServices::CurrentSocieteRecord(); }

bool ReglageEnteteTabView(int offset) {
  const uint8_t* societe = SocieteRecord();
  return societe && societe[offset] != 0;
}

// Controls whose enabled state follows the document's: edits, date
// pickers, combos and the few buttons the tab names.
bool SuitValidable(QWidget* w, std::initializer_list<int> boutons) {
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateTimeEdit*>(w)) {
    // The edit inside a combo follows its combo.
    return !qobject_cast<QComboBox*>(w->parentWidget());
  }
  const int id = GetControlId(w);
  for (const int b : boutons)
    if (id == b) return true;
  return false;
}

}  // namespace

CEnteteTabView::CEnteteTabView(CFactureDoc* document, QWidget* parent) : CEnteteTabView(document, parent, IDD) {
  Initialiser();
}

CEnteteTabView::CEnteteTabView(CFactureDoc* document, QWidget* parent, unsigned templateId)
    : CFacturePageOf<ETabFormView>(document, templateId, parent) {
  auto* layout = new QVBoxLayout(this);
  m_grille = new QGridLayout;
  layout->addLayout(m_grille);
  layout->addStretch();
}

bool CEnteteTabView::IsAchat() const { return TypePiece::IsAchat(Entete()[CPiece::kTypePiece]); }

uint8_t* CEnteteTabView::Entete() const { return static_cast<uint8_t*>(GetDocument()->GetCopie().GetBuffer()); }

void CEnteteTabView::Ligne(const Chaine& libelle, QWidget* a, QWidget* b) {
  const int row = m_grille->rowCount();
  if (!libelle.IsEmpty()) m_grille->addWidget(new QLabel(ToQString(libelle), this), row, 0);
  if (a) m_grille->addWidget(a, row, 1, 1, b ? 1 : 2);
  if (b) m_grille->addWidget(b, row, 2);
}

EEdit* CEnteteTabView::Edit(int id, int offset, int width, int16_t type) {
  auto* edit = new EEdit(id, this);
  edit->Bind(EFieldDesc{type, offset, width, 0});
  return edit;
}

GURLButton* CEnteteTabView::Lien(int id, const Chaine& texte, unsigned tip) {
  auto* lien = new GURLButton(id, this);
  lien->setText(ToQString(texte));
  if (tip) lien->setToolTip(ToQString(Texte(tip)));
  return lien;
}

GEditCombo* CEnteteTabView::Combo(int id, uint32_t table, int key1, int key2, uint32_t variable, int offset,
                                  int width) {
  auto* combo = new GEditCombo(id, this);
  combo->Bind(EFieldDesc{0, offset, width, 0});
  combo->Init(table, key1, key2, variable);
  return combo;
}

QComboBox* CEnteteTabView::ComboPays(int id) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QStringLiteral("ctl%1").arg(id));
  CPays::RemplirComboPays(combo, 0);
  return combo;
}

CDateEdit* CEnteteTabView::Date(int id) {
  auto* date = new CDateEdit(id, this);
  connect(date, &QDateEdit::dateChanged, this, [this, date, id] {
    if (date->signalsBlocked() || !GetDocument()) return;
    const int offset = id == IDC_DATE ? CPiece::kDatePiece
                       : id == IDC_VALIDITE ? Piece::DateFollow.offset
                                            : CPiece::kDateLivraison;
    // The picker then posts its change (2125) to the tab.
    EcrireDate(date, offset);
  });
  return date;
}

QCheckBox* CEnteteTabView::Case(int id, const Chaine& texte) {
  auto* box = new QCheckBox(ToQString(texte), this);
  box->setObjectName(QStringLiteral("ctl%1").arg(id));
  return box;
}

void CEnteteTabView::EcrireDate(CDateEdit* edit, int offset) { RecordPut<EDate>(Entete(), offset, edit->GetDate()); }

void CEnteteTabView::LireDates() {
  const uint8_t* c = Entete();
  for (auto [edit, offset] : {std::pair{m_date, CPiece::kDatePiece}, std::pair{m_dateLivraison, CPiece::kDateLivraison},
                              std::pair{m_validite, static_cast<int>(Piece::DateFollow.offset)}}) {
    if (!edit) continue;
    const QSignalBlocker bloque(edit);
    edit->SetDate(RecordGet<EDate>(c, offset));
  }
}

void CEnteteTabView::CreerControlesVente() {
  const uint8_t type = Entete()[CPiece::kTypePiece];
  m_lienNumero = Lien(IDC_LIEN_NUMERO, "N\xB0 de Pi\xE8" "ce :", 6127);
  m_numero = new QLineEdit(this);
  m_numero->setObjectName(QStringLiteral("ctl%1").arg(IDC_NUMERO));
  Ligne(Chaine(), m_lienNumero, m_numero);
  m_libEtat = new QLabel(ToQString(Chaine("Etat du devis :")), this);
  m_libEtat->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIB_ETAT));
  m_etat = new QComboBox(this);
  m_etat->setObjectName(QStringLiteral("ctl%1").arg(IDC_ETAT));
  m_detailEtat = new QComboBox(this);
  m_detailEtat->setObjectName(QStringLiteral("ctl%1").arg(IDC_DETAIL_ETAT));
  m_detailEtat->setEditable(true);
  m_detailEtat->setInsertPolicy(QComboBox::NoInsert);
  m_detailEtat->lineEdit()->setMaxLength(CPiece::kTailleCommentaireEtatDevis - 1);
  m_grille->addWidget(m_libEtat, m_grille->rowCount(), 0);
  m_grille->addWidget(m_etat, m_grille->rowCount() - 1, 1);
  m_grille->addWidget(m_detailEtat, m_grille->rowCount() - 1, 2);
  m_date = Date(IDC_DATE);
  m_validite = Date(IDC_VALIDITE);
  m_dateLivraison = Date(IDC_DATE_LIVRAISON);
  Ligne("&Date de pi\xE8" "ce :", m_date);
  Ligne("Date de &validit\xE9 :", m_validite);
  Ligne("Date de livrais&on :", m_dateLivraison);
  m_ttc = Case(IDC_TTC, "&TTC");
  Ligne(Chaine(), m_ttc);
  CreerModeTransport();

  CreerTiers(IDC_GROUPE_TIERS, "Client ", dict::Client::kTableId, dict::Client::Code.id, 5620);
  m_regime = new QComboBox(this);
  m_regime->setObjectName(QStringLiteral("ctl%1").arg(IDC_REGIME));
  for (size_t i = 0; i < std::size(kRegimes); ++i) m_regime->addItem(ToQString(Texte(kRegimes[i])), static_cast<int>(i));
  m_regime->view()->setMinimumWidth(320);
  Ligne("T&ype :", m_regime);
  CreerCivilite();

  CreerAdresse(true, IDC_ADRESSE_FACT, IDC_CP_FACT, IDC_VILLE_FACT, IDC_PAYS_FACT);
  m_commercial = Combo(IDC_COMMERCIAL, dict::Representant::kTableId, 0, 1, dict::Representant::Code.id, CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant);
  Ligne("Commercial :", m_commercial);
  m_grilleTarifs = Combo(IDC_GRILLE, dict::GrilleTarifs::kTableId, 0, 1, dict::GrilleTarifs::CodeGrille.id, CPiece::kCodeGrille, Piece::CodeGrille.width);
  Ligne("Grille de tarifs :", m_grilleTarifs);
  CreerAdresse(false, IDC_ADRESSE_LIV, IDC_CP_LIV, IDC_VILLE_LIV, IDC_PAYS_LIV);
  m_tarif = new QComboBox(this);
  m_tarif->setObjectName(QStringLiteral("ctl%1").arg(IDC_TARIF));
  if (CSociete* societe = facture::Societe()) societe->RemplirComboTarifs(m_tarif);
  Ligne("&Tarif :", m_tarif);
  m_devise = new QComboBox(this);
  m_devise->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEVISE));
  Ligne("De&vise :", m_devise);
  CreerReference(IDC_REFERENCE, "R\xE9" "f\xE9rence ");
  m_autoLiquidation = Case(IDC_AUTOLIQUIDATION, "Auto-liquidation");
  Ligne(Chaine(), m_autoLiquidation);
  m_mention = Edit(IDC_MENTION, Piece::TexteAutoLiquidation.offset, Piece::TexteAutoLiquidation.width, 0);
  Ligne("Mention \xE0 imprimer sur le document : ", m_mention);

  // Only quotes and orders show a delivery date picker.
  m_dateLivraison->setVisible(type <= TypePiece::kCommandeClient);
  const bool devis = type == TypePiece::kDevis;
  for (QWidget* w : {static_cast<QWidget*>(m_libEtat), static_cast<QWidget*>(m_etat),
                     static_cast<QWidget*>(m_detailEtat), static_cast<QWidget*>(m_validite)})
    w->setVisible(devis);

  connect(m_etat, qOverload<int>(&QComboBox::activated), this, [this] { OnEtatDevis(); });
  connect(m_detailEtat, qOverload<int>(&QComboBox::activated), this, [this] { OnDetailEtatDevis(false); });
  connect(m_detailEtat->lineEdit(), &QLineEdit::textEdited, this, [this] { OnDetailEtatDevis(true); });
  connect(m_regime, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    Entete()[CPiece::kRegimeTaxe] = static_cast<uint8_t>(m_regime->itemData(index).toInt());
    AfficherModeTransport();
    SendWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_REGIME, 0);
  });
  connect(m_tarif, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    Entete()[CPiece::kNumTarif] = static_cast<uint8_t>(m_tarif->itemData(index).toInt());
    SendWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_TARIF, 0);
  });
  connect(m_autoLiquidation, &QCheckBox::clicked, this, [this] { OnAutoLiquidation(m_autoLiquidation); });
}

void CEnteteTabView::CreerControles() { CreerControlesVente(); }

void CEnteteTabView::CreerModeTransport() {
  m_libModeTransport = new QLabel(ToQString(Chaine("&Mode de transport :")), this);
  m_modeTransport = new EEditModeTrans(IDC_MODE_TRANSPORT, this);
  m_modeTransport->SetBuffer(Piece::ModeTransport.id, Entete());
  m_libModeTransport->setBuddy(m_modeTransport);
  const int row = m_grille->rowCount();
  m_grille->addWidget(m_libModeTransport, row, 0);
  m_grille->addWidget(m_modeTransport, row, 1, 1, 2);
}

void CEnteteTabView::CreerReference(int id, const char* libelle) {
  Ligne(libelle, Edit(id, Piece::Reference.offset, Piece::Reference.width, Piece::Reference.type));
}

bool CEnteteTabView::AvecModeTransport() const { return Entete()[CPiece::kRegimeTaxe] == kRegimeUE; }

void CEnteteTabView::AfficherModeTransport() {
  if (!m_modeTransport) return;
  const bool visible = AvecModeTransport();
  m_libModeTransport->setVisible(visible);
  m_modeTransport->setVisible(visible);
}

bool CEnteteTabView::IsCentralisation() const {
  return CPiece::IsVenteCaisse(Entete());
}

void CEnteteTabView::CreerTiers(int idGroupe, const char* groupe, uint32_t table, uint32_t code, unsigned tip) {
  m_groupeTiers = new QLabel(ToQString(Chaine(groupe)), this);
  m_groupeTiers->setObjectName(QStringLiteral("ctl%1").arg(idGroupe));
  m_icone = new QLabel(this);
  m_icone->setObjectName(QStringLiteral("ctl%1").arg(IDC_ICONE));
  Ligne(Chaine(), m_groupeTiers, m_icone);
  m_code = Combo(IDC_CODE, table, 0, 1, code, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  Ligne(Chaine(), Lien(IDC_LIEN_CODE, "Code :", tip), m_code);
  m_nom = Edit(IDC_NOM, Piece::NomTiers.offset, Piece::NomTiers.width, Piece::NomTiers.type);
  Ligne("&Raison sociale :", m_nom);
}

void CEnteteTabView::CreerCivilite() {
  m_civilite = new QComboBox(this);
  m_civilite->setObjectName(QStringLiteral("ctl%1").arg(IDC_CIVILITE));
  m_civilite->setEditable(true);
  m_civilite->lineEdit()->setMaxLength(Piece::Texte427.width - 1);
  if (CSociete* societe = facture::Societe()) societe->RemplirComboCivilites(m_civilite);
  Ligne("C&ivilit\xE9 :", m_civilite);
}

void CEnteteTabView::CreerAdresse(bool facturation, int idAdresse, int idCp, int idVille, int idPays) {
  const int bloc = facturation ? CPiece::kAdresse1 : CPiece::kAdresse2;
  const int contact = facturation ? CPiece::kContactFacturation : CPiece::kContactLivraison;
  Ligne(Chaine(), Lien(facturation ? IDC_LIEN_ADRESSE_FACT : IDC_LIEN_ADRESSE_LIV,
                       facturation ? "Adresse de Facturation" : "Adresse de Livraison", 6708));
  GEditCombo* combo = Combo(facturation ? IDC_CONTACT_FACT : IDC_CONTACT_LIV, CContacts::kTableId, 6, 6,
                            dict::Contacts::NomContact.id, contact + kNomDansContact, CContacts::kNomContactSize);
  (facturation ? m_contactFact : m_contactLiv) = combo;
  Ligne(Chaine(), facturation ? static_cast<QWidget*>(Lien(IDC_LIEN_CONTACT, "Contact :", 6325)) : nullptr, combo);
  auto* choix = new QPushButton(QStringLiteral("..."), this);
  choix->setObjectName(QStringLiteral("ctl%1").arg(facturation ? IDC_CHOIX_ADRESSE_FACT : IDC_CHOIX_ADRESSE_LIV));
  connect(choix, &QPushButton::clicked, this, [this, facturation] { ChoisirAdresse(facturation); });
  Ligne(Chaine(), Edit(idAdresse, bloc, Piece::Adresse.width, Piece::Adresse.type), choix);
  GEditCombo* cp = Combo(idCp, dict::Villes::kTableId, 0, -1, dict::Villes::CodePostal.id, bloc + Piece::Adresse.width,
                         Piece::CP.width);
  (facturation ? m_cpFact : m_cpLiv) = cp;
  EEdit* ville = Edit(idVille, bloc + Piece::Adresse.width + Piece::CP.width, Piece::Ville.width, Piece::Ville.type);
  Ligne("CP / Ville :", cp, ville);
  QComboBox* pays = ComboPays(idPays);
  (facturation ? m_paysFact : m_paysLiv) = pays;
  Ligne("Pays :", pays);
}

void CEnteteTabView::Initialiser() {
  CFactureDoc* doc = GetDocument();
  uint8_t* c = Entete();
  const uint8_t type = c[CPiece::kTypePiece];
  EControl::SetOrigin(this, nullptr);
  // Defaults of a document whose dates were never set.
  EDate aujourdhui;
  aujourdhui.Today();
  if (!RecordGet<EDate>(c, CPiece::kDatePiece).IsValid()) RecordPut<EDate>(c, CPiece::kDatePiece, aujourdhui);
  if (type == TypePiece::kDevis && !RecordGet<EDate>(c, Piece::DateFollow.offset).IsValid()) {
    const uint8_t* societe = SocieteRecord();
    RecordPut<EDate>(c, Piece::DateFollow.offset,
                     RecordGet<EDate>(c, CPiece::kDatePiece) + (societe ? societe[dict::Societe::ValiditeDevisJours.offset] : 0));
  }
  if (!RecordGet<EDate>(c, CPiece::kDateLivraison).IsValid()) RecordPut<EDate>(c, CPiece::kDateLivraison, aujourdhui);

  CreerControles();
  for (GEditCombo* contact : {m_contactFact, m_contactLiv}) {
    if (!contact) continue;
    uint8_t segment[CContacts::kCleTiersSize] = {TypeContact()};
    std::memcpy(segment + 1, c + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
    contact->SetSegment(segment, sizeof segment, true, true);
  }
  for (QWidget* w : findChildren<QWidget*>()) SetOwnerWindow(w, this);
  if (m_civilite) {
    connect(m_civilite->lineEdit(), &QLineEdit::textEdited, this, [this] { GetDocument()->SetModifiedFlag(true); });
    connect(m_civilite, qOverload<int>(&QComboBox::activated), this, [this] { GetDocument()->SetModifiedFlag(true); });
    connect(m_civilite->lineEdit(), &QLineEdit::editingFinished, this, [this] {
      FromQString(m_civilite->currentText())
          .CopyToBuffer(reinterpret_cast<char*>(Entete() + Piece::Texte427.offset), Piece::Texte427.width, 0);
    });
  }
  connect(m_paysFact, qOverload<int>(&QComboBox::activated), this, [this] { ChoisirPays(m_paysFact, CPiece::kCodePays1); });
  connect(m_paysLiv, qOverload<int>(&QComboBox::activated), this, [this] { ChoisirPays(m_paysLiv, CPiece::kCodePays2); });
  if (m_devise) {
    CDevises::RemplirComboDevises(m_devise, reinterpret_cast<const char*>(c + CPiece::kCodeDevise), false, false);
    connect(m_devise, qOverload<int>(&QComboBox::activated), this, [this] {
      char code[CPiece::kTailleCodeDevise] = {};
      if (GetDocument()->GetDevise().RePosComboSel(m_devise, code))
        std::memcpy(Entete() + CPiece::kCodeDevise, code, sizeof code);
      GetDocument()->GetDevise().CheckDeviseZoneEuro(GetDocument()->GetParentWindow());
      SendWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_DEVISE, 0);
    });
  }
  if (m_ttc)
    connect(m_ttc, &QCheckBox::clicked, this, [this](bool on) {
      Entete()[CPiece::kSaisieTTC] = on;
      SendWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_TTC, 0);
    });
  if (m_numero)
    connect(m_numero, &QLineEdit::textEdited, this, [this](const QString& text) {
      const Chaine saisi = FromQString(text.trimmed());
      int i = 0;
      while (i < saisi.GetLength() && i < 3 && !(saisi[i] >= '0' && saisi[i] <= '9')) ++i;
      const Chaine prefixe = saisi.Left(i);
      m_numeroAffiche = PieceIdentite(Entete()[CPiece::kTypePiece], prefixe.GetString(),
                                      static_cast<int32_t>(atol(saisi.Right(saisi.GetLength() - i).GetString())));
      GetDocument()->SetNumeroDemande(m_numeroAffiche);
      SendWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_NUMERO, 0);
    });
  if (m_lienNumero) connect(m_lienNumero, &QPushButton::clicked, this, [this] { ProposerNumeroSuivant(); });

  EControl::SetOrigin(this, c);
  for (GEditCombo* contact : {m_contactFact, m_contactLiv})
    if (contact) PositionnerContact(contact, contact == m_contactFact ? CPiece::kContactFacturation : CPiece::kContactLivraison);
  if (type == TypePiece::kDevis) {
    m_detailInitial = facture::Texte(c, CPiece::kCommentaireEtatDevis, CPiece::kTailleCommentaireEtatDevis);
    RemplirEtatDevis();
  }
  // Numbers typed by hand: for a new document of a type numbered so.
  const bool numero = IsNumeroManuel() && !doc->IsStored() && type != TypePiece::kFacture;
  if (m_numero) m_numero->setVisible(numero);
  if (m_lienNumero) m_lienNumero->setVisible(numero);
  if (m_groupeTiers && !IsAchat() && IsCentralisation()) m_groupeTiers->setText(ToQString(Texte(kCaisse)));
  // The number the document was offered at its creation.
  AfficherNumeroDemande();
  Rafraichir();
  InitValidable();
  // The first idle moment after the tab exists places the focus and,
  // once every tab is there, switches off those a centralisation has not.
  PostWindowMessage(this, kPremierFocus);
}

bool CEnteteTabView::IsNumeroManuel() const {
  return ReglageEnteteTabView(IsAchat() ? dict::Societe::FacturesEtReceptionBons.offset
                           : dict::Societe::LivraisonBonsEtCommandes.offset);
}

bool CEnteteTabView::IsRechercheParNom() const {
  return ReglageEnteteTabView(IsAchat() ? dict::Societe::SocialeRaisonParTiers2.offset : dict::Societe::SocialeRaisonParTiers.offset);
}

void CEnteteTabView::InitValidable() {
  CFactureDoc* doc = GetDocument();
  CPiece& copie = doc->GetCopie();
  const uint8_t* c = Entete();
  const uint8_t type = c[CPiece::kTypePiece];
  const bool partiel = c[CPiece::kEtatLivraisonPartielle] != 0;
  const bool verrouille = doc->GetPiece().IsError() == dbRecordLocked;
  bool validable = false;
  bool charge = true;
  int focus = 0;
  if (copie.IsModifiable() && !partiel && !verrouille) {
    if (c[CPiece::kCodeTiers]) {
      // Payments remitted to the bank are told and leave the invoice open;
      // one that must be unpointed first keeps it closed.
      bool remis = false;
      validable = copie.VerifierReglementsEcheances(&remis, false) || remis;
    } else {
      focus = IDC_CODE;
      charge = false;
    }
  } else {
    validable = !c[CPiece::kCloture] && partiel && doc->GetPiece().IsError() == dbOk;
    if (validable && type == TypePiece::kCommandeClient) {
      char prefixe[CPiece::kTaillePrefixe + 1] = {};
      std::memcpy(prefixe, c + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
      Chaine texte;
      texte.Format(Texte(kLivreePartiellement).GetString(), prefixe, RecordGet<int32_t>(c, CPiece::kNumeroPiece));
      EAppServices::ShowTaskMessage(doc->GetParentWindow(), texte, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconInformation, 0);
    }
  }
  // A register ticket is never validated here.
  if (type == TypePiece::kTicketCaisse) validable = false;
  doc->SetCharge(charge);
  doc->SetValidable(validable, focus);
  // The tab is not among the document's pages yet: it applies the state
  // itself.
  OnValidable(focus);
}

void CEnteteTabView::ChoisirPays(QComboBox* combo, int offset) {
  const int16_t pays = static_cast<int16_t>(combo->currentData().toInt());
  if (RecordGet<int16_t>(Entete(), offset) != pays) RecordPut<int16_t>(Entete(), offset, pays);
  GetDocument()->SetModifiedFlag(true);
  AfficherPays();
}

void CEnteteTabView::AfficherPays() {
  for (auto [combo, cp, offset] : {std::tuple{m_paysFact, m_cpFact, CPiece::kCodePays1},
                                   std::tuple{m_paysLiv, m_cpLiv, CPiece::kCodePays2}}) {
    const int16_t pays = RecordGet<int16_t>(Entete(), offset);
    if (combo) combo->setCurrentIndex(combo->findData(static_cast<int>(pays)));
    // Post codes are looked up in the address's country.
    if (cp) cp->SetSegment(&pays, sizeof pays);
  }
}

void CEnteteTabView::PositionnerContact(GEditCombo* combo, int offsetBloc) {
  const uint8_t* c = Entete();
  CContacts contacts;
  uint8_t cle[CContacts::kCleTiersSize + CContacts::kNomContactSize] = {TypeContact()};
  std::memcpy(cle + 1, c + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  std::memcpy(cle + CContacts::kCleTiersSize, c + offsetBloc + kNomDansContact, CContacts::kNomContactSize);
  if (!cle[CContacts::kCleTiersSize]) return;
  for (long pos = contacts.GetEqual(6, cle, sizeof cle); pos >= 0; pos = contacts.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(contacts.GetBuffer());
    if (std::memcmp(r, cle, sizeof cle) != 0) break;
    if (std::memcmp(r + CContacts::kContact, c + offsetBloc, CContacts::kBlocSize) == 0) {
      if (combo->GetData() && combo->GetData()->RePos(pos) >= 0) GetDocument()->SetModifiedFlag(false);
      return;
    }
  }
}

void CEnteteTabView::ProposerAdresseContact(EEditCombo* combo, bool facturation, unsigned question,
                                            const Chaine& argument) {
  if (!m_focusInitial || !GetDocument()->IsTiersApplique() || !combo->GetData()) return;
  const auto* contact = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  CAdresses adresses;
  const long pos = facturation ? adresses.GetAdresseContact(contact) : adresses.GetAdresseLivContact(contact);
  if (pos < 0) return;
  const auto* a = static_cast<const uint8_t*>(adresses.GetBuffer()) + dict::Adresses::Adresse.offset;
  uint8_t* bloc = Entete() + (facturation ? CPiece::kAdresse1 : CPiece::kAdresse2);
  bool vide = true;
  for (int i = 0; i < kTailleBlocAdresse && vide; ++i) vide = a[i] == 0;
  if (vide) return;
  if (std::memcmp(a, bloc, kTailleBlocAdresse) != 0 && !facture::Question(GetDocument()->GetParentWindow(), question, argument))
    return;
  std::memcpy(bloc, a, kTailleBlocAdresse);
  Rafraichir();
}

void CEnteteTabView::ChoisirAdresse(bool facturation) {
  CBrowseDlgAdresses choix(false, GetDocument()->GetParentWindow());
  choix.m_typeTiers = TypeContact();
  choix.m_typeAdresse = facturation ? 1 : 2;
  std::memcpy(choix.m_codeTiers, Entete() + CPiece::kCodeTiers, sizeof choix.m_codeTiers);
  if (choix.exec() == QDialog::Accepted && choix.GetTable()) PrendreAdresse(facturation, choix.GetTable()->GetCurrent());
}

void CEnteteTabView::PrendreAdresse(bool facturation, long position) {
  CAdresses adresses;
  if (position < 0 || adresses.RePos(position) < 0) return;
  std::memcpy(Entete() + (facturation ? CPiece::kAdresse1 : CPiece::kAdresse2),
              static_cast<const uint8_t*>(adresses.GetBuffer()) + dict::Adresses::Adresse.offset, kTailleBlocAdresse);
  Rafraichir();
  GetDocument()->SetModifiedFlag(true);
}

void CEnteteTabView::OnAutoLiquidation(QCheckBox* box) {
  uint8_t* c = Entete();
  c[CPiece::kAutoLiquidation] = box->isChecked();
  if (c[CPiece::kAutoLiquidation]) c[CPiece::kSaisieTTC] = 0;
  AfficherMention();
  if (m_ttc) {
    m_ttc->setChecked(c[CPiece::kSaisieTTC] != 0);
    m_ttc->setEnabled(!c[CPiece::kAutoLiquidation]);
  }
  GetDocument()->SetModifiedFlag(true);
  SendWindowMessage(this, EControl::WM_CONTROL_MODIFIED, m_idAutoLiquidation, 0);
}

void CEnteteTabView::AfficherMention() {
  if (!m_mention) return;
  uint8_t* c = Entete();
  const bool on = c[CPiece::kAutoLiquidation] != 0;
  Chaine mention;
  if (on) {
    mention = CSociete::GetTexteAutoLiquidation(SocieteRecord());
    if (mention.IsEmpty()) mention = Texte(kTexteAutoLiquidation);
    mention = mention.Left(kTailleMention);
  }
  mention.CopyToBuffer(reinterpret_cast<char*>(c + Piece::TexteAutoLiquidation.offset),
                       Piece::TexteAutoLiquidation.width, 0);
  m_mention->UpdateFromRecord();
  m_mention->setEnabled(on && GetDocument()->IsValidable());
}

void CEnteteTabView::RemplirEtatDevis() {
  const uint8_t* c = Entete();
  ComboChoix etats(m_etat);
  RemplirComboEtatsDevis(&etats, c[CPiece::kEtatDevis], false);
  CDetailsEtatDevis details;
  ComboChoix choix(m_detailEtat);
  const Chaine detail = facture::Texte(c, CPiece::kCommentaireEtatDevis, CPiece::kTailleCommentaireEtatDevis);
  details.RemplirCombo(&choix, detail.GetString());
}

void CEnteteTabView::OnEtatDevis() {
  Entete()[CPiece::kEtatDevis] =
      m_etat->currentIndex() < 0 ? 0 : static_cast<uint8_t>(m_etat->currentData().toInt());
  GetDocument()->SetModifiedFlag(true);
}

void CEnteteTabView::OnDetailEtatDevis(bool tape) {
  Chaine texte;
  if (tape || m_detailEtat->currentIndex() < 0) {
    texte = FromQString(m_detailEtat->currentText());
  } else if (m_detailEtat->currentData().toInt() == -1) {
    texte = m_detailInitial;
  } else {
    CDetailsEtatDevis details;
    if (details.RePos(m_detailEtat->currentData().toInt()) >= 0) texte = FromQString(m_detailEtat->currentText());
  }
  texte.Left(CPiece::kTailleCommentaireEtatDevis - 1)
      .CopyToBuffer(reinterpret_cast<char*>(Entete() + CPiece::kCommentaireEtatDevis), CPiece::kTailleCommentaireEtatDevis, 0);
  GetDocument()->SetModifiedFlag(true);
}

void CEnteteTabView::ProposerNumeroSuivant() {
  if (GetDocument()->IsStored()) return;
  const uint8_t type = Entete()[CPiece::kTypePiece];
  CPiece pieces;
  pieces.SetKeyRange(0, &type, 1, &type, 1);
  PieceIdentite numero;
  if (pieces.GetLast(0) >= 0) {
    numero = PieceIdentite::DepuisCle(static_cast<const uint8_t*>(pieces.GetBuffer()));
    ++numero.numero;
  } else if (pieces.IsError() == dbEndOfFile || pieces.IsError() == dbKeyNotFound) {
    // No document of the type yet: the company's numbering.
    uint8_t cle[PieceIdentite::kTaille] = {type};
    CSociete* societe = facture::Societe();
    if (!societe || !societe->GetNumeroPiece(nullptr, type, cle + PieceIdentite::kPrefixe, false, false)) return;
    numero = PieceIdentite::DepuisCle(cle);
  } else {
    return;
  }
  numero.type = type;
  GetDocument()->SetNumeroDemande(numero);
  m_numeroAffiche = PieceIdentite();  // shown as proposed, whatever was typed
  AfficherNumeroDemande();
  SendWindowMessage(this, EControl::WM_CONTROL_MODIFIED, IDC_NUMERO, 0);
}

void CEnteteTabView::AfficherNumeroDemande() {
  const PieceIdentite& numero = GetDocument()->GetNumeroDemande();
  if (!m_numero || GetDocument()->IsStored() || numero == m_numeroAffiche) return;
  m_numeroAffiche = numero;
  m_numero->setText(numero.numero ? QStringLiteral("%1 %2").arg(QString::fromLatin1(numero.prefixe)).arg(numero.numero)
                                  : QString());
}

void CEnteteTabView::ActiverSaisieTiers(int focus) {
  const bool parNom = IsRechercheParNom();
  // The sales tab treats a focus on the code as its own case; the
  // purchase tab as any other.
  if (focus == IDC_NUMERO) {
    if (m_lienNumero) m_lienNumero->setEnabled(true);
    if (m_numero) {
      m_numero->setEnabled(true);
      m_numero->setFocus();
    }
  } else if (focus == IDC_CODE && !IsAchat()) {
    m_code->setEnabled(true);
    m_nom->setEnabled(parNom);
    m_code->setFocus();
  } else if (focus == IDC_NOM) {
    m_code->setEnabled(true);
    m_nom->setFocus();
  } else {
    m_code->setEnabled(true);
    m_nom->setEnabled(true);
    if (!parNom) {
      m_nom->setEnabled(false);
      m_code->setFocus();
    } else {
      m_nom->setFocus();
    }
  }
  if ((IsAchat() || Entete()[CPiece::kTypePiece] != TypePiece::kFacture) && IsNumeroManuel()) {
    const bool nouveau = !GetDocument()->IsStored();
    for (QWidget* w : {static_cast<QWidget*>(m_lienNumero), static_cast<QWidget*>(m_numero.data())}) {
      if (!w) continue;
      w->setVisible(nouveau);
      w->setEnabled(true);
    }
  }
}

void CEnteteTabView::ActiverControles(int focus, std::initializer_list<int> boutons, bool codeAuto) {
  CFactureDoc* doc = GetDocument();
  const bool validable = doc->IsValidable();
  const bool tous = focus == 0 || focus == IDC_NUMERO;
  for (QWidget* w : findChildren<QWidget*>()) {
    const int id = GetControlId(w);
    if (focus && id == focus) continue;
    if (!tous && (id == IDC_NUMERO || (id == IDC_CODE && !codeAuto))) continue;
    if (SuitValidable(w, boutons)) w->setEnabled(validable);
  }
  if (!validable && !doc->IsCharge()) ActiverSaisieTiers(focus);
  MontrerIcone();
  m_ttc->setEnabled(validable && !Entete()[CPiece::kAutoLiquidation]);
}

void CEnteteTabView::MontrerIcone() {
  if (!m_icone) return;
  // A customer not found or refused is warned of; otherwise a sale made at
  // the register shows the till.
  QPixmap image;
  if (GetDocument()->IsTiersManquant())
    image = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
  else if (!IsAchat() && IsCentralisation())
    image = CBrowseGridData::DrawPicture(CBrowseGridData::pictureTill);
  m_icone->setPixmap(image);
  m_icone->setVisible(!image.isNull());
}

void CEnteteTabView::OnValidable(int focus) {
  CFactureDoc* doc = GetDocument();
  ActiverControles(focus,
                   {IDC_TTC, IDC_CHOIX_ADRESSE_FACT, IDC_CHOIX_ADRESSE_LIV, IDC_AUTOLIQUIDATION, IDC_MENTION,
                    IDC_LIEN_ADRESSE_FACT, IDC_LIEN_ADRESSE_LIV},
                   ReglageEnteteTabView(dict::Societe::CodesClientAuto.offset));
  if (Entete()[CPiece::kTypePiece] == TypePiece::kFacture) {
    // The dates of a stored invoice stay as they were unless the company
    // lets them change.
    const bool dates =
        !doc->IsStored() || (doc->IsValidable() && ReglageEnteteTabView(dict::Societe::DateFactureModifiable.offset));
    m_date->setEnabled(dates);
    m_dateLivraison->setEnabled(dates);
  }
  m_mention->setEnabled(doc->IsValidable() && Entete()[CPiece::kAutoLiquidation]);
}

bool CEnteteTabView::OnControleModifie(int id) {
  CFactureDoc* doc = GetDocument();
  switch (id) {
    case IDC_CODE: {
      EDataTable* tiers = m_code->GetData();
      const auto* r = tiers ? static_cast<const uint8_t*>(tiers->GetBuffer()) : nullptr;
      if (r && m_code->IsSameValue() && !(IsAchat() ? doc->CheckFournInactif(r) : doc->CheckClientInactif(r))) {
        std::memset(Entete() + CPiece::kCodeTiers, 0, CPiece::kTailleCodeTiers);
        m_code->UpdateFromRecord();
        return false;
      }
      return true;
    }
    case IDC_COMMERCIAL: {
      EDataTable* representants = m_commercial->GetData();
      if (representants && m_commercial->IsSameValue() &&
          !doc->CheckCommercialInactif(static_cast<const uint8_t*>(representants->GetBuffer()))) {
        std::memset(Entete() + CPiece::kCodeRepresentant, 0, CPiece::kTailleCodeRepresentant);
        m_commercial->UpdateFromRecord();
        return false;
      }
      return true;
    }
    case IDC_DATE:
      if (Entete()[CPiece::kTypePiece] == TypePiece::kDevis) doc->SetModifiedFlag(true);
      return true;
    case IDC_GRILLE:
      if (m_grilleTarifs->text().isEmpty()) std::memset(Entete() + CPiece::kCodeGrille, 0, Piece::CodeGrille.width);
      return true;
    default:
      return true;
  }
}

bool CEnteteTabView::OnEnregistrementTrouve(int id, EEditCombo* combo) {
  CFactureDoc* doc = GetDocument();
  doc->SetModifiedFlag(true);
  if (combo == m_cpFact || combo == m_cpLiv) {
    const bool facturation = combo == m_cpFact;
    const auto* cp = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
    uint8_t* bloc = Entete() + (facturation ? CPiece::kAdresse1 : CPiece::kAdresse2);
    std::memcpy(bloc + Piece::Adresse.width + Piece::CP.width, cp + dict::Villes::NomVille.offset,
                std::min<int>(Piece::Ville.width, dict::Villes::NomVille.width));
    bloc[Piece::Adresse.width + Piece::CP.width + Piece::Ville.width - 1] = 0;
    std::memcpy(bloc + (CPiece::kCodePays1 - CPiece::kAdresse1), cp + dict::Villes::Pays.offset, sizeof(int16_t));
    Rafraichir();
    return true;
  }
  if (id == IDC_CODE) {
    if (!doc->IsStored()) doc->RecalcEcheances(true);
    Rafraichir();
    return true;
  }
  if (id == IDC_CONTACT_FACT) {
    ProposerAdresseContact(combo, true, kQuestionAdresse, Texte(IsAchat() ? 5746 : kFacturation));
    return true;
  }
  if (id == IDC_CONTACT_LIV) {
    ProposerAdresseContact(combo, false, kQuestionAdresseLivraison, Chaine());
    return true;
  }
  return true;
}

void CEnteteTabView::Rafraichir() {
  const uint8_t* c = Entete();
  EControl::SetOrigin(this, Entete());
  LireDates();
  AfficherPays();
  if (m_ttc) m_ttc->setChecked(c[CPiece::kSaisieTTC] != 0);
  if (m_autoLiquidation) m_autoLiquidation->setChecked(c[CPiece::kAutoLiquidation] != 0);
  if (m_regime) m_regime->setCurrentIndex(m_regime->findData(static_cast<int>(c[CPiece::kRegimeTaxe])));
  if (m_tarif) m_tarif->setCurrentIndex(m_tarif->findData(static_cast<int>(c[CPiece::kNumTarif])));
  if (m_civilite) m_civilite->setEditText(ToQString(facture::Texte(c, Piece::Texte427.offset, Piece::Texte427.width)));
  if (m_devise)
    m_devise->setCurrentIndex(m_devise->findText(ToQString(facture::Texte(c, CPiece::kCodeDevise, CPiece::kTailleCodeDevise)),
                                                 Qt::MatchStartsWith));
  if (m_mention) {
    m_mention->UpdateFromRecord();
    m_mention->setEnabled(c[CPiece::kAutoLiquidation] && GetDocument()->IsValidable());
  }
  if (m_etat && c[CPiece::kTypePiece] == TypePiece::kDevis) RemplirEtatDevis();
  if (m_modeTransport) m_modeTransport->UpdateFromRecord();
  AfficherModeTransport();
}

bool CEnteteTabView::OnCommandePage(int command) {
  CFactureDoc* doc = GetDocument();
  const uint8_t type = Entete()[CPiece::kTypePiece];
  switch (command) {
    case CFactureDoc::ID_VALIDER:
    case kEnregistrer:
      if (!doc->ValiderPage()) return true;
      if (type == TypePiece::kFacture) OnValidable(IDC_CODE);
      if (m_etat && type == TypePiece::kDevis) RemplirEtatDevis();
      return true;
    case CFactureDoc::ID_VALIDER_NOUVELLE:
      doc->Valider(true);
      if (m_etat && Entete()[CPiece::kTypePiece] == TypePiece::kDevis) RemplirEtatDevis();
      return true;
    case IDC_LIEN_NUMERO:
      ProposerNumeroSuivant();
      return true;
    default:
      return false;
  }
}

void CEnteteTabView::contextMenuEvent(QContextMenuEvent* event) {
  if (GetDocument()) GetDocument()->ShowContextMenu(this, event->globalPos());
}

void CEnteteTabView::OnUpdate(CFacturePage*, long hint) {
  if (!(hint & 1)) return;
  AfficherNumeroDemande();
  Rafraichir();
}

void CEnteteTabView::OnActivateView(bool active, CFacturePage*) {
  if (!active) return;
  EControl::SetOrigin(this, Entete());
  if (m_ttc) m_ttc->setChecked(Entete()[CPiece::kSaisieTTC] != 0);
  CPieceEditorApp::Get().m_ongletCourant = 0;
}

bool CEnteteTabView::event(QEvent* event) {
  EWindowMessage* m = EWindowMessage::From(event);
  if (!m || !GetDocument()) return CFacturePageOf<ETabFormView>::event(event);
  CFactureDoc* doc = GetDocument();
  const int id = static_cast<int>(m->wParam);
  switch (m->message) {
    case EControl::WM_CONTROL_MODIFIED:
      if (OnControleModifie(id)) {
        auto* combo = dynamic_cast<EEditCombo*>(findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)));
        const uint8_t* choisi = combo && combo->GetData() && (id == IDC_CONTACT_FACT || id == IDC_CONTACT_LIV)
                                    ? static_cast<const uint8_t*>(combo->GetData()->GetBuffer())
                                    : nullptr;
        doc->OnEnteteModified(id, choisi);
      }
      m->result = -1;
      return true;
    case EEditCombo::WM_OPEN_LISTE:
      if (!IsAchat() && (id == IDC_CODE || id == IDC_NOM)) CPieceEditorApp::Get().SetTypeVente(Entete()[CPiece::kTypePiece]);
      m->result = doc->OuvrirListeFiche(reinterpret_cast<EEditCombo*>(m->lParam));
      return true;
    case EEditCombo::WM_VALUE_FROM_TABLE:
      m->result = OnEnregistrementTrouve(id, reinterpret_cast<EEditCombo*>(m->lParam)) ? 1 : 0;
      return true;
    case CFactureDoc::WM_VALIDATION_CHANGED:
      OnValidable(id);
      return true;
    case kPremierFocus:
      if (!m_focusInitial) {
        (IsRechercheParNom() ? static_cast<QWidget*>(m_nom) : m_code)->setFocus();
        m_focusInitial = true;
        if (!IsAchat() && Entete()[Piece::SansEcheances.offset]) GetDocument()->MasquerOngletsCentralisation();
      }
      return true;
    default:
      return CFacturePageOf<ETabFormView>::event(event);
  }
}
