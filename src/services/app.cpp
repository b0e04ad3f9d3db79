/*
 * Checks that nine required texts are non-empty, stopping at the first gap; the list holds
 * pointers, so no string is copied.
 */
#include "services/app.h"

bool App::CheckAppValid(const App& app) {
  for (const std::string* field :
       {&app.appID, &app.storeURL, &app.icon, &app.name, &app.urlScheme, &app.banner_landscape_small,
        &app.banner_landscape_medium, &app.banner_landscape_rounded, &app.banner_portrait_small}) {
    if (field->empty()) return false;
  }
  return true;
}
