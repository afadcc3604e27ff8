#pragma once

// The order windows' small reads and statements are the shell's shared ones.

#include "ConsultaModulo.h"

namespace pedido::validacao {

using consulta::ConsultaAberta;
using consulta::Executa;
using consulta::Existe;
using consulta::Parametros;
using consulta::PrimeiroValor;

} // namespace pedido::validacao
