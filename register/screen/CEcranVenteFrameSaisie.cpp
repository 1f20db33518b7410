// The sales screen's input: keys from the keyboard, codes typed, scanned
// or read from a card, and device errors.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CRaccourcis.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "dict/Client.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERightRefused.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/screen/SaisieCode.h"
#include "register/till/DevicesCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "ui/VirtualKey.h"

namespace sc = saisie_code;

namespace {

enum : unsigned {
  kMsgErreurPeripherique = 7002,
  kMsgBonOuClient = 7197,
};
// Rights of the numeric pad's entry modes 29 to 32.
constexpr int kDroitsModesPave[4] = {217, 218, 215, 215};
constexpr int kActionQuitter = 23;

// A key of `table`'s index 0 of `taille` bytes holding `texte`.
template <size_t N>
void CleTexte(char (&cle)[N], const Chaine& texte) {
  const Chaine c = texte.Left(int(N) - 1);
  std::memcpy(cle, c.GetString(), size_t(c.GetLength()));
}

// The tries of a code on the screen's sale.
class EssaisEcran : public sc::IEssaisCode {
 public:
  EssaisEcran(CEcranVenteFrame& frame) : m_frame(frame), m_ticket(frame.GetTicket()) {}
  bool Article(const Chaine& code) override { return m_ticket.AjouterArticle(code, 0, false, 0, 0, 0, 0); }
  bool CodeBarre(const Chaine& code) override { return m_ticket.AjouterArticle(code, 0, true, 0, 0, 0, 0); }
  bool Gamme(const Chaine& code) override { return m_ticket.ChoisirGamme(code, false); }
  bool BonVendable(unsigned numero) override {
    CBonAchats bons;
    uint8_t cle[CBonAchats::kTailleCle] = {2};
    RecordPut<int32_t>(cle, CBonAchats::kNumBon, int32_t(numero));
    if (bons.GetEqual(0, cle, sizeof cle) < 0) return false;
    const uint8_t* b = static_cast<const uint8_t*>(bons.GetBuffer());
    return RecordGet<int32_t>(b, CBonAchats::kEtatBon) == 0 && b[CBonAchats::kVentePrefixe] == 0 &&
           RecordGet<int32_t>(b, CBonAchats::kVenteNumero) == 0;
  }
  bool VendreBon(unsigned numero) override { return m_ticket.VendreChequeCadeau(int(numero)) != 0; }
  bool TicketAttente(const Chaine& code) override { return m_ticket.OuvrirTicketCodeBarre(code); }
  bool ClientExiste(const Chaine& code) override {
    CClient clients;
    char parCode[CClient::kCodeSize] = {};
    CleTexte(parCode, code);
    if (clients.GetEqual(0, parCode, sizeof parCode) >= 0) return true;
    char parCarte[dict::Client::CodeCarteFid.width] = {};
    CleTexte(parCarte, code);
    return clients.GetEqual(6, parCarte, sizeof parCarte) >= 0;
  }
  bool Client(const Chaine& code) override { return m_ticket.ChangerClient({code, false, true, false, true, false}); }
  bool CarteClient(const Chaine& code) override { return m_ticket.ChangerClient({code, true, true, true, true, false}); }
  bool Vendeur(const Chaine& code, bool& inconnu) override {
    int resultat = 1;
    const bool ok = m_ticket.ChangerVendeur(code, true, true, true, &resultat);
    // A salesperson who was asked and refused is no unknown code.
    inconnu = !ok && !VendeurExiste(code);
    return ok;
  }
  sc::Choix ChoisirBonOuClient(const Chaine& code) override {
    Chaine texte;
    texte.FormatId(kMsgBonOuClient, code.GetString());
    const int r = m_frame.MessageBoxCaisse(texte, Chaine(),
                                           int(EMessageBoxDlg::kYesNoCancel) | int(EMessageBoxDlg::kIconQuestion));
    return r == EMessageBoxDlg::kIdYes ? sc::kBon : r == EMessageBoxDlg::kIdNo ? sc::kClient : sc::kAucun;
  }
  void Message(unsigned id, const Chaine& texte) override {
    const bool avertir = id != sc::kMsgCarteInconnue;
    const int type =
        int(EMessageBoxDlg::kOk) | int(avertir ? EMessageBoxDlg::kIconWarning : EMessageBoxDlg::kIconError);
    if (id != sc::kMsgCodeInconnu && id != sc::kMsgCodeBarreInconnu) {
      m_frame.MessageBoxCaisse(texte, Chaine(), type);
      return;
    }
    // The next code, typed or scanned while the box shows, closes it and
    // is handled once the box is gone.
    const Chaine suivant = MessageCodeInconnu(&m_frame, texte, Chaine(), type);
    if (suivant.IsEmpty()) return;
    QPointer<CEcranVenteFrame> frame(&m_frame);
    QMetaObject::invokeMethod(
        &m_frame, [frame, suivant] {
          if (frame) frame->TraiterCode(suivant, sc::kClavier);
        },
        Qt::QueuedConnection);
  }

 private:
  static bool VendeurExiste(const Chaine& code) {
    CRepresentant representants;
    char cle[CRepresentant::kCodeSize] = {};
    CleTexte(cle, code);
    return representants.GetEqual(0, cle, sizeof cle) >= 0;
  }
  CEcranVenteFrame& m_frame;
  CTicket& m_ticket;
};

}  // namespace

// --- the keyboard -----------------------------------------------------------------

// Hands every key of the application to the screen first.
class CFiltreClavierVente : public QObject {
 public:
  explicit CFiltreClavierVente(CEcranVenteFrame* frame) : QObject(frame), m_frame(frame) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // The key once, at the widget it is for (the focus, else the window).
    QWidget* cible = QApplication::focusWidget();
    if (watched != (cible ? cible : QApplication::activeWindow())) return false;
    return m_frame->TraiterClavier(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
  }

 private:
  CEcranVenteFrame* m_frame;
};

void CEcranVenteFrame::InitialiserSaisie() {
  qApp->installEventFilter(new CFiltreClavierVente(this));
  connect(this, &CEcranVenteFrame::codeScanne, this, [this](const QString& code) { OnScanner(FromQString(code)); });
  connect(this, &CEcranVenteFrame::carteLue, this,
          [this](const QString& donnees) { OnCarteMagnetique(FromQString(donnees)); });
}

bool CEcranVenteFrame::TraiterClavier(QWidget* cible, QKeyEvent* event) {
  if (m_etat.ticketRepris || m_bModeParametrage) return false;
  // Edit controls keep their keys.
  if (qobject_cast<QLineEdit*>(cible) || qobject_cast<QTextEdit*>(cible) || qobject_cast<QPlainTextEdit*>(cible) ||
      qobject_cast<QAbstractSpinBox*>(cible))
    return false;
  // A dialog over the screen handles its own keys.
  if (cible && cible->window() != this) return false;

  const int vk = VirtualKey::FromQtKey(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
  switch (vk) {
    case 8:
      EffacerPave();
      return true;
    case 13: {
      if (m_pPaveNum && !m_pPaveNum->GetTexte().IsEmpty()) {
        Chaine code = m_pPaveNum->GetTexte();
        code.TrimLeftChar(' ');
        code.TrimRightChar(' ');
        m_pPaveNum->Effacer();
        TraiterCode(code, saisie_code::kClavier);
      }
      AppliquerOperationPave(true);
      return true;
    }
    case 16:
    case 17:
    case 18: return false;
    case 27: {
      CRaccourcis raccourcis;
      const uint8_t action = kActionQuitter;
      if (raccourcis.GetEqual(2, &action, 1) >= 0 &&
          RecordGet<int32_t>(static_cast<const uint8_t*>(raccourcis.GetBuffer()), CRaccourcis::kCodeCle) != 0)
        return false;
      ExecuterRaccourci(kActionQuitter);
      return true;
    }
    case 32:
      if (m_pPaveNum) m_pPaveNum->AjouterCaractere(' ');
      return true;
    case 37:
    case 38:
      if (m_ReportArticles) CXTPReportControlCaisse::ReportSelectPreviousRow(m_ReportArticles);
      return true;
    case 39:
    case 40:
      if (m_ReportArticles) CXTPReportControlCaisse::ReportSelectNextRow(m_ReportArticles);
      return true;
    default: break;
  }
  if (vk != 0) {
    const int32_t cle = VirtualKey::FromQt(event->key(), event->modifiers());
    CRaccourcis raccourcis;
    if (cle != 0 && raccourcis.GetEqual(0, &cle, sizeof cle) >= 0) {
      const uint8_t* r = static_cast<const uint8_t*>(raccourcis.GetBuffer());
      const int action = r[CRaccourcis::kType];
      if (action == 0) {
        const Chaine code(reinterpret_cast<const char*>(r + CRaccourcis::kCodeArt),
                          int(strnlen(reinterpret_cast<const char*>(r + CRaccourcis::kCodeArt),
                                      size_t(CRaccourcis::kTailleCodeArt))));
        m_Ticket.AjouterArticle(code, 0, false, 0, 0, 0, 0);
        AppliquerOperationPave(true);
        EffacerPave();
      } else if (action >= 29 && action <= 32) {
        Chaine message;
        if (!CheckRight(kDroitsModesPave[action - 29], &message)) {
          MessageBoxCaisse(message, Chaine(), int(EMessageBoxDlg::kOk) | int(EMessageBoxDlg::kIconError));
        } else if (m_pPaveNum) {
          m_pPaveNum->SetOperationEnAttente(action);
          m_pPaveNum->MemoriserValeur();
          m_pPaveNum->Effacer();
        }
      } else if (action >= 1 && action <= 28) {
        ExecuterRaccourci(action);
      }
      return true;
    }
  }
  // A printable character goes to the pad.
  const QString texte = event->text();
  if (texte.size() == 1 && texte[0].unicode() >= 0x20 && texte[0].unicode() < 0x7F) {
    if (m_pPaveNum) m_pPaveNum->AjouterCaractere(char(texte[0].unicode()));
    return true;
  }
  return false;
}

void CEcranVenteFrame::ExecuterRaccourci(int action) {
  const int commande = touches_fonctions::CommandeRaccourci(action);
  if (commande == 0) return;
  std::unique_ptr<CSuspendLecteurs> suspension;
  if (m_ctx.settings) suspension = std::make_unique<CSuspendLecteurs>(*m_ctx.settings, false);
  const bool ancien = m_bLecteursBloques;
  m_bLecteursBloques = true;
  // The pad runs it as its key would, with the one check of its right.
  if (m_pFonctions)
    m_pFonctions->OnCommand(commande);
  else if (AutoriserCommande(commande))
    EnvoyerCommande(commande);
  m_bLecteursBloques = ancien;
}

// --- codes and devices ----------------------------------------------------------

bool CEcranVenteFrame::TraiterCode(const Chaine& code, int source) {
  EssaisEcran essais(*this);
  const bool ok = saisie_code::TraiterCode(code, source, essais);
  EffacerPave();
  return ok;
}

void CEcranVenteFrame::OnScanner(const Chaine& code) {
  if (!m_bLecteursBloques) TraiterCode(code, saisie_code::kScanner);
}

void CEcranVenteFrame::OnCarteMagnetique(const Chaine& donnees) {
  if (!m_bLecteursBloques) TraiterCode(donnees, saisie_code::kCarte);
}

void CEcranVenteFrame::OnErreurPeripherique(const Chaine& peripherique, const Chaine& erreur) {
  Chaine texte;
  texte.FormatId(kMsgErreurPeripherique, peripherique.GetString(), erreur.GetString());
  MessageBoxCaisse(texte, Chaine(), int(EMessageBoxDlg::kOk) | int(EMessageBoxDlg::kIconError));
}
