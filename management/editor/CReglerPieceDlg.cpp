#include "management/editor/CReglerPieceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/MandatSepa.h"
#include "business/parties/CFourn.h"
#include "base/sTime.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GEditCombo.h"

using namespace totaux;

namespace {

namespace PReglerPieceDlg = dict::Paiement;

constexpr unsigned kPasDeDroit = 5805;
constexpr char kValeurCopie[] = "Copie Paiement dans la Pièce";

QString Id(int id) { return QStringLiteral("ctl%1").arg(id); }

template <class Widget>
Widget* NommeReglerPieceDlg(Widget* widget, int id) {
  widget->setObjectName(Id(id));
  return widget;
}

}  // namespace

CReglerPieceDlg::CReglerPieceDlg(CPiece& pieces, QWidget* parent)
    : GDialog(IDD, parent), m_pieces(pieces), m_paiement(PReglerPieceDlg::kSize) {
  CPaiement* paiements = m_pieces.GetPaiements();
  paiements->InitBuffer();
  std::memcpy(m_paiement.data(), paiements->GetBuffer(), m_paiement.size());
  setWindowTitle(ToQString(Chaine("Règlement de la pièce")));

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_mode = NommeReglerPieceDlg(new GEditCombo(IDC_MODE, this), IDC_MODE);
  m_mode->Bind(FieldDesc(PReglerPieceDlg::CodeModeRegl));
  m_mode->Init(CModeRegl::kTableId, 0, 1, dict::ModeRegl::Code.id);
  form->addRow(ToQString(Chaine("&Mode de règlement : ")), m_mode);
  m_date = new GDateEdit(IDC_DATE, this);
  form->addRow(ToQString(Chaine("&Date du règlement :")), m_date);
  layout->addLayout(form);

  m_groupeSepa = NommeReglerPieceDlg(new QGroupBox(ToQString(Chaine("Mandat de prélèvement SEPA")), this), IDC_GROUPE_SEPA);
  auto* sepa = new QFormLayout(m_groupeSepa);
  m_libelleRum = NommeReglerPieceDlg(new QLabel(ToQString(Chaine("Référence unique de mandat  (RUM) :")), m_groupeSepa), IDC_LIBELLE_RUM);
  m_rum = new EEdit(IDC_RUM, m_groupeSepa);
  m_rum->Bind(FieldDesc(PReglerPieceDlg::RefMandat));
  sepa->addRow(m_libelleRum, m_rum);
  m_libelleSignature = NommeReglerPieceDlg(new QLabel(ToQString(Chaine("Date de signature :")), m_groupeSepa), IDC_LIBELLE_SIGNATURE);
  m_signature = new GDateEdit(IDC_SIGNATURE, m_groupeSepa);
  sepa->addRow(m_libelleSignature, m_signature);
  m_sequences = NommeReglerPieceDlg(new QComboBox(m_groupeSepa), IDC_SEQUENCE);
  for (const char* item : mandat::kSequences) m_sequences->addItem(ToQString(Chaine(item)));
  sepa->addRow(ToQString(Chaine("Séquence :")), m_sequences);
  layout->addWidget(m_groupeSepa);

  auto* bas = new QFormLayout;
  m_commentaire = new EEdit(IDC_COMMENTAIRE, this);
  m_commentaire->Bind(FieldDesc(PReglerPieceDlg::Libelle));
  bas->addRow(ToQString(Chaine("&Commentaire : ")), m_commentaire);
  layout->addLayout(bas);
  m_montant = NommeReglerPieceDlg(new QLabel(ToQString(Chaine("Montant à régler : ")), this), IDC_MONTANT);
  layout->addWidget(m_montant);
  m_copie = NommeReglerPieceDlg(new QCheckBox(ToQString(Chaine("Copier le paiement dans la pièce")), this), IDC_COPIE);
  layout->addWidget(m_copie);

  auto* boutons = new QDialogButtonBox(this);
  NommeReglerPieceDlg(boutons->addButton(QDialogButtonBox::Ok), 1);
  NommeReglerPieceDlg(boutons->addButton(ToQString(Chaine("&Annuler")), QDialogButtonBox::RejectRole), 2);
  QPushButton* aide = NommeReglerPieceDlg(boutons->addButton(ToQString(Chaine("Aide")), QDialogButtonBox::HelpRole), 57670);
  layout->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(aide, &QPushButton::clicked, this, [this] { OnHelp(); });
  connect(m_rum, &QLineEdit::textChanged, this, [this](const QString& texte) {
    if (texte.isEmpty()) m_sequences->setCurrentIndex(-1);
  });
  connect(m_sequences, &QComboBox::currentIndexChanged, this, [this](int index) { m_sequence = index < 0 ? 0 : index; });
}

CReglerPieceDlg::~CReglerPieceDlg() = default;

bool CReglerPieceDlg::Regler(CPiece& pieces, QWidget* parent) {
  const int droit = CFactureDoc::GetDroitModif(static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece]);
  if (droit != 0 && !EWistral::HasRight(droit)) {
    facture::Message(parent, kPasDeDroit, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return false;
  }
  CReglerPieceDlg dialogue(pieces, parent);
  return dialogue.exec() == QDialog::Accepted;
}

bool CReglerPieceDlg::EstFacture() const {
  return static_cast<const uint8_t*>(m_pieces.GetBuffer())[CPiece::kTypePiece] == TypePiece::kFacture;
}

double CReglerPieceDlg::GetResteAPayer() const {
  return ArrondiMontant(Lire(static_cast<const uint8_t*>(m_pieces.GetBuffer()), CPiece::kResteAPayer));
}

bool CReglerPieceDlg::OnInitDialog() {
  const auto* piece = static_cast<const uint8_t*>(m_pieces.GetBuffer());
  uint8_t* p = m_paiement.data();
  if (EstFacture()) {
    CClient clients;
    clients.SetReadLinks(false);
    if (facture::LireTiers(clients, piece) >= 0) {
      const auto* client = static_cast<const uint8_t*>(clients.GetBuffer());
      std::memcpy(p + PReglerPieceDlg::CodeModeRegl.offset, client + dict::Client::CodeModeRegl.offset, PReglerPieceDlg::CodeModeRegl.width);
      facture::CopierMandatClient(p, client);
      m_sequence = p[PReglerPieceDlg::FinalRecurrentPremierOFF.offset];
    }
  } else {
    CFourn fournisseurs;
    fournisseurs.SetReadLinks(false);
    if (facture::LireTiers(fournisseurs, piece) >= 0)
      std::memcpy(p + PReglerPieceDlg::CodeModeRegl.offset,
                  static_cast<const uint8_t*>(fournisseurs.GetBuffer()) + dict::Fourn::CodeModeRegl.offset,
                  PReglerPieceDlg::CodeModeRegl.width);
  }
  EDate signature = RecordGet<EDate>(p, PReglerPieceDlg::Date2.offset);
  if (!signature.IsValid()) signature.Today();
  m_signature->SetDate(signature);
  EDate aujourdhui;
  aujourdhui.Today();
  m_date->SetDate(aujourdhui);
  GDialog::OnInitDialog();
  m_cle = FromQString(windowTitle());
  const Chaine& caption = m_cle;
  Chaine titre;
  titre.Format("%s %s", caption.GetString(), m_pieces.GetTitrePiece(false).GetString());
  setWindowTitle(ToQString(titre));
  Chaine montant;
  const Chaine symbole = facture::Texte(piece, CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
  CDevises devises;
  Chaine unite = symbole;
  char code[CDevises::kTailleCode] = {};
  symbole.CopyToBuffer(code, sizeof code, 0);
  if (!symbole.IsEmpty() && devises.GetEqual(0, code, sizeof code) >= 0)
    unite = facture::Texte(static_cast<const uint8_t*>(devises.GetBuffer()), CDevises::kSymbole, CDevises::kTailleSymbole);
  montant.Format("%s%.*f %s", FromQString(m_montant->text()).GetString(), DecimalesMontant(), GetResteAPayer(),
                 unite.GetString());
  m_montant->setText(ToQString(montant));
  EControl::SetOrigin(this, m_paiement.data());
  Chaine texteCopie;
  texteCopie.LoadString(kCaptionCopie);
  m_copie->setText(ToQString(texteCopie));
  m_copie->setChecked(ERegKey(caption)[kValeurCopie].Get(0u) != 0);
  m_sequences->setCurrentIndex(m_sequence);
  MajEtatSepa();
  return true;
}

bool CReglerPieceDlg::IsPrelevement() const {
  const uint8_t* p = m_paiement.data();
  if (!EstFacture() || !p[PReglerPieceDlg::CodeModeRegl.offset]) return false;
  CModeRegl modes;
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, p + PReglerPieceDlg::CodeModeRegl.offset, sizeof code - 1);
  return modes.GetEqual(0, code, sizeof code) >= 0 &&
         static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature] == CModeRegl::natPrelevement;
}

void CReglerPieceDlg::MajEtatSepa() {
  const bool sepa = IsPrelevement();
  const bool reference = sepa && !m_rum->text().isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{m_groupeSepa, m_libelleRum, m_rum}) w->setEnabled(sepa);
  for (QWidget* w : std::initializer_list<QWidget*>{m_libelleSignature, m_signature, m_sequences})
    w->setEnabled(reference);
}

bool CReglerPieceDlg::event(QEvent* e) {
  if (CBrowseDlgTralon::OuvrirListe(e, this)) return true;
  if (EWindowMessage* message = EWindowMessage::From(e)) {
    if (message->message == EControl::WM_CONTROL_MODIFIED) {
      if (message->wParam == IDC_MODE || message->wParam == IDC_RUM) MajEtatSepa();
      message->result = 0;
      return true;
    }
  }
  return GDialog::event(e);
}

void CReglerPieceDlg::OnOK() {
  switch (Enregistrer()) {
    case rSansMode: m_mode->setFocus(); return;
    case rEchec:
      facture::Message(this, kEchec, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
      return;
    case rRegle:
      ERegKey(m_cle)[kValeurCopie].Set(m_copie->isChecked() ? 1u : 0u);
      GDialog::OnOK();
      return;
    default: return;
  }
}

CReglerPieceDlg::Resultat CReglerPieceDlg::Enregistrer() {
  uint8_t* saisi = m_paiement.data();
  if (!saisi[PReglerPieceDlg::CodeModeRegl.offset]) return rSansMode;
  const std::vector<uint8_t> piece(static_cast<const uint8_t*>(m_pieces.GetBuffer()),
                                   static_cast<const uint8_t*>(m_pieces.GetBuffer()) + CPiece::kTailleRecord);
  const uint8_t* h = piece.data();
  const double reste = GetResteAPayer();
  const bool facture = EstFacture();
  const uint8_t origine = facture ? CPaiement::origineVente : CPaiement::origineAchat;

  // The first due date of exactly the amount still due, compared at the
  // currency's decimals.
  m_pieces.SetKeyRangeEcheances();
  CGEcheance& echeances = *m_pieces.GetEcheances();
  long echeance = -1;
  for (long pos = echeances.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = echeances.GetNext())
    if (ArrondiMontant(Lire(static_cast<const uint8_t*>(echeances.GetBuffer()), CGEcheance::kMontant)) == reste) {
      echeance = pos;
      break;
    }
  std::memcpy(m_pieces.GetBuffer(), h, piece.size());
  if (echeance < 0) {
    facture::Message(this, kAucuneEcheance, EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning);
    return rSansEcheance;
  }
  const bool mandat = m_rum->isEnabled();
  const EDate datePaiement = m_date->GetDate();
  const EDate dateSignature = m_signature->GetDate();
  const bool copie = m_copie->isChecked();

  const bool ok = Reglements::EnTransaction(m_pieces, [&] {
    if (echeances.RePos(echeance) < 0) return false;
    auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
    Ecrire(e, CGEcheance::kMontantRegle, reste);
    Ecrire(e, CGEcheance::kMontantRegleDevise, reste);
    std::memcpy(e + CGEcheance::kCodeDeviseEcheance, h + CPiece::kCodeDevise, CGEcheance::kTailleCodeDevise);
    std::memcpy(e + CGEcheance::kCodeDevisePiece, h + CPiece::kCodeDevise, CGEcheance::kTailleCodeDevise);
    RecordPut<int32_t>(e, CGEcheance::kNumLettrage, 1);
    if (echeances.Update(echeance) < 0) return false;
    const std::vector<uint8_t> regle(e, e + CGEcheance::kTailleRecord);

    CPaiement& paiements = *m_pieces.GetPaiements();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::memcpy(p, saisi, m_paiement.size());
    std::memcpy(p + CPaiement::kCodeTiers, h + CPiece::kCodeTiers, CPaiement::kTailleCodeTiers);
    p[CPaiement::kOrigine] = origine;
    paiements.InitNumeroPaiement(false);
    RecordPut<int32_t>(p, CPaiement::kNumLettrage, 1);
    RecordPut<EDate>(p, CPaiement::kDatePaiement, datePaiement);
    if (mandat) {
      RecordPut<EDate>(p, PReglerPieceDlg::Date2.offset, dateSignature);
      p[PReglerPieceDlg::FinalRecurrentPremierOFF.offset] = static_cast<uint8_t>(m_sequence);
    } else {
      std::memset(p + PReglerPieceDlg::RefMandat.offset, 0, facture::kTailleMandat + 1);
    }
    if (copie)
      std::memcpy(p + CPaiement::kTypePiece, h, CPiece::kTailleIdentite);
    else
      std::memset(p + CPaiement::kTypePiece, 0, CPiece::kTailleIdentite);
    for (int champ : {CPaiement::kMontant, CPaiement::kMontantDevise, CPaiement::kMontantAffecte,
                      CPaiement::kMontantAffecteDevise})
      Ecrire(p, champ, reste);
    for (int champ : {CPaiement::kRemisEnBanque, PReglerPieceDlg::TickDialogValidation.offset, PReglerPieceDlg::MarqueTransfertCompta.offset,
                      PReglerPieceDlg::MarqueTransfertCompta2.offset})
      p[champ] = 0;
    EDate saisie;
    saisie.Today();
    RecordPut<EDate>(p, PReglerPieceDlg::Date.offset, saisie);
    std::memcpy(p + CPaiement::kCodeDevise, h + CPiece::kCodeDevise, CPaiement::kTailleCodeDevise);
    std::memcpy(p + PReglerPieceDlg::CodeDevisePiece.offset, h + CPiece::kCodeDevise, CPaiement::kTailleCodeDevise);
    Ecrire(p, CPaiement::kTaux, 1);
    if (paiements.Insert() < 0) return false;
    p = static_cast<uint8_t*>(paiements.GetBuffer());

    CEchLink liens;
    if (!liens.IsLien(origine, p, regle.data()) && liens.CreerLien(origine, p, regle.data(), false) < 0) return false;

    const Chaine tiers = facture::Texte(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers);
    if (facture) {
      CClient clients;
      tiers.CopyToBuffer(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, CClient::kCodeSize, 0);
      if (!clients.MajSolde(reste, true)) return false;
    } else {
      CFourn fournisseurs;
      tiers.CopyToBuffer(static_cast<char*>(fournisseurs.GetBuffer()) + CFourn::kCode, dict::Fourn::Code.width, 0);
      if (!fournisseurs.MajSolde(reste, true)) return false;
    }

    if (m_pieces.GetPiece(h[CPiece::kTypePiece], reinterpret_cast<const char*>(h + CPiece::kPrefixePiece),
                          RecordGet<int32_t>(h, CPiece::kNumeroPiece)) >= 0) {
      m_pieces.CalcTotalReglements(nullptr, false);
      m_pieces.CalcResteAPayer();
      Ecrire(static_cast<uint8_t*>(m_pieces.GetBuffer()), CPiece::kResteEcheances, 0);
      if (m_pieces.Update() < 0) return false;
    }
    return true;
  });
  if (!ok) {
    // Nothing was written: the document as it was read.
    m_pieces.GetPiece(h[CPiece::kTypePiece], reinterpret_cast<const char*>(h + CPiece::kPrefixePiece),
                      RecordGet<int32_t>(h, CPiece::kNumeroPiece));
    return rEchec;
  }
  return rRegle;
}
