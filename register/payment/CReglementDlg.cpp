#include "register/payment/CReglementDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/TQLineDisplay.h"
#include "register/touch/TactileControls.h"

namespace {

namespace EP = dict::Piece;

// "%.*f" with `decimales` decimals.
Chaine MontantReglement(double valeur, int decimales) {
  Chaine texte;
  texte.Format("%.*f", decimales, valeur);
  return texte;
}

}  // namespace

SResumeReglement SResumeReglement::DeEntete(const uint8_t* e) {
  SResumeReglement r;
  auto d = [e](int offset) { return RecordGet<double>(e, offset); };
  r.brutHT = d(EP::TotalHTBrut.offset);
  r.tauxRemiseSupp = d(EP::TauxRemiseSupp.offset);
  r.montantRemiseSupp = d(EP::MontantRemiseSupp.offset);
  r.tauxRemisePied = d(EP::TauxRemise.offset);
  r.montantRemisePied = d(EP::MontantRemise.offset);
  r.montantRemisePiedTTC = d(EP::MontantRemiseTTC.offset);
  r.remiseTTC = e[EP::RemiseTTC.offset] != 0;
  r.netHT = d(EP::TotalHTNet.offset);
  r.taxes = d(EP::TotalTaxes.offset);
  r.totalTTC = d(EP::TotalTTCBrut.offset);
  r.netTTC = d(EP::NetAPayer.offset);
  r.avoirsBons = d(EP::MontantDeduit.offset);
  r.netAPayer = d(EP::ResteAPayer.offset);
  r.deee = d(EP::TotalDEEE.offset);
  r.ecoMobilier = d(EP::TotalEcoMobilier.offset);
  r.modeDEEE = e[EP::ModeDEEE.offset];
  r.modeEcoMobilier = e[EP::ModeEcoMobilier.offset];
  r.codeClient = Chaine(reinterpret_cast<const char*>(e + EP::CodeTiers.offset), EP::CodeTiers.width, true);
  r.codePostalVente = e[EP::ReponseCP.offset] != 0;
  return r;
}

CReglementDlg::CReglementDlg(QWidget* parent, long positionPaiement, bool validation)
    : CCaisseDialog(IDD, parent),
      m_trace("CReglementDlg", TRACE_LEVEL_PAYMENT_TERMINAL),
      m_lPositionPaiement(positionPaiement),
      m_bValidation(validation) {
  setWindowTitle(QStringLiteral("Règlement"));
  Construire();
}

CReglementDlg::~CReglementDlg() = default;

void CReglementDlg::SetCodeModeRegl(const Chaine& code) {
  std::memset(m_szCodeModeRegl, 0, sizeof m_szCodeModeRegl);
  std::strncpy(m_szCodeModeRegl, code.GetString(), sizeof m_szCodeModeRegl - 1);
}

QWidget* CReglementDlg::GetControle(int id) const { return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)); }

CReglementDlg::Ligne CReglementDlg::AjouterLigne(int y, int idLibelle, const char* libelle, int idValeur, int idDevise,
                                                 bool grand, int idTaux, int idPourcent) {
  auto label = [this](int id, const QString& texte, const QRect& place, Qt::Alignment alignement) {
    return LibelleMontant(this, id, texte, place, alignement);
  };
  const int h = grand ? 16 : 10;
  Ligne ligne;
  ligne.libelle = label(idLibelle, ToQString(Chaine(libelle)), Dlu(7, y, grand ? 130 : 150, h), Qt::AlignLeft);
  if (idValeur) ligne.valeur = label(idValeur, QString(), Dlu(grand ? 140 : 180, y, grand ? 110 : 70, h), Qt::AlignRight);
  if (idDevise) ligne.devise = label(idDevise, QString(), Dlu(grand ? 253 : 253, y, 40, h), Qt::AlignLeft);
  if (idTaux) {
    ligne.taux = label(idTaux, QString(), Dlu(110, y, 45, h), Qt::AlignRight);
    ligne.pourcent = label(idPourcent, QStringLiteral("%"), Dlu(157, y, 10, h), Qt::AlignLeft);
  }
  return ligne;
}

void CReglementDlg::Construire() {
  resize(DluSize(300, 282));
  m_client = AjouterLigne(4, 25718, "Client :", 26681, 0, false);
  m_client.valeur->setGeometry(Dlu(60, 4, 230, 10));
  m_client.valeur->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_vendeur = AjouterLigne(15, 26639, "Vendeur :", 26661, 0, false);
  m_vendeur.valeur->setGeometry(Dlu(60, 15, 230, 10));
  m_vendeur.valeur->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_brut = AjouterLigne(28, 25429, "Brut HT", 26702, 26022, false);
  m_remiseHT = AjouterLigne(39, 28099, "Remise HT", 28102, 26023, false, 28100, 28101);
  m_netHT = AjouterLigne(50, 26411, "Net HT", 28104, 26024, false);
  m_taxes = AjouterLigne(61, 26412, "Total Taxes", 26644, 26025, false);
  m_deee = AjouterLigne(72, 26413, "Total DEEE", 28038, 26026, false);
  m_mobilier = AjouterLigne(83, 26414, "Total éco-participation sur mobilier", 28039, 26027, false);
  m_ttc = AjouterLigne(94, 26649, "Total TTC", 26650, 26028, false);
  m_remiseTTC = AjouterLigne(105, 26653, "Remise TTC", 26656, 26029, false, 26654, 28103);
  m_netTTC = AjouterLigne(116, 26640, "Net TTC", 26645, 26030, false);
  m_avoirs = AjouterLigne(127, 26642, "Avoirs et bons d'achats", 26647, 26031, false);
  m_net = AjouterLigne(140, 25909, "Net à payer", IDC_NET_A_PAYER, 26032, true);
  m_recu = AjouterLigne(158, 27329, "Reçu", IDC_RECU, 26033, true);
  m_rendu = AjouterLigne(176, 27323, "Rendu monnaie", IDC_RENDU, 26034, true);
  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("ctl%1").arg(IDC_MESSAGE));
  m_message->setTextFormat(Qt::PlainText);
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setWordWrap(true);
  m_message->setGeometry(Dlu(7, 195, 286, 22));
  m_message->hide();
  m_libelleCommentaire = new QLabel(QStringLiteral("Commentaire sur règlement :"), this);
  m_libelleCommentaire->setObjectName(QStringLiteral("ctl28088"));
  m_libelleCommentaire->setGeometry(Dlu(7, 220, 150, 10));
  m_commentaire = new CTactileEdit(this);
  m_commentaire->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMMENTAIRE));
  m_commentaire->setMaxLength(CPaiement::kTailleLibelle - 1);
  m_commentaire->setGeometry(Dlu(7, 231, 286, 14));
  const struct {
    const char* legende;
    int id;
    int x;
  } boutons[] = {{"Facturette", kIdFacturette, 5},
                 {"Ticket Echange", kIdTicketEchange, 64},
                 {"OK", kIdOk, 123},
                 {"Réessayer", kIdRetry, 182},
                 {"Annuler", kIdCancel, 241}};
  for (const auto& b : boutons) {
    auto* bouton = new CHoverButtonEx(this);
    bouton->Create(ToQString(Chaine(b.legende)), b.id == kIdTicketEchange, Dlu(b.x, 252, 54, 24), this, b.id);
    connect(bouton, &QAbstractButton::clicked, this, [this, id = b.id] {
      switch (id) {
        case kIdOk: OnOK(); break;
        case kIdCancel: OnCancel(); break;
        case kIdRetry: OnRetry(); break;
        case kIdFacturette: OnFacturette(); break;
        default: m_bTicketEchange = m_echange->GetCheck() ? 1 : 0; break;
      }
    });
    if (b.id == kIdFacturette) m_facturette = bouton;
    if (b.id == kIdTicketEchange) m_echange = bouton;
  }
  m_echange->SetToggle(true);
}

void CReglementDlg::AfficherMessage(const Chaine& message, int taille) {
  m_strMessage = message.Left(taille);
  m_message->setText(ToQString(m_strMessage));
  m_message->show();
  m_message->repaint();
}

bool CReglementDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  const int decMontant = EAppServices::CurrentDecimals().amounts;
  const int decTaux = EAppServices::CurrentDecimals().rates;
  const SResumeReglement& r = m_resume;
  auto montrer = [&](const Ligne& ligne, double valeur) {
    if (ligne.valeur) ligne.valeur->setText(ToQString(MontantReglement(valeur, decMontant)));
    if (ligne.devise) ligne.devise->setText(ToQString(m_strDevise));
  };
  m_client.valeur->setText(ToQString(m_strClient));
  m_vendeur.valeur->setText(ToQString(m_strVendeur));
  montrer(m_brut, r.brutHT);
  const double tauxHT = 100 - (100 - r.tauxRemiseSupp) * (100 - r.tauxRemisePied) / 100;
  montrer(m_remiseHT, r.montantRemiseSupp + r.montantRemisePied);
  m_remiseHT.taux->setText(ToQString(MontantReglement(tauxHT, decTaux)));
  montrer(m_remiseTTC, r.montantRemisePiedTTC);
  m_remiseTTC.taux->setText(ToQString(MontantReglement(r.tauxRemisePied, decTaux)));
  montrer(m_netHT, r.netHT);
  montrer(m_taxes, r.taxes);
  montrer(m_ttc, r.totalTTC);
  montrer(m_netTTC, r.netTTC);
  montrer(m_avoirs, r.avoirsBons);
  montrer(m_deee, r.deee);
  montrer(m_mobilier, r.ecoMobilier);

  // The payment mode.
  CModeRegl modes;
  char cle[8] = {};
  std::memcpy(cle, m_szCodeModeRegl, sizeof m_szCodeModeRegl);
  m_modeExiste = modes.GetEqual(0, cle, 7) >= 0;
  if (m_modeExiste) {
    const uint8_t* m = static_cast<const uint8_t*>(modes.GetBuffer());
    m_libelleMode = Chaine(reinterpret_cast<const char*>(m + CModeRegl::kLibelle), CModeRegl::kTailleLibelle, true);
    m_nature = m[CModeRegl::kNature];
  }
  const bool carte = m_modeExiste && m_nature == kCarte;

  // Amounts, rounded to the register's decimals before they are compared
  // or shown.
  double net = r.netAPayer, remis = m_dMontantRemis;
  RoundToDecimals(net, decMontant);
  RoundToDecimals(remis, decMontant);
  const double remisDonne = remis;
  m_avoirs.Montrer(r.avoirsBons != 0);
  const bool recu = !carte && remis != 0 && remis != net;
  m_recu.Montrer(recu);
  m_rendu.Montrer(recu);
  m_taxes.Montrer(r.taxes != 0);
  m_deee.Montrer(r.modeDEEE != 1 && r.deee != 0);
  m_mobilier.Montrer(r.modeEcoMobilier != 1 && r.ecoMobilier != 0);
  const bool remise = r.montantRemisePied != 0;
  m_remiseHT.Montrer(remise && !r.remiseTTC);
  m_netHT.Montrer(remise && !r.remiseTTC);
  m_remiseTTC.Montrer(remise && r.remiseTTC);
  m_netTTC.Montrer(remise && r.remiseTTC);
  if (remis == 0) remis = net;
  m_dMontantRemis = remis;
  m_dRendu = remis - net;
  RoundToDecimals(m_dRendu, decMontant);
  montrer(m_net, net);
  montrer(m_recu, remis);
  montrer(m_rendu, m_dRendu);

  // The three amount lines large.
  QFont grande(QStringLiteral("Courier New"));
  grande.setBold(true);
  const int hauteur = QFontInfo(font()).pixelSize() > 0 ? QFontInfo(font()).pixelSize() : 12;
  grande.setPixelSize(2 * hauteur);
  for (const Ligne* ligne : {&m_net, &m_recu, &m_rendu})
    for (QLabel* l : {ligne->libelle, ligne->valeur, ligne->devise}) l->setFont(grande);
  QFont moyenne = grande;
  moyenne.setPixelSize(qMax(1, 2 * hauteur * 3 / 4));
  m_message->setFont(moyenne);
  Colorer();

  // Title.
  if (m_bValidation)
    setWindowTitle(ToQString(Texte(kMsgValidation)));
  else if (m_modeExiste && !m_libelleMode.IsEmpty())
    setWindowTitle(ToQString(m_libelleMode));
  else
    setWindowTitle(ToQString(Chaine(m_szCodeModeRegl)));

  // The customer display: the amount tendered as the caller gave it.
  SReglementAfficheur afficheur;
  afficheur.SetTotal(r.netTTC);
  afficheur.SetCode(Chaine(m_szCodeModeRegl));
  afficheur.SetMontant(remisDonne);
  afficheur.SetRendu(m_dRendu > 0 ? m_dRendu : 0);
  afficheur.SetLibelle(m_modeExiste ? m_libelleMode : Chaine());
  if (m_ctx.afficheur) {
    m_ctx.afficheur(afficheur, m_dRendu > 0);
  } else if (m_ctx.settings) {
    TQLineDisplay(*m_ctx.settings).AfficherReglementOuRendu(afficheur);
  }

  // No payment mode here asks for a comment.
  m_libelleCommentaire->hide();
  m_commentaire->hide();
  if (m_vendeur.libelle && m_strVendeur.IsEmpty()) m_vendeur.libelle->hide();
  m_echange->SetCheck(0);
  m_bTicketEchange = 0;
  m_facturette->setVisible(m_ctx.facturePossible);

  // The terminal.
  CCreditAuthorizationTerminal* terminal = nullptr;
  if (carte) {
    if (m_ctx.terminal)
      terminal = m_ctx.terminal();
    else if (m_ctx.settings)
      terminal = GetCreditAuthorizationTerminal(*m_ctx.settings, true);
  }
  CHoverButtonEx* retry = GetThirdButton();
  if (terminal) {
    m_transaction = std::make_unique<CTransactionTPE>(terminal, this, &m_trace, "CReglementDlg");
    m_transaction->SetMontant(m_dMontantRemis);
    m_transaction->SetNumCaisse(m_ctx.numCaisse);
    connect(m_transaction.get(), &CTransactionTPE::debut, this, &CReglementDlg::OnDebut);
    connect(m_transaction.get(), &CTransactionTPE::fin, this, &CReglementDlg::OnFin);
    m_transaction->Demarrer(CTransactionTPE::kDelaiOuverture);
    AfficherMessage(Chaine(), 128);
    retry->setEnabled(false);
    CHoverButtonEx* ok = GetOkButton();
    CHoverButtonEx* annuler = GetCancelButton();
    ok->move(retry->x() - 5 - ok->width(), ok->y());
    annuler->move(retry->geometry().right() + 1 + 5, annuler->y());
  } else {
    retry->hide();
  }

  // A cheque handed back to the customer.
  if (m_modeExiste && m_nature == kCheque && m_dMontantRemis < 0) {
    const double montant = -m_dMontantRemis;
    Chaine texte;
    bool restitution = false;
    if (m_lPositionPaiement >= 0) {
      CPaiement paiements;
      if (paiements.RePos(m_lPositionPaiement) >= 0) {
        const uint8_t* p = static_cast<const uint8_t*>(paiements.GetBuffer());
        const Chaine payeur(reinterpret_cast<const char*>(p + CPaiement::kCodeTiers), CPaiement::kTailleCodeTiers, true);
        const Chaine prefixe(reinterpret_cast<const char*>(p + CPaiement::kPrefixePiece), CPaiement::kTaillePrefixe, true);
        const EDate date = RecordGet<EDate>(p, CPaiement::kDatePaiement);
        Chaine jour;
        jour.Format("%02d/%02d/%04d", date.GetDay(), date.GetMonth(), date.GetYear());
        texte.Format(Texte(kMsgRestitution).GetString(), decMontant, montant, m_strDevise.GetString(),
                     payeur.GetString(), prefixe.GetString(), RecordGet<int32_t>(p, CPaiement::kNumeroPiece),
                     jour.GetString());
        restitution = true;
      } else {
        m_lPositionPaiement = -1;
      }
    }
    if (!restitution) texte.Format(Texte(kMsgCheque).GetString(), decMontant, montant, m_strDevise.GetString());
    AfficherMessage(texte, restitution ? 256 : 128);
  }
  return true;
}

void CReglementDlg::Colorer() {
  auto colorer = [](const Ligne& ligne, double montant) {
    // 0x00RRGGBB.
    const QColor couleur = QColor::fromRgb(QRgb(CSociete::GetCouleurMontant(montant)));
    for (QLabel* l : {ligne.libelle, ligne.valeur, ligne.devise}) {
      QPalette palette = l->palette();
      palette.setColor(QPalette::WindowText, couleur);
      l->setPalette(palette);
    }
  };
  colorer(m_net, m_resume.netAPayer);
  colorer(m_rendu, -m_dRendu);
}

void CReglementDlg::OnDebut() {
  for (QWidget* w : {static_cast<QWidget*>(GetThirdButton()), static_cast<QWidget*>(GetCancelButton()),
                     static_cast<QWidget*>(GetOkButton()), static_cast<QWidget*>(m_facturette)})
    w->setEnabled(false);
  AfficherMessage(m_transaction->GetMessage(), 128);
}

void CReglementDlg::OnFin(CTransactionTPE::Etat etat) {
  AfficherMessage(m_transaction->GetMessage(), 128);
  if (etat == CTransactionTPE::Etat::annulee) {
    done(kIdCancel);
    return;
  }
  const bool accepte = etat == CTransactionTPE::Etat::acceptee;
  GetThirdButton()->setEnabled(!accepte);
  GetCancelButton()->setEnabled(!accepte);
  const bool confirmable = etat != CTransactionTPE::Etat::echecCertain;
  GetOkButton()->setEnabled(confirmable);
  m_facturette->setEnabled(confirmable);
}

void CReglementDlg::OnRetry() {
  if (m_transaction && !m_transaction->IsEnCours()) m_transaction->Demarrer(CTransactionTPE::kDelaiReessai);
  GetThirdButton()->setEnabled(false);
}

void CReglementDlg::OnOK() {
  if (m_transaction && !m_transaction->IsConfirmable()) return;
  if (m_ctx.settings && m_ctx.settings->GetCodePostalVente() && m_ctx.codePostal) {
    const Chaine client = m_resume.codeClient;
    Chaine defaut = m_ctx.settings->GetClientParDefaut();
    defaut.TrimRightChar(' ');
    Chaine code = client;
    code.TrimRightChar(' ');
    if (code == defaut || !m_resume.codePostalVente) m_ctx.codePostal(client);
  }
  m_strCommentaire = FromQString(m_commentaire->text());
  done(kIdOk);
}

void CReglementDlg::OnFacturette() {
  if (m_transaction && !m_transaction->IsConfirmable()) return;
  m_strCommentaire = FromQString(m_commentaire->text());
  done(kIdFacturette);
}

void CReglementDlg::OnCancel() {
  if (m_transaction && m_transaction->DemanderAnnulation()) return;
  if (m_transaction && m_transaction->GetEtat() == CTransactionTPE::Etat::acceptee) return;
  done(kIdCancel);
}

void CReglementDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    if (GetOkButton()->isEnabled()) OnOK();
    return;
  }
  CCaisseDialog::keyPressEvent(event);
}
