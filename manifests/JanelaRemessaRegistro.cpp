// The warehouse storage shipment list as a window of its own, by the
// developer's door ("remessa"): it opens empty, as a user finds it, and
// fills on "Localiza".

#include "U_RemessaArmazem.h"

#include "ModuleRegistry.h"

namespace {

const bool JanelaRemessaRegistrada = [] {
    shell::RegisterNamedWindow(QStringLiteral("remessa"), {shell::SlotOf(F_RemessaArmazem), nullptr, {}});
    return true;
}();

} // namespace
