#pragma once

// A customer's CPF or CNPJ in the document boxes of the incident windows:
// shown as the lists show it, looked up by its digits.

#include <QString>

namespace boletim {

// 11 digits read as a CPF ("529.982.247-25"), 14 as a CNPJ
// ("12.345.678/0001-95"); any other text shows as it is.
QString DocumentoFormatado(const QString &documento);

// The digits of a shown document: the stored CGC it stands for.
QString DigitosDocumento(const QString &documento);

} // namespace boletim
