#pragma once

// Puts the four search windows into the shell's load sequence: created at
// load into F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5 and
// F_PesquisaGlobal5Report, and cleared when the shell frees them. The unit
// registers them when the library loads; tests that clear the shell's
// registry call it again.
void RegistraJanelasPesquisa();
