#pragma once
// The document editor and the report windows given to the application's
// menu commands: the libraries that hold them are built over the
// application's own.
class CTralonApp;

void InstallDocumentWindows(CTralonApp& app);
