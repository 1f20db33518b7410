// The button layout file of a register, which users copy between
// registers and themes carry: read (or moved aside when unreadable), every
// button of every pad read, written back and saved; the file saved reads
// back the same buttons.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/EAppServices.h"
#include "register/settings/CBouton.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/CParamBtnsXML.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

Chaine Real(float value) { return value == 0 ? Chaine("0") : CBouton::RealText(value); }

// Every button with a code under `element`, in document order, as text;
// with `rewrite` each is written back from what was read.
void List(EXMLElement element, std::string& out, bool rewrite, int depth = 0) {
  if (depth > 8) return;
  CParamBtnsXML pad;
  pad.ReadFromElement(element);
  for (int i = 0; i < pad.GetNbBoutons("Bouton"); ++i) {
    SBoutonCaisse b;
    CBouton* button = pad.GetBouton("Bouton", i);
    button->ReadElement(b);
    if (rewrite) button->WriteElement(b);
    if (b.code.IsEmpty()) continue;
    Chaine line;
    line.Format("%s|%u|%s|%u|%d|%s|%s|%s|%s|%s|%d|%s\n", b.code, b.faceColour, CBouton::PoliceText(b.font),
                b.captionColour, int{b.pictureShown}, b.pictureFile, Real(b.left), Real(b.top), Real(b.right),
                Real(b.bottom), int{b.captionHidden}, b.data);
    out += line.GetString();
  }
  for (int i = 0; i < element.Size(); ++i)
    if (element[i].GetName() != "Bouton") List(element[i], out, rewrite, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EMessageRecorder messages;
  const std::string path = InputFile(data, size, "affichage001.xml");
  const Chaine file(path.c_str());
  CFichierBoutons buttons;
  buttons.Load(file);
  if (!buttons.GetMovedTo().IsEmpty()) unlink(buttons.GetMovedTo().GetString());
  if (buttons.Root().IsNull() || buttons.Root().Sub("Divers").IsNull()) {
    std::fprintf(stderr, "a loaded layout has no root or no \"Divers\"\n");
    std::abort();
  }
  buttons.HolderArticles("R1", "F1");
  buttons.HolderFamilles("R1");
  std::string before;
  List(buttons.Root(), before, true);
  const Chaine saved((WorkFolder() + "/saved.xml").c_str());
  if (!buttons.Save(true, saved)) {
    std::fprintf(stderr, "a layout could not be saved\n");
    std::abort();
  }
  CFichierBoutons again;
  again.Load(saved);
  std::string after;
  List(again.Root(), after, false);
  if (!again.GetMovedTo().IsEmpty() || after != before) {
    std::fprintf(stderr, "a saved layout reads back other buttons:\n%s\n---\n%s\n", before.c_str(), after.c_str());
    std::abort();
  }
  return 0;
}
