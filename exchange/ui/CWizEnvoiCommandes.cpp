#include "exchange/ui/CWizEnvoiCommandes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "exchange/pieces/ExportPieces.h"
#include "exchange/ui/CEnvoiZephalDlg.h"
#include "exchange/ui/ExchangeFileEdit.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/EAppMessages.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "data/EAppServices.h"
#include "data/ui/DataUiText.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"
#include "ui/controls/ETralonMailEdit.h"

namespace wiz_envoi {

enum : unsigned {
  kPage1 = 6401, kPage2 = 6402, kPage4 = 6403, kPage5 = 6404, kPage6 = 6405, kPage3 = 6462,
  kFiltre = 6406, kPreparation = 6446, kCompte = 5694, kAucune = 5702,
};
constexpr char kCle[] = "Zephal";
constexpr int kCommande = 20221;
constexpr uint8_t kTypes[] = {20, 21, 22, 23};

template <class W>
W* wiz_envoi_nomme(W* widget, int id) {
  widget->setObjectName(QString("ctl%1").arg(id));
  return widget;
}

Chaine wiz_envoi_pluriel(uint8_t type) { return TypePiece::GetNomPluriel(type); }

}  // namespace wiz_envoi

std::vector<long> SelectPiecesToSend(uint8_t type, const EDate& du, const EDate& au, const SNoPiece& de,
                                     const SNoPiece& a, const std::function<void(const Chaine&)>& progress) {
  std::vector<long> selection;
  CPiece pieces;
  const bool parNumero = de.prefixe[0] || a.prefixe[0] || de.numero != 0 || a.numero != 0;
  if (!parNumero) {
    uint8_t bas[5] = {type}, haut[5] = {type};
    std::memcpy(bas + 1, &du, sizeof du);
    std::memcpy(haut + 1, &au, sizeof au);
    pieces.SetKeyRange(1, bas, sizeof bas, haut, sizeof haut);
  } else {
    uint8_t bas[CPiece::kTailleIdentite] = {type}, haut[CPiece::kTailleIdentite] = {type};
    std::memcpy(bas + CPiece::kPrefixePiece, de.prefixe, sizeof de.prefixe);
    std::memcpy(bas + CPiece::kNumeroPiece, &de.numero, sizeof de.numero);
    std::memcpy(haut + CPiece::kPrefixePiece, a.prefixe, sizeof a.prefixe);
    std::memcpy(haut + CPiece::kNumeroPiece, &a.numero, sizeof a.numero);
    pieces.SetKeyRange(0, bas, sizeof bas, haut, sizeof haut);
  }
  for (long pos = pieces.GetFirst(); pos >= 0; pos = pieces.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (progress) {
      const char* titre = reinterpret_cast<const char*>(e + CPiece::kTitrePiece);
      progress(Chaine(titre, static_cast<int>(strnlen(titre, dict::Piece::TitrePiece.width))));
    }
    if (parNumero) {
      EDate date;
      std::memcpy(&date, e + CPiece::kDatePiece, sizeof date);
      if ((du.IsValid() && date < du) || (au.IsValid() && au < date)) continue;
    }
    selection.push_back(pos);
  }
  return selection;
}

CWizEnvoiCommandesPage::CWizEnvoiCommandesPage(CWizEnvoiCommandes& sheet, unsigned templateId, unsigned titleId)
    : CWizPropertyPage(templateId, 0, titleId), m_sheet(sheet) {}

// --- Page 1: the type and the period -------------------------------------------------

CWizEnvoiCommandes1::CWizEnvoiCommandes1(CWizEnvoiCommandes& sheet)
    : CWizEnvoiCommandesPage(sheet, IDD, wiz_envoi::kPage1) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* groupeType = new QGroupBox(u"&Type de pièce "_qs);
  auto* typeLayout = new QVBoxLayout(groupeType);
  m_type = wiz_envoi::wiz_envoi_nomme(new QComboBox, IDC_TYPE);
  typeLayout->addWidget(m_type);
  layout->addWidget(groupeType);
  auto* groupe = new QGroupBox(u"Pério&de "_qs);
  auto* grille = new QGridLayout(groupe);
  m_periode = new EComboDefaultDate(IDC_PERIODE, groupe);
  m_du = new CDateEdit(IDC_DU, groupe);
  m_au = new CDateEdit(IDC_AU, groupe);
  for (CDateEdit* date : {m_du, m_au}) {
    date->setCalendarPopup(true);
    date->SetPeriodCombo(m_periode);
  }
  grille->addWidget(m_periode, 0, 0, 1, 2);
  grille->addWidget(new QLabel(u"Du :"_qs), 1, 0);
  grille->addWidget(m_du, 1, 1);
  grille->addWidget(new QLabel(u"Au :"_qs), 2, 0);
  grille->addWidget(m_au, 2, 1);
  layout->addWidget(groupe);
  layout->addStretch();
}

bool CWizEnvoiCommandes1::OnInitDialog() {
  const QStyle::StandardPixmap icones[] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView,
                                           QStyle::SP_DriveFDIcon, QStyle::SP_FileIcon};
  for (size_t i = 0; i < std::size(wiz_envoi::kTypes); ++i)
    m_type->addItem(style()->standardIcon(icones[i]), ToQString(wiz_envoi::wiz_envoi_pluriel(wiz_envoi::kTypes[i])),
                    int{wiz_envoi::kTypes[i]});
  m_type->setCurrentIndex(m_type->findData(int{m_sheet.m_type}));
  m_periode->Init(m_du, m_au, &m_sheet.m_du, &m_sheet.m_au, nullptr, 0, 0, 0, 0, false);
  return CWizEnvoiCommandesPage::OnInitDialog();
}

void CWizEnvoiCommandes1::OnSetActive() { SetWizardButtons(CWizPropertySheet::kNext); }

int CWizEnvoiCommandes1::OnWizardNext() {
  m_sheet.m_type = static_cast<uint8_t>(m_type->currentData().toInt());
  m_sheet.m_du = m_du->GetDate();
  m_sheet.m_au = m_au->GetDate();
  return CWizEnvoiCommandes2::IDD;
}

// --- Page 2: the numbers ----------------------------------------------------------------

CWizEnvoiCommandes2::CWizEnvoiCommandes2(CWizEnvoiCommandes& sheet)
    : CWizEnvoiCommandesPage(sheet, IDD, wiz_envoi::kPage2) {
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(u"&N° de Pièces "_qs);
  auto* grille = new QGridLayout(groupe);
  m_de = new EEditNoPiece(IDC_DE, groupe);
  m_a = new EEditNoPiece(IDC_A, groupe);
  grille->addWidget(new QLabel(u"Du :"_qs), 0, 0);
  grille->addWidget(m_de, 0, 1);
  grille->addWidget(new QLabel(u"Au :"_qs), 1, 0);
  grille->addWidget(m_a, 1, 1);
  layout->addWidget(groupe);
  layout->addStretch();
}

bool CWizEnvoiCommandes2::OnInitDialog() {
  m_de->InitMask();
  m_a->InitMask();
  m_de->SetNoPiece(&m_sheet.m_noDe);
  m_a->SetNoPiece(&m_sheet.m_noA);
  return CWizEnvoiCommandesPage::OnInitDialog();
}

void CWizEnvoiCommandes2::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext); }

int CWizEnvoiCommandes2::OnWizardNext() { return CWizEnvoiCommandes3::IDD; }

// --- Page 3: the selection ---------------------------------------------------------------

CWizEnvoiCommandes3::CWizEnvoiCommandes3(CWizEnvoiCommandes& sheet)
    : CWizEnvoiCommandesPage(sheet, IDD, wiz_envoi::kPage3) {
  auto* layout = new QVBoxLayout(this);
  m_groupe = wiz_envoi::wiz_envoi_nomme(new QGroupBox, IDC_GROUPE);
  auto* interieur = new QVBoxLayout(m_groupe);
  m_explication = wiz_envoi::wiz_envoi_nomme(
      new QLabel(u"\n\n\nCliquez sur le bouton 'Suivant' pour la préparation des données à envoyer."_qs),
      IDC_EXPLICATION);
  m_explication->setWordWrap(true);
  m_piece = wiz_envoi::wiz_envoi_nomme(new QLabel, IDC_PIECE);
  interieur->addWidget(m_explication);
  interieur->addWidget(m_piece);
  layout->addWidget(m_groupe);
  layout->addStretch();
}

void CWizEnvoiCommandes3::OnSetActive() {
  m_explication->show();
  m_piece->hide();
  m_groupe->setTitle(QString());
  m_piece->clear();
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext);
}

int CWizEnvoiCommandes3::OnWizardNext() {
  m_groupe->setTitle(QTexte(wiz_envoi::kPreparation));
  m_explication->hide();
  m_piece->show();
  m_sheet.m_selection = SelectPiecesToSend(m_sheet.m_type, m_sheet.m_du, m_sheet.m_au, m_sheet.m_noDe,
                                           m_sheet.m_noA, [this](const Chaine& titre) {
                                             m_piece->setText(ToQString(titre));
                                             m_piece->repaint();
                                           });
  return CWizEnvoiCommandes4::IDD;
}

// --- Page 4: the count and the way out ---------------------------------------------------

CWizEnvoiCommandes4::CWizEnvoiCommandes4(CWizEnvoiCommandes& sheet)
    : CWizEnvoiCommandesPage(sheet, IDD, wiz_envoi::kPage4) {
  auto* layout = new QVBoxLayout(this);
  m_texte = wiz_envoi::wiz_envoi_nomme(new QLabel, IDC_TEXTE);
  m_texte->setWordWrap(true);
  m_motifMail = u"En&voyer les %s par mail"_qs;
  m_motifFichier = u"E&xporter les %s dans un fichier XML"_qs;
  m_mail = wiz_envoi::wiz_envoi_nomme(new QRadioButton(m_motifMail), IDC_MAIL);
  m_fichier = wiz_envoi::wiz_envoi_nomme(new QRadioButton(m_motifFichier), IDC_FICHIER);
  layout->addWidget(m_texte);
  layout->addWidget(m_mail);
  layout->addWidget(m_fichier);
  layout->addStretch();
  m_sheet.m_parMail = true;
  connect(m_mail, &QRadioButton::clicked, this, [this] { m_sheet.m_parMail = true; });
  connect(m_fichier, &QRadioButton::clicked, this, [this] { m_sheet.m_parMail = false; });
}

void CWizEnvoiCommandes4::OnSetActive() {
  const QString pluriel = ToQString(wiz_envoi::wiz_envoi_pluriel(m_sheet.m_type));
  if (m_sheet.m_selection.empty()) {
    m_texte->setText(QTexte(wiz_envoi::kAucune));
    m_mail->hide();
    m_fichier->hide();
    SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
    return;
  }
  Chaine texte;
  texte.Format(Texte(wiz_envoi::kCompte).GetString(), static_cast<int>(m_sheet.m_selection.size()),
               FromQString(pluriel).GetString());
  m_texte->setText(ToQString(texte));
  m_mail->setText(QString(m_motifMail).replace(u"%s"_qs, pluriel));
  m_fichier->setText(QString(m_motifFichier).replace(u"%s"_qs, pluriel));
  (m_sheet.m_parMail ? m_mail : m_fichier)->setChecked(true);
  m_mail->show();
  m_fichier->show();
  SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kNext);
}

int CWizEnvoiCommandes4::OnWizardNext() {
  return m_sheet.m_parMail ? CWizEnvoiCommandes5::IDD : CWizEnvoiCommandes6::IDD;
}

int CWizEnvoiCommandes4::OnWizardBack() { return CWizEnvoiCommandes2::IDD; }

// --- Page 5: the recipient ---------------------------------------------------------------

CWizEnvoiCommandes5::CWizEnvoiCommandes5(CWizEnvoiCommandes& sheet)
    : CWizEnvoiCommandesPage(sheet, IDD, wiz_envoi::kPage5) {
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(u"&Destinataire"_qs);
  auto* grille = new QGridLayout(groupe);
  m_nom = new ETralonMailEdit(IDC_NOM, this);
  m_adresse = wiz_envoi::wiz_envoi_nomme(new QLineEdit, IDC_ADRESSE);
  auto* nom = new QLabel(u"&Nom :"_qs);
  auto* adresse = new QLabel(u"&Adresse mail :"_qs);
  nom->setBuddy(m_nom);
  adresse->setBuddy(m_adresse);
  grille->addWidget(nom, 0, 0);
  grille->addWidget(m_nom, 0, 1);
  grille->addWidget(adresse, 1, 0);
  grille->addWidget(m_adresse, 1, 1);
  grille->setColumnStretch(1, 1);
  layout->addWidget(groupe);
  layout->addStretch();
  connect(&EAppMessages::Instance(), &EAppMessages::validated, this,
          [this](QObject* owner, int control, const Chaine* text) {
            if (owner == this && control == IDC_NOM) OnValidated(text);
          });
}

bool CWizEnvoiCommandes5::OnInitDialog() {
  const ERegKey key(wiz_envoi::kCle);
  const Chaine adresse = ERegValue(key, "Adress").Get(Chaine()), nom = ERegValue(key, "Name").Get(Chaine());
  EnvoiSetRecipient(m_sheet.m_message, nom, adresse);
  m_nom->setText(ToQString(nom));
  m_adresse->setText(ToQString(adresse));
  m_sheet.m_message.Reference() = EnvoiPiecesReference();
  return CWizEnvoiCommandesPage::OnInitDialog();
}

void CWizEnvoiCommandes5::OnValidated(const Chaine* text) {
  const Chaine joined = EnvoiAdressesSaisies(text, true);
  if (!joined.IsEmpty()) m_adresse->setText(ToQString(joined));
}

void CWizEnvoiCommandes5::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

int CWizEnvoiCommandes5::OnWizardBack() { return CWizEnvoiCommandes4::IDD; }

bool CWizEnvoiCommandes5::OnWizardFinish() {
  const Chaine nom = FromQString(m_nom->text()), adresse = FromQString(m_adresse->text());
  const ERegKey key(wiz_envoi::kCle);
  ERegValue(key, "Name").Set(nom);
  ERegValue(key, "Adress").Set(adresse);
  EnvoiSetRecipient(m_sheet.m_message, nom, adresse);
  m_sheet.m_parMail = true;
  return true;
}

// --- Page 6: the XML file ----------------------------------------------------------------

CWizEnvoiCommandes6::CWizEnvoiCommandes6(CWizEnvoiCommandes& sheet)
    : CWizEnvoiCommandesPage(sheet, IDD, wiz_envoi::kPage6) {
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(u"&Destination"_qs);
  auto* grille = new QGridLayout(groupe);
  m_fichier = wiz_envoi::wiz_envoi_nomme(new ExchangeFileEdit(this), IDC_FICHIER);
  auto* label = new QLabel(u"&Fichier XML :"_qs);
  label->setBuddy(m_fichier->GetEdit());
  grille->addWidget(label, 0, 0);
  grille->addWidget(m_fichier, 0, 1);
  grille->setColumnStretch(1, 1);
  layout->addWidget(groupe);
  layout->addStretch();
  m_fichier->SetRequired(true);
}

bool CWizEnvoiCommandes6::OnInitDialog() {
  m_fichier->SetFileParams(EFileNameEdit::kModeSave, "xml", Texte(wiz_envoi::kFiltre),
                           ERegValue(ERegKey(wiz_envoi::kCle), "LastExportXML").Get(Chaine()));
  return CWizEnvoiCommandesPage::OnInitDialog();
}

void CWizEnvoiCommandes6::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

int CWizEnvoiCommandes6::OnWizardBack() { return CWizEnvoiCommandes4::IDD; }

bool CWizEnvoiCommandes6::OnWizardFinish() {
  Chaine fichier;
  if (!m_fichier->ChooseTarget(this, fichier)) return false;
  m_sheet.m_fichier = fichier;
  m_sheet.m_parMail = false;
  ERegValue(ERegKey(wiz_envoi::kCle), "LastExportXML").Set(fichier);
  return true;
}

// --- The sheet --------------------------------------------------------------------------

CWizEnvoiCommandes::CWizEnvoiCommandes(QWidget* parent) : CWizPropertySheet(IDS_CAPTION, parent) {
  setObjectName("wizEnvoiCommandes");
  AddPage(new CWizEnvoiCommandes1(*this));
  AddPage(new CWizEnvoiCommandes2(*this));
  AddPage(new CWizEnvoiCommandes3(*this));
  AddPage(new CWizEnvoiCommandes4(*this));
  AddPage(new CWizEnvoiCommandes5(*this));
  AddPage(new CWizEnvoiCommandes6(*this));
}

CWizEnvoiCommandes::~CWizEnvoiCommandes() = default;

void CWizEnvoiCommandes::Executer(ZephalManager* manager, EStatsLog* stats) {
  if (!IsFinished() || m_selection.empty()) return;
  m_message.SetSubject(wiz_envoi::wiz_envoi_pluriel(m_type));
  if (m_parMail)
    SendPiecesByMessage(m_selection, m_message, manager, stats, exchange_pieces::kCompteurMessage, parentWidget());
  else
    ExportPiecesToFile(m_selection, m_fichier, stats, parentWidget());
}

void CWizEnvoiCommandes::Commande(ZephalManager* manager, EStatsLog* stats, QWidget* parent) {
  if (!EWistral::HasRight(wiz_envoi::kCommande)) {
    EAppServices::ShowTaskMessage(parent, DataUiText(IDS_NO_RIGHT), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  CWizEnvoiCommandes wizard(parent);
  wizard.exec();
  wizard.Executer(manager, stats);
}
