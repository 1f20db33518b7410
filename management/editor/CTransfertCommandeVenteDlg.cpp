// The delivery side of the order transfer and its SMS notice.
#include <QCheckBox>
#include <QPushButton>
#include <cstring>
#include <map>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Contacts.h"
#include "dict/Infos.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/talquin/ESMSProvider.h"
#include "management/editor/CLivraisonGlobaleDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"
#include "management/editor/CTransfertCommandeSMSDlg.h"

namespace {

namespace P = dict::Piece;
namespace C = dict::Contacts;

constexpr const char* kSMSFacturation = "SMS.Facturation";
constexpr const char* kSMSLivraison = "SMS.Livraison";
constexpr const char* kSMSTexte = "SMSText";

Chaine ChampTransfertCommandeVenteDlg(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r) + offset, taille, true);
}

// The ISO code of the country of an order's address; the dossier's
// country when that one is not known.
Chaine PaysCommande(const uint8_t* entete) {
  EAppServices* app = EAppServices::Get();
  if (!app) return Chaine();
  const auto chercher = [app](int16_t id) -> const SPaysCache* {
    for (const SPaysCache& pays : app->GetCachePays())
      if (pays.id == id) return &pays;
    return nullptr;
  };
  const SPaysCache* pays = chercher(RecordGet<int16_t>(entete, P::Pays.offset));
  if (!pays && EAppServices::CurrentSocieteRecord())
    pays = chercher(RecordGet<int16_t>(EAppServices::CurrentSocieteRecord(), dict::Societe::PaysSociete.offset));
  return pays ? Chaine(pays->codeISO, sizeof pays->codeISO, true) : Chaine();
}

}  // namespace

CTransfertCommandeVenteDlg::CTransfertCommandeVenteDlg(CLivraisonGlobaleDlg& livraison, uint8_t choix,
                                                       QWidget* parent)
    : CTransfertCommandeDlg(livraison, choix,
                            {IDD, "Livraison Commandes Vente", TypePiece::kBonLivraison, TypePiece::kFacture,
                             kDroitBL, kDroitFacture, "&Bon de livraison",
                             "&Calculer une nouvelle date de livraison pour la pièce générée",
                             "Recopier dans la pièce générée les lignes des articles &non livrés", false, true},
                            parent) {
  m_smsFacturation = new QCheckBox(ToQString(Chaine("&Envoyer un SMS d'information au contact de facturation")), this);
  m_smsFacturation->setObjectName(QStringLiteral("ctl%1").arg(IDC_SMS_FACTURATION));
  m_smsLivraison = new QCheckBox(ToQString(Chaine("&Envoyer un SMS d'information au contact de livraison")), this);
  m_smsLivraison->setObjectName(QStringLiteral("ctl%1").arg(IDC_SMS_LIVRAISON));
  m_message = new QPushButton(ToQString(Chaine("Message...")), this);
  m_message->setObjectName(QStringLiteral("ctl%1").arg(IDC_MESSAGE));
  for (QWidget* option : std::initializer_list<QWidget*>{m_smsFacturation, m_smsLivraison, m_message})
    AjouterOption(option);
  m_smsFacturation->setChecked(GetReglages()[kSMSFacturation].Get(0u) != 0);
  m_smsLivraison->setChecked(GetReglages()[kSMSLivraison].Get(0u) != 0);
  m_texteSMS.SetText(GetReglages()[kSMSTexte].Get(TexteParDefaut()));
  if (ESMSProvider* fournisseur = ESMSProviders::GetCurrent()) m_fournisseur = fournisseur->GetName();
  connect(m_smsFacturation, &QCheckBox::toggled, this, [this] { ActiverMessage(); });
  connect(m_smsLivraison, &QCheckBox::toggled, this, [this] { ActiverMessage(); });
  connect(m_message, &QPushButton::clicked, this, [this] { OnMessage(); });
  ActiverMessage();
}

CTransfertCommandeVenteDlg::~CTransfertCommandeVenteDlg() {
  GetReglages()[kSMSFacturation].Set(static_cast<uint32_t>(m_smsFacturation->isChecked()));
  GetReglages()[kSMSLivraison].Set(static_cast<uint32_t>(m_smsLivraison->isChecked()));
  if (m_texteSMS.GetText() == TexteParDefaut())
    GetReglages()[kSMSTexte].Delete();
  else
    GetReglages()[kSMSTexte].Set(m_texteSMS.GetText());
}

Chaine CTransfertCommandeVenteDlg::TexteParDefaut() {
  Chaine nom;
  GDataTable infos(dict::Infos::kTableId);
  if (infos.IsError() == 0 && infos.GetNextPhysical(-1) >= 0)
    nom = ChampTransfertCommandeVenteDlg(static_cast<const uint8_t*>(infos.GetBuffer()), dict::Infos::NomSociete.offset,
                dict::Infos::NomSociete.width);
  Chaine texte;
  texte.Format(Texte(IDS_SMS_TEXTE).GetString(), nom.GetString());
  return texte;
}

void CTransfertCommandeVenteDlg::ActiverMessage() {
  m_message->setEnabled(m_smsFacturation->isChecked() || m_smsLivraison->isChecked());
}

void CTransfertCommandeVenteDlg::OnMessage() {
  CTransfertCommandeSMSDlg dialogue(m_texteSMS, m_fournisseur, this);
  if ((m_executerMessage ? m_executerMessage(dialogue) : dialogue.exec()) != QDialog::Accepted) return;
  m_texteSMS = dialogue.GetTexte();
  m_fournisseur = dialogue.GetFournisseur();
}

void CTransfertCommandeVenteDlg::AjouterDestinatairesSMS(const uint8_t* entete, Destinataires& destinataires) const {
  if (!m_smsFacturation->isChecked() && !m_smsLivraison->isChecked()) return;
  const Chaine pays = PaysCommande(entete);
  Chaine cle;
  cle.Format("%s%i", ChampTransfertCommandeVenteDlg(entete, CPiece::kPrefixePiece, CPiece::kTaillePrefixe).GetString(),
             RecordGet<int32_t>(entete, CPiece::kNumeroPiece));
  const Chaine tiers = ChampTransfertCommandeVenteDlg(entete, P::NomTiers.offset, P::NomTiers.width);
  const auto ajouter = [&](int bloc) {
    const Chaine contact =
        ChampTransfertCommandeVenteDlg(entete, bloc + C::NomContact.offset - BlocsTiers::kContact, C::NomContact.width);
    Chaine nom = tiers;
    if (!contact.IsEmpty()) nom.Format("%s (%s)", contact.GetString(), tiers.GetString());
    const ESMSRecipient destinataire(
        ChampTransfertCommandeVenteDlg(entete, bloc + C::Telephone3.offset - BlocsTiers::kContact, C::Telephone3.width), pays, nom, -1);
    if (!destinataire.IsValid()) return;
    auto it = std::find_if(destinataires.begin(), destinataires.end(),
                           [&](const auto& entree) { return entree.first == destinataire; });
    if (it == destinataires.end()) it = destinataires.insert(destinataires.end(), {destinataire, {}});
    it->second.insert(cle.GetString());
  };
  if (m_smsFacturation->isChecked()) ajouter(CPiece::kContactFacturation);
  if (m_smsLivraison->isChecked()) ajouter(CPiece::kContactLivraison);
}

std::vector<ESMS> CTransfertCommandeVenteDlg::ConstruireSMS(const Destinataires& destinataires) const {
  // Recipients with the same orders share one message.
  std::map<std::string, ESMSRecipientCollection> groupes;
  for (const auto& [destinataire, cles] : destinataires) {
    std::string liste;
    for (const std::string& cle : cles) liste += (liste.empty() ? "" : "\n") + cle;
    groupes[liste].push_back(destinataire);
  }
  std::vector<ESMS> messages;
  for (const auto& [liste, collection] : groupes)
    messages.push_back({ESMSText(m_texteSMS.GetText() + "\n" + Chaine(liste.c_str())), collection});
  return messages;
}

bool CTransfertCommandeVenteDlg::ConfirmerTransfert(const Chaine& texte) {
  if (!m_smsFacturation->isChecked() && !m_smsLivraison->isChecked())
    return CTransfertCommandeDlg::ConfirmerTransfert(texte);
  Destinataires destinataires;
  for (const long position : GetSelection()) {
    CPiece commande;
    commande.SetReadLinks(false);
    if (commande.RePosPiece(position))
      AjouterDestinatairesSMS(static_cast<const uint8_t*>(commande.GetBuffer()), destinataires);
  }
  const std::vector<ESMS> messages = ConstruireSMS(destinataires);
  const ESMSProvider* fournisseur = ESMSProviders::Find(m_fournisseur);
  Chaine complet;
  if (!fournisseur) {
    complet.Format("%s\n(%s)\n\n%s", Texte(IDS_SMS_AUCUN).GetString(), Texte(IDS_SMS_FOURNISSEUR).GetString(),
                   texte.GetString());
    return CTransfertCommandeDlg::ConfirmerTransfert(complet);
  }
  int sms = 0, nombre = 0;
  for (const ESMS& message : messages) {
    sms += message.text.SMSCount(static_cast<ESMSText::Encoding>(fournisseur->GetEncoding())) * message.RecipientCount();
    nombre += message.RecipientCount();
  }
  if (sms > 0)
    complet.Format(Texte(IDS_SMS_COMPTE).GetString(), texte.GetString(), sms, nombre);
  else
    complet.Format("%s\n\n%s", Texte(IDS_SMS_AUCUN).GetString(), texte.GetString());
  return CTransfertCommandeDlg::ConfirmerTransfert(complet);
}

void CTransfertCommandeVenteDlg::OnCommandeTransferee(const uint8_t* entete) {
  AjouterDestinatairesSMS(entete, m_destinataires);
}

void CTransfertCommandeVenteDlg::OnFinTransfert() {
  const std::vector<ESMS> messages = ConstruireSMS(m_destinataires);
  m_destinataires.clear();
  if (messages.empty()) return;
  ESendSMSAsync* envoi = ESendSMSAsync::Alloc();
  envoi->Add(m_fournisseur, messages);
  envoi->Start();
}
