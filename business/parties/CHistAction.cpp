#include "business/parties/CHistAction.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <cfloat>
#include <climits>
#include <cstring>

#include "base/sDate.h"
#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CCalendarDataProvider.h"
#include "business/parties/CCalendarEvents.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFichiersAction.h"
#include "business/parties/PartiesCommon.h"
#include "business/parties/TextesRelation.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/palvik/EMailMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {

using EHistAction = CCalendarEvents;

// The deal code and label a document and a line carry.
constexpr int kCodeAffairePiece = dict::Piece::Code.offset;
constexpr int kLibelleAffairePiece = dict::Piece::LibellePiece.offset;
constexpr int kLibelleAffaireLigne = dict::Ligne::TexteAffaire.offset;
constexpr int kLibelleAffaireSize = dict::Ligne::TexteAffaire.width;

bool EstAppelOuRendezVous(uint16_t type) {
  return type == relation::actionAppel || type == relation::actionRendezVous;
}

bool EstVente(const uint8_t* piece) { return piece[CPiece::kTypePiece] >= TypePiece::kDevis; }

void CopierTexteHistAction(uint8_t* r, int offset, int size, const Chaine& texte) {
  texte.CopyToBuffer(reinterpret_cast<char*>(r + offset), size);
}

// An open transaction that rolls back unless it was kept.
class Transaction {
 public:
  explicit Transaction(GDataTable& table) : m_table(table), m_open(table.StartTransaction()) {}
  ~Transaction() {
    if (m_open) m_table.AbortTransaction();
  }
  bool IsOpen() const { return m_open; }
  bool Valider() {
    m_open = false;
    return m_table.CloseTransaction();
  }

 private:
  GDataTable& m_table;
  bool m_open;
};

}  // namespace

CHistAction::CHistAction() : GDataTable(kTableId) { ReadBlobs(true); }

CHistAction::~CHistAction() = default;

void CHistAction::SetCalendarDataProvider(CCalendarDataProvider* provider) {
  m_provider = provider;
  m_providerChoisi = true;
}

CCalendarDataProvider* CHistAction::FindCalendarDataProvider() {
  if (m_providerChoisi) return m_provider;
  if (!m_agenda) m_agenda = std::make_unique<CCalendarDataProvider>();
  return m_agenda.get();
}

bool CHistAction::IsClientAvecHistorique(const char* code) {
  if (!code || !code[0]) return false;
  // A stored flag: the record as stored, without the customer's computed
  // fields and contacts.
  if (!m_relations) {
    m_relations = std::make_unique<GDataTable>(CClient::kTableId);
    m_relations->SetReadLinks(false);
  }
  char cle[kCodeTiersSize];
  parties::CopierCode(cle, code, kCodeTiersSize);
  return m_relations->GetEqual(0, cle, kCodeTiersSize) >= 0 &&
         static_cast<const uint8_t*>(m_relations->GetBuffer())[CClient::kRelationClient] != 0;
}

void CHistAction::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;  // the table did not open
  CopierTexteHistAction(r, kCodeUtilisateur, kCodeUtilisateurSize, EWistral::GetCurrentUserCode());
  parties::Horodater(r, kDateAction, kHeureAction);
}

void CHistAction::NumeroterAction() {
  uint8_t cle[23];
  std::memcpy(cle, Record() + kCodeTiers, kCodeTiersSize);
  RecordPut<int32_t>(cle, kNumAction, INT32_MAX);
  RecordPut<double>(cle, kPosAction, DBL_MAX);
  int32_t numero = 2;
  SaveBuffer();
  // Beside other transactions, the customer's last action as stored now
  // (the document's writing holds the customer's row before it numbers).
  LockRowsRead(true);
  if (GetLessEqual(cleNumero, cle, sizeof cle) >= 0 &&
      std::memcmp(Record() + kCodeTiers, cle, kCodeTiersSize) == 0)
    numero = RecordGet<int32_t>(Record(), kNumAction) + 1;
  RestoreBuffer();
  RecordPut<int32_t>(Record(), kNumAction, numero);
  RecordPut<double>(Record(), kPosAction, DBL_MAX);
}

long CHistAction::Ecrire(bool insertion, long position) {
  uint8_t* r = Record();
  r[kHeureAction] = 0;
  if (!EstAppelOuRendezVous(RecordGet<uint16_t>(r, kTypeAction)) || !m_lienCalendrier)
    return insertion ? GDataTable::Insert() : GDataTable::Update(position);
  CCalendarDataProvider* agenda = FindCalendarDataProvider();
  if (!agenda) return -1;
  // The event and the action go together or not at all.
  Transaction transaction(*this);
  if (!transaction.IsOpen()) return -1;
  SaveBuffer();
  if (!insertion) {
    const long stored = RePos(position < 0 ? GetCurrent() : position);
    if (stored >= 0 && EstAppelOuRendezVous(RecordGet<uint16_t>(Record(), kTypeAction)))
      agenda->SupprimerEvenementAction(GetBuffer());
    RestoreBuffer();
    SaveBuffer();
  }
  const int32_t duree = RecordGet<int32_t>(Record(), kDuree);
  const bool accepte = agenda->AjouterEvenementAction(GetBuffer());
  RestoreBuffer();
  if (!accepte) return -1;
  RecordPut<int32_t>(Record(), kDuree, duree);
  const long pos = insertion ? GDataTable::Insert() : GDataTable::Update(position);
  if (pos < 0 || !transaction.Valider()) return -1;
  return pos;
}

long CHistAction::Insert() { return Ecrire(true, -1); }

long CHistAction::Update(long position) { return Ecrire(false, position); }

bool CHistAction::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  if (!EstAppelOuRendezVous(RecordGet<uint16_t>(Record(), kTypeAction)) || !m_lienCalendrier)
    return GDataTable::DeleteOne(pos);
  Transaction transaction(*this);
  if (!transaction.IsOpen()) return false;
  if (CCalendarDataProvider* agenda = FindCalendarDataProvider()) {
    SaveBuffer();
    agenda->SupprimerEvenementAction(GetBuffer());
    RestoreBuffer();
  }
  return GDataTable::DeleteOne(pos) && transaction.Valider();
}

void CHistAction::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  std::memset(r + kTitrePiece, 0, kTexteTypeAction + kTexteTypeActionSize - kTitrePiece);
  if (m_sansExtensions) return;
  if (m_comboUtilisateurs)
    CopierTexteHistAction(r, kNomUtilisateur, kNomUtilisateurSize,
                relation::NomUtilisateur(parties::Texte(r, kCodeUtilisateur, kCodeUtilisateurSize),
                                         m_comboUtilisateurs));
  if (r[kPiece] != 0 && (r[kPiece + 1] != 0 || RecordGet<int32_t>(r, kPiece + 5) != 0)) {
    if (!m_pieces) m_pieces = std::make_unique<CPiece>();
    uint8_t identite[kPieceSize];
    std::memcpy(identite, r + kPiece, kPieceSize);
    if (m_pieces->GetEqual(0, identite, kPieceSize) < 0) {
      m_pieces->InitBuffer();
      std::memcpy(m_pieces->GetBuffer(), identite, kPieceSize);
    }
    CopierTexteHistAction(r, kTitrePiece, kTitrePieceSize, m_pieces->GetTitrePiece(false));
  }
  const auto type = RecordGet<uint16_t>(r, kTypeAction);
  CopierTexteHistAction(r, kTexteTypeAction, kTexteTypeActionSize, relation::TexteTypeAction(type));
  const auto duree = RecordGet<int32_t>(r, kDuree);
  if (duree != 0 && m_comboDurees) {
    const Chaine texte = relation::TexteDuree(duree);
    CopierTexteHistAction(r, kTexteDuree, kTexteDureeSize, texte);
    if (m_comboDurees->findText(ToQString(texte)) < 0) m_comboDurees->addItem(ToQString(texte), duree);
  }
}

void CHistAction::Nouvelle(const char* client, const void* date) {
  InitBuffer();
  uint8_t* r = Record();
  parties::CopierCode(reinterpret_cast<char*>(r + kCodeTiers), client, kCodeTiersSize);
  if (date) std::memcpy(r + kDateAction, date, sizeof(sDate));
  NumeroterAction();
}

bool CHistAction::SetMemo(const Chaine& texte) {
  Chaine rtf = texte;
  rtf.PlainTextToRtf();
  return SetBlobValue(kVarMemo, rtf.GetString(), static_cast<size_t>(rtf.GetLength()));
}

long CHistAction::ChercherVente(const uint8_t* piece, int32_t groupe, double position) {
  SetKeyRange(clePiece, piece, kPieceSize, piece, kPieceSize);
  long found = -1;
  for (long pos = GetFirst(); pos >= 0; pos = GetNext()) {
    const uint8_t* r = Record();
    if (RecordGet<int32_t>(r, kGroupeLigne) == groupe && RecordGet<double>(r, kPositionLigne) == position) {
      found = pos;
      break;
    }
  }
  SetKeyRange(clePiece, nullptr, 0, nullptr, 0);
  return found;
}

long CHistAction::EnregistrerVente(const uint8_t* piece, const char* affaire, const Chaine& libelle, int32_t groupe,
                                   double position) {
  if (!EstVente(piece)) return 0;
  const uint16_t type = groupe == 0 && position == 0 ? relation::actionVente : relation::actionLigneVente;
  char client[kCodeTiersSize + 1] = {};
  std::memcpy(client, piece + CPiece::kCodeTiers, kCodeTiersSize);
  Transaction transaction(*this);
  if (!transaction.IsOpen()) return -1;
  const long existante = ChercherVente(piece, groupe, position);
  if (!IsClientAvecHistorique(client)) {
    if (existante >= 0 && !GDataTable::DeleteOne(existante)) return -1;
    return transaction.Valider() ? 0 : -1;
  }
  if (existante >= 0) {
    // Deleted and written again, so that it keeps its number.
    SaveBuffer();
    BeginDelete();
    const bool deleted = GDataTable::DeleteOne(existante);
    EndDelete();
    RestoreBuffer();
    if (!deleted) return -1;
  } else {
    Nouvelle(client, piece + CPiece::kDatePiece);
    RecordPut<int32_t>(Record(), kGroupeLigne, groupe);
    RecordPut<double>(Record(), kPositionLigne, position);
  }
  uint8_t* r = Record();
  parties::CopierCode(reinterpret_cast<char*>(r + kCodeTiers), client, kCodeTiersSize);
  CContacts::CopierBloc(r + kContact, piece + CPiece::kContactFacturation);
  std::memcpy(r + kDateAction, piece + CPiece::kDatePiece, sizeof(sDate));
  sTime now;
  now.SetCurrent(1);
  RecordPut<sTime>(r, kHeureAction, now);
  std::memcpy(r + kPiece, piece, kPieceSize);
  parties::CopierCode(reinterpret_cast<char*>(r + kCodeAffaire), affaire, kCodeAffaireSize);
  CopierTexteHistAction(r, kLibelle, kLibelleSize, libelle);
  r[kEffectuee] = 1;
  RecordPut<uint16_t>(r, kTypeAction, type);
  const long pos = Insert();
  if (pos < 0 || !transaction.Valider()) return -1;
  return pos;
}

long CHistAction::EnregistrerVenteLigne(const uint8_t* ligne, const uint8_t* piece) {
  char affaire[kCodeAffaireSize + 1] = {};
  std::memcpy(affaire, ligne + CLigne::kCodeAffaire, kCodeAffaireSize);
  return EnregistrerVente(piece, affaire, Chaine(reinterpret_cast<const char*>(ligne + kLibelleAffaireLigne),
                                                 kLibelleAffaireSize, true),
                          RecordGet<int32_t>(ligne, CLigne::kGroupe), RecordGet<double>(ligne, CLigne::kPosition));
}

long CHistAction::EnregistrerVentePiece(const uint8_t* piece) {
  char affaire[kCodeAffaireSize + 1] = {};
  std::memcpy(affaire, piece + kCodeAffairePiece, kCodeAffaireSize);
  return EnregistrerVente(
      piece, affaire,
      Chaine(reinterpret_cast<const char*>(piece + kLibelleAffairePiece), kLibelleAffaireSize, true), 0, 0);
}

long CHistAction::AffecterAffairePiece(const uint8_t* piece, const char* affaire, const Chaine& objet) {
  SetKeyRange(clePiece, piece, kPieceSize, piece, kPieceSize);
  long found = -1;
  for (long pos = GetFirst(); pos >= 0; pos = GetNext()) {
    const uint8_t* r = Record();
    if (RecordGet<int32_t>(r, kGroupeLigne) == 0 && RecordGet<double>(r, kPositionLigne) == 0) {
      found = pos;
      break;
    }
  }
  SetKeyRange(clePiece, nullptr, 0, nullptr, 0);
  if (found < 0) {
    const long pos = EnregistrerVentePiece(piece);
    return pos < 0 ? -1 : pos;
  }
  if (RePos(found) < 0) return -1;
  uint8_t* r = Record();
  parties::CopierCode(reinterpret_cast<char*>(r + kCodeAffaire), affaire, kCodeAffaireSize);
  CopierTexteHistAction(r, kLibelle, kLibelleSize, objet);
  return Update(found) < 0 ? -1 : found;
}

long CHistAction::SupprimerActionsPiece(const uint8_t* piece) {
  char client[kCodeTiersSize + 1] = {};
  std::memcpy(client, piece + CPiece::kCodeTiers, kCodeTiersSize);
  if (!EstVente(piece) || !IsClientAvecHistorique(client)) return 0;
  SetKeyRange(clePiece, piece, kPieceSize, piece, kPieceSize);
  const long deleted = DeleteLoop();
  SetKeyRange(clePiece, nullptr, 0, nullptr, 0);
  return deleted;
}

long CHistAction::SupprimerVentesPiece(const uint8_t* piece) {
  BeginDelete();
  SetKeyRange(clePiece, piece, kPieceSize, piece, kPieceSize);
  for (long pos = GetFirst(); pos >= 0; pos = GetNext()) {
    const auto type = RecordGet<uint16_t>(Record(), kTypeAction);
    if (type == relation::actionVente || type == relation::actionLigneVente) GDataTable::DeleteOne(pos);
  }
  SetKeyRange(clePiece, nullptr, 0, nullptr, 0);
  EndDelete();
  return -1;
}

long CHistAction::SupprimerActionLigne(const uint8_t* ligne) {
  char client[kCodeTiersSize + 1] = {};
  std::memcpy(client, ligne + CLigne::kCodeTiers, kCodeTiersSize);
  if (ligne[CLigne::kTypePiece] < TypePiece::kDevis || !IsClientAvecHistorique(client)) return 0;
  const long pos = ChercherVente(ligne, RecordGet<int32_t>(ligne, CLigne::kGroupe),
                                 RecordGet<double>(ligne, CLigne::kPosition));
  return pos < 0 ? -1 : DeleteOne(pos);
}

long CHistAction::EnregistrerEvenement(const void* evenement, bool numero) {
  std::vector<uint8_t> e(EHistAction::kDuree + sizeof(int32_t));
  CCalendarDataProvider::LireEvenement(evenement, e.data(), numero);
  // The length the agenda computed beside the stored event.
  std::memcpy(e.data() + EHistAction::kDuree, static_cast<const uint8_t*>(evenement) + EHistAction::kDuree, sizeof(int32_t));
  char client[kCodeTiersSize + 1] = {};
  std::memcpy(client, e.data() + EHistAction::kCodeTiers, kCodeTiersSize);
  if (!IsClientAvecHistorique(client)) return 0;
  // The action keeps no hundredths.
  sTime heure = RecordGet<sTime>(e.data(), EHistAction::kHeureDebut);
  heure.hundredths = 0;
  uint8_t cle[kCodeTiersSize + 8];
  parties::CopierCode(reinterpret_cast<char*>(cle), client, kCodeTiersSize);
  std::memcpy(cle + kCodeTiersSize, e.data() + EHistAction::kDateDebut, sizeof(sDate));
  RecordPut<sTime>(cle, kCodeTiersSize + 4, heure);
  const long existante = GetEqual(cleTiersDate, cle, sizeof cle);
  if (existante < 0) Nouvelle(client, e.data() + EHistAction::kDateDebut);
  uint8_t* r = Record();
  parties::CopierCode(reinterpret_cast<char*>(r + kCodeTiers), client, kCodeTiersSize);
  std::memcpy(r + kDateAction, e.data() + EHistAction::kDateDebut, sizeof(sDate));
  RecordPut<sTime>(r, kHeureAction, heure);
  CContacts::CopierBloc(r + kContact, e.data() + EHistAction::kContact);
  CopierTexteHistAction(r, kCodeUtilisateur, kCodeUtilisateurSize,
              Chaine(reinterpret_cast<const char*>(e.data() + EHistAction::kCodeUtilisateur), EHistAction::kCodeUtilisateurSize, true));
  RecordPut<int32_t>(r, kDuree, RecordGet<int32_t>(e.data(), EHistAction::kDuree));
  CopierTexteHistAction(r, kLibelle, kLibelleSize,
              Chaine(reinterpret_cast<const char*>(e.data() + EHistAction::kSujet), EHistAction::kSujetSize, true));
  r[kEffectuee] = e[EHistAction::kRappel] == 0 ? 1 : 0;
  RecordPut<uint16_t>(r, kTypeAction, static_cast<uint16_t>(RecordGet<int16_t>(e.data(), EHistAction::kTypeAction)));
  SetMemo(Chaine(reinterpret_cast<const char*>(e.data() + EHistAction::kCorps), EHistAction::kCorpsSize, true));
  // The event is the agenda's already: it is not written a second time.
  const bool lien = m_lienCalendrier;
  m_lienCalendrier = false;
  const long pos = existante < 0 ? Insert() : Update(existante);
  m_lienCalendrier = lien;
  return pos;
}

long CHistAction::SupprimerEvenement(const void* evenement) {
  const auto* e = static_cast<const uint8_t*>(evenement);
  char client[kCodeTiersSize + 1] = {};
  std::memcpy(client, e + EHistAction::kCodeTiers, kCodeTiersSize);
  if (!IsClientAvecHistorique(client)) return 0;
  sTime heure = RecordGet<sTime>(e, EHistAction::kHeureDebut);
  heure.hundredths = 0;
  uint8_t cle[kCodeTiersSize + 8];
  parties::CopierCode(reinterpret_cast<char*>(cle), client, kCodeTiersSize);
  std::memcpy(cle + kCodeTiersSize, e + EHistAction::kDateDebut, sizeof(sDate));
  RecordPut<sTime>(cle, kCodeTiersSize + 4, heure);
  const long pos = GetEqual(cleTiersDate, cle, sizeof cle);
  if (pos < 0) return -1;
  // The agenda deletes its event itself.
  const bool lien = m_lienCalendrier;
  m_lienCalendrier = false;
  const bool deleted = DeleteOne(pos);
  m_lienCalendrier = lien;
  return deleted;
}

long CHistAction::EnregistrerLettres(const std::vector<long>& clients, const Chaine& sujet, const Chaine& corps,
                                     const void* modele, uint16_t type, const Chaine& fichier, bool renommer) {
  if (!m_clients) m_clients = std::make_unique<CClient>();
  CContacts contacts;
  CFichiersAction fichiers(kDossierLettres);
  Transaction transaction(*this);
  if (!transaction.IsOpen()) return -1;
  const auto* m = static_cast<const uint8_t*>(modele);
  long resultat = 0;
  for (long position : clients) {
    if (m_clients->RePos(position) < 0) continue;
    const auto* c = static_cast<const uint8_t*>(m_clients->GetBuffer());
    const Chaine code = parties::Texte(c, CClient::kCode, CClient::kCodeSize);
    if (!c[CClient::kRelationClient]) continue;
    Nouvelle(code.GetString(), nullptr);
    uint8_t* r = Record();
    if (contacts.GetContactFactClient(c) >= 0) CContacts::CopierBlocContact(r + kContact, contacts.GetBuffer());
    r[kEffectuee] = 1;
    RecordPut<uint16_t>(r, kTypeAction, type);
    std::memcpy(r + kCodeAffaire, m + kCodeAffaire, kCodeAffaireSize);
    std::memcpy(r + kLibelle, m + kLibelle, kLibelleSize);
    if (!sujet.IsEmpty() && sujet.GetLength() < kLibelleSize) CopierTexteHistAction(r, kLibelle, kLibelleSize, sujet);
    if (!SetMemo(corps)) return fichiers.Annuler(), -1;

    Chaine nom = fichier.GetFileName();
    if (renommer) {
      Chaine codeFichier = code;
      codeFichier.MakeValidFileName(true);
      sDate today;
      today.SetToday();
      Chaine jour;
      jour.Format("%04d-%02d-%02d", static_cast<int>(today.year), static_cast<int>(today.month),
                  static_cast<int>(today.day));
      nom = fichier.GetFileTitle() + " " + codeFichier + " " + jour;
      if (!fichier.GetExtension().IsEmpty()) nom += Chaine(".") + fichier.GetExtension();
    }
    Chaine cible;
    switch (fichiers.Deplacer(fichier, nom, kFichierSize, cible)) {
      case CFichiersAction::stocke:
        CopierTexteHistAction(Record(), kFichier, kFichierSize, cible);
        break;
      case CFichiersAction::sourceAbsente:
        break;
      case CFichiersAction::refuse:
        return fichiers.Annuler(), -1;
    }
    resultat = Insert();
    if (resultat < 0) return fichiers.Annuler(), -1;
  }
  if (!transaction.Valider()) return fichiers.Annuler(), -1;
  fichiers.Valider();
  return resultat;
}

long CHistAction::ImporterMail(const char* client, const EMailMessage& mail, const std::vector<bool>& garder,
                               const char* affaire) {
  std::vector<size_t> pieces;
  for (size_t i = 0; i < mail.pieces.size() && i < garder.size(); ++i)
    if (garder[i]) pieces.push_back(i);
  const size_t nbActions = pieces.empty() ? 1 : pieces.size();

  // The sender's contact, found by address among the customers' contacts.
  CContacts contacts;
  uint8_t cleContact[1 + CContacts::kEMailSize] = {CContacts::tiersClient};
  parties::CopierCode(reinterpret_cast<char*>(cleContact + 1), mail.adresseExpediteur.GetString(),
                      CContacts::kEMailSize);
  const bool contactTrouve = !mail.adresseExpediteur.IsEmpty() && contacts.GetEqual(2, cleContact, sizeof cleContact) >= 0;

  CFichiersAction fichiers(kDossierMails);
  Transaction transaction(*this);
  if (!transaction.IsOpen()) return -1;
  long resultat = -1;
  for (size_t i = 0; i < nbActions; ++i) {
    InitBuffer();
    uint8_t* r = Record();
    parties::CopierCode(reinterpret_cast<char*>(r + kCodeAffaire), affaire, kCodeAffaireSize);
    parties::CopierCode(reinterpret_cast<char*>(r + kCodeTiers), client, kCodeTiersSize);
    RecordPut<sDate>(r, kDateAction, mail.dateReception);
    sTime heure = mail.heureReception;
    heure.hundredths = static_cast<uint8_t>(mail.millisecondes / 10);
    RecordPut<sTime>(r, kHeureAction, heure);
    NumeroterAction();
    if (contactTrouve) {
      CContacts::CopierBlocContact(r + kContact, contacts.GetBuffer());
    } else {
      CopierTexteHistAction(r, kNomContact, kTexteContactSize, mail.nomExpediteur);
      CopierTexteHistAction(r, kEMailContact, kTexteContactSize, mail.adresseExpediteur);
    }
    r[kEffectuee] = 1;
    RecordPut<uint16_t>(r, kTypeAction, relation::actionEmailEntrant);
    CopierTexteHistAction(r, kLibelle, kLibelleSize, mail.sujet);
    if (!SetMemo(mail.texte)) return fichiers.Annuler(), -1;
    if (i < pieces.size()) {
      const EMailPieceRecue& piece = mail.pieces[pieces[i]];
      Chaine cible;
      if (fichiers.Stocker(piece.nom, piece.contenu, kFichierSize, cible) != CFichiersAction::stocke)
        return fichiers.Annuler(), -1;
      CopierTexteHistAction(Record(), kFichier, kFichierSize, cible);
    }
    resultat = Insert();
    if (resultat < 0) return fichiers.Annuler(), -1;
  }
  if (!transaction.Valider()) return fichiers.Annuler(), -1;
  fichiers.Valider();
  return resultat;
}

TRALON_TABLE_CLASS(CHistAction);
