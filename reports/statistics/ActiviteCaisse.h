#pragma once
// What the two activity reports of the tills share: their options block
// (the structure "StatCA"), the ticket selection of the period (one
// register or all, invoiced tickets left out), the salesperson test, the
// figures a ticket adds to a work row, and the work table those rows are
// written to in one transaction before the report plays them.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/sTime.h"
#include "business/documents/CTQstat.h"
#include "business/parties/CRepresentant.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class CPiece;
class CRunStructure;
class IProgressDlg;

// Binds `tickets` to the cash-register tickets of `debut` to `fin` (both
// included) of register `caisse` (its id; 0 for all) in key order: key 12
// (type, register code, date) for one register, key 1 (type, date) for
// all; a register that is not found gives the tickets without a code.
// The key number.
int SelectionnerTickets(CPiece& tickets, int32_t caisse, const EDate& debut, const EDate& fin);

#pragma pack(push, 1)
// The options block handed to the report as the structure "StatCA".
struct OptionsStatCA {
  EDate debut;  // the period, both days included
  EDate fin;
  sTime ouverture;  // opening and closing times (seconds and hundredths 0)
  sTime fermeture;
  RepresentantFilter vendeurs;  // codes, names, state
  int32_t caisse;               // register id (CIDCaisse); 0 for all
  uint8_t drapeaux[4];          // the report's own four flags
};
#pragma pack(pop)
static_assert(sizeof(OptionsStatCA) == 144);

// The figures of a work row or of a row image.
struct FiguresActivite {
  double caHT = 0;
  double fidelite = 0;       // loyalty amount of the lines
  double remisesPied = 0;    // footer discount totals
  double caTTC = 0;
  double remisePiedTTC = 0;  // footer discounts computed on the amount incl. tax
  double marge = 0;
  double part = 0;           // share of the day or of the period
  double tickets = 0;
  double articles = 0;       // quantities sold less quantities returned
  double caPrecedent = 0;    // turnover excl. tax a year earlier
  int32_t bonsAchat = 0;     // gift-voucher lines
  int32_t couverts = 0;

  void Ajouter(const FiguresActivite& f);
  // Margin / turnover × 100, 0 without turnover.
  double TauxMarge() const { return caHT != 0 ? marge / caHT * 100 : 0; }
  // Turnover / previous year's × 100 − 100, 0 without previous turnover.
  double Croissance() const { return caPrecedent != 0 ? caHT / caPrecedent * 100 - 100 : 0; }
  double MoyenneCouvert() const { return couverts != 0 ? caTTC / couverts : 0; }
};

// One row: its key fields and its figures.
struct LigneActivite {
  std::string genre;  // "SH", "SHV", "SV"
  EDate date;         // empty for "SV"
  std::string vendeur;
  sTime tranche;      // slot start; 0 for the activity by salesperson
  FiguresActivite figures;
};

class SActiviteCaisse : public SPrintOption {
 public:
  static constexpr const char* kStructure = "StatCA";
  static constexpr unsigned kRienAImprimer = 6104, kAnnule = 26261, kDroitRefuse = 5805;
  enum class Calcul { Rempli, Rien, Annule, TableImpossible };

  SActiviteCaisse();
  ~SActiviteCaisse() override;

  OptionsStatCA m_options{};
  // The salesperson page's saved filter; none when it has none.
  std::shared_ptr<CCondition> m_condition;
  // The rows of the last computation, in key order; none before it.
  std::unique_ptr<CTQstat> m_travail;
  int m_cle = -1;

  // What a ticket of the selection brings.
  struct Ticket {
    FiguresActivite entete;  // the header's figures, as read
    EDate date;
    sTime heure;
    std::string vendeur;
    std::string titre;  // shown in the progress dialog
  };
  // The figures of the current ticket of `tickets`: its header's, its
  // lines summed; `sansBonsAchat` takes the gift-voucher lines out of both
  // turnovers.
  static FiguresActivite Figures(CPiece& tickets, const Ticket& ticket, bool sansBonsAchat);
  // Walks the period's tickets (`debut` to `fin`) of the chosen register
  // in key order, invoiced tickets left out, polling `progression` before
  // each (the ticket in hand still goes through); `traiter` is handed the
  // ticket. False when the user stopped the walk.
  bool Parcourir(const EDate& debut, const EDate& fin, IProgressDlg* progression,
                 const std::function<void(CPiece&, const Ticket&)>& traiter);
  // Whether salesperson `code` passes the salesperson page's criteria and
  // saved filter; true when the page was not used. A code the table lacks
  // is judged on an empty record.
  bool VendeurRetenu(const std::string& code);

  // The key's 20 + 4 + 7 (+ 4 with the slot) bytes of a row.
  static std::vector<uint8_t> Cle(const std::string& genre, const EDate& date, const std::string& vendeur,
                                  const sTime* tranche);
  // Writes `rows` into a new work table keyed on the kind, the date, the
  // salesperson (and the slot with `tranches`), in one transaction.
  Calcul Ecrire(const std::vector<LigneActivite>& rows, bool tranches);
  // Fills the work table's buffer with a row (`deuxiemeDate` in the
  // second date, from which the week label comes).
  static void Remplir(uint8_t* r, const LigneActivite& ligne, const EDate& deuxiemeDate);
  static FiguresActivite Lire(const uint8_t* r);
  // Plays `section` with the row image `ligne` in the work table's buffer,
  // restored after.
  int JouerImage(TReport& report, int section, const LigneActivite& ligne);

  // The rubrics every activity report registers: "Infos", "StatCA", the
  // company, the salesperson and work table buffers, the chosen till.
  void AjouterRubriques(CRunStructure& options);
  CRepresentant& Vendeurs() { return m_vendeurs; }
  // Reads the salesperson of `code` into the salesperson table's buffer
  // (emptied when there is none), for the model to print.
  void LireVendeur(const std::string& code);

 private:
  CRepresentant m_vendeurs;
  std::vector<uint8_t> m_caisse;  // the chosen till record for the report
};

// The option page's bounds into the block's salesperson criteria.
class COptionRepresentant;
void LireVendeursPage(COptionRepresentant* page, SActiviteCaisse& provider, int drapeauFiltre);

// The computation under a progress dialog over `parent` (the sink of
// `progression` in its place when given), then the report; the outcome
// said: "Il n'y a rien à imprimer" when nothing qualified, the cancel as
// such. Takes the provider (choices and output command set) and deletes
// it when nothing is printed. The computation's outcome (Rempli: the
// report was run).
SActiviteCaisse::Calcul LancerActivite(SActiviteCaisse* provider, const Chaine& titre, const ReportCallback& callback,
                    const std::function<SActiviteCaisse::Calcul(IProgressDlg*)>& calculer, QWidget* parent,
                    IProgressDlg* progression = nullptr);
