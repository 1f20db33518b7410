#pragma once
// COptionMvtStk: the "Général" page of the stock movements report: the
// period, the kinds of movements to print, the articles outside stock
// management and the break per article. At the first opening of the report
// (its key holds no saved state of the boxes) the boxes start from the
// report's movement options; afterwards from the saved values.
#include <cstdint>

#include "reports/framework/COptionPeriode.h"

class QCheckBox;

// The movement options of the stock movements report, as its options rubric
// lays them out: the period, one byte per kind of movement to print (1
// print), and the article criteria behind.
#pragma pack(push, 1)
struct MouvementsOptions {
  uint8_t dateDebut[4];
  uint8_t dateFin[4];
  uint8_t entrees;       // stock entries (13)
  uint8_t ventes;        // sales invoices (23)
  uint8_t sorties;       // stock exits (25)
  uint8_t achats;        // purchase invoices (12)
  uint8_t receptions;    // receipt notes (11)
  uint8_t bl;            // delivery notes (22)
  uint8_t of;            // manufacturing orders (26)
  uint8_t inventaires;   // inventories (9)
  uint8_t tickets;       // till tickets (24)
  uint8_t deviseLocale;  // amounts in the company's currency
  uint8_t horsStock;     // articles outside stock management
  uint8_t transferts;    // transfers between depots (27)
  uint8_t reserved[128];
  uint8_t critereArticle[323];
};
#pragma pack(pop)
static_assert(sizeof(MouvementsOptions) == 4 + 4 + 12 + 128 + 323);

class COptionMvtStk : public COptionPeriode {
 public:
  enum {
    IDD = 4252,
    IDC_ENTREES = 25296,
    IDC_VENTES = 25302,
    IDC_SORTIES = 25304,
    IDC_ACHATS = 25520,
    IDC_RECEPTIONS = 25543,
    IDC_BL = 25542,
    IDC_OF = 25544,
    IDC_INVENTAIRES = 25827,
    IDC_TICKETS = 27386,
    IDC_HORS_STOCK = 25376,
    IDC_TRANSFERTS = 25828,
    IDC_RUPTURE_ARTICLE = 27578,
  };
  // The boxes in the order of the page, the break per article last.
  static constexpr int kBoxCount = 12;
  static const int kBoxIds[kBoxCount];

  // `options`: the provider's movement options, the boxes' first states.
  explicit COptionMvtStk(MouvementsOptions* options, QWidget* parent = nullptr);

  void RestoreParameters(bool force) override;

  QCheckBox* GetBox(int id) const;
  // Reads the boxes into `options`; the break per article is returned.
  bool ReadBoxes(MouvementsOptions& options) const;
  bool AreDefaultsTaken() const { return m_defaultsTaken; }

 private:
  MouvementsOptions* m_options;
  QCheckBox* m_boxes[kBoxCount] = {};
  bool m_defaultsTaken = false;
};
