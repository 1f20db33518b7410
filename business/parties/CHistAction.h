#pragma once
// CHistAction: the history of customer-relation actions, one record per
// action about one customer (calls, appointments, notes, mails, letters,
// SMS, sales). Only customers whose relations flag is set have a history.
// Phone calls and appointments follow the agenda: writing one writes its
// event, and nothing is written when the agenda refuses the event. Files
// kept with actions (letters, mail attachments) are stored in the data
// folder's "Lettres" and "Mails" folders, never outside them.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/HistAction.h"

class CCalendarDataProvider;
class CClient;
class CPiece;
class EMailMessage;
class QComboBox;

class CHistAction : public GDataTable {
 public:
  static constexpr int kTableId = dict::HistAction::kTableId;

  // Record layout.
  static constexpr int kCodeTiers = dict::HistAction::CodeTiers.offset;
  static constexpr int kCodeTiersSize = dict::HistAction::CodeTiers.width;
  static constexpr int kNumAction = dict::HistAction::NumAction.offset;      // int32, from 2
  static constexpr int kPosAction = dict::HistAction::PosAction.offset;      // double, always the largest
  static constexpr int kHeureAction = dict::HistAction::HeureAction.offset;
  static constexpr int kDateAction = dict::HistAction::DateAction.offset;
  static constexpr int kDuree = dict::HistAction::Duree.offset;          // int32, minutes
  static constexpr int kTypeAction = dict::HistAction::TypeAction.offset;     // uint16
  static constexpr int kCodeAffaire = dict::HistAction::CodeAffaire.offset;
  static constexpr int kCodeAffaireSize = dict::HistAction::CodeAffaire.width;
  static constexpr int kPiece = dict::HistAction::TypePiece.offset;  // type, prefix, number of a sale's document
  static constexpr int kPieceSize = dict::HistAction::NumeroPiece.End() - dict::HistAction::TypePiece.offset;
  static constexpr int kLibelle = dict::HistAction::Libelle.offset;
  static constexpr int kLibelleSize = dict::HistAction::Libelle.width;
  static constexpr int kEffectuee = dict::HistAction::Effectuee.offset;
  static constexpr int kFichier = dict::HistAction::Fichier.offset;
  static constexpr int kFichierSize = dict::HistAction::Fichier.width;
  static constexpr int kCodeUtilisateur = dict::HistAction::CodeUtilisateur.offset;
  static constexpr int kCodeUtilisateurSize = dict::HistAction::CodeUtilisateur.width;
  static constexpr int kContact = 437;       // the contact block, then its number
  static constexpr int kNomContact = dict::HistAction::Contact.offset;
  static constexpr int kEMailContact = dict::HistAction::Contact2.offset;
  static constexpr int kTexteContactSize = dict::HistAction::Contact.width;
  static constexpr int kNumContact = dict::HistAction::NumContact.offset;
  static constexpr int kGroupeLigne = dict::HistAction::GroupeLigne.offset;   // int32
  static constexpr int kPositionLigne = dict::HistAction::PositionLigne.offset; // double
  static constexpr uint32_t kVarMemo = dict::HistAction::Memo.id;
  // Computed after each read.
  static constexpr int kTitrePiece = dict::HistAction::TitrePiece.offset;
  static constexpr int kTitrePieceSize = dict::HistAction::TitrePiece.width;
  static constexpr int kNomUtilisateur = dict::HistAction::NomUtilisateur.offset;
  static constexpr int kNomUtilisateurSize = dict::HistAction::NomUtilisateur.width;
  static constexpr int kTexteDuree = dict::HistAction::TexteDuree.offset;
  static constexpr int kTexteDureeSize = dict::HistAction::TexteDuree.width;
  static constexpr int kTexteTypeAction = dict::HistAction::TexteTypeAction.offset;
  static constexpr int kTexteTypeActionSize = dict::HistAction::TexteTypeAction.width;

  enum { clePiece = 2, cleTiersDate = 3, cleNumero = 5, cleAffaire = 7 };
  // "Lettres" and "Mails" of the data folder.
  static constexpr const char* kDossierLettres = "Lettres";
  static constexpr const char* kDossierMails = "Mails";

  CHistAction();
  ~CHistAction() override;

  // The framework's defaults, the user logged in, today and now.
  void InitBuffer() override;
  // The next number of the customer in the buffer (2 for the first), and
  // the largest position.
  void NumeroterAction();
  // Starts a new action of the customer `client`: the defaults, the date
  // (4 bytes at `date`; null: today) and the next number.
  void Nouvelle(const char* client, const void* date);
  // Writes with the hundredths of the time 0; a call or an appointment is
  // written only once the agenda took its event (-1 otherwise, nothing
  // written). Update moves the event of the stored action.
  long Insert() override;
  long Update(long position = -1) override;
  // Deletes the action, and the event of a call or an appointment.
  bool DeleteOne(long position = -1) override;
  void CalcExtensions() override;

  // Sale actions (kind 7 for the document, 8 for a line) of a sales
  // document of a customer who keeps a history; a document or line
  // recorded again keeps its action's number. The position written; 0 for
  // a document that is not a sale; -1 when nothing was written.
  long EnregistrerVente(const uint8_t* piece, const char* affaire, const Chaine& libelle, int32_t groupe,
                        double position);
  long EnregistrerVenteLigne(const uint8_t* ligne, const uint8_t* piece);
  long EnregistrerVentePiece(const uint8_t* piece);
  // Gives the document `piece` (its header, already carrying them) the deal
  // `affaire` and the object `objet` in its action: the first action of
  // the document that belongs to no line, else the sale action recorded
  // now. The position written; 0 when no action is concerned (no such
  // action and none recorded); -1 when a write failed.
  long AffecterAffairePiece(const uint8_t* piece, const char* affaire, const Chaine& objet);
  // Deletes every action / the sale actions of a sales document; the
  // first: the number deleted (0 when the rules exclude the document), the
  // second: -1.
  long SupprimerActionsPiece(const uint8_t* piece);
  long SupprimerVentesPiece(const uint8_t* piece);
  // Deletes the action of a sales line: true / false as DeleteOne, -1 when
  // there is none, 0 when the rules exclude the line.
  long SupprimerActionLigne(const uint8_t* ligne);

  // Records or updates the action that mirrors the agenda's event record
  // `evenement`; 0 when its customer keeps no history.
  long EnregistrerEvenement(const void* evenement, bool numero);
  // Deletes the action of the event: the deletion's result, -1 when there
  // is none, 0 when its customer keeps no history.
  long SupprimerEvenement(const void* evenement);

  // One action per customer (record positions `clients`) for a letter, its
  // file moved into "Lettres" (renamed with the customer and the day with
  // `renommer`). One transaction: the last position, 0 for no customer, -1
  // with nothing recorded and the letter where it was on failure.
  long EnregistrerLettres(const std::vector<long>& clients, const Chaine& sujet, const Chaine& corps,
                          const void* modele, uint16_t type, const Chaine& fichier, bool renommer);
  // One action per attachment flagged in `garder` (one action when none
  // is), each with its file in "Mails". One transaction: the last position,
  // -1 with nothing recorded and no file left on failure.
  long ImporterMail(const char* client, const EMailMessage& mail, const std::vector<bool>& garder,
                    const char* affaire);

  // Whether calls and appointments follow the agenda (on at construction).
  void SetLienCalendrier(bool on) { m_lienCalendrier = on; }
  // Reads that leave the computed fields (document title, kind's caption,
  // user's name, length's text) cleared: for a pass that uses only the
  // stored fields.
  void SetSansExtensions(bool on) { m_sansExtensions = on; }
  bool IsLienCalendrier() const { return m_lienCalendrier; }
  // The agenda the calls and appointments follow; the dossier's own by
  // default. Null: none (they cannot be written).
  void SetCalendarDataProvider(CCalendarDataProvider* provider);
  CCalendarDataProvider* FindCalendarDataProvider();
  // Combos of the history view, used by CalcExtensions.
  void SetComboUtilisateurs(QComboBox* combo) { m_comboUtilisateurs = combo; }
  void SetComboDurees(QComboBox* combo) { m_comboDurees = combo; }

  // Whether the customer `code` exists and keeps a history.
  bool IsClientAvecHistorique(const char* code);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  long Ecrire(bool insertion, long position);
  long ChercherVente(const uint8_t* piece, int32_t groupe, double position);
  long Supprimer(long position);
  bool SetMemo(const Chaine& texte);

  std::unique_ptr<CClient> m_clients;
  // The customers' stored records alone, for the relation flag read once
  // per line written.
  std::unique_ptr<GDataTable> m_relations;
  std::unique_ptr<CPiece> m_pieces;
  std::unique_ptr<CCalendarDataProvider> m_agenda;
  CCalendarDataProvider* m_provider = nullptr;
  bool m_providerChoisi = false;
  QComboBox* m_comboUtilisateurs = nullptr;
  QComboBox* m_comboDurees = nullptr;
  bool m_lienCalendrier = true;
  bool m_sansExtensions = false;
};
