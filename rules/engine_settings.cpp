/*
 * Holds the one shared settings instance and restores its declared defaults.
 */
#include "rules/engine_settings.h"

namespace zamu {

EngineSettings Engine;

void ResetEngineSettings() { Engine = EngineSettings{}; }

}  // namespace zamu
