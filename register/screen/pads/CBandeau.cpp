#include "register/screen/pads/CBandeau.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>

#include <filesystem>
#include <string>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "business/catalogue/pictures/PictureDecoder.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CStaticBandeau.h"
#include "trace/Vistrel.h"

namespace {

constexpr uint16_t kTraceBandeau = 0x08;

// The folder beside the dossier where the register keeps its own files
// (the screen's theme folder, by default the folder that holds the
// dossier); empty without a dossier.
Chaine DossierParent() {
  const Chaine& theme = CEcranVenteFrame::GetContexte().dossierTheme;
  if (!theme.IsEmpty()) return theme;
  ESchema* schema = ESchema::GetCurrent();
  return schema ? schema->GetPathFile().GetDirectory() : Chaine();
}

// The program's themes folder; empty when the program has none.
Chaine DossierThemes() { return SpecialZelkPath::GetRulePath("Themes"); }

bool LireOctets(const Chaine& path, std::string& octets) {
  return ReadRegularFile(ToNativePath(path), PictureDecoder::kTailleMax, octets) == 0;
}

// Writes `octets` into a new file `path`, whole or not at all: never over
// an existing one.
bool EcrireNouveauFichier(const Chaine& path, const std::string& octets) {
  return CreateFileContent(ToNativePath(path), octets.data(), octets.size(), 0666) == 0;
}

}  // namespace

CBandeau::CBandeau(CEcranVenteFrame* frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_image(new CStaticBandeau(this)) {
  setObjectName(QStringLiteral("CBandeau"));
  setMinimumSize(10, 10);
  m_image->setObjectName(QStringLiteral("ctl26535"));
  m_mode = int(Cle()["Position"].Get(uint32_t(kAjuste)));
}

CBandeau::~CBandeau() {
  // A picture found outside the pictures folder is brought into it.
  const Chaine fichier = GetFichierImage(true);
  if (!fichier.IsEmpty()) SetFichierImage(fichier, 1);
}

ERegKey CBandeau::Cle() { return screen_store::PaneKey("Bandeau"); }

uint32_t CBandeau::GetCouleurFond1() const { return screen_store::ReadColour(Cle(), "Couleur Fond 1", screen_store::kOrange); }
uint32_t CBandeau::GetCouleurFond2() const { return GetCouleurFond1(); }
uint32_t CBandeau::GetCouleurPolice() const { return screen_store::ReadColour(Cle(), "Bouton Couleur Police", 0); }
uint32_t CBandeau::GetCouleurBoutonNavigation() const {
  return screen_store::ReadColour(Cle(), "Couleur Bouton Navigation", screen_store::kOrange);
}

Chaine CBandeau::DossierImages() {
  const Chaine parent = DossierParent();
  return parent.IsEmpty() ? Chaine() : parent.GetResolvedPath("Images");
}

QImage CBandeau::LireImage(const Chaine& path) {
  std::string octets;
  QImage image;
  if (path.IsEmpty() || !LireOctets(path, octets) ||
      PictureDecoder::Decoder(octets.data(), octets.size(), &image) < 0)
    return QImage();
  return image;
}

Chaine CBandeau::GetFichierImage(bool resoudre) {
  const Chaine stocke = Cle()["Fichier image"].Get(Chaine());
  if (!resoudre || stocke.IsEmpty() || stocke.IsAbsolutePath()) return stocke;
  for (const Chaine& dossier : {DossierImages(), DossierParent()}) {
    if (dossier.IsEmpty()) continue;
    const Chaine chemin = dossier.GetResolvedPath(stocke);
    if (chemin.FileExists()) return chemin;
  }
  const Chaine themes = DossierThemes();
  return themes.IsEmpty() ? stocke : themes.GetResolvedPath(stocke);
}

bool CBandeau::SetFichierImage(const Chaine& path, int mode) {
  const ERegKey cle = Cle();
  if (path.IsEmpty() || !path.FileExists()) {
    cle.Delete("Fichier image");
    return true;
  }
  if (mode != 1 && mode != 2) return cle["Fichier image"].Set(path);
  std::string octets;
  QImage image;
  if (!LireOctets(path, octets) || PictureDecoder::Decoder(octets.data(), octets.size(), &image) < 0) return false;
  const Chaine dossier = mode == 1 ? DossierImages() : DossierThemes();
  if (dossier.IsEmpty()) return false;
  Chaine source = path;
  source.MakeAbsolutePath();
  if (source.GetDirectory() == dossier) return cle["Fichier image"].Set(source.GetFileName());
  std::error_code erreur;
  if (!dossier.DirectoryExists() && !std::filesystem::create_directories(ToNativePath(dossier), erreur)) return false;
  // A file of that name that holds another picture is kept: the copy
  // takes a name of its own.
  const Chaine nom = source.GetFileName(), titre = Chaine(nom).RemoveExtension(), extension = nom.GetExtension();
  Chaine destination = dossier.GetResolvedPath(nom);
  for (int n = 1; destination.FileExists(); ++n) {
    std::string existant;
    if (LireOctets(destination, existant) && existant == octets) return cle["Fichier image"].Set(destination.GetFileName());
    if (n > 999) return false;
    Chaine autre;
    autre.Format(extension.IsEmpty() ? "%s (%d)" : "%s (%d).%s", titre.GetString(), n, extension.GetString());
    destination = dossier.GetResolvedPath(autre);
  }
  if (!EcrireNouveauFichier(destination, octets)) return false;
  if (destination.GetFileName() != nom) {
    Chaine ligne;
    ligne.Format("Image du bandeau copiée sous %s : %s existe déjà", destination.GetString(),
                 dossier.GetResolvedPath(nom).GetString());
    Vistrel("CBandeau::SetFichierImage", kTraceBandeau).Print(ligne);
  }
  return cle["Fichier image"].Set(destination.GetFileName());
}

void CBandeau::ChargerImage() {
  const Chaine fichier = GetFichierImage(true);
  QPixmap image;
  if (!fichier.IsEmpty() && fichier.FileExists())
    image = QPixmap::fromImage(LireImage(fichier));
  else
    image = QPixmap(QStringLiteral(":/pads/%1.png").arg(kBitmapBandeau));
  SetImage(image);
  SetPosition(m_mode);
}

QPixmap CBandeau::SetImage(const QPixmap& image) {
  const QPixmap avant = m_bitmap;
  m_bitmap = image;
  m_image->setPixmap(image);
  return avant;
}

void CBandeau::SetPosition(int mode) {
  m_mode = mode;
  if (m_bitmap.isNull()) return;
  const int wc = width(), hc = height(), wb = m_bitmap.width(), hb = m_bitmap.height();
  QRect rect;
  switch (mode) {
    case kCentre: rect = QRect((wc - wb) / 2, (hc - hb) / 2, wb, hb); break;
    case kAjuste:
      if (int64_t{wc} * hb < int64_t{hc} * wb)
        rect = QRect(0, (hc - int(int64_t{wc} * hb / wb)) / 2, wc, int(int64_t{wc} * hb / wb));
      else
        rect = QRect((wc - int(int64_t{hc} * wb / hb)) / 2, 0, int(int64_t{hc} * wb / hb), hc);
      break;
    case kHautGauche: rect = QRect(0, 0, wb, hb); break;
    case kEtire: rect = QRect(0, 0, wc, hc); break;
    default: return;
  }
  m_image->setGeometry(rect);
  update();
}

void CBandeau::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SetPosition(m_mode);
}

void CBandeau::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), screen_store::ColorFromRef(GetCouleurFond1()));
}

void CBandeau::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (!m_frame || !m_frame->IsModeParametrage()) return;
  if (std::unique_ptr<QMenu> menu = m_frame->MenuPanes()) menu->exec(event->globalPos());
}
