#include "ui/browse/CBrowseGridMethodTralon.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CStatut.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "ui/browse/BrowseTables.h"
#include "ui/browse/BrowseText.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/ETabCtrl.h"

namespace {

using namespace browse_tables;

// Fields coloured by their value.
enum : uint32_t { kFieldSolde1 = 12973, kFieldSolde2 = 12981, kFieldConnexions = 14565, kFieldEtat = 14640 };

const QColor kRed(255, 0, 0), kBlack(0, 0, 0), kBlue(0, 0, 255), kGreen(0, 192, 0);

using Item = CBrowseGridMethodTralon::MenuItem;

const std::map<int, std::vector<Item>>& Menus() {
  static const std::map<int, std::vector<Item>> kMenus = {
      {4078, {{6310}, {6211}, {20128}, {6246}, {20156}, {6168}, {20779}, {20040}}},
      {4475, {{20089}, {20090}, {6177}, {20040}, {6310}, {6211}, {20190}, {20303}, {6268}, {5541}, {5416},
              {0, "Classification Client", {20491, 20492, 20493}}, {20488},
              {0, "Facturation périodique", {20259, 20600}}, {6246}, {6173}, {20210}, {6274}, {6275}}},
      {20637, {{20523}}},
      {4639, {{6211}, {20779}}},
      {4506, {{20089}, {20090}, {6177}, {6310}, {6211}, {6268}, {6228},
              {0, "Classification Fournisseur", {20596, 20595}}, {20592}, {6246}, {6173}, {20210}, {6274}, {6275}}},
      {28126, {{0, "Classification Commercial/Vendeur", {20727, 20728}}, {20729}, {20765}}},
      {4637, {{0, "Facturation périodique", {20260, 20601}}, {6211}}},
      {4638, {{6211}}},
      {20629, {{20404}}},
      {4640, {{6274}, {20151}, {6246}}},
      {20638, {{20404}}},
      {4863, {{5580}}},
      {4864, {{5580}}},
      {4866, {{20276}, {20279}, {20280}}},
      {20634, {{20404}}},
      {28130, {{20730}, {20731}, {20739}, {20717}}},
      {28131, {{20736}, {20737}}},
      {28133, {{6274}, {20776}}},
      {28193, {{20830}, {20824}, {20825}, {20828}}},
  };
  return kMenus;
}

}  // namespace

// --- the row source ------------------------------------------------------------

QColor CBrowseGridData::TextColorFor(uint32_t field, double value) {
  if (field != kFieldSolde1 && field != kFieldSolde2) return {};
  return value > 0 ? kRed : value < 0 ? kBlue : kBlack;
}

QColor CBrowseGridData::BackColorFor(uint32_t field, double value) {
  if (field == kFieldConnexions) return static_cast<long long>(value) > 1 ? kRed : QColor();
  if (field == kFieldEtat) return static_cast<long long>(value) != 0 ? kRed : kGreen;
  return {};
}

double CBrowseGridData::FieldValue(const CGridCol& column) {
  const void* record = column.buffer ? column.buffer : (column.source ? column.source->GetBuffer() : nullptr);
  if (!record) return 0;
  std::unique_ptr<ErBuffer> buffer(CreateErBuffer(column.field.type, column.field.width, 0));
  if (!buffer) return 0;
  buffer->SetDataPtr(static_cast<char*>(const_cast<void*>(record)) + column.field.offset);
  return buffer->GetDouble();
}

QColor CBrowseGridData::GetCellColor(const CGridCol& column, int, bool background) const {
  const uint32_t field = column.variable ? column.variable->GetAccelerator() : column.fieldId;
  if (background ? field != kFieldConnexions && field != kFieldEtat : field != kFieldSolde1 && field != kFieldSolde2)
    return {};
  const double value = FieldValue(column);
  return background ? BackColorFor(field, value) : TextColorFor(field, value);
}

namespace {

// Fields that show a picture.
enum : uint32_t {
  kFieldImage = 7974, kFieldArtOption2 = 1144, kFieldArtOption3 = 14808, kFieldArtType = 6401, kFieldArtOption1 = 15268,
  kFieldArtActif = 1143, kFieldCliPhone = 8369, kFieldCliBloque = 1294, kFieldFrnBloque = 1455,
};

}  // namespace

QPixmap CBrowseGridData::DrawPicture(Picture picture) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case pictureCubes:
      painter.setPen(QColor(60, 60, 120));
      painter.setBrush(QColor(120, 150, 220));
      for (const QRect& cube : {QRect(1, 8, 6, 6), QRect(8, 8, 6, 6), QRect(4, 1, 6, 6)}) painter.drawRect(cube);
      break;
    case picturePhone:
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(40, 40, 40));
      painter.drawRoundedRect(QRect(1, 2, 14, 4), 2, 2);
      painter.drawRect(QRect(4, 6, 8, 8));
      painter.setBrush(Qt::white);
      painter.drawEllipse(QRect(6, 8, 4, 4));
      break;
    case picturePrinter:
      painter.setPen(QColor(60, 60, 60));
      painter.setBrush(Qt::white);
      painter.drawRect(QRect(4, 1, 8, 6));
      painter.setBrush(QColor(150, 150, 150));
      painter.drawRect(QRect(1, 6, 14, 6));
      painter.setBrush(Qt::white);
      painter.drawRect(QRect(4, 10, 8, 5));
      break;
    case pictureNoEntry:
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(220, 0, 0));
      painter.drawEllipse(QRect(1, 1, 14, 14));
      painter.setBrush(Qt::white);
      painter.drawRect(QRect(4, 7, 8, 2));
      break;
    case pictureTill:
      // Its screen over its drawer.
      painter.setPen(QColor(60, 60, 90));
      painter.setBrush(QColor(150, 170, 220));
      painter.drawRect(QRect(4, 1, 8, 5));
      painter.setBrush(QColor(110, 110, 130));
      painter.drawRect(QRect(1, 8, 14, 7));
      painter.drawLine(5, 11, 11, 11);
      break;
    default: break;
  }
  return pixmap;
}

CBrowseGridData::Picture CBrowseGridData::PictureFor(uint32_t table, uint32_t field, const uint8_t* r) {
  if (!r) return pictureNone;
  if (field == kFieldImage) return ImageKindOf(table) >= 0 ? pictureImage : pictureNone;
  switch (table) {
    case kArticles:
      switch (field) {
        case kFieldArtOption2: return r[dict::Article::Option2.offset] ? picturePrinter : pictureNone;
        case kFieldArtOption3: return r[dict::Article::Option3.offset] ? picturePrinter : pictureNone;
        case kFieldArtType: return r[dict::Article::TypeArt.offset] == 1 ? pictureCubes : pictureNone;
        case kFieldArtOption1: return r[dict::Article::Option1.offset] == 0 ? pictureNoEntry : pictureNone;
        case kFieldArtActif:
          return r[dict::Article::bActif.offset] == 0 && r[dict::Article::bNonFacturable.offset] == 0 ? pictureNoEntry
                                                                                                      : pictureNone;
        default: return pictureNone;
      }
    case kClients:
      if (field == kFieldCliPhone) return r[dict::Client::Octet1594.offset] ? picturePhone : pictureNone;
      if (field == kFieldCliBloque) return r[dict::Client::CompteBloque.offset] ? pictureNoEntry : pictureNone;
      return pictureNone;
    case kFourn: return field == kFieldFrnBloque && r[dict::Fourn::Octet862.offset] ? pictureNoEntry : pictureNone;
    default: return pictureNone;
  }
}

int CBrowseGridData::ImageKindOf(uint32_t table) {
  switch (table) {
    case kArticles: return CImages::imageArticle;
    case kClients: return CImages::imageClient;
    case kFourn: return CImages::imageFournisseur;
    case kArtMaster: return CImages::imageGenerique;
    case kGamme1:
    case kGamme2:
    case kGamme3: return CImages::imageValeurAxe;
    default: return -1;
  }
}

Chaine CBrowseGridData::ImageCodeOf(uint32_t table, const uint8_t* record) {
  const auto* text = reinterpret_cast<const char*>(record);
  // A variant value names its picture in a field the table computes; the
  // other records by the text at their head.
  switch (table) {
    case kGamme1: return Chaine(text + dict::Gamme1::CodeImage.offset, dict::Gamme1::CodeImage.width, true);
    case kGamme2: return Chaine(text + dict::Gamme2::CodeImage.offset, dict::Gamme2::CodeImage.width, true);
    case kGamme3: return Chaine(text + dict::Gamme3::CodeImage.offset, dict::Gamme3::CodeImage.width, true);
    default: return Chaine(text, CImages::kCodeSize, true);
  }
}

QPixmap CBrowseGridData::RecordImage(int kind, const Chaine& code) const {
  const auto key = std::make_pair(kind, std::string(code.GetString()));
  if (const auto found = m_images.find(key); found != m_images.end()) return found->second;
  CImages images;
  if (images.Find(kind, code) < 0) return {};
  const QImage image = images.GetImage();
  if (image.isNull()) return {};
  const QPixmap pixmap = QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  m_images.emplace(key, pixmap);
  return pixmap;
}

bool CBrowseGridData::HasCellPicture(const CGridCol& column) const {
  switch (column.variable ? column.variable->GetAccelerator() : column.fieldId) {
    case kFieldImage:
    case kFieldArtOption2:
    case kFieldArtOption3:
    case kFieldArtType:
    case kFieldArtOption1:
    case kFieldArtActif:
    case kFieldCliPhone:
    case kFieldCliBloque:
    case kFieldFrnBloque: return true;
    default: return false;
  }
}

QPixmap CBrowseGridData::GetCellPicture(const CGridCol& column, int) const {
  const EDataTable* source = column.source;
  const DRubricTable* rubric = source ? source->GetRubric() : nullptr;
  const auto* record = source ? static_cast<const uint8_t*>(source->GetBuffer()) : nullptr;
  if (!rubric || !record) return {};
  const uint32_t table = rubric->GetAccelerator();
  const uint32_t field = column.variable ? column.variable->GetAccelerator() : column.fieldId;
  const Picture picture = PictureFor(table, field, record);
  if (picture == pictureNone) return {};
  if (picture == pictureImage) return RecordImage(ImageKindOf(table), ImageCodeOf(table, record));
  QPixmap& drawn = m_pictures[picture];
  if (drawn.isNull()) drawn = DrawPicture(picture);
  return drawn;
}

// --- the strategy -------------------------------------------------------------------

CBrowseGridMethodTralon::CBrowseGridMethodTralon(QWidget* parent)
    : CBrowseGridMethod(parent), m_rows(std::make_unique<CBrowseGridData>()) {
  m_filtersEnabled = true;
}

CBrowseGridMethodTralon::~CBrowseGridMethodTralon() {
  // The grid may outlive the strategy: it must not keep the row source.
  if (m_grid && m_grid->GetDataSource() == m_rows.get()) m_grid->SetDataSource(nullptr);
}

uint32_t CBrowseGridMethodTralon::GetTableId() const {
  const DRubricTable* rubric = m_table ? m_table->GetRubric() : nullptr;
  return rubric ? rubric->GetAccelerator() : 0;
}

int CBrowseGridMethodTralon::ContextMenuOf(uint32_t tableId) {
  switch (tableId) {
    case kArticles: return 4078;
    case kClients: return 4475;
    case kDepots: return 20637;
    case kFamilles: return 4639;
    case kFourn: return 4506;
    case kRepresentants: return 28126;
    case kFamCli: return 4637;
    case kFamFourn: return 4638;
    case kNaf: return 20629;
    case kConnexions: return 4640;
    case kNc8: return 20638;
    case kEtatsAffaire: return 4863;
    case kObjets: return 4864;
    case kRaccourcis: return 4866;
    case kDeee: return 20634;
    case kTablesResto: return 28130;
    case kZones: return 28131;
    case kReservArt: return 28133;
    case kHistoTransferts: return 28193;
    default: return 0;
  }
}

const std::vector<CBrowseGridMethodTralon::MenuItem>& CBrowseGridMethodTralon::ContextMenuItems(int menuId) {
  static const std::vector<MenuItem> kNone;
  const auto found = Menus().find(menuId);
  return found == Menus().end() ? kNone : found->second;
}

void CBrowseGridMethodTralon::InitContextMenu() {
  const uint32_t table = GetTableId();
  if (table == kDepart) {
    EnableAnotherCombo(IDS_PAYS, IDS_PAYS_TIP);
  } else if (const int menu = ContextMenuOf(table)) {
    SetContextMenuId(menu);
  }
  EnableFilter(true);
}

void CBrowseGridMethodTralon::UpdateContextMenu(QMenu* menu) {
  if (!menu || GetTableId() != kClients) return;
  // The accounting entries need the accounting link.
  const bool lien = EAppServices::Get() && EAppServices::Get()->IsLienComptaActif();
  for (QAction* action : menu->actions())
    if (action->data().toInt() == kCmdComptaConsult) action->setEnabled(lien);
}

bool CBrowseGridMethodTralon::GetDefaultColumns(std::vector<uint32_t>& ids, std::vector<int>* widths,
                                                const Chaine& listName) {
  const DRubricTable* rubric = m_table ? m_table->GetRubric() : nullptr;
  return CBrowseGridMethod::GetDefaultColumns(ids, widths, rubric ? rubric->GetName() : listName);
}

bool CBrowseGridMethodTralon::SetSearchKeyRange() {
  CBrowseGridMethod::SetSearchKeyRange();
  // The payment-mode list shows every kind of mode.
  if (m_table && GetTableId() == kModeRegl) m_table->SetFilter(this, 2);
  return true;
}

void CBrowseGridMethodTralon::FillTabs() {
  ETabCtrl* tabs = GetTabCtrl();
  const uint32_t own = GetTableId();
  const ESchema* schema = ESchema::GetCurrent();
  const DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  if (!tabs || !dico || (own != kArticles && own != kArtMaster)) return;
  while (tabs->count() > 0) tabs->removeTab(0);
  for (const uint32_t table : {static_cast<uint32_t>(kArticles), static_cast<uint32_t>(kArtMaster)}) {
    const DDicoBase* item = dico->GetItem(table);
    const int tab = tabs->addTab(ToQString(item ? item->GetHeader() : Chaine()));
    tabs->setTabData(tab, table);
  }
  tabs->setCurrentIndex(own == kArtMaster ? 1 : 0);
}

int16_t CBrowseGridMethodTralon::SelectedCustomerStatus(int& selected) const {
  selected = 0;
  if (!m_grid) return 0;
  m_grid->GetSelectedRows();
  selected = static_cast<int>(m_grid->m_SelectedPositions.size());
  if (selected != 1 || !m_table) return 0;
  const long position = m_grid->m_SelectedPositions.front();
  if (position < 0 || m_table->RePos(position, true) != position) return 0;
  return RecordGet<int16_t>(static_cast<const uint8_t*>(m_table->GetBuffer()), CClient::kStatut);
}

void CBrowseGridMethodTralon::MergeContextMenu(QMenu* target, int menuId, int fromEnd, bool separators) {
  if (!target || !m_grid) return;
  const std::vector<MenuItem>& items = ContextMenuItems(menuId);
  if (items.empty()) return;
  auto command = [this](QMenu* menu, int id) -> QAction* {
    // A command without a text here has no handler in this program.
    const bool register_ = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
    const unsigned textId = id == kCmdResetFile && GetTableId() == kDeee ? static_cast<unsigned>(IDS_RESET_DEEE)
                            : id == kCmdSaisieReglements && register_ ? static_cast<unsigned>(IDS_SAISIE_REGLEMENTS)
                                                                      : static_cast<unsigned>(id);
    const Chaine text = Text(textId);
    if (text.IsEmpty()) return nullptr;
    QAction* action = menu->addAction(ToQString(text));
    action->setData(id);
    connect(action, &QAction::triggered, m_grid, [grid = m_grid, id] { grid->PostCommand(id); });
    return action;
  };
  int at = std::max(0, static_cast<int>(target->actions().size()) - fromEnd);
  // A scratch menu builds the items; they are then moved into place.
  QMenu built;
  if (separators) built.addSeparator();
  const bool customers = GetTableId() == kClients;
  for (const MenuItem& item : items) {
    if (item.subMenu) {
      if (customers && (item.items.empty() || item.items.front() != 20259)) {
        // The classification gives way to the customer statuses, when the
        // company uses them and rows are selected.
        int selected = 0;
        const int16_t status = SelectedCustomerStatus(selected);
        const EDataTable* societe = EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr;
        const bool statuses = societe && societe->GetBuffer() &&
                              static_cast<const uint8_t*>(societe->GetBuffer())[CSociete::kModeStatuts] != 0;
        if (!statuses || selected == 0) continue;
        auto* popup = new QMenu(ToQString(Chaine(item.subMenu)), target);
        CStatut().RemplirMenuStatut(popup, status);
        for (QAction* action : popup->actions()) {
          const int id = action->data().toInt();
          connect(action, &QAction::triggered, m_grid, [grid = m_grid, id] { grid->PostCommand(id); });
        }
        built.addMenu(popup);
        continue;
      }
      auto* popup = new QMenu(ToQString(Chaine(item.subMenu)), target);
      for (int id : item.items) command(popup, id);
      if (popup->isEmpty()) {
        delete popup;
        continue;
      }
      built.addMenu(popup);
    } else if (item.id == 0) {
      if (separators) built.addSeparator();
    } else {
      command(&built, item.id);
    }
  }
  const QList<QAction*> moved = built.actions();
  for (QAction* action : moved) {
    built.removeAction(action);
    QAction* before = at < target->actions().size() ? target->actions().at(at) : nullptr;
    action->setParent(target);
    target->insertAction(before, action);
    ++at;
  }
}
