#pragma once

namespace oto {

// UILocalization and UILocalizationKeys for scene files, LocalizationService for the dump. Call it
// for every new engine: it also starts the service's run afresh (see LocalizationService::beginRun).
void registerLocalizationTypes();

}  // namespace oto
