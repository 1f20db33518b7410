#pragma once
// Lets our OPOS service objects reach a port of the port factory (serial
// line, print queue, printer device file) by its name.

// Installs the opener of port names in the control layer; once is enough,
// again does no harm.
void InstallOposPortChannels();
