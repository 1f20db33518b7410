#pragma once
// CModeRegl: the payment modes. Each mode has a code, a nature (cheque,
// card, cash, transfer...) and payment terms of up to ten instalments,
// each with its term rule. Documents, parties and payments name a mode by
// its code. A new mode takes the company's defaults; an imported mode gets
// its nature from the code the import placed in CodeImport; the registers
// learn of changed modes; a mode that payments use is not deleted.
// User-interface thread.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/ModeRegl.h"
#include "dict/Societe.h"

class QComboBox;
class QWidget;

class CModeRegl : public GDataTable {
 public:
  static constexpr int kTableId = dict::ModeRegl::kTableId;
  static constexpr int kCode = dict::ModeRegl::Code.offset;  // key 0
  static constexpr int kTailleCode = dict::ModeRegl::Code.width;
  static constexpr int kLibelle = dict::ModeRegl::Libelle.offset;
  static constexpr int kTailleLibelle = dict::ModeRegl::Libelle.width;
  static constexpr int kCodeImport = dict::ModeRegl::CodeImport.offset;
  static constexpr int kTailleCodeImport = dict::ModeRegl::CodeImport.width;
  static constexpr int kDefaut1 = dict::ModeRegl::DefautSociete.offset;
  static constexpr int kTailleDefaut1 = dict::ModeRegl::DefautSociete.width;
  static constexpr int kAvecDelai = dict::ModeRegl::AvecDelai.offset;
  static constexpr int kDefaut2 = dict::ModeRegl::DefautSociete2.offset;
  static constexpr int kTailleDefaut2 = dict::ModeRegl::DefautSociete2.width;
  static constexpr int kDefaut3 = dict::ModeRegl::DefautSociete3.offset;
  static constexpr int kTailleDefaut3 = dict::ModeRegl::DefautSociete3.width;
  // Two flags kept in the last byte of a code field longer than its codes:
  // "print a bill of exchange" after the collection journal (8 characters
  // and their zero), "enter a comment in counter sales" after the
  // disbursement account (16 and their zero). The fields' own writes clear
  // them: the record window sets them again before each save.
  static constexpr int kImpressionTraite = kDefaut1 + kTailleDefaut1 - 1;
  static constexpr int kCommentaireVente = kDefaut3 + kTailleDefaut3 - 1;
  static constexpr int kNbEcheances = 10;
  static constexpr int kModeCalcul = dict::ModeRegl::ModeCalcul.offset;    // byte[10]
  static constexpr int kJourEcheance = dict::ModeRegl::JourEcheance.offset;  // byte[10]
  static constexpr int kDelai = dict::ModeRegl::Delai.offset;         // int16[10]
  static constexpr int kRegleTerme = dict::ModeRegl::RegleTerme.offset;    // byte[10]
  static constexpr int kNature = dict::ModeRegl::Nature.offset;
  static constexpr int kPourcentage = dict::ModeRegl::Pourcentage.offset;   // byte[10]
  // Computed: the nature label, then the label of each instalment's rule.
  static constexpr int kLibelleNature = dict::ModeRegl::LibelleNatureCalc.offset;
  static constexpr int kLibelleRegle = dict::ModeRegl::LibelleCalcRegleTerme.offset;
  static constexpr int kTailleLibelleCalc = dict::ModeRegl::LibelleCalcRegleTerme.width;

  // Company record fields a new mode starts from.
  static constexpr int kSocieteCodeImport = dict::Societe::CodeImport.offset;
  static constexpr int kSocieteDefaut1 = dict::Societe::CodeJournal4.offset;
  static constexpr int kSocieteDefaut2 = dict::Societe::CodeJournal7.offset;
  static constexpr int kSocieteDefaut3 = dict::Societe::RacineCompte20.offset;

  // Payment natures (also the nature of a payment).
  enum Nature : uint8_t {
    natCheque = 0,
    natLettreChange = 1,
    natPrelevement = 2,
    natCarte = 3,
    natEspeces = 4,
    natLettrePorteur = 5,
    natLettreCredit = 6,
    natContreRemboursement = 7,
    natVirement = 8,
    natBilletOrdre = 9,
    natEcart = 13,
    natTitreRestaurant = 14,
    natBonAchat = 15,
    natAvoir = 16,
    natMouvementCaisse = 17,
    natChequeVacances = 18,
  };
  // Term rules of an instalment.
  enum Regle : uint8_t { regleNet = 0, regleFinDeMois = 1, regleFinDeDecade = 2, regleFinDeMoisPlusJours = 3 };

  static constexpr unsigned kSuppressionImpossible = 6817;
  static constexpr unsigned kPaiementsRattaches = 5984;
  // The register journal's kind of a payment mode.
  static constexpr int kJournalModeRegl = 7;

  CModeRegl();

  // The framework's initialisation, then the company's defaults.
  void InitBuffer() override;
  // Notes the change for the registers, then writes.
  long Update(long position = -1) override;
  // With the filter switched on and no condition attached, only the
  // "Ecart" modes pass.
  bool IsInFilter() override;
  // The nature label and the label of each instalment's rule.
  void CalcExtensions() override;
  // The framework's import of the fields, then the nature of the code the
  // import placed in CodeImport.
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;
  // Turns the import code of the buffer into its nature ("CB", "CHQ",
  // "PVT", "VRT", "CRB", "TRT", "L.C.R", "LAP"; exact case; any other code
  // leaves the nature), clears the code and sets AvecDelai from the first
  // instalment's days.
  void AppliquerCodeImport();

  // The label of a nature (empty for an unknown one).
  static Chaine LibelleNature(uint8_t nature);
  // The label of a term rule: "Net" for any unknown rule.
  static Chaine LibelleRegle(uint8_t regle);
  // The natures a nature combo offers, (label, code) in order.
  static std::vector<std::pair<Chaine, int>> ListeNatures(bool ecart, bool billetOrdre, bool especes,
                                                          bool mouvementsCaisse);
  static std::vector<std::pair<Chaine, int>> ListeRegles();
  static void RemplirComboNatures(QComboBox* combo, bool ecart, bool billetOrdre, bool especes,
                                  bool mouvementsCaisse);
  static void RemplirComboRegles(QComboBox* combo);
  // The range of natures a nature filter accepts.
  static constexpr uint8_t NatureMin() { return natCheque; }
  static constexpr uint8_t NatureMax() { return natMouvementCaisse; }

  // True when no sales or purchase payment uses the mode in the buffer
  // (register payments do not count); otherwise false and, with a window
  // and `signaler`, says so.
  bool PeutSupprimer(QWidget* parent, bool signaler);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
};
