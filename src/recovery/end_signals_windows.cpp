#include "recovery/end_signals.h"

namespace kelda {

// The end of a session closes the windows, which keep their text already:
// there is no signal to wait for.
EndSignals::EndSignals(std::function<void()> atEnd, QObject *parent) : QObject(parent), m_atEnd(std::move(atEnd)) {}

EndSignals::~EndSignals() = default;

void EndSignals::displayLost() {}

void EndSignals::received() {}

} // namespace kelda
