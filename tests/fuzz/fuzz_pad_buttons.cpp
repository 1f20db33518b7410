// The buttons of the sales screen's pads as the layout file gives them:
// each "Bouton" read over a pad's defaults, and its "Police" (the input
// itself taken as one too) turned into a Qt font and back: an unchanged
// font gives back the same fourteen fields.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "register/settings/CBouton.h"
#include "register/settings/CParamBtnsXML.h"
#include "framework/nardel/EXMLReader.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void Police(const Chaine& texte) {
  const Chaine attendu = CBouton::PoliceText(CBouton::PoliceFromText(texte));
  const Chaine relu = CBouton::PoliceFromFont(CBouton::FontFromPolice(texte), texte);
  if (relu != attendu) {
    std::fprintf(stderr, "\"%s\" comes back from its font as \"%s\"\n", attendu.GetString(), relu.GetString());
    std::abort();
  }
}

void Boutons(EXMLElement element, int profondeur) {
  if (profondeur > 8 || element.IsNull()) return;
  CParamBtnsXML pad;
  pad.ReadFromElement(element);
  for (int i = 0; i < pad.GetNbBoutons("Bouton"); ++i) {
    SBoutonCaisse b;
    b.faceColour = 0x53A8F4;
    pad.GetBouton("Bouton", i)->ReadElement(b);
    if (b.font.faceName[sizeof b.font.faceName - 1] != 0) std::abort();
    const EXMLElement bouton = pad.GetBouton("Bouton", i)->GetElement();
    if (bouton.HasAttribute("Police")) Police(bouton.GetAttribute("Police").AsChaine());
  }
  for (int i = 0; i < element.Size(); ++i)
    if (element[i].GetName() != "Bouton") Boutons(element[i], profondeur + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Fonts want the application's.
  static int argc = 1;
  static char nom[] = "fuzz_pad_buttons";
  static char* argv[] = {nom, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  Police(InputText(data, size));
  EXMLReader document;
  if (document.Read(Chaine(InputFile(data, size, "affichage001.xml").c_str()))) Boutons(document.Data(), 0);
  return 0;
}
