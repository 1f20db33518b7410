#pragma once
// CPiece: the document headers, one record per sales, purchase, stock or
// register document, keyed by its identity (type, prefix, number). One
// CPiece is the working unit of every document operation: it owns the
// table of the document's lines, keeps its range on the current header and
// adds the rules every header write obeys: the defaults of a new document,
// the tri-state defaults, the delivery-date rule, the stamps, the
// document links and the derived fields computed after each read.
// User-interface thread.
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/sTime.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CumulLignes.h"
#include "data/GDataTable.h"
#include "data/TableGardee.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"

struct ArticleStockTables;
class CArticle;
class CDevises;
class CFraisPort;
class CGEcheance;
class CLiensPieces;
class CLock;
class CLigne;
class CLigneComp;
class CPaiement;
class CPieceID;
class CTQtemp;
class ListeProgression;

class QComboBox;
class QWidget;

// The statistics figures of a document, from its lines: what it sold, and
// what it took in that is no sale (gift vouchers sold), which the turnover
// leaves out.
struct SStatistiquesPiece {
  double venteHT = 0, venteTTC = 0;      // the priced lines (articles, vouchers, subscriptions)
  double horsCAHT = 0, horsCATTC = 0;    // the gift-voucher lines among them
};

class CPiece : public GDataTable {
 public:
  static constexpr int kTableId = dict::Piece::kTableId;
  static constexpr int kTailleRecord = dict::Piece::kSize;

  // Record layout: the identity, then the fields in offset order. Widths
  // include the zero of the texts.
  static constexpr int kTypePiece = dict::Piece::TypePiece.offset;
  static constexpr int kPrefixePiece = dict::Piece::PrefixePiece.offset;
  static constexpr int kTaillePrefixe = dict::Piece::PrefixePiece.width;
  static constexpr int kNumeroPiece = dict::Piece::NumeroPiece.offset;
  static constexpr int kTailleIdentite = dict::Piece::NumeroPiece.End();  // key 0
  static constexpr int kDatePiece = dict::Piece::DatePiece.offset;
  static constexpr int kCodeTiers = dict::Piece::CodeTiers.offset;
  static constexpr int kTailleCodeTiers = dict::Piece::CodeTiers.width;
  static constexpr int kAdresse1 = dict::Piece::Adresse.offset;
  static constexpr int kTailleAdresse = dict::Piece::AdresseLivraison.offset - dict::Piece::Adresse.offset;
  static constexpr int kCodePays1 = dict::Piece::Pays.offset;  // int16
  static constexpr int kAdresse2 = dict::Piece::AdresseLivraison.offset;
  static constexpr int kCodePays2 = dict::Piece::IDPaysAdresseSecond.offset;  // int16
  static constexpr int kRegimeTaxe = dict::Piece::RegimeTaxe.offset;
  static constexpr int kNumTVAIntra = dict::Piece::NumTVAIntra.offset;
  static constexpr int kCodeFraisPort = dict::Piece::CodeFraisPort.offset;
  static constexpr int kCodeReglementTicket = dict::Piece::CodeReglementTicket.offset;
  static constexpr int kTailleCodeReglement = dict::Piece::CodeReglementTicket.width;
  static constexpr int kTauxRemiseSupp = dict::Piece::TauxRemiseSupp.offset;
  static constexpr int kTauxRemise = dict::Piece::TauxRemise.offset;
  static constexpr int kRemiseTTC = dict::Piece::RemiseTTC.offset;
  static constexpr int kCodeDevise = dict::Piece::CodeDevise.offset;
  static constexpr int kTailleCodeDevise = dict::Piece::CodeDevise.width;
  static constexpr int kCodeRepresentant = dict::Piece::CodeRepresentant.offset;
  static constexpr int kTailleCodeRepresentant = dict::Piece::CodeRepresentant.width;
  static constexpr int kCodeGrille = dict::Piece::CodeGrille.offset;
  static constexpr int kCodeDepot = dict::Piece::CodeDepot.offset;
  static constexpr int kTailleCodeDepot = dict::Piece::CodeDepot.width;
  static constexpr int kPoidsTotal = dict::Piece::PoidsTotal.offset;
  static constexpr int kPoidsNetTotal = dict::Piece::PoidsNetTotal.offset;
  static constexpr int kNbColis = dict::Piece::NbColis.offset;     // float
  static constexpr int kBaseHT = dict::Piece::BaseHT.offset;      // double[10]
  static constexpr int kTauxTVA = dict::Piece::TauxTVA.offset;     // double[10]
  static constexpr int kTPFUnitaire = dict::Piece::TPFUnitaire.offset;  // uint8[10]
  static constexpr int kMontantTVA = dict::Piece::MontantTVA.offset;
  static constexpr int kBaseTPF = dict::Piece::BaseTPF.offset;
  static constexpr int kTauxTPF = dict::Piece::TauxTPF.offset;    // double[10]
  static constexpr int kMontantTPF = dict::Piece::MontantTPF.offset;
  static constexpr int kMontantDeduit = dict::Piece::MontantDeduit.offset;
  static constexpr int kTotalHTBrut = dict::Piece::TotalHTBrut.offset;
  static constexpr int kTotalTTCBrut = dict::Piece::TotalTTCBrut.offset;
  static constexpr int kResteAPayer = dict::Piece::ResteAPayer.offset;
  static constexpr int kCodeTVAPort = dict::Piece::CodeTVAPort.offset;
  static constexpr int kFraisPortHT = dict::Piece::FraisPortHT.offset;
  static constexpr int kCloture = dict::Piece::Cloture.offset;
  static constexpr int kAjustement = dict::Piece::Ajustement.offset;
  static constexpr int kDateLivraison = dict::Piece::DateLivraison.offset;
  static constexpr int kNumTarif = dict::Piece::NumTarif.offset;
  static constexpr int kTauxDevise = dict::Piece::TauxDevise.offset;
  static constexpr int kTVANonCumulee = dict::Piece::TVANonCumulee.offset;  // uint8[10]
  static constexpr int kSaisieTTC = dict::Piece::SaisieTTC.offset;
  static constexpr int kRemiseTTCEnMontant = dict::Piece::RemiseTTCEnMontant.offset;
  static constexpr int kMontantRemiseSupp = dict::Piece::MontantRemiseSupp.offset;
  static constexpr int kMontantRemise = dict::Piece::MontantRemise.offset;
  static constexpr int kMontantRemiseTTC = dict::Piece::MontantRemiseTTC.offset;
  static constexpr int kHeureModif = dict::Piece::HeureModif.offset;  // record time
  static constexpr int kUnitePoids = dict::Piece::UnitePoids.offset;
  static constexpr int kSansEcheances = dict::Piece::SansEcheances.offset;
  static constexpr int kCompteurReserve1 = dict::Piece::PieceNouveau.offset;   // int32
  static constexpr int kCompteurReserve2 = dict::Piece::PieceNouveau2.offset;  // int32
  // The number of a centralisation of register transfers (its flag is
  // kSansEcheances): the first reserved counter.
  static constexpr int kNumeroCentralisation = kCompteurReserve1;
  static constexpr int kCodeUtilisateur = dict::Piece::CodeUtilisateur.offset;
  static constexpr int kTailleCodeUtilisateur = dict::Piece::CodeUtilisateur.width;
  static constexpr int kContactFacturation = dict::Piece::ContactFacturation.offset;
  static constexpr int kContactLivraison = dict::Piece::ContactLivraison.offset;
  static constexpr int kTailleContact = dict::Piece::ContactLivraison.offset - dict::Piece::ContactFacturation.offset;
  static constexpr int kIdPaiementAcompte = dict::Piece::IdPaiementAcompte.offset;
  static constexpr int kRenduMonnaie = dict::Piece::RenduMonnaie.offset;
  static constexpr int kPointsFidelite = dict::Piece::PointsFidelite.offset;
  static constexpr int kFideliteUtilisee = dict::Piece::FideliteUtilisee.offset;  // int16
  static constexpr int kOctetReserve = dict::Piece::PieceNouveau3.offset;
  static constexpr int kResteEcheances = dict::Piece::ResteEcheances.offset;
  static constexpr int kTypeTransfert = dict::Piece::TypeTransfert.offset;
  static constexpr int kPrefixeTransfert = dict::Piece::PrefixeTransfert.offset;
  static constexpr int kNumeroTransfert = dict::Piece::NumeroTransfert.offset;
  static constexpr int kIdentiteTransfert = dict::Piece::TypeTransfert.offset;  // the linked document's 9-byte identity
  static constexpr int kPortExonere = dict::Piece::PortExonere.offset;
  static constexpr int kExclureDEEE = dict::Piece::ExclureDEEE.offset;  // tri-state
  static constexpr int kTotalDEEE = dict::Piece::TotalDEEE.offset;
  static constexpr int kModeDEEE = dict::Piece::ModeDEEE.offset;     // int32
  static constexpr int kValide = dict::Piece::Valide.offset;
  static constexpr int kCodeDepotDest = dict::Piece::CodeDepotDest.offset;
  static constexpr int kQuantiteTotale = dict::Piece::QuantiteTotale.offset;
  static constexpr int kEtatDevis = dict::Piece::EtatDevis.offset;
  static constexpr int kCommentaireEtatDevis = dict::Piece::CommentaireEtatDevis.offset;
  static constexpr int kTailleCommentaireEtatDevis = dict::Piece::CommentaireEtatDevis.width;
  static constexpr int kCodeReglementDefaut = dict::Piece::CodeReglementDefaut.offset;
  static constexpr int kVersion = dict::Piece::Version.offset;          // int32
  static constexpr int kVersionCreation = dict::Piece::VersionCreation.offset;  // int32
  static constexpr int kCodeReglement = dict::Piece::CodeReglement.offset;
  static constexpr int kReserveCopie = dict::Piece::VidePiece.offset;
  static constexpr int kTailleReserveCopie = dict::Piece::VidePiece.width;
  static constexpr int kExclureEcoMobilier = dict::Piece::ExclureEcoMobilier.offset;  // tri-state
  static constexpr int kTotalEcoMobilier = dict::Piece::TotalEcoMobilier.offset;
  static constexpr int kModeEcoMobilier = dict::Piece::ModeEcoMobilier.offset;  // int32
  static constexpr int kAutoLiquidation = dict::Piece::AutoLiquidation.offset;
  static constexpr int kNetAPayer = dict::Piece::NetAPayer.offset;
  static constexpr int kTotalRegle = dict::Piece::TotalRegle.offset;
  static constexpr int kEchDate = dict::Piece::EchDate.offset;  // date x 24, derived
  static constexpr int kTitrePiece = dict::Piece::TitrePiece.offset;
  static constexpr int kTailleTitrePiece = dict::Piece::TitrePiece.width;
  static constexpr int kNomUtilisateur = dict::Piece::NomUtilisateur.offset;
  static constexpr int kTailleNomUtilisateur = dict::Piece::NomUtilisateur.width;
  static constexpr int kAdresse1Lignes = dict::Piece::Adresse1Lignes.offset;  // char[39] x 3
  static constexpr int kAdresse2Lignes = dict::Piece::Adresse2Lignes.offset;
  static constexpr int kTailleLigneAdresse = dict::Piece::Adresse1Lignes.width;
  static constexpr int kNumCaisseTicket = dict::Piece::NumCaisseTicket.offset;  // int32
  static constexpr int kNumTicket = dict::Piece::NumTicket.offset;        // int16
  static constexpr int kTauxRemiseGlobal = dict::Piece::TauxRemiseGlobal.offset;
  static constexpr int kMontantRemiseGlobal = dict::Piece::MontantRemiseGlobal.offset;
  static constexpr int kCodeTA = dict::Piece::CodeTA.offset;
  static constexpr int kTailleCodeTA = dict::Piece::CodeTA.width;
  static constexpr int kEtatPiece = dict::Piece::EtatPiece.offset;
  static constexpr int kTailleEtatPiece = dict::Piece::EtatPiece.width;
  static constexpr int kReferenceTicket = dict::Piece::ReferenceTicket.offset;
  static constexpr int kTailleReferenceTicket = dict::Piece::ReferenceTicket.width;
  static constexpr int kDatePieceCopie = dict::Piece::Derived.offset;

  // The totals block (CPieceTotaux.cpp, CPieceCumuls.cpp).
  static constexpr int kNbCodesTaxe = CumulLignes::kNbCodes;
  static constexpr int kTPFSoumiseTVA = dict::Piece::TPFSoumiseTVA.offset;  // double[10] per VAT code
  static constexpr int kTVASurTPF = dict::Piece::TVASurTPF.offset;      // double[10] per VAT code
  static constexpr int kMontantDEEE = dict::Piece::MontantDEEE.offset;    // double[10] per VAT code
  static constexpr int kTVADEEE = dict::Piece::TVADEEE.offset;        // double[10] per VAT code
  static constexpr int kTotalMarge = dict::Piece::TotalMarge.offset;
  static constexpr int kRemiseEnMontant = dict::Piece::RemiseEnMontant.offset;
  static constexpr int kRemiseSuppEnMontant = dict::Piece::RemiseSuppEnMontant.offset;
  static constexpr int kCompteurTotaux = dict::Piece::NumeroLignesTotalSous.offset;  // int16, cleared with the totals
  static constexpr int kPoidsUniteTotal = dict::Piece::PoidsUniteTotal.offset;
  static constexpr int kTauxEscompte = dict::Piece::TauxEscompte.offset;
  static constexpr int kTotalHorsEscompte = dict::Piece::TotalHorsEscompte.offset;
  static constexpr int kTotalNonRemisable = dict::Piece::TotalNonRemisable.offset;
  static constexpr int kTotalTTCNonRemisable = dict::Piece::TotalTTCNonRemisable.offset;
  static constexpr int kTVADEEEToujours = dict::Piece::TVADEEEToujours.offset;
  static constexpr int kTVAPortTicket = dict::Piece::TVAPortTicket.offset;
  static constexpr int kMontantEcoMobilier = dict::Piece::MontantEcoMobilier.offset;  // double[10] per VAT code
  static constexpr int kTVAEcoMobilier = dict::Piece::TVAEcoMobilier.offset;      // double[10] per VAT code
  static constexpr int kTotalHTNet = dict::Piece::TotalHTNet.offset;
  static constexpr int kTotalHTNetPort = dict::Piece::TotalHTNetPort.offset;
  static constexpr int kNetAPayerHorsPort = dict::Piece::NetAPayerHorsPort.offset;
  static constexpr int kTotalTaxes = dict::Piece::TotalTaxes.offset;
  static constexpr int kTotalTVA = dict::Piece::TotalTVA.offset;
  static constexpr int kTotalTVALignes = dict::Piece::TotalTVALignes.offset;
  static constexpr int kTotalTVASurTPF = dict::Piece::TotalTVASurTPF.offset;
  static constexpr int kTotalTPF = dict::Piece::TotalTPF.offset;
  static constexpr int kTotalTPFLignes = dict::Piece::TotalTPFLignes.offset;
  static constexpr int kTVAPort = dict::Piece::TVAPort.offset;
  static constexpr int kTauxTVAPort = dict::Piece::TauxTVAPort.offset;
  static constexpr int kTotalTVADEEELignes = dict::Piece::TotalTVADEEELignes.offset;
  static constexpr int kTotalTaxesLignes = dict::Piece::TotalTaxesLignes.offset;
  static constexpr int kMontantEscompte = dict::Piece::MontantEscompte.offset;
  static constexpr int kTauxMarqueLignes = dict::Piece::TauxMarqueLignes.offset;
  static constexpr int kMargeNette = dict::Piece::MargeNette.offset;
  static constexpr int kTauxMargeNette = dict::Piece::TauxMargeNette.offset;
  static constexpr int kTotalRemisesHT = dict::Piece::TotalRemisesHT.offset;   // footer and line discounts
  static constexpr int kTotalRemisesTTC = dict::Piece::TotalRemisesTTC.offset;
  static constexpr int kTotalTVAEcoMobLignes = dict::Piece::TotalTVAEcoMobLignes.offset;
  // Breakdown by rate: 10 entries of 9 doubles (rate, then BaseHT,
  // MontantTVA, TPFSoumiseTVA, TVASurTPF, MontantDEEE, TVADEEE,
  // MontantEcoMobilier, TVAEcoMobilier summed over the codes of the rate),
  // and 10 of 3 for the TPF (rate, BaseTPF, MontantTPF).
  static constexpr int kDetailTaux = dict::Piece::DetailTaux.offset;
  static constexpr int kTailleDetailTaux = dict::Piece::DetailTaux.width / static_cast<int>(sizeof(double));
  static constexpr int kDetailTauxTPF = dict::Piece::DetailTauxTPF.offset;
  static constexpr int kTailleDetailTauxTPF = dict::Piece::DetailTauxTPF.width / static_cast<int>(sizeof(double));

  // State flags cleared when a document is copied.
  static constexpr int kIndicateursCopie[] = {dict::Piece::StatutLivrable.offset, dict::Piece::Pointe.offset,
                                              dict::Piece::Imprime.offset,        dict::Piece::Partiel.offset,
                                              dict::Piece::Etat.offset,           dict::Piece::EffacePiece.offset};

  // Tri-state bytes not set yet.
  static constexpr uint8_t kNonDefini = 255;
  // Quote states.
  enum { kDevisEnPreparation = 0, kDevisEnCours = 1, kDevisAccepte = 2, kDevisRefuse = 3 };

  // Company record fields the headers read.
  static constexpr int kSocieteUnitePoids = dict::Societe::UnitePoids.offset;
  static constexpr int kSocieteExclureDEEEVentes = dict::Societe::DEEEExclure.offset;
  static constexpr int kSocieteExclureDEEEAchats = dict::Societe::DEEEExclure2.offset;
  static constexpr int kSocieteFacturesProvisoires = dict::Societe::AvoirsOuFacturesValidation.offset;
  static constexpr int kSocieteDevisEnCoursModifiables = dict::Societe::DevisChangedMayProgress.offset;
  static constexpr int kSocieteExclureEcoMobilier = dict::Societe::PayerNetDuMobilier.offset;

  // The table on the dossier's file.
  CPiece();
  ~CPiece() override;

  // The document of this identity, read by key 0: its position or -1.
  long GetPiece(uint8_t type, const char* prefixe, int32_t numero);
  // Reads the record at `pos` again; false when it no longer exists.
  bool RePosPiece(long pos);
  // Binds the line table to the current header: range on its identity.
  void SetKeyRangeLignes();
  CLigne* GetLignes() const { return m_lignes.get(); }
  // The component lines of the document's lines, bound to the header.
  CLigneComp* GetLignesComp() const { return m_lignesComp.get(); }

  // A new header: dated today (raised to its depot's last inventory),
  // company currency, country and weight unit, current depot, tri-states
  // not set, version stamps.
  void InitBuffer() override;
  // Writes with the stamps, the tri-state defaults (Insert), the
  // delivery-date rule, the payment mode of the first payment and the
  // document link. The position, or -1.
  long Insert() override;
  long Update(long position = -1) override;
  // Writes the header alone: updated when its identity is stored (locked
  // first, unless this table holds a lock already), else inserted with its
  // unique id, in one transaction. The position, or -1 with nothing
  // written (status 84 when another station holds the document).
  long EnregistrerEntete();
  // Stores `heure` in HeureModif, or the current local time without one;
  // the field's address.
  uint8_t* SetHeureModif(const sTime* heure = nullptr);
  // The editor's tri-state defaults for a new document.
  void InitTriEtats();
  // Turns a header copied from another document into a new document.
  void InitEtatCopie();
  void CalcExtensions() override;
  // The parts of CalcExtensions beyond the numbers it always derives: a
  // list's rows compute only what their columns show.
  enum PartieExtensions : uint32_t {
    kExtTitre = 1u << 0,        // TitrePiece
    kExtEtat = 1u << 1,         // EtatPiece
    kExtMontants = 1u << 2,     // the totals, the footer discounts and the breakdown by rate
    kExtUtilisateur = 1u << 3,  // NomUtilisateur
    kExtAdresses = 1u << 4,     // the address lines
    kExtReferences = 1u << 5,   // ReferenceTicket, CodeTA
    kExtReglement = 1u << 6,    // CodeReglement of a paid document without one
    kExtToutes = ~0u,
  };
  // The parts the value of the record's bytes [`offset`, `offset` +
  // `size`) needs: 0 for stored bytes no part writes, the totals for any
  // bytes no other part writes.
  static uint32_t PartiesExtensions(int offset, int size);
  // While not kExtToutes (the default), CalcExtensions computes only
  // `parties`.
  void LimiterExtensions(uint32_t parties) { m_extensionsLimitees = parties; }
  uint32_t GetExtensionsLimitees() const { return m_extensionsLimitees; }
  // The parts CalcExtensions last computed.
  uint32_t GetExtensionsCalculees() const { return m_extensionsCalculees; }
  // Releases the document's logical lock (not another user's), then the
  // record lock.
  void Unlock() override;
  // The same through `locks`, a lock table the caller keeps.
  void Unlock(CLock& locks);
  // On this table and on the line table; this table's answer.
  bool GetExclusiveCursor(bool release) override;

  // The caption of the current record ("Facture N° FC  12", "Nouvelle
  // Facture"), also stored in TitrePiece.
  Chaine GetTitrePiece(bool nouveau);
  // True when the document's currency is not the company's (case counts).
  bool IsEnDevise() const;
  void GetPrefixeNumero(char* prefixe, int32_t& numero) const;
  // A quote-state move: 1 only from 0; 2 or 3 from 0 or 1. False, the
  // state unchanged, for any other move and for documents that are no
  // quote.
  bool SetEtatDevis(uint8_t etat);
  // SetEtatDevis, then on success the comment (32 characters at most).
  bool SetEtatDevisCommentaire(uint8_t etat, const Chaine& commentaire);
  // Whether the document may still be changed.
  bool IsModifiable() const;
  // The header `r` is a register's: a ticket (type 24) or a centralisation
  // of register sales (its centralisation flag set).
  static bool IsVenteCaisse(const uint8_t* r) { return r[kSansEcheances] != 0 || r[kTypePiece] == 24; }
  // The ticket header `r` is still open: an amount still due, and no
  // document generated from it.
  static bool IsTicketOuvert(const uint8_t* r) {
    double reste;
    std::memcpy(&reste, r + kResteAPayer, sizeof reste);
    return reste != 0 && r[kTypeTransfert] == 0;
  }

  // With the cascade flag set, removes the links of the document of
  // `identite` (9 bytes); nothing otherwise.
  bool SupprimerLiensPiece(CLiensPieces& liens, const uint8_t* identite);
  // The current line of `lignes` belongs to a register ticket and is a
  // reservation line (ticket line kind 4) / a special line (kind 3).
  bool IsLigneTicketReservation(const CLigne& lignes) const;
  bool IsLigneTicketSpeciale(const CLigne& lignes) const;

  // Re-pricing of the lines after a change of the header.
  enum ModifTarif {
    mtActualiser = 1,         // the article pricing re-prices (initial answer)
    mtChangeDevise = 2,       // the currency changed: convert the prices
    mtDateLivraison = 4,      // only copy the delivery date into the lines
    mtRepresentant = 8,       // only copy the representative into the lines
    mtGrilleClient = 16,      // the customer's tariff grid first
    mtSansTarif = 32,         // no re-pricing, only the calculation
    mtLignesSpecialesTTC = 64,  // tickets: special lines to prices incl. tax
    mtPrixArticle = 128,      // passed to the article pricing
  };
  // Brings every line of the current header up to date (the flags above);
  // sub-total lines follow. One transaction: true when a line was written,
  // false with nothing written when a write failed.
  bool ModifTarifLignes(int flags);
  // Gives every article line the VAT code of its article and recomputes it.
  bool MajTVALignes();
  // Whether the last ModifTarifLignes failed on a write (nothing written).
  bool IsEchecTarifLignes() const { return m_echecTarifLignes; }

  // --- VAT update of stored documents (CPieceMajTVA.cpp) -----------------
  // The header in the buffer takes its party's tax settings again (regime,
  // intra-EU VAT number, a customer's reverse charge).
  void InitMajTVA();
  // Brings the header's VAT rates in line with the company's: a code
  // without a rate takes the company's. False, the rates unchanged, when a
  // code the company rates already holds another rate in the header.
  bool MajTauxTVA();
  // What became of one document of a VAT update.
  enum class MajTVA { faite, nonModifiable, verrouillee, tauxImpossible, echec };
  // The VAT update of the stored document at `position`, under its logical
  // lock and in one transaction: with `tarifComplet` its lines re-priced
  // from the articles (purchases from their supplier prices), otherwise
  // its rates brought in line (MajTauxTVA) and its lines given their
  // articles' VAT codes; then the lines and totals recomputed and the
  // header written. Anything but `faite` leaves the document as stored.
  // The lock is released before returning.
  MajTVA MajTVAPiece(long position, bool tarifComplet);

  // --- totals of the footer (CPieceTotaux.cpp) ---------------------------
  // Each works on the record buffer and the line accumulators and returns
  // what it stores.
  double CalcTotaux();
  double CalcRemise(bool forceHT, bool useEntered);
  double CalcRemiseTTC(bool exclusive);
  void CalcTauxRemise();
  void CalcTauxRemiseTTC();
  double CalcRemiseSupp();
  void CalcTauxRemiseSupp();
  double CalcTotalHTNet();
  double CalcEscompte();
  double CalcTotalHTNetPort();
  double CalcBasesTVA();
  void CalcBasesTPF();
  double CalcTVAPort(bool force);
  double CalcTotalTVA(bool all);
  double CalcTotalTVASurTPF(bool all);
  double CalcTotalTPF();
  double CalcDEEE();
  double CalcEcoMobilier();
  double CalcTotalTVALignes();
  double CalcTotalTPFLignes();
  double CalcTotalTaxesLignes();
  double CalcTotalTVADEEELignes();
  double CalcTotalTVAEcoMobLignes();
  void CalcTotalTTCBrut();
  double CalcNetAPayer();
  double CalcMargeNetAPayer();
  // The statistics figures of the document of header record `entete`,
  // from its stored lines (CPieceStatistiques.cpp).
  static SStatistiquesPiece CalcStatistiques(const uint8_t* entete);
  void MajDetailTaux();
  // Divides the amounts by TauxDevise (taken from the currency table when
  // 0) for a document in another currency (`ifForeign`), or multiplies
  // them by `rate` (`byRate`).
  void ConvertirTotaux(bool ifForeign, bool byRate, double rate);
  void InitTotaux();
  // Gives `copie` this document's VAT and second-tax rates, line
  // accumulators, gross total and taxes, then its totals and amount still
  // due from them (a working copy whose lines were copied by
  // RecalculLignes).
  void CopierTotaux(CPiece& copie) const;
  // The self-assessed VAT breakdown of a supplier invoice under reverse
  // charge (10 entries laid out like DetailTaux), taken into DetailTaux by
  // the next MajDetailTaux.
  void SetDetailTVASaisie(const double (&detail)[kNbCodesTaxe][kTailleDetailTaux]);
  // Marks the shipping costs to recompute (their VAT then starts from 0),
  // recomputes the costs and their settings, then the shipping VAT.
  void RecalcTVAPort();
  // Register tickets created under these rules round their line values.
  bool IsReglesTicket() const;
  // The payment modes of the ticket in the buffer may still change: a
  // register ticket not closed by a Z, without customer or with no payment
  // allocated through a link.
  bool PeutModifierReglements();

  // --- line accumulators (CPieceCumuls.cpp) -------------------------------
  // `ligne`: a line table whose buffer holds the line; it is bound to this
  // document. A null line does nothing.
  void RazCumuls();
  void AjouterLigneTotaux(CLigne* ligne);
  // The amounts of the line in `ligne`'s buffer, for this header, as a
  // recalculation computes them (before it adds them to the totals): false
  // for a line that counts in no total.
  bool CalcMontantsLigne(CLigne& ligne);
  void RetirerLigneTotaux(CLigne* ligne);
  void AjouterTaxesLigne(CLigne* ligne);
  void RetirerTaxesLigne(CLigne* ligne);
  void EquilibrerTTC(CLigne* ligne);
  // Removes `ancienne`, adds `nouvelle` (either may be null); the new
  // TotalTTCBrut.
  double MajTotauxLigne(CLigne* nouvelle, CLigne* ancienne);
  double CalcTotalTTCAttendu() const;
  const CumulLignes& GetCumuls() const { return m_cumuls; }
  // The TPF base and the footer value of the line record `ligne`.
  double GetBaseTPFLigne(const uint8_t* ligne) const;
  double GetValeurPiedLigne(const uint8_t* ligne, bool net) const;
  // The second tax of the line record `ligne` that bears VAT itself.
  double GetTPFSoumiseTVALigne(const uint8_t* ligne) const;

  // --- payments and due dates (CPieceReglements.cpp, CPieceEcheances.cpp) --
  static constexpr int kTicketClos = dict::Piece::ClosTicket.offset;
  static constexpr int kAjustementReste = dict::Piece::AjustementReste.offset;
  // The payment terms: 10 term lines, then the terms' payment mode; 67
  // bytes laid out as the parties' own terms.
  static constexpr int kNbTermes = dict::Piece::JoursEcheance.repeat;
  static constexpr int kJoursEcheance = dict::Piece::JoursEcheance.offset;      // int16[10]
  static constexpr int kTypeEcheance = dict::Piece::TypeEcheance.offset;       // uint8[10]
  static constexpr int kJourEcheance = dict::Piece::JourEcheance.offset;       // uint8[10]
  static constexpr int kPourcentEcheance = dict::Piece::PourcentEcheance.offset;   // uint8[10]
  static constexpr int kModeCalculEcheance = dict::Piece::ModeCalculEcheance.offset;  // uint8[10]
  static constexpr int kConditions = kJoursEcheance;
  static constexpr int kTailleConditions = dict::Piece::CodeReglementDefaut.End() - dict::Piece::JoursEcheance.offset;
  static constexpr int kTotalEcheances = dict::Piece::TotalEcheances.offset;
  // Derived due-date block, 24 entries.
  static constexpr int kNbEch = dict::Piece::EchModeRegl.repeat;
  static constexpr int kEchModeRegl = dict::Piece::EchModeRegl.offset;     // char[7] x 24
  static constexpr int kEchMontantTexte = dict::Piece::EchMontantTexte.offset;  // char[16] x 24
  static constexpr int kTailleEchMontantTexte = dict::Piece::EchMontantTexte.width;
  static constexpr int kEchJours = dict::Piece::EchJours.offset;         // int16 x 24
  static constexpr int kEchRegle = dict::Piece::EchRegle.offset;
  static constexpr int kEchJourMois = dict::Piece::EchJourMois.offset;
  static constexpr int kEchMontant = dict::Piece::EchMontant.offset;       // double x 24
  static constexpr int kEchLibelleRegl = dict::Piece::EchLibelleRegl.offset;   // char[33] x 24
  static constexpr int kTailleLibelleRegl = dict::Piece::LibelleReglementDefaut.width;
  static constexpr int kEchParam = dict::Piece::EchParam.offset;
  static constexpr int kEchPourcent = dict::Piece::EchPourcent.offset;
  static constexpr int kLibelleReglementDefaut = dict::Piece::LibelleReglementDefaut.offset;
  // Down payments that have a down-payment invoice.
  static constexpr int kTotalHTAcomptes = dict::Piece::TotalHTAcomptes.offset;
  static constexpr int kTotalTVAAcomptes = dict::Piece::TotalTVAAcomptes.offset;
  static constexpr int kTotalHTNetPortHorsAcomptes = dict::Piece::TotalHTNetPortHorsAcomptes.offset;
  static constexpr int kTotalTVAHorsAcomptes = dict::Piece::TotalTVAHorsAcomptes.offset;
  static constexpr int kTVAAcomptes = dict::Piece::TVAAcomptes.offset;  // double[10] per VAT code
  // Register tickets created before this version kept no due-date links.
  static constexpr int32_t kVersionLiensTicket = 5961;
  // Pseudo payment modes of the payment breakdown.
  static constexpr char kCodeBonsAchat[] = "IDS_BA_CHQ_CADEAU";
  static constexpr char kCodeAvoirs[] = "IDS_FACTURE_AVOIR";

  // The document's payments and due dates, bound to the current header.
  CPaiement* GetPaiements() const { return m_paiements.get(); }
  CGEcheance* GetEcheances() const { return m_echeances.get(); }
  void SetKeyRangePaiements();
  // What one ticket's lines and payments add to the till statistics.
  struct TotauxTicket {
    double QteVendue = 0;       // positive quantities, gift-voucher lines excepted
    double QteRetournee = 0;    // negative quantities taken as positive, likewise
    double MontantFidelite = 0; // net amount incl. tax of the loyalty lines
    double QteFidelite = 0;     // quantities of the loyalty lines
    double MontantBonsAchat = 0;  // gift-voucher lines, less the footer discount rate
    int32_t NbBonsAchat = 0;    // number of gift-voucher lines
    double RemiseHorsPromo = 0; // line discounts of the lines without promotion
    double RemisePromo = 0;     // line discounts of the promotion lines
    double ReglBonsAchat = 0;   // gift-voucher payments
    double AvoirsEmis = 0;      // credit notes given out (negative payments, as positive)
    double AvoirsUtilises = 0;  // credit notes taken (positive payments)
  };
  // Sums the current document's lines (read without their descriptions)
  // and, when `paiements`, its payments. Loyalty lines are the lines with
  // the loyalty flag that are not loyalty gifts; the discounts of the other
  // lines are summed, each into the promotion or the other total.
  TotauxTicket CumulerLignes(bool paiements = true);
  void SetKeyRangeEcheances();

  // TotalRegle (less the change given), the payment mode of the document
  // and the down payments carried by its payments; each payment copied
  // into `copyTo` when given. False without a payment table.
  bool CalcTotalReglements(CPiece* copyTo, bool convert);
  // The amount still due, stored in ResteAPayer.
  double CalcResteAPayer();
  // The payments per mode and currency (kind 2) and per currency (kind 3)
  // into `work`; without `includeAllocated`, payments allocated to a due
  // date are left out. False when a record could not be written.
  virtual bool CumulerReglements(CTQtemp& work, bool convert, bool includeAllocated);
  // True when the invoice may be changed: none of its due dates is paid by
  // a remitted payment or by a free payment allocated to it; otherwise says
  // why and answers false (`remitted` true when only remitted payments
  // stood in the way).
  bool VerifierReglementsEcheances(bool* remitted, bool forDeletion);

  // The terms of payment mode record `mode`; null gives one term line of
  // 100 %.
  void CopierConditions(const uint8_t* mode);
  // Loads the terms from the document's mode, else its party's own terms,
  // else the party's mode. False when no party or mode gave them. `tiers`:
  // the party record already read (null: read here).
  bool InitConditionsReglement(bool forcer, const uint8_t* tiers = nullptr);
  // Due date `i` of the terms into the due-date record `e`, of `total`,
  // taken from `reste`; the whole remainder for the last line or
  // `negatif`. False when there is no such term line or nothing to split.
  bool CalcEcheanceTerme(uint8_t* e, int i, double total, double& reste, bool negatif);
  // Completes the due-date record `e` and inserts it, linked to the
  // payment record `paiement` when both carry a matching number; into
  // `autre`'s document when given. The position, or -1.
  long InsererEcheance(const uint8_t* e, const uint8_t* paiement, CPiece* autre);
  // Rebuilds the due dates from the payments (all, or only the paid ones),
  // linking each payment with `lier`. One transaction: false, nothing
  // changed, when a write failed.
  bool SupprimerEcheances(bool lier, bool seulementReglees);
  // TotalEcheances and the derived block from the due dates, copied into
  // `copie` when given; with `convertir` the amounts are brought back to
  // the company currency. With `lettrees`, the amounts of the matched
  // due dates, summed in the order walked.
  bool MajEcheancesPiece(CPiece* copie, bool convertir, bool toutes, double* lettrees = nullptr);
  // The derived due-date block of an invoice for printing.
  void MajEcheancesImpression(bool enDevise);
  bool ControlerEcheancesReste();
  double CalcTotalRegleLiens();
  bool ControlerLienTicket();
  bool IsTicketSansLien();
  bool ALienEcheance();

  // The due dates of the amount not yet covered, by the terms of the
  // party. One transaction; false, nothing changed, when a write failed.
  bool GenererEcheances(int source, bool termsReady);
  // The document total of each due date; the due dates are dropped when
  // they disagree with the payments. One transaction; false, nothing
  // changed, when a write failed.
  bool MajTotalEcheances();
  // An invoice's due dates rebuilt: one per payment, the rest by the
  // terms. One transaction; false, nothing changed, when a write failed.
  // `garderEnLigne`: left as they are when the matched ones hold what was paid
  // and the open ones what remains (the data recalculation).
  // With `garderEnLigne`, the header's open total on its due dates ends as
  // their writes with it make it, kept or written (the header written when
  // that changes it).
  bool RegenererEcheancesFacture(bool garderEnLigne = false);

  // While set (the default), writes carry their effects to other tables.
  bool IsCascade() const { return m_cascade; }
  void SetCascade(bool on) { m_cascade = on; }
  // Deleting a document: the window that asks whether the subscription a
  // line sold goes with it (none: the subscription stays, nothing asked).
  void SetFenetreSuppression(QWidget* fenetre) { m_fenetreSuppression = fenetre; }
  // While set, CalcExtensions only copies the date (bulk reads).
  void SuspendreExtensions(bool on) { m_extensionsSuspendues = on; }
  bool IsExtensionsFaites() const { return m_extensionsFaites; }
  void SetExtensionsFaites(bool on) { m_extensionsFaites = on; }
  bool IsFraisPortARecalculer() const { return m_fraisPortARecalculer; }
  void SetFraisPortARecalculer(bool on) { m_fraisPortARecalculer = on; }

  // --- Shipping costs, weights and rates (CPieceFraisPort.cpp) ----------
  static constexpr int kCodeTVAPortSaisie = dict::Piece::CodeTVAPortSaisie.offset;
  static constexpr int kTailleCodeFraisPort = dict::Piece::CodeFraisPort.width;
  // Company: shipping by weight takes the unit weights (sales, purchases).
  static constexpr int kSocietePortPoidsUniteVentes = dict::Societe::UniquementNetPoidsUniquement.offset;
  static constexpr int kSocietePortPoidsUniteAchats = dict::Societe::UniquementNetPoidsUniquement2.offset;
  // Weight units: 0 gram, 1 kilogram, 2 tonne, 3 milligram.
  enum { upGramme = 0, upKilogramme = 1, upTonne = 2, upMilligramme = 3 };
  // `poids` in unit `de` expressed in unit `vers` (another value counts as
  // grams).
  static double ConvertirPoids(double poids, uint8_t de, uint8_t vers);

  // The shipping-cost table read for the document's code.
  CFraisPort& GetFraisPort();
  // Net amount of the lines left out of the shipping-cost base (kept by
  // the line accumulators).
  double GetCumulHTExclu() const { return m_cumuls.CumulHTExclu; }
  void SetCumulHTExclu(double montant) { m_cumuls.CumulHTExclu = montant; }
  // FraisPortHT from the document's shipping-cost code, when the costs are
  // to be recomputed; the costs are returned in any case.
  double CalcFraisPort();
  // CalcFraisPort, then the code and, when recomputed, the shipping VAT
  // settings of the header from the shipping-cost table's current record.
  void MajFraisPort();
  // Shipping VAT of a purchase invoice under reverse charge.
  double CalcTVAPortSaisie() const;
  // Adds / removes the current line's weights, quantity, packages, points
  // and eco-taxes to / from the header.
  void AjouterLigneEntete(CLigne& lignes);
  void RetirerLigneEntete(CLigne& lignes);
  // The company's VAT and second-tax rates of codes 1-9: all of them / only
  // where the header has 0.
  void CopierTauxTVA();
  void InitTauxTVA();
  // Places the company's VAT rates that the document lacks on its free
  // codes; false when one of them found its code taken.
  bool CompleterTauxTVA();
  // TotalRemisesHT and TotalRemisesTTC: the footer discounts plus the
  // discounts of the document's discounted lines (journals).
  void CalcTotalRemises();
  // The net total HT less the early-payment discount.
  double CalcNetHorsEscompte();
  // Adds the amounts of header record `piece` (rounded there first) into
  // the running total `somme` (journals).
  void CumulerPiece(uint8_t* somme, uint8_t* piece);
  // Adds a down payment (payment record `paiement`) into `somme`.
  void CumulerAcompte(uint8_t* somme, const uint8_t* paiement);

  // --- Document locks and operation guards (CPieceVerrou.cpp) ----------
  // The batch operations on documents, by the string number of the word
  // that names their lock file in the dossier folder.
  enum OperationVerrou : int {
    ovTransCpt = 4153,  // transfer to accounting
    ovRegBL = 4154,     // grouping of delivery notes
    ovLivrglob = 4155,  // partial or global delivery
    ovRecuglob = 4156,  // partial or global reception
    ovValidIn = 4160,   // inventory validation
    ovRegDEV = 4181,    // grouping of quotes
    ovRegCmdC = 4187,   // grouping of customer orders
    ovRegCmdF = 4188,   // grouping of supplier orders
    ovRegBR = 4189,     // grouping of receipt notes
    ovClotCmdC = 4190,  // closing of customer orders
    ovTransCC = 4191,   // transfer of customer orders
    ovTransCF = 4193,   // transfer of supplier orders
    ovClotCmdF = 4194,  // closing of supplier orders
  };
  // True when another station (or another window of this one) holds the
  // document at `position`, or when this station could not take it; false
  // when it is gone or now held here, by its logical lock and its record
  // lock. `tell` prepares the reason, `show` displays it.
  bool IsPieceVerrouillee(QWidget* parent, long position, bool tell, bool show);
  // The same through `locks`, a lock table the caller keeps for many
  // documents; `relire` false: the document at `position` just read into
  // the buffer is taken as it is (read when the buffer holds another).
  bool IsPieceVerrouillee(QWidget* parent, long position, bool tell, bool show, CLock& locks, bool relire = true);
  // True when no batch operation running elsewhere forbids working on
  // documents of the current record's type; `allowedOperation` is the
  // caller's own operation (not tested), -1 to test only the first level.
  // A refusal is displayed and releases the document.
  bool CheckOperationsEnCours(QWidget* parent, int allowedOperation);
  // True when the current invoice may be deleted: only the last one of its
  // prefix, or one transferred into the same document as the last.
  bool PeutSupprimerFacture(QWidget* parent, bool tell);

  // --- Document checks, party searches and payment moves (CPieceControles.cpp)
  static constexpr int kEtatLivraisonPartielle = dict::Piece::Etat.offset;
  static constexpr int kRegModeRegl = dict::Piece::RegModeRegl.offset;        // char[7] x 24, derived
  static constexpr int kRegDate = dict::Piece::RegDate.offset;            // date x 24, derived
  static constexpr int kRegMontant = dict::Piece::RegMontant.offset;         // double x 24, derived
  static constexpr int kRegLibelle = dict::Piece::RegLibelle.offset;         // char[81] x 24, derived
  static constexpr int kTailleRegLibelle = dict::Piece::RegLibelle.width;
  static constexpr int kRegLibelleModeRegl = dict::Piece::RegLibelleModeRegl.offset;  // char[33] x 24, derived
  static constexpr int kNbReg = dict::Piece::RegModeRegl.repeat;
  // The payment summary kept for printing: mode, mode name, date, label and
  // amount (in the document's currency with `enDevise`) of the first 24.
  void ResumerReglements(bool enDevise);
  // Moves this document's payments to `cible`'s document, renumbered within
  // their party; on an invoice (12, 23, 24) with due dates each takes the
  // next matching number, from `numLettrage` or after those its party
  // already uses, and the next one is returned there. One transaction:
  // true when at least one payment moved, false with nothing moved.
  bool CopierReglements(CPiece& cible, bool effacerLibelles, int* numLettrage);
  // Replaces this document's payments by copies of `source`'s, in one
  // transaction (unless one is open). The position of the last insertion,
  // or the failed one (< 0) with nothing changed.
  long RemplacerReglements(CPiece& source);
  // The payment-mode code of the party's own terms; false, code empty,
  // without the party.
  bool GetCodeReglementConditionsTiers(char (&code)[kTailleCodeReglement]);
  // Whether the document this one was transferred into still exists; when
  // it does not, the header at `pos` forgets it (a quote is reopened). The
  // record is left locked again with `verrouille`.
  bool VerifierTransfert(long pos, bool verrouille);
  // The linked-document fields of header record `h` from the document
  // links: the document it went into, or none (and not closed). Only while
  // the cascade flag is set.
  void MajTransfertDepuisLiens(CLiensPieces& liens, uint8_t* h);
  // MajTransfertDepuisLiens on each document at `positions`, each written
  // under its lock; a vanished one is skipped. False when one could not be
  // written.
  bool MajTransfertsDocuments(CLiensPieces& liens, const std::vector<long>& positions);
  // Clears the amount allocated to due dates of the party's documents of a
  // type.
  bool RazMontantAffectation(uint8_t type, const char* codeTiers);
  // Whether documents exist for a supplier, a customer (quotes too with
  // `devis`) or a representative; with a valid `depuis`, only those dated
  // from it to today (and, for the parties, in the company currency).
  bool ExistePieceFournisseur(const char* code, const EDate& depuis);
  bool ExistePieceClient(const char* code, const EDate& depuis, bool devis);
  bool ExistePieceRepresentant(const char* code, const EDate& depuis);
  // Whether `autre` is dated before the last document of `type` and is not
  // that document.
  bool IsAnterieureDernierePiece(uint8_t type, const CPiece* autre);
  // Prefix and number of the last inventory by date (unchanged without one).
  void GetDernierInventaire(char (&prefixe)[kTaillePrefixe + 1], int32_t& numero);
  // Whether the last document of the type and prefix of `identite` has a
  // higher number.
  bool IsNumeroAvantDernier(const uint8_t* identite);
  // False when an article line of a delivery, receipt or invoice is
  // delivered after `limite`.
  bool ControlerDatesLivraison(const EDate& limite);
  // A register ticket transferred into an invoice.
  bool IsTicketTransfereFacture() const;
  // The deletion check of the document lists; refusals are shown when
  // `parent` is given.
  bool PeutSupprimer(QWidget* parent);
  // One of the document's payments is a down-payment invoice remitted to
  // the bank: told (5843 with 4192) when `parent` is given.
  bool AcompteRemisEnBanque(QWidget* parent);

  // --- Stock check before a transfer (CPieceControleStock.cpp) -------------
  // What the sales documents examined ask beyond the stock of their
  // articles.
  struct RupturesStock {
    struct Piece {
      Chaine nomTiers;
      std::vector<Chaine> articles, depots;  // in line order, repeats kept
    };
    std::map<Chaine, Piece> pieces;  // by document title
    // Demand cumulated over the documents, by article (17) and depot (5).
    std::map<std::pair<Chaine, Chaine>, double> demande;
  };
  // Walks the lines and component lines of the current document (or of
  // every document of the current range) whose type is a sale or stock
  // exit; the current record is kept. `inverser` counts the quantities
  // with the opposite sign.
  void CalcRupturesStock(bool pieceCourante, bool inverser, ListeProgression* progression,
                         RupturesStock& ruptures);
  // What the dialog of the stock per depot is opened on: the articles
  // listed, their depots and the quantity asked for each pair.
  struct TransfertsRupture {
    std::vector<Chaine> articles, depots;
    std::vector<double> quantites;
  };
  // The list shown to the user: per document (its title and party unless
  // `pieceCourante`), each short article once with its designation and,
  // with more than two depots, its depot. Each article listed also goes
  // into `transferts` when given.
  static Chaine DetailRupturesStock(const RupturesStock& ruptures, bool pieceCourante,
                                    TransfertsRupture* transferts = nullptr);
  // The windows of the stock check when the company makes transfer notes
  // on shortages, set by the program (without them the warning is a plain
  // question and no dialog follows):
  struct DialoguesRupture {
    // The warning with the box "GenerateBT", whose state `coche` comes in
    // and goes out; the answer (EAppServices::kIdYes or kIdNo).
    std::function<int(QWidget* parent, const Chaine& question, const Chaine& detail, bool& coche)> avertir;
    // The stock per depot on the lists: true when it ended with OK.
    std::function<bool(QWidget* parent, const TransfertsRupture& transferts)> stockParDepot;
  };
  static void SetDialoguesRupture(DialoguesRupture dialogues);
  // True at once when the company does not check the stock; else true when
  // nothing is short or when the user chose to go on. With the company's
  // transfer notes, a Yes with the box ticked opens the stock per depot on
  // the articles listed, and the answer is whether it ended with OK.
  bool VerifierStockTransfert(bool pieceCourante, bool inverser, ListeProgression* progression,
                              QWidget* parent = nullptr);

  // --- Transfers between depots (CPieceTransfertDepots.cpp) ----------------
  // One quantity of an article to move from a depot to another.
  struct LigneTransfert {
    Chaine article;
    Chaine depot;         // where it leaves
    Chaine depotDest;     // where it arrives
    double quantite = 0;  // 0: no line
  };
  // Creates one inter-depot transfer document in this table object's own
  // tables from the lines of a non-zero quantity, in their order: dated
  // `date` and `dateLivraison` (today when invalid), numbered from the
  // company's counter, each line filled from its article with its stock
  // moved. The header's depots are the first source and destination met.
  // One transaction: the header's position, or -1 with nothing written and
  // no number taken (also when no line has a quantity).
  long CreerTransfertDepots(const std::vector<LigneTransfert>& lignes, const EDate& date, const EDate& dateLivraison,
                            QWidget* parent = nullptr);

  // --- Creating a document from another (CPieceTransformer.cpp) -----------
  // One copy or transfer of the current document (the source) into the
  // header prepared in `cible`'s buffer.
  struct CopiePiece {
    int mode = 0;  // 0 copy, 1 transfer, 2 transfer without stock check or line links
    CPiece* cible = nullptr;
    bool supprimerSource = false;
    bool inverser = false;       // credit note: quantities and amounts reversed
    bool lignesSoldees = false;  // also lines with nothing left to carry
    bool changerTiers = false;
    bool dateCible = false;      // the target's date, not the source's delivery dates
    bool ajouterDelai = false;
    bool lignesTexte = true;
    bool rendreNumero = false;
    bool numeroter = false;
    bool reglements = false;     // clear the labels of the payments moved
    bool depotTiers = false;
    bool tarifsArticles = false;
    bool promotions = false;
    // From an order: each article line carries only the quantity to
    // deliver it holds (QteSoldee), which its delivered quantity takes;
    // the order is closed only when every article line is then delivered,
    // else it stays open, partly delivered. Its delivery marks go.
    bool quantitesALivrer = false;
    // With quantitesALivrer, the article lines with nothing to deliver go
    // too, with a quantity of 0: those already partly delivered / those
    // not delivered at all.
    bool lignesLivrees = false;
    bool lignesNonLivrees = false;
    // One source of a grouping among others into the same target: the
    // target's lines written so far end at group `dernierGroupe`, which the
    // source's lines follow (set to the last group written); with or
    // without the line naming the source before its first line
    // (`ligneReference`), its text (`texte`) or its
    // sub-total lines (`sousTotaux`); the target's due dates are made with
    // the last source only (`echeances`).
    int32_t dernierGroupe = 0;
    bool ligneReference = true;
    bool texte = true;
    bool sousTotaux = true;
    bool echeances = true;
    Chaine contexte = "COP";
    ListeProgression* progression = nullptr;
    bool simulation = false;     // everything in a transaction rolled back at the end
    std::vector<Chaine>* articles = nullptr;  // article codes copied, sorted, once each
    QWidget* parent = nullptr;
    // Set by PreparerCopie for TerminerCopie.
    long posSource = -1;
    bool transaction = false;
    bool reglementsDeplaces = false;
  };
  // Builds the target in `c.cible`'s tables up to its save: header, lines,
  // component lines, text and moved payments, with the source marked. The
  // transaction stays open (c.transaction when opened here) for the save;
  // false, the transaction aborted and nothing changed, on a refusal.
  bool PreparerCopie(CopiePiece& c);
  // After the target's save (`posCible`, -1 when it failed): due dates,
  // the source's payments and party figures, then the transaction closed
  // (rolled back in a simulation or after a failed save). The target's
  // position, or -1.
  long TerminerCopie(CopiePiece& c, long posCible);
  // The whole operation: PreparerCopie, the target saved as a new document
  // (EnregistrerPiece), then TerminerCopie, in one transaction; with
  // `c.supprimerSource` the source is deleted (its number given back with
  // `c.rendreNumero`). The target's position, or -1 with nothing changed.
  long CopierPiece(CopiePiece& c);

  // --- Party data in the header (CPieceTiers.cpp) -------------------------
  static constexpr int kTailleBlocTiers = 708;     // the party block from CodeTiers
  static constexpr int kEntierTiers = dict::Piece::Tiers.offset;                   // int16 of the party
  static constexpr int kOctetTiers = dict::Piece::Tiers2.offset;                   // byte of the party
  static constexpr int kDelaiLivraison = dict::Piece::DelaiLivraisonJours.offset;  // int16, days
  static constexpr int kModeTransport = dict::Piece::ModeTransport.offset;               // int32, from the party's family
  static constexpr int kTexteAutoLiquidation = dict::Piece::TexteAutoLiquidation.offset;
  static constexpr int kTailleTexteAutoLiquidation = dict::Piece::TexteAutoLiquidation.width;
  // Gives the header its party, from the customer / supplier record `tiers`
  // already read: the party block, currency, depot, rate, transport mode,
  // payment terms, shipping costs (customers), main addresses and
  // contacts (never their web password), then the early-payment rate and
  // reverse charge (customers) or the delivery delay and date (suppliers).
  void InitTiersClient(const uint8_t* tiers);
  void InitTiersFourn(const uint8_t* tiers);

  // --- Stock effects of the lines (CPieceStock.cpp) --------------------
  // Applies (`apply`) or removes the stock effect of the current line of
  // the line table: the article's stock and value in the line's depot, the
  // line's cost and valuation prices, and with `updateMargin` the
  // document's TotalMarge. False when the line's article does not exist or
  // when the movement failed (GetErreurStock then says why; nothing moved).
  bool MajStockLigne(ArticleStockTables& t, bool apply, bool updateMargin);
  // The same, true also when the line's article does not exist (such a
  // line moves nothing): its one read of the article serves for both.
  bool MajStockLigneExistante(ArticleStockTables& t, bool apply, bool updateMargin);
  // The same for a line not written yet, in the line table's buffer: the
  // line is left there with the prices of its movement, for its insertion,
  // instead of being written again.
  bool MajStockLigneAEcrire(ArticleStockTables& t, bool apply, bool updateMargin);
  // The delivered quantity of the order line the current line was made
  // from, read in `origin`'s tables; the order's own stock effect follows
  // it. True when there is nothing to update or when it was updated.
  bool MajQteLivreeOrigine(ArticleStockTables& t, CPiece& origin, bool apply);
  // Removes the stock effects of every line of the current document and of
  // the order lines they came from, recomputes TotalRegle and takes the
  // document off its party's figures: what a stored document gives up
  // before it is written again. One transaction: false with nothing
  // changed when a movement failed.
  bool AnnulerEffetsPiece();
  // The preparation of the lines at saving: each article line's stock
  // effect applied, its prices, delivery date and tax codes set, the line
  // written. One transaction: false with nothing changed when a movement or
  // a write failed. `progress` (may be null) gets one entry per line.
  bool PreparerLignes(bool clearMargin, ListeProgression* progress);
  // Whether MajStockLigne moves the stock and writes the line (set per
  // line by PreparerLignes; set by default).
  bool IsEcritureStock() const { return m_ecritureStock; }
  void SetEcritureStock(bool on) { m_ecritureStock = on; }
  const Chaine& GetErreurStock() const { return m_erreurStock; }

  // --- Party effects and reopening an inventory (CPieceControles.cpp)
  // Applies (`ajout`) or takes back the document in the buffer on its
  // customer's (sales) or supplier's (purchases) running figures, with
  // `majSolde` on the amount settled too; a sale added also reactivates its
  // inactive representative. False, with the reason in `raison` when
  // given, when the parties library registered no update or the party or
  // representative could not be read or written.
  bool MajCumulsTiers(bool ajout, bool majSolde, Chaine* raison = nullptr);
  // Inside the transaction, the customer of a sale read with its row
  // locked: beside other transactions, no other station writes it, nor
  // numbers its payments, matchings and actions, until this one ends. A
  // customer missing is left to the update of its figures; false when the
  // engine failed.
  bool VerrouillerClient();
  // TotalRegle of the buffer from the payments keyed under the document,
  // less the change given; then the document is taken back from its
  // party's figures (MajCumulsTiers(false, true)).
  bool CalcTotalRegleSimple(Chaine* raison = nullptr);
  // Reopens the validated inventory in the buffer: not closed any more, and
  // its lines' quantities, packages and cost taken back from the header's
  // totals, written under the header's lock. `progression` (may be null)
  // names the inventory.
  bool DevaliderInventaire(ListeProgression* progression);

  // --- Ticket figures, rate lists, subscription lines, source documents
  // (CPieceTicket.cpp, CPieceAbonnements.cpp, CPieceOrigine.cpp)
  // The figures of one register ticket.
  struct ChiffresTicket {
    double ventesBons = 0;      // voucher sales (less the footer discount)
    int nbVentesBons = 0;
    double qteVendue = 0;
    double qteRetournee = 0;
    double montantOffert = 0;   // loyalty rewards, gross HT
    double qteOfferte = 0;
    double remiseLigne = 0;     // the last line discount seen
    double remisePromo = 0;     // the last promotion discount seen
    double bonsAchat = 0;       // paid by gift voucher
    double avoirsUtilises = 0;  // credit notes taken, positive
    double avoirsEmis = 0;      // credit notes issued
  };
  // The figures of the current ticket into `chiffres` (when given, cleared
  // first); each article line cumulated into `articles` (quantity, net HT,
  // article label) and into `representants` under the ticket's
  // representative (name, first name) when given. False when a work
  // record could not be written.
  bool CalcChiffresTicket(ChiffresTicket* chiffres, CTQtemp* articles, CTQtemp* representants);
  // The document's VAT (TPF) rates: "Exo." for code 0, then each code whose
  // rate is not 0, the code as item data.
  void RemplirComboTaux(QComboBox* combo, bool tpf);
  void RemplirComboTauxTVA(QComboBox* combo) { RemplirComboTaux(combo, false); }
  void RemplirComboTauxTPF(QComboBox* combo) { RemplirComboTaux(combo, true); }
  // The passages used and the subscriptions sold by the document's lines,
  // or with `remove` given back and deleted. One transaction: false, with
  // nothing written, when a line cannot be processed (a refused passage is
  // shown).
  bool MajAbonnementsPiece(bool remove);
  // Reopens the documents the current one was made from (orders and quotes
  // left out): their article lines not in `faites` (line positions, added
  // to as they are done) get their settled and delivered quantities
  // cleared; their state bytes and closing flag are cleared. Each source's
  // position is added to `positions`. False when one could not be written.
  bool RouvrirPiecesOrigine(CLiensPieces& liens, std::vector<long>& positions, std::vector<long>& faites);
  // Gives the current line's quantity back to its origin line in each
  // source document and forgets the origin; with `commandes`, an order
  // whose lines are still partly delivered keeps its partial-delivery
  // state. False when a write failed.
  bool RouvrirLignesOrigine(CLiensPieces& liens, std::vector<long>& positions, bool commandes);

  // --- Saving a whole document (CPieceEnregistrer.cpp) -------------------
  // Saves the document built in this table object's own tables (header in
  // the buffer, lines, payments): lines prepared with their stock effects,
  // amount paid and still due, header inserted (`nouveau`) or updated, its
  // unique id and its party's running figures. One transaction: the header
  // position, or -1 with nothing written and GetErreurEnregistrement() set.
  // `progress` (may be null) follows the lines; `pas` is kept for the line
  // recalculation.
  long EnregistrerPiece(bool nouveau, int option, ListeProgression* progress, int pas);
  // EnregistrerPiece leaves the party's running figures alone while set:
  // the data recalculation, for a document whose party no longer exists.
  void SetSansCumulsTiers(bool sans) { m_sansCumulsTiers = sans; }
  // Fills the working copy `copie` (a CPieceTemp) from the stored document
  // in the buffer: header, payments, due dates, lines and component lines;
  // the temporary number counter raised to the document's number. False
  // when the payments could not be summed.
  bool CreerCopieTravail(CPiece& copie, ListeProgression* progress, int pas);
  // Writes the stored document back from its edited working copy: the
  // header in this buffer, the lines (keeping their identifiers), component
  // lines, payments with their vouchers and down-payment invoices, due
  // dates, stock and party effects. `existante`: the document is stored
  // already. One transaction: false with nothing changed and
  // GetErreurEnregistrement() set; status 84 when another station holds
  // the document. A lock the caller holds stays held.
  bool EnregistrerCopieTravail(bool existante, CPiece& copie);
  // While set, run on this table in that save just before the header's
  // last write (its lines, payments and the party's figures written): what
  // the caller sets in the header from the document as stored goes in
  // with that write, not in one more.
  std::function<void(CPiece&)> m_avantEnteteFinal;
  // While set, the save of a new working copy keeps the number the header
  // carries (given by the caller, or received from elsewhere) instead of
  // numbering it.
  void SetNumeroDonne(bool on) { m_numeroDonne = on; }
  // Creates the down-payment invoice of the payment record `paiement`
  // (paid on this document) and writes its prefix and number into the
  // payment. False when it could not be numbered or inserted.
  bool CreerFactureAcompte(uint8_t* paiement);
  // Before a rewrite deletes the old payment record `paiement`: deletes the
  // down-payment invoice it names when no payment of the working copy
  // `copie` (may be null) still names it. False when it could not be
  // deleted.
  bool SupprimerFactureAcompte(const uint8_t* paiement, CPiece* copie);
  // Why the last save refused (empty after a success).
  const Chaine& GetErreurEnregistrement() const { return m_erreurEnregistrement; }
  // The down payments a save would give an invoice: each item's text and
  // whether it is ticked; the chooser may untick them (Cancel unticks all).
  struct ChoixAcompte {
    Chaine texte;
    bool coche = true;
  };
  using ChoixFacturesAcompte = std::function<void(std::vector<ChoixAcompte>& choix)>;
  // Set by the document window; without one every listed down payment
  // gets its invoice.
  static void SetChoixFacturesAcompte(ChoixFacturesAcompte choix);

  // --- Deleting a document (CPieceSuppression.cpp) ------------------------
  // Deletes the document whose header is current (`position` >= 0 reads
  // that header first): lines, component lines, the due dates of invoices
  // and tickets, payments (a closed document's ordinary payments stay with
  // the party, detached), then the header. With the cascade flag set its
  // effects on other tables are taken back too. One transaction (unless one
  // is open): false, with nothing changed, when any step failed.
  bool DeleteOne(long position = -1) override;
  // While set, deleting a voucher sale line leaves its gift cheque alone.
  void SetGardeBonsAchat(bool on) { m_gardeBonsAchat = on; }
  // Deleting with the cascade flag set shows each line going here (the
  // article code, then its designation); null shows nothing.
  void SetProgressionSuppression(ListeProgression* progression) { m_progressionSuppression = progression; }

  // --- Recalculating a document (CPieceRecalcul.cpp) ----------------------
  // Walks the lines in key order: text lines carrying an article become
  // article lines, article lines take the header's pricing mode (with
  // `recalcArticles` their tax codes and eco-taxes from the article), the
  // header's currency, depot and (unless `garderDates`) date; sub-total
  // lines take the values of the lines since the previous one and are
  // counted in the header; every line goes into the totals. With `copie`
  // the lines and component lines are copied into it, under the copy's
  // identity with `garderNumero`. `pas` 0 names each line's article in the
  // progress, else the progress steps once per line. False when the user
  // stopped it through `progression`.
  bool RecalculLignes(CPiece* copie, ListeProgression* progression, bool recalcArticles, bool garderNumero, int pas,
                      bool garderDates);
  // RecalculLignes on the document itself, every line taken again from its
  // article and rewritten in place.
  void RecalculLignesArticles();
  // A stored document recomputed whole: lines, totals, payments, due dates
  // and amount still due; with `enDevise` the totals of a document in
  // another currency are brought into that currency.
  void RecalcPiece(bool enDevise);
  // The stored document made ready to be printed or merged: recomputed
  // whole (RecalcPiece), with the summaries of its due dates and of its
  // payments for printing. The header is not written; lines found out of
  // date are rewritten as RecalcPiece does.
  void PreparerImpression(bool enDevise);
  // The self-assessed VAT of a supplier invoice under reverse charge, per
  // VAT code kept aside on its article lines: rate, base, VAT, rest zero.
  // Zeroed entries for any other document.
  void GetDetailTVASaisie(double (&detail)[kNbCodesTaxe][kTailleDetailTaux]);

 protected:
  // The temporary form: a file of its own in the temporary folder, with
  // temporary children, no cascade.
  struct Temporaire {};
  explicit CPiece(Temporaire);
  // The register's held tickets: the headers, lines and component lines in
  // tables of their own, temporary payments and due dates (a held ticket
  // keeps none), no cascade.
  struct TablesCaisse {};
  explicit CPiece(TablesCaisse);

 private:
  bool RegenererEcheances(bool garderEnLigne);
  bool AlignerResteEcheances();
  // During a recalculation, whether the header's open total on its due
  // dates is set once they are in line (RegenererEcheancesFacture(true)).
  bool ResteEcheancesApresRecalcul() const;
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  enum class Forme { dossier, temporaire, caisse };
  void Construire(Forme forme);
  // The header rules shared by Insert and Update.
  void AppliquerDateLivraison();
  // The walk of ModifTarifLignes (flags < 0: MajTVALignes).
  bool ParcourirLignes(int flags);
  void CopierModeReglement();
  void MajLiensPiece();
  // What every update of the header sets before it is written: the save
  // clock, the versions, the delivery date, the links to other documents.
  void PreparerMiseAJour();
  // Party data: the steps shared by customers and suppliers.
  void InitTiersCommun(const uint8_t* tiers, bool client);
  void InitAdressesContactsTiers(const uint8_t* tiers, bool client);
  Chaine GetEtatPiece() const;
  int32_t VersionDictionnaire() const;
  // Totals: one line's contributions, counted in or out.
  void CumulerLigne(CLigne& ligne, double signe, bool arrondirTicket);
  void CumulerTaxesLigne(CLigne& ligne, bool ajout);
  double ReduireBase(double base, double nonRemisable, double horsEscompte) const;
  // Due dates: deletes the records at `positions`; false at the first
  // failure.
  bool SupprimerEcheancesA(const std::vector<long>& positions);
  // Loads the terms and inserts the due dates of `montant` by them, adding
  // them to TotalEcheances. False when an insertion failed. `tiers`: as for
  // InitConditionsReglement.
  bool EcheancesParTermes(double montant, const uint8_t* tiers = nullptr);

  std::unique_ptr<CLigneComp> m_lignesComp;
  std::unique_ptr<CLigne> m_lignes;
  std::unique_ptr<CPaiement> m_paiements;
  // The customer's row held by VerrouillerClient, through a table of its own.
  std::unique_ptr<GDataTable> m_clientsVerrou;
  std::unique_ptr<CGEcheance> m_echeances;
  bool m_cascade = true;
  bool m_sansCumulsTiers = false;
  bool m_numeroDonne = false;
  // While a new document's working copy is written with no component line:
  // its lines' stock effects read none from the dossier.
  bool m_sansComposantsStockes = false;
  QWidget* m_fenetreSuppression = nullptr;
  bool m_extensionsSuspendues = false;
  bool m_extensionsFaites = false;
  uint32_t m_extensionsLimitees = kExtToutes;
  uint32_t m_extensionsCalculees = 0;
  bool m_fraisPortARecalculer = false;
  bool m_echecTarifLignes = false;
  CumulLignes m_cumuls;
  bool m_detailTVASaisieEnAttente = false;
  // While CalcExtensions computes the totals: MajDetailTaux waits for the
  // last of them.
  bool m_detailDiffere = false;
  double m_detailTVASaisie[kNbCodesTaxe][kTailleDetailTaux] = {};
  std::unique_ptr<CFraisPort> m_fraisPort;
  // Stock effects of the lines.
  enum class EffetStock { fait, sansArticle, echec };
  EffetStock EffetStockLigne(ArticleStockTables& t, bool apply, bool updateMargin);
  // Data upgrade: the component lines at `positions` of the current line,
  // when their prices miss the line's amount by more than 1.0, take their
  // share of the line's price from the package's components. False when
  // one could not be written.
  bool RepartirComposants(const std::vector<long>& positions);
  // The component lines of the current line (kind `genre` of its article).
  EffetStock EffetStockComposants(ArticleStockTables& t, bool apply, bool updateMargin, uint8_t genre);
  bool m_ecritureStock = true;
  bool m_ligneAEcrire = false;  // MajStockLigneAEcrire
  Chaine m_erreurStock;
  // The article tables the save's stock effects go through, kept from one
  // save to the next.
  TableGardee<ArticleStockTables> m_tablesStock;
  // The article table a copy reads its lines' articles through, kept
  // from one copy to the next.
  TableGardee<CArticle> m_articlesCopie;
  // The currencies the party's and the copy's rates are read from, kept
  // from one document to the next (their records are read, not kept).
  TableGardee<CDevises> m_devisesLues;
  // The payments the header's payment method is read from, kept from one
  // read of a document to the next (their stored records only).
  struct TablePaiementsModeRegl : GDataTable {
    TablePaiementsModeRegl();
  };
  TableGardee<TablePaiementsModeRegl> m_paiementsModeRegl;
  // The documents' identities a save records, kept from one save to the
  // next.
  TableGardee<CPieceID> m_identites;
  // The parties: customers and suppliers.
  struct TablesTiers {
    TablesTiers();
    EDataTable& De(bool client) { return client ? clients : fournisseurs; }
    EDataTable clients, fournisseurs;
  };
  // The tables a document reads its party's terms, due dates, family,
  // addresses and contacts from, kept from one document to the next
  // (their records are read, not kept).
  struct TablesTiersLues {
    TablesTiersLues();
    CModeRegl modes;
    TablesTiers tiers;
    EDataTable famillesClients, famillesFournisseurs, adresses, contacts;
  };
  TableGardee<TablesTiersLues> m_tablesTiers;
  // The party a copy reads for its target, kept from one copy to the next.
  TableGardee<TablesTiers> m_tiersCopie;
  // Saving a whole document.
  Chaine m_erreurEnregistrement;
  // What the save of a working copy builds before its transaction.
  struct PreparationCopie;
  void PreparerCopie(CPiece& copie, PreparationCopie& preparation);
  bool EcrireCopieTravail(bool existante, CPiece& copie, PreparationCopie& preparation);
  bool DefaireAffectationsEcheances();
  bool EcrireLignesCopie(const std::map<std::vector<uint8_t>, int32_t>& idLignes, PreparationCopie& preparation);
  // The articles of the lines and their depot records, read at once
  // inside the transaction for the stock movement of each line: on a
  // server it then finds them without a round trip of its own. False when
  // the engine failed.
  static bool LireStocksLignes(ArticleStockTables& stock, const PreparationCopie& preparation);
  bool EcrireReglementsCopie(CPiece& copie, int32_t& numEcheance);
  bool EcrireEcheancesCopie(CPiece& copie, int32_t& numEcheance);
  bool RefuserEnregistrement(unsigned raison, const Chaine& detail = Chaine());
  // A header write refused: because another station holds the document
  // (status 84), or for another reason.
  bool RefuserEntete();
  // True, status 84, when the stored document of the header in the buffer
  // is held by another station.
  bool IsTenueAilleurs();
  // Records the unique id of the document in the buffer when it has none
  // yet. False when the write failed.
  bool EnregistrerIdentite();

  // Deleting a document.
  bool m_gardeBonsAchat = false;
  ListeProgression* m_progressionSuppression = nullptr;
  bool SupprimerLignesPiece(std::vector<long>& liees);
  // The subscription steps of the current line of a document being deleted.
  bool SupprimerAbonnementLigne();
  bool SupprimerEcheancesPiece();
  bool SupprimerPaiementsPiece();
  bool MajDernierePieceTiers(const uint8_t* identite);
  // A deleted inventory: the depots' inventory blocks recomputed without
  // it and its article inventory records deleted. `entete` is its header.
  bool SupprimerEffetsInventaire(const uint8_t* entete);
  // Recalculating a document: one article line's tax codes and eco-taxes
  // from its article; true when the line changed.
  bool RecalculTaxesLigne(CLigne& lignes, const CPiece* copie);
  // The company's rates of the codes where the header has none.
  void CompleterTauxCode(uint8_t codeTVA, uint8_t codeTPF);
  // Copies the current line and its component lines into `copie`, under
  // the identity `identite` when given. The copy's position, or -1.
  long CopierLigne(CPiece& copie, const uint8_t* identite);
};

// Working copies of documents: the same records in a temporary file.
class CPieceTemp : public CPiece {
 public:
  CPieceTemp() : CPiece(Temporaire{}) {}
  // Empties the working copy at once, each table in one statement: its
  // lines and their descriptions, component lines, payments, due dates,
  // then its headers; a table whose emptying fails is made again, empty.
  // False when one could be neither (the others are emptied).
  bool Vider();
};

// The register's held tickets (type 24), keyed like the documents: key 0
// the identity, key 2 the type and the customer code.
class CPieceFO : public CPiece {
 public:
  CPieceFO() : CPiece(TablesCaisse{}) {}
  // The held ticket of that identity: its position or -1.
  long ChercherTicket(const char* prefixe, int32_t numero);
  // The first held ticket of the customer `code`: its position or -1.
  long ChercherTicketClient(const char* code);
  // Deletes the held ticket whose header is current (`position` >= 0 reads
  // it first): its lines, their component lines and the header, in one
  // transaction (unless one is open). False with nothing changed.
  bool DeleteOneFO(long position = -1);
  bool DeleteOne(long position = -1) override { return DeleteOneFO(position); }
};

// Document headers kept only when their date (and, on the bounds' days,
// their time) lies within a period.
class CPieceFiltreDate : public CPiece {
 public:
  void SetPeriode(const EDate& du, const EDate& au);
  // Optional time bounds, kept to the bounds' own days; null removes one.
  void SetHeures(const sTime* du, const sTime* au);
  // Drops the period, then sets the range.
  void SetKeyRange(int key, const void* min, int minLength, const void* max, int maxLength) override;
  bool IsInFilter() override;

 private:
  bool m_periode = false;
  EDate m_du, m_au;
  bool m_heureDu = false, m_heureAu = false;
  sTime m_hDu, m_hAu;
};
