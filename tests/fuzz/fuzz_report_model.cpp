// Report models: XML files written by users or copied between dossiers,
// read in full (with their pictures' names checked) and by their heads.
#include <QByteArray>
#include <QString>

#include "framework/plandor/PlandorModel.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  plandor::Model model;
  QString error;
  if (plandor::ReadModelBytes(bytes, QString::fromStdString(WorkFolder()), model, &error)) model.Fields();
  plandor::Model head;
  plandor::ReadModelHead(QString::fromStdString(InputFile(data, size, "model.xml")), head);
  return 0;
}
