// Stand-ins for the database functions the incident-report list calls.

#include "ServerConnection.h"
#include "SqlStatement.h"
#include "StatementCache.h"
#include "StoredCode.h"
#include "StoredCodeValues.h"

#include <cmath>
#include <cstdio>

namespace dbserver {

namespace {

// Keeps only the digits of a text, so 123.456.789-01 and 12345678901 give the same result; a
// number is printed without decimals or exponent.
std::string digitsOf(const Value &v)
{
    if (v.kind == Value::Kind::Number) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", v.number);
        return buffer;
    }
    std::string out;
    for (char c : v.bytes)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

// Puts the digits into the mask's '#' places; a text of another length
// comes back as it was given.
Value formatDocument(const std::vector<Value> &args, const std::string &mask, std::size_t length)
{
    if (args.empty() || args[0].isNull())
        return Value::null();
    const std::string digits = digitsOf(args[0]);
    // This check must come before the fill below: digits[next++] is not bounds-checked, so the
    // mask needs exactly length '#' places. A number of another length comes back as its digits in
    // a text, because the functions return Varchar2.
    if (digits.size() != length)
        return args[0].kind == Value::Kind::Text ? args[0] : Value::fromText(digits);
    std::string out;
    std::size_t next = 0;
    // With ###.###.###-## the digits 12345678901 become 123.456.789-01; the mask's other
    // characters are copied and use up no digit.
    for (char m : mask)
        out += m == '#' ? digits[next++] : m;
    return Value::fromText(out);
}

// Unlike digitsOf(), this keeps a text whole, with its letters and punctuation.
std::string invoiceNumber(const Value &v)
{
    if (v.kind == Value::Kind::Number) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", v.number);
        return buffer;
    }
    return v.bytes;
}

} // namespace

void registerBoletimStoredCode(StoredCode &r)
{
    r.addFunction("TELVO.FORMATA_CPF", ColumnType::Varchar2,
                  [](CallContext &, const std::vector<Value> &args) {
                      return formatDocument(args, "###.###.###-##", 11);
                  });
    r.addFunction("TELVO.FORMATA_CNPJ", ColumnType::Varchar2,
                  [](CallContext &, const std::vector<Value> &args) {
                      return formatDocument(args, "##.###.###/####-##", 14);
                  });
    // The report's own invoice, else the invoices of its order, as one text.
    r.addFunction(
        "TELVO_VEN.PKG_BOLETIM_OCORRENCIA_DEV.NOTAS_SAIDA_BO", ColumnType::Varchar2,
        [](CallContext &ctx, const std::vector<Value> &args) {
            if (args.empty() || args[0].isNull())
                return Value::null();
            // The NULL tests make the two sides of the OR exclude each other, so a report with its
            // own invoice does not also list the others of its order.
            auto statement = ExecutaComando(
                ctx,
                "SELECT N.NOTA_SAIDA FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV B, TELVO_MAT.NOTA_SAIDA N "
                "WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID AND "
                "((B.SEQUENCIAL_NOTA_SAIDA IS NOT NULL AND N.SEQUENCIAL_NOTA_SAIDA = "
                "B.SEQUENCIAL_NOTA_SAIDA) OR "
                "(B.SEQUENCIAL_NOTA_SAIDA IS NULL AND N.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO)) "
                "ORDER BY N.NOTA_SAIDA",
                {{"ID", args[0]}});
            std::string text;
            // The separator goes in only once the text holds something: invoices 101 and 102 give
            // "101, 102", a single one just "101".
            while (statement->next())
                text += (text.empty() ? "" : ", ") + invoiceNumber(statement->value(0));
            // Finding no invoice gives NULL, in line with Oracle, where an empty text is NULL.
            return text.empty() ? Value::null() : Value::fromText(text);
        });
}

} // namespace dbserver
